/*
 * Fills the list of promoted apps once per start. FeedRoutine takes the cache file when it carries
 * today's day, and otherwise downloads the feed and gives it to Processjson, which checks it app
 * by app and writes the result to the cache. The routine waits for a download that only moves on
 * through the Poll in Update. On either path the new list is built aside, put in place whole,
 * shuffled and then flagged as loaded, so a refusal leaves the list as it was.
 */
#include "ads/LoadListAds.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "ads/AppDataFile.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Untrusted.h"
#include "profile/Clock.h"
#include "services/Versions.h"

namespace {

constexpr std::string_view kLog = "Ads";
constexpr std::string_view kName = "LoadListAds";

int Today() {
    return Clock::Current().Now().Day();
}

// "id" and "priority": a JSON integer, or a string of decimal digits with an optional
// sign, within the int range.
std::optional<int> Number(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // Read as unsigned, since a number beyond the int64 range would turn negative as int64
            // and could pass the test.
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto v = value.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // Refuses an empty string and a lone sign. Twelve characters hold every int ("-2147483648" has
    // 11) and keep strtoll far from overflow.
    if (i == s.size() || s.size() > 12) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// The pointer leads into `element` and is good only as long as the parsed JSON lives. A missing
// member and one of another type both give nullptr.
const std::string* Text(const nlohmann::json& element, const char* member) {
    const auto it = element.find(member);
    if (it == element.end() || !it->is_string()) return nullptr;
    return &it->get_ref<const std::string&>();
}

}  // namespace

engine::PerGamePtr<engine::Handle<LoadListAds>> LoadListAds::main;

LoadListAds* LoadListAds::instane() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    // Passes over a loader that stepped back in Awake, since it never gets a list.
    for (LoadListAds* loader : engine::Runtime::Current().FindObjectsOfType<LoadListAds>(true))
        if (!loader->second_) return loader;
    return nullptr;
}

void LoadListAds::Awake() {
    // Where two wake together and the search finds both, one remains: the first finds the other
    // unmarked and steps back, then the other finds only a marked one.
    for (LoadListAds* other : runtime().FindObjectsOfType<LoadListAds>(true))
        if (other != this && !other->second_) second_ = true;
    if (second_) return;
    main = this;
    random_.Seed(static_cast<uint64_t>(Clock::Current().UtcNow().Ticks()));
    // Climbs to the topmost parent, so the whole tree this object hangs in is kept and not the
    // object alone.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    root->DontDestroyOnLoad();
}

void LoadListAds::Start() {
    if (!second_) StartRoutine(FeedRoutine());
}

void LoadListAds::Update() {
    downloads_.Poll();
}

void LoadListAds::OnDestroy() {
    // A second loader that is destroyed must not clear the pointer to the working one.
    if (main.get() == this) main.reset();
    // The downloads end with their owner.
}

// Returns the id to ask downloads() about. The time limit and certificates are the loader's, the
// size limit is the caller's.
int LoadListAds::StartDownload(const std::string& url, size_t maxBytes) {
    engine::WebRequestOptions options;
    options.maxBytes = maxBytes;
    options.timeoutSeconds = timeoutSeconds;
    options.caFile = caFile;
    return downloads_.Start(url, options);
}

bool LoadListAds::LoadCache(const std::string& path) {
    // No cache yet is the normal first start, so it is not logged as a broken one is.
    if (access(path.c_str(), F_OK) != 0) return false;
    std::string error;
    const auto bytes = engine::ReadUntrustedFile(path, AppDataFile::kMaxFileBytes, &error);
    std::optional<AppData> cached;
    if (bytes) cached = AppDataFile::Read(*bytes, &error);
    if (!cached) {
        engine::Log::Warning(kLog, kName,
                             "the cache " + path + " is refused and deleted: " + error);
        std::remove(path.c_str());
        return false;
    }
    // A sound list from another day is left on the disk; the next accepted feed overwrites it.
    if (cached->id != Today()) return false;
    appdata = std::move(*cached);
    ShuffleListAPP();
    isListAppLoaded = true;
    return true;
}

engine::Routine LoadListAds::FeedRoutine() {
    // Each way out of the routine has to clear this, or Busy() would stay true.
    busy_ = true;
    // Drops the leading slash: "/store2.dat" becomes "store2.dat". Without a path the cache is
    // skipped and the download still tried.
    const auto path = engine::PathInDataDirectory(std::string(datafile).substr(1));
    if (path && LoadCache(*path)) {
        busy_ = false;
        co_return;
    }
    if (hostName.empty()) {
        busy_ = false;
        co_return;
    }
    if (!AppRules::IsHttpsAddress(hostName)) {
        engine::Log::Warning(kLog, kName,
                             "the feed " + engine::Excerpt(hostName, 80) +
                                 " is not fetched: only https addresses are");
        busy_ = false;
        co_return;
    }
    // Downloading() takes any id but 0 for a running download, so the id is set back to 0 only
    // once the result is taken.
    feedDownload_ = StartDownload(hostName, kMaxFeedBytes);
    while (!downloads_.IsDone(feedDownload_)) co_await engine::NextFrame();
    const engine::WebResult result = downloads_.Take(feedDownload_);
    feedDownload_ = 0;
    // A failed download leaves the list empty until the next start; the download has
    // logged its error.
    downloadFailed_ = !result.ok || !Processjson(result.bytes);
    busy_ = false;
}

bool LoadListAds::Processjson(std::string_view json) {
    // Everything is gathered here, so each refusal below can return without undoing anything.
    AppData fresh;
    fresh.id = Today();
    std::string error;
    const auto parsed = engine::ParseUntrustedJson(json, &error, kMaxJsonDepth);
    const auto refuse = [](const std::string& why) {
        engine::Log::Warning(kLog, kName, "the feed is refused: " + why);
        return false;
    };
    if (!parsed) return refuse(error);
    if (!parsed->is_object()) return refuse("it is not a JSON object");
    const auto list = parsed->find("appsads");
    if (list == parsed->end() || !list->is_array()) return refuse("it has no array \"appsads\"");
    // The publisher names the game's newest release beside the apps.
    if (const auto version = parsed->find("version"); version != parsed->end()) {
        // Kept before the apps are looked at, so it counts even if all of them are skipped. A bad
        // version costs only itself, not the feed.
        if (version->is_string() && Versions::IsVersion(version->get<std::string>())) {
            auto& store = engine::SettingsStore::Current();
            store.SetString(Versions::kNewestKey, version->get<std::string>());
            store.Save();
        } else {
            engine::Log::Warning(kLog, kName,
                                 "the feed's version is skipped: it is not a version such as "
                                 "\"1.2.0\"");
        }
    }
    int index = 0;
    for (const nlohmann::json& element : *list) {
        // Counts from 1 and includes the skipped apps, so the number in the log is the place in
        // the feed.
        ++index;
        const auto skip = [index](const std::string& why) {
            engine::Log::Warning(
                kLog, kName, "app " + std::to_string(index) + " of the feed is skipped: " + why);
        };
        // Tested before the app is read, so a feed longer than the limit gives one warning and not
        // one for each app left over.
        if (fresh.listApp.size() == AppRules::kMaxApps) {
            skip("the list is full");
            break;
        }
        if (!element.is_object()) {
            skip("it is not an object");
            continue;
        }
        // `element` is const, and reading a missing member of a const JSON object with [] is
        // undefined, hence `contains` first.
        const auto id = element.contains("id") ? Number(element["id"]) : std::nullopt;
        const auto priority =
            element.contains("priority") ? Number(element["priority"]) : std::nullopt;
        const std::string* name = Text(element, "name1");
        const std::string* package = Text(element, "packageName");
        const std::string* icon = Text(element, "icon");
        if (!id || !priority) {
            skip("its id or priority is not a whole number");
            continue;
        }
        if (!name || !package || !icon) {
            skip("its name1, packageName or icon is not a string");
            continue;
        }
        // Expected in a feed shared between games, so it is passed over without a warning.
        if (*package == ownPackage) continue;
        // Judges the full name; a bad character beyond the cut below still refuses the app.
        if (!AppRules::IsPrintableText(*name)) {
            skip("its name is not printable text");
            continue;
        }
        App app{*id, AppRules::CutToCharacters(*name, AppRules::kMaxNameCharacters), *package,
                *icon, *priority};
        std::string why;
        // Sees the app as it would be listed, with its name already shortened.
        if (!AppRules::IsAcceptable(app, &why)) {
            skip(why);
            continue;
        }
        fresh.listApp.push_back(std::move(app));
    }
    // A feed whose apps were all skipped still counts as loaded, with an empty list.
    appdata = std::move(fresh);
    ShuffleListAPP();
    isListAppLoaded = true;
    // The result of the write is not looked at: the list is already in use, and without a cache
    // the next start downloads it again.
    if (const auto path = engine::PathInDataDirectory(std::string(datafile).substr(1)))
        engine::WriteFileAtomically(*path, AppDataFile::Write(appdata));
    return true;
}

void LoadListAds::ShuffleListAPP() {
    std::vector<App>& list = appdata.listApp;
    const int count = static_cast<int>(list.size());
    // Swaps each place with one from itself to the end. With three apps, place 0 draws from 0 to
    // 2, place 1 from 1 to 2, and place 2 keeps what is left. Range must exclude its upper bound,
    // since list[count] lies past the end.
    for (int i = 0; i < count; ++i) std::swap(list[i], list[random_.Range(i, count)]);
}
