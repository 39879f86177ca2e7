#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "Web";
constexpr std::string_view kLogName = "WebDownloads";
constexpr long kMaxRedirects = 3;
constexpr const char* kTooLarge = "response too large";

void InitCurlOnce() {
    static const bool initialized = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialized;
}

}  // namespace

struct WebDownloads::Transfer {
    CURL* easy = nullptr;
    std::string url;
    WebRequestOptions options;
    std::string body;
    bool tooLarge = false;
    bool done = false;
    WebResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Counts the decoded bytes, so a compressed answer cannot get past the cap.
    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (bytes > transfer->options.maxBytes - transfer->body.size()) {
            transfer->tooLarge = true;
            return 0;  // aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

WebDownloads::WebDownloads() {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

WebDownloads::~WebDownloads() {
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy) {
            curl_multi_remove_handle(multi_, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
    }
    if (multi_) curl_multi_cleanup(multi_);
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

    auto fail = [&](const std::string& error) {
        if (t.easy) curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        t.done = true;
        t.result.error = error;
        Log::Warning(kLogCategory, kLogName, "GET " + t.url + " failed: " + error);
        return id;
    };
    if (!multi_) return fail("web downloads are not available");
    t.easy = curl_easy_init();
    if (!t.easy) return fail("cannot start a download");

    CURL* easy = t.easy;
    const long timeoutMs = static_cast<long>(t.options.timeoutSeconds * 1000.0);
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    ok = ok &&
         curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) ==
                   CURLE_OK;
#endif
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!t.options.caFile.empty())
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO, t.options.caFile.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(t.options.maxBytes)) == CURLE_OK;
    // libcurl must not touch the process's signal handlers (the platform layer owns them).
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, &t) == CURLE_OK;
    if (!ok) return fail("cannot set up the download");
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return fail("cannot start a download");
    return id;
}

void WebDownloads::Poll() {
    if (!multi_ || RunningCount() == 0) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle: copy what we need first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (transfer) Finish(*transfer, code);
    }
}

void WebDownloads::Finish(Transfer& transfer, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    WebResult& result = transfer.result;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    transfer.done = true;

    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = kTooLarge;
    } else if (code != CURLE_OK) {
        result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
    } else if (result.httpStatus < 200 || result.httpStatus > 299) {
        result.error = "HTTP " + std::to_string(result.httpStatus);
        result.bytes = std::move(transfer.body);
    } else {
        result.ok = true;
        result.bytes = std::move(transfer.body);
    }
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
    WebResult result = std::move(it->second->result);
    transfers_.erase(it);
    return result;
}

void WebDownloads::Cancel(int id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (CURL* easy = it->second->easy) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    transfers_.erase(it);
}

std::size_t WebDownloads::RunningCount() const {
    std::size_t count = 0;
    for (const auto& [id, transfer] : transfers_) count += transfer->done ? 0 : 1;
    return count;
}

}  // namespace engine
