/*
 * Vets an address, then hands it to an opener. Open turns away empty and non-https text first, so
 * the installed function and the platform backend receive only what passed IsHttps. Setting just
 * reads the store and checks nothing.
 */
#include "services/Links.h"

#include <algorithm>
#include <cctype>

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

namespace {
constexpr const char* kLog = "Services";
// Longer than any store or web address.
constexpr size_t kMaxLink = 2048;
}  // namespace

bool Links::IsHttps(const std::string& url) {
    constexpr const char kScheme[] = "https://";
    // sizeof counts the terminating zero, so n is 8.
    constexpr size_t n = sizeof kScheme - 1;
    // Requiring more than 8 characters also keeps url[n] below inside the text.
    if (url.size() <= n || url.size() > kMaxLink) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    if (url[n] == '/' || url[n] == ':' || url[n] == '?' || url[n] == '#' || url[n] == '@')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
}

std::string Links::Setting(const std::string& key) {
    return engine::SettingsStore::Current().GetString(key, "");
}

bool Links::Open(const std::string& url) {
    if (url.empty()) {
        engine::Log::Info(kLog, "Links", "no address is set for this link");
        return false;
    }
    if (!IsHttps(url)) {
        engine::Log::Warning(kLog, "Links", "a link that is not https is not opened: " + url);
        return false;
    }
    bool opened = false;
    // An installed opener takes precedence; with neither it nor a runtime, the result stays false.
    if (*opener)
        opened = (*opener)(url);
    else if (engine::Runtime::HasCurrent())
        opened = engine::Runtime::Current().backend().OpenURL(url);
    engine::Log::Info(kLog, "Links", (opened ? "opened " : "could not open ") + url);
    return opened;
}
