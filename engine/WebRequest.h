#pragma once
// Web downloads for the game (the cross-promotion feed and the like): libcurl's
// multi interface, advanced by Poll() once per frame from the main loop, so nothing
// runs on another thread and nothing blocks a frame.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct WebRequestOptions {
    // A larger body aborts the download with the error "response too large".
    std::size_t maxBytes = std::size_t{4} * 1024 * 1024;
    // For the whole download, connecting included.
    double timeoutSeconds = 15.0;
    // A PEM file of certificates to trust instead of the system's (a test server's);
    // empty: the system's.
    std::string caFile;
};

struct WebResult {
    bool ok = false;
    // The body (of an HTTP error page too); empty after a transport error.
    std::string bytes;
    // Empty when ok; otherwise a line for the log, e.g. "HTTP 404".
    std::string error;
    // 0 when no HTTP answer arrived.
    long httpStatus = 0;
};

// Runs any number of GET downloads side by side. Only http and https are allowed,
// redirects are followed at most 3 times and only to http or https, and TLS
// certificates are always verified.
class WebDownloads {
  public:
    WebDownloads();
    ~WebDownloads();
    WebDownloads(const WebDownloads&) = delete;
    WebDownloads& operator=(const WebDownloads&) = delete;

    // The instance the main loop polls.
    static WebDownloads& Main();

    // Returns the download's id (> 0). A download that cannot even start is done at
    // once, with its error in the result.
    int Start(std::string url, WebRequestOptions options = {});
    // Moves every download along; call once per frame. Never blocks.
    void Poll();
    bool IsDone(int id) const;
    // The result of a finished download, which is then forgotten. For an unknown or
    // still running id an error result (the download, if any, goes on).
    WebResult Take(int id);
    // Stops a download and forgets it (its result too, if it had finished).
    void Cancel(int id);
    // Downloads started and not yet finished.
    std::size_t RunningCount() const;

  private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);

    void* multi_ = nullptr;
    std::map<int, std::unique_ptr<Transfer>> transfers_;
    int nextId_ = 1;
};

}  // namespace engine
