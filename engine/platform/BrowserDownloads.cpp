// The browser's web downloads: the page's fetch, whose answers arrive between frames
// on the one thread, in place of libcurl (engine/WebRequest.cpp, the desktop's).
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "Web";
constexpr std::string_view kLogName = "WebDownloads";
constexpr const char* kTooLarge = "response too large";

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

// A set fetch marks a download in flight. The callbacks reach this object through userData, so it
// must stay at its address until Close; the map's unique_ptr sees to that.
struct WebDownloads::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string url;
    WebRequestOptions options;
    bool done = false;
    WebResult result;

    static void OnSuccess(emscripten_fetch_t* f) {
        static_cast<Transfer*>(f->userData)->Finished(f, true);
    }
    static void OnError(emscripten_fetch_t* f) {
        static_cast<Transfer*>(f->userData)->Finished(f, false);
    }
    // The browser tells the size as it goes: a body over the cap stops there.
    static void OnProgress(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        // Two tests: the announced total can stop a large body early, and the bytes so far cover
        // an answer whose total is not known.
        if (t->fetch && (f->totalBytes > t->options.maxBytes ||
                         f->dataOffset + f->numBytes > t->options.maxBytes)) {
            t->Close();
            t->Fail(kTooLarge);
        }
    }

    // Stops the fetch; the error the browser reports for it then is ours, not news.
    void Close() {
        emscripten_fetch_t* f = fetch;
        // Cleared before the close, which may call OnError at once; Finished then sees that the
        // pointers differ and leaves the result alone.
        fetch = nullptr;
        if (f) emscripten_fetch_close(f);
    }

    void Fail(std::string error) {
        done = true;
        result.ok = false;
        result.error = std::move(error);
        Log::Warning(kLogCategory, kLogName, "GET " + url + " failed: " + result.error);
    }

    void Finished(emscripten_fetch_t* f, bool transportOk) {
        if (fetch != f) return;  // closed by us
        // A status of 65535, which is -1 as an unsigned short, stands for no HTTP answer and
        // becomes 0. A 404 also comes through OnError but keeps its number.
        result.httpStatus =
            transportOk || f->status != static_cast<unsigned short>(-1) ? f->status : 0;
        const bool tooLarge = f->totalBytes > options.maxBytes || f->numBytes > options.maxBytes;
        // Copied now, because Close frees the fetch together with its data.
        std::string body = f->data && !tooLarge ? std::string(f->data, f->numBytes) : "";
        Close();
        if (tooLarge) return Fail(kTooLarge);
        if (result.httpStatus == 0) return Fail("the download failed");
        // Stored before the status check, so an HTTP error page keeps its body while an oversized
        // answer or a transport failure has none.
        result.bytes = std::move(body);
        if (result.httpStatus < 200 || result.httpStatus > 299)
            return Fail("HTTP " + std::to_string(result.httpStatus));
        done = true;
        result.ok = true;
    }
};

WebDownloads::WebDownloads() = default;

WebDownloads::~WebDownloads() {
    // Keeps later callbacks from reaching a destroyed Transfer. For finished downloads fetch is
    // already null and Close does nothing.
    for (auto& [id, transfer] : transfers_) transfer->Close();
}

WebDownloads& WebDownloads::Main() {
    static WebDownloads downloads;
    return downloads;
}

int WebDownloads::Start(std::string url, WebRequestOptions options) {
    const int id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    transfer->options = std::move(options);
    Transfer& t = *transfer;
    transfers_.emplace(id, std::move(transfer));
    // The transfer is already in the map, so a refused address still has an id whose error Take
    // can return.
    if (!IsWebAddress(t.url)) {
        t.Fail("only http and https addresses are downloaded");
        return id;
    }
    // The browser follows redirects and checks certificates itself; a test server's
    // certificates (caFile) are the browser's business too.
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Has the whole body gathered in f->data, where Finished reads it.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(t.options.timeoutSeconds * 1000.0);
    attr.userData = &t;
    attr.onsuccess = &Transfer::OnSuccess;
    attr.onerror = &Transfer::OnError;
    attr.onprogress = &Transfer::OnProgress;
    // Kept so that Close can stop the request and Finished can recognise its own fetch.
    t.fetch = emscripten_fetch(&attr, t.url.c_str());
    return id;
}

// The answers come by themselves, between frames.
void WebDownloads::Poll() {}

bool WebDownloads::IsDone(int id) const {
    const auto it = transfers_.find(id);
    return it != transfers_.end() && it->second->done;
}

WebResult WebDownloads::Take(int id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return WebResult{false, {}, "unknown download", 0};
    if (!it->second->done) return WebResult{false, {}, "download still running", 0};
    // Finished has closed the fetch by now, so erasing the Transfer leaves no callback pointing at
    // it.
    WebResult result = std::move(it->second->result);
    transfers_.erase(it);
    return result;
}

void WebDownloads::Cancel(int id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // Closed before the erase, since the fetch still holds a pointer to the Transfer.
    it->second->Close();
    transfers_.erase(it);
}

std::size_t WebDownloads::RunningCount() const {
    std::size_t count = 0;
    for (const auto& [id, transfer] : transfers_) count += transfer->done ? 0 : 1;
    return count;
}

}  // namespace engine
#endif
