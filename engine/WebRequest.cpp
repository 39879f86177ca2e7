/*
 * Runs GET downloads through libcurl's multi interface, with the library loaded at run time. Start
 * files a Transfer under a new id and hands its easy handle to the shared multi handle; Poll then
 * drives the network, and Finish turns each completed transfer into a WebResult. The result waits
 * in the map until Take or Cancel removes it. A transfer's easy pointer is set only while libcurl
 * has work for it, and that tells the cleanup code what is left to release.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "Web";
constexpr std::string_view kLogName = "WebDownloads";
constexpr long kMaxRedirects = 3;
constexpr const char* kTooLarge = "response too large";

// libcurl is opened with the first download, not linked: the library and the TLS,
// Kerberos and LDAP libraries it pulls in take megabytes of a game that never sets a feed.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
};

// F is deduced from the field passed in, so each symbol is cast to the type declared in
// CurlLibrary; the two must agree with curl's own signature.
template <class F>
bool Bind(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

// Null when libcurl cannot be opened (the reason is logged once).
const CurlLibrary* Curl() {
    // A static local runs this once, so a failure is remembered too: later calls return null
    // without trying again or logging again.
    static const CurlLibrary* const loaded = []() -> const CurlLibrary* {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            Log::Warning(
                kLogCategory, kLogName,
                std::string("no web downloads: ") + (why ? why : "libcurl.so.4 is missing"));
            return nullptr;
        }
        // Static, because the returned pointer must outlive this lambda.
        static CurlLibrary api;
        // The chain stops at the first missing symbol, and global_init below is called only if
        // every one was found.
        const bool bound = Bind(library, "curl_global_init", api.global_init) &&
                           Bind(library, "curl_multi_init", api.multi_init) &&
                           Bind(library, "curl_multi_cleanup", api.multi_cleanup) &&
                           Bind(library, "curl_multi_add_handle", api.multi_add_handle) &&
                           Bind(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                           Bind(library, "curl_multi_perform", api.multi_perform) &&
                           Bind(library, "curl_multi_info_read", api.multi_info_read) &&
                           Bind(library, "curl_easy_init", api.easy_init) &&
                           Bind(library, "curl_easy_cleanup", api.easy_cleanup) &&
                           Bind(library, "curl_easy_setopt", api.easy_setopt) &&
                           Bind(library, "curl_easy_getinfo", api.easy_getinfo) &&
                           Bind(library, "curl_easy_strerror", api.easy_strerror);
        if (!bound || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Warning(kLogCategory, kLogName, "no web downloads: libcurl.so.4 cannot start");
            return nullptr;
        }
        // Never closed: the process may download again at any time.
        return &api;
    }();
    return loaded;
}

}  // namespace

// libcurl keeps raw pointers to this object and to its error buffer, so it must not move while
// easy is set. The map holds it by unique_ptr, which keeps the address fixed.
struct WebDownloads::Transfer {
    CURL* easy = nullptr;
    std::string url;
    WebRequestOptions options;
    std::string body;
    bool tooLarge = false;
    bool done = false;
    WebResult result;
    // Starts zeroed, so an empty first byte means libcurl left no detail and Finish falls back to
    // the generic text.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Counts the decoded bytes, so a compressed answer cannot get past the cap.
    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 100
        // and 90 bytes held, 10 more fit and 11 are refused.
        if (bytes > transfer->options.maxBytes - transfer->body.size()) {
            transfer->tooLarge = true;
            // libcurl reports a short count as a write error, so tooLarge is what lets Finish name
            // the real cause.
            return 0;  // aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

WebDownloads::WebDownloads() = default;

// Finished transfers have a null easy and are skipped. The others leave the multi handle before it
// is cleaned up itself.
WebDownloads::~WebDownloads() {
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy) {
            Curl()->multi_remove_handle(multi_, transfer->easy);
            Curl()->easy_cleanup(transfer->easy);
        }
    }
    if (multi_) Curl()->multi_cleanup(multi_);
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
    // Filed before anything can fail, so that even a download that never starts has an id for
    // IsDone and Take. The reference t stays valid, since only the unique_ptr moved.
    transfers_.emplace(id, std::move(transfer));

    // Used only while the handle is not in the multi handle, so it is cleaned up without being
    // removed first.
    auto fail = [&](const std::string& error) {
        if (t.easy) Curl()->easy_cleanup(t.easy);
        t.easy = nullptr;
        t.done = true;
        t.result.error = error;
        Log::Warning(kLogCategory, kLogName, "GET " + t.url + " failed: " + error);
        return id;
    };
    // Made by the first Start that finds libcurl, then shared by all later downloads.
    if (!multi_ && Curl()) multi_ = Curl()->multi_init();
    if (!multi_) return fail("web downloads are not available");
    t.easy = Curl()->easy_init();
    if (!t.easy) return fail("cannot start a download");

    CURL* easy = t.easy;
    // Seconds to whole milliseconds: 15.0 becomes 15000. The same limit serves for connecting and
    // for the whole download.
    const long timeoutMs = static_cast<long>(t.options.timeoutSeconds * 1000.0);
    // Once one option is refused, ok stays false and the remaining calls are skipped, so a
    // download never runs with part of its limits missing.
    bool ok = Curl()->easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
    // The string form exists from libcurl 7.85.0 on. The headers decide this at compile time; a
    // loaded library that does not know the option refuses it, and the download fails here.
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    ok = ok &&
         Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                                   CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
#endif
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    // 2 demands that the certificate names the host being contacted; the peer check above covers
    // only the chain of trust.
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!t.options.caFile.empty())
        ok = ok && Curl()->easy_setopt(easy, CURLOPT_CAINFO, t.options.caFile.c_str()) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK;
    // Stops early when the server announces a size over the cap. OnData still has to count, for
    // answers with no announced size or with a compressed body.
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                   static_cast<curl_off_t>(t.options.maxBytes)) == CURLE_OK;
    // libcurl must not touch the process's signal handlers (the platform layer owns them).
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK;
    // The way back from a bare easy handle to its Transfer, read in Poll.
    ok = ok && Curl()->easy_setopt(easy, CURLOPT_PRIVATE, &t) == CURLE_OK;
    if (!ok) return fail("cannot set up the download");
    // This only registers the handle; the transfer advances when Poll calls multi_perform.
    if (Curl()->multi_add_handle(multi_, easy) != CURLM_OK) return fail("cannot start a download");
    return id;
}

void WebDownloads::Poll() {
    if (!multi_ || RunningCount() == 0) return;
    int running = 0;
    Curl()->multi_perform(multi_, &running);
    int left = 0;
    // Several downloads may end in one step, so the queue is emptied each time.
    while (CURLMsg* message = Curl()->multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle: copy what we need first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer* transfer = nullptr;
        Curl()->easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (transfer) Finish(*transfer, code);
    }
}

// The code arrives as an int and multi_ is a void pointer, so that WebRequest.h needs no curl
// header.
void WebDownloads::Finish(Transfer& transfer, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    WebResult& result = transfer.result;
    // Must be read before the cleanup below frees the handle. curl writes a long here, which is
    // the type of httpStatus.
    Curl()->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    Curl()->multi_remove_handle(multi_, transfer.easy);
    Curl()->easy_cleanup(transfer.easy);
    // Cleared so that Cancel and the destructor do not release the handle a second time.
    transfer.easy = nullptr;
    transfer.done = true;

    // Tested first, because an abort by OnData also arrives as a code other than CURLE_OK and
    // would be reported as a plain write error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = kTooLarge;
    } else if (code != CURLE_OK) {
        result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : Curl()->easy_strerror(code);
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.error = "HTTP " + std::to_string(result.httpStatus);
        // The page is kept with the error: a 404 gives ok = false, "HTTP 404" and the body the
        // server sent.
        result.bytes = std::move(transfer.body);
    } else {
        result.ok = true;
        result.bytes = std::move(transfer.body);
    }
    // Drops the partial body of a failed or oversized transfer, which is not passed on.
    transfer.body.clear();
    if (!result.ok) {
        Log::Warning(kLogCategory, kLogName, "GET " + transfer.url + " failed: " + result.error);
    }
}

bool WebDownloads::IsDone(int id) const {
    const auto it = transfers_.find(id);
    return it != transfers_.end() && it->second->done;
}

WebResult WebDownloads::Take(int id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return WebResult{false, {}, "unknown download", 0};
    if (!it->second->done) return WebResult{false, {}, "download still running", 0};
    // Moved out before the erase, which destroys the Transfer. A second Take with the same id
    // therefore gets "unknown download".
    WebResult result = std::move(it->second->result);
    transfers_.erase(it);
    return result;
}

void WebDownloads::Cancel(int id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // Only a running download still has a handle. It must be released before the erase, since
    // libcurl holds pointers into the Transfer.
    if (CURL* easy = it->second->easy) {
        Curl()->multi_remove_handle(multi_, easy);
        Curl()->easy_cleanup(easy);
    }
    transfers_.erase(it);
}

std::size_t WebDownloads::RunningCount() const {
    std::size_t count = 0;
    for (const auto& [id, transfer] : transfers_) count += transfer->done ? 0 : 1;
    return count;
}

}  // namespace engine
