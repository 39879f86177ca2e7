#pragma once
// The promoted apps as the feed lists them and the cache keeps them, and the rules
// every app must pass before the game shows it: whatever the feed or a cache file
// says, a tile gets a short printable name, a package that can only make a store
// link, and an icon address that is only ever downloaded.
#include <string>
#include <string_view>
#include <vector>

// One promoted app.
struct App {
    int id = 1;
    std::string name = "Animal";
    std::string package = "Animal";
    std::string icon = "icon_animal";
    int priority = 1;

    friend bool operator==(const App&, const App&) = default;
};

// The cached feed: the day of the month it was fetched on, and its apps.
struct AppData {
    int id = 0;
    std::vector<App> listApp;

    friend bool operator==(const AppData&, const AppData&) = default;
};

namespace AppRules {

// More than any publisher promotes; a longer feed keeps its first ones.
constexpr size_t kMaxApps = 64;
// What a tile's caption shows, in characters; a longer name is cut.
constexpr size_t kMaxNameCharacters = 20;
// Store package identifiers are far shorter; icon addresses too.
constexpr size_t kMaxPackageBytes = 150;
constexpr size_t kMaxIconBytes = 2048;

// True for well-formed UTF-8 without control characters.
bool IsPrintableText(std::string_view text);
// `text` cut after `characters` code points (whole ones), with the spaces at the ends
// trimmed.
std::string CutToCharacters(std::string_view text, size_t characters);
// A store package identifier: two or more dot-separated parts of ASCII letters, digits
// and underscores, each starting with a letter ("com.example.game").
bool IsPackageName(std::string_view package);
// An icon address the game may download: https, printable ASCII, no spaces.
bool IsHttpsAddress(std::string_view address);
// Whether `app` may be shown; when not, `why` says what is wrong with it.
bool IsAcceptable(const App& app, std::string* why);

}  // namespace AppRules
