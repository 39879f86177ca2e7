#pragma once
// The web and store links the game opens (rating, updates, more games): only https
// addresses, through the platform's URL opener; any other link is logged and left
// alone. Which addresses are used is a setting of the settings store.
//
//   Links::Open(Links::Setting(Links::kStoreLink));
#include <functional>
#include <string>

#include "engine/PerGame.h"

struct Links {
    // The settings keys of the addresses.
    static constexpr const char* kStoreLink = "StoreLink";          // the game's own page
    static constexpr const char* kMoreGamesLink = "MoreGamesLink";  // the publisher's page

    // What opens a link: the platform's URL opener unless one was put in (tests).
    static inline engine::PerGame<std::function<bool(const std::string& url)>> opener;

    // "https://" followed by a host, with no spaces or control characters.
    static bool IsHttps(const std::string& url);
    // The address stored under `key`, or "" when none is set.
    static std::string Setting(const std::string& key);
    // Opens `url` when it is https; false (logged) otherwise or when the opener fails.
    static bool Open(const std::string& url);
};
