/*
 * Runs the LoadListAds component against a local HTTPS server and checks what ends up in its app
 * list, its cache file, the log and the settings store. Entry and Feed build the JSON, and Load
 * plays a fresh runtime until the loader is no longer busy, so served files, the cache and the
 * date must be in place before it is called. The server and the files put on it are shared by the
 * whole suite, while the scratch folder, clock, log sink and runtime belong to one test. The last
 * tests hand their JSON straight to Processjson instead of fetching it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AppDataFile.h"
#include "ads/LoadListAds.h"
#include "engine/Backend.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/Clock.h"
#include "services/Versions.h"
#include "tests/ads/FeedServer.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::HeadlessBackend;
using engine::Runtime;

std::string Entry(const std::string& id, const std::string& name, const std::string& package,
                  const std::string& priority = "1") {
    return R"({"id": )" + id + R"(, "name1": ")" + name + R"(", "packageName": ")" + package +
           R"(", "icon": "https://cdn.example.com/)" + package + R"(.png", "priority": )" +
           priority + "}";
}

// Entries are joined as they are, so one need not be an object: the entry 17 gives {"appsads":
// [17]}.
std::string Feed(const std::vector<std::string>& entries) {
    std::string out = R"({"appsads": [)";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]}";
}

// Sorted, so that the tests do not depend on the order in which the loader lists its apps.
std::vector<std::string> Packages(const AppData& data) {
    std::vector<std::string> out;
    for (const App& app : data.listApp) out.push_back(app.package);
    std::sort(out.begin(), out.end());
    return out;
}

// Three entries of which two are expected in the list: org.match3.game is the game itself. The
// second has its id as a string, so the good feed covers that form too.
const std::string kGoodFeed = Feed({Entry("1", "Bubble Pop", "com.example.bubbles"),
                                    Entry(R"("12")", "Farm", "com.example.farm"),
                                    Entry("3", "Match Three", "org.match3.game")});

// A loader in a game of its own, with its cache in a scratch folder and a calendar that
// stands on 14 March 2026 at noon.
class LoaderTest : public ::testing::Test {
  protected:
    // Every FeedServer generates an RSA key and starts a Python process, so one instance serves
    // all the tests of the suite.
    static void SetUpTestSuite() { server = new ads_test::FeedServer; }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // A failed ASSERT here also keeps the test's body from running, so no test goes on without a
    // server.
    void SetUp() override {
        ASSERT_TRUE(server->Running()) << "the HTTPS test server did not start";
        engine::SetDataDirectory(data.Path());
        SetToday(2026, 3, 14);
    }
    void TearDown() override {
        engine::SetDataDirectory("");
        Clock::SetCurrent(nullptr);
        // The sink's lambda holds this fixture's address, so it has to go before the fixture is
        // destroyed.
        engine::Log::RemoveSink(sink);
        runtime.reset();
    }
    // The date must exist in the calendar, because the optional is dereferenced unchecked. A test
    // may call this again between two loads to move to another day.
    static void SetToday(int year, int month, int day) {
        auto clock = std::make_shared<ManualClock>();
        clock->SetNow(*DateTime::FromCalendar(year, month, day, 12));
        Clock::SetCurrent(clock);
    }
    std::string CachePath() const { return data.File("store2.dat"); }

    // Starts a loader on `feed` and plays frames until it is done (20 s at most).
    LoadListAds& Load(const std::string& feed, double timeout = 10) {
        // Destroys the loader of the previous call, so a reference returned earlier must not be
        // used after the next Load.
        runtime.reset();
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
        engine::GameObject* o = runtime->CreateObject("LoadListAds");
        LoadListAds* loader = o->AddComponent<LoadListAds>();
        // The settings are in place before the first Step, so no frame is played with a
        // half-configured loader.
        loader->hostName = feed;
        loader->caFile = server->CertFile();
        loader->timeoutSeconds = timeout;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Frames are stepped much faster than real time, while the server answers in real time;
        // the short sleep gives it a chance to. The 20 second limit lies above the default timeout
        // of 10, so a silent server should end the routine before the loop gives up.
        do {
            runtime->Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (loader->Busy() && std::chrono::steady_clock::now() < until);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_FALSE(loader->Busy()) << "the feed routine never ended";
        return *loader;
    }

    static ads_test::FeedServer* server;
    engine_test::TempDirectory data;
    std::vector<std::string> said;
    // Initialised after said, which the lambda writes to; keep that order of declaration. Lines
    // from every Load of a test add up in said.
    int sink =
        engine::Log::AddSink([this](const engine::LogLine& l) { said.push_back(l.message); });
    bool Said(const std::string& part) const {
        return std::any_of(said.begin(), said.end(),
                           [&](const std::string& m) { return m.find(part) != std::string::npos; });
    }
    std::unique_ptr<Runtime> runtime;
};

ads_test::FeedServer* LoaderTest::server = nullptr;

TEST_F(LoaderTest, AGoodFeedIsListedWithoutTheGameItselfAndCached) {
    server->Put("feed.json", kGoodFeed);
    const LoadListAds& loader = Load(server->Url("feed.json"));
    EXPECT_TRUE(loader.isListAppLoaded);
    EXPECT_EQ(Packages(loader.Appdata()),
              (std::vector<std::string>{"com.example.bubbles", "com.example.farm"}));
    // The list's id is the day of the month, here the 14th from SetUp; the cache tests below
    // depend on it.
    EXPECT_EQ(loader.Appdata().id, 14);
    const auto cached = AppDataFile::Read(engine::ReadFile(CachePath()).value_or(""), nullptr);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->id, 14);
    EXPECT_EQ(Packages(*cached), Packages(loader.Appdata()));
}

TEST_F(LoaderTest, AFeedOfOnlyTheGameItselfListsNothing) {
    server->Put("self.json", Feed({Entry("3", "Match Three", "org.match3.game")}));
    const LoadListAds& loader = Load(server->Url("self.json"));
    // The flag tells that a feed was read, not that it held an app to show.
    EXPECT_TRUE(loader.isListAppLoaded);
    EXPECT_TRUE(loader.Appdata().listApp.empty());
}

// The cache of the same day of the month is taken, whatever the month; another day's is
// fetched again and replaced.
TEST_F(LoaderTest, TheCacheOfTheDayIsTakenWithoutAFetch) {
    // Only the day is compared with the cached id of 14: on 14 July the March cache still counts,
    // while on 15 March it is fetched anew and stored with id 15.
    const struct {
        const char* name;
        int month, day;
        bool cacheTaken;
    } cases[] = {{"same day", 3, 14, true},
                 {"same day of another month", 7, 14, true},
                 {"another day", 3, 15, false}};
    server->Put("feed.json", kGoodFeed);
    // This package is not in kGoodFeed, so finding it in the list shows that the cache was used,
    // and finding two apps shows that the feed was.
    const AppData cached{14, {{5, "Cached", "com.example.cached", "https://c/x.png", 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so that none depends on what the loader left behind in the
        // one before.
        ASSERT_TRUE(engine::WriteFileAtomically(CachePath(), AppDataFile::Write(cached)));
        SetToday(2026, c.month, c.day);
        const LoadListAds& loader = Load(server->Url("feed.json"));
        EXPECT_TRUE(loader.isListAppLoaded);
        if (c.cacheTaken) {
            EXPECT_EQ(loader.Appdata(), cached);
        } else {
            EXPECT_EQ(Packages(loader.Appdata()).size(), 2u);
            EXPECT_EQ(AppDataFile::Read(*engine::ReadFile(CachePath()), nullptr)->id, c.day);
        }
    }
}

TEST_F(LoaderTest, ABrokenCacheIsDeletedAndTheFeedFetched) {
    // Three ways to be broken: a valid cache short of its last three bytes, text that never was
    // one, and a file one byte over the size limit.
    const std::string whole = AppDataFile::Write({14, {{5, "C", "com.example.c", "", 1}}});
    const std::string broken[] = {whole.substr(0, whole.size() - 3), "not a cache at all",
                                  std::string(AppDataFile::kMaxFileBytes + 1, 'x')};
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.substr(0, 20));
        ASSERT_TRUE(engine::WriteFileAtomically(CachePath(), bytes));
        // Without a feed the broken file is only deleted.
        const LoadListAds& off = Load("");
        EXPECT_FALSE(off.isListAppLoaded);
        EXPECT_FALSE(engine::ReadFile(CachePath()));

        // The load above deleted the file, so it is put back to show that a broken cache does not
        // stop the fetch either.
        ASSERT_TRUE(engine::WriteFileAtomically(CachePath(), bytes));
        server->Put("feed.json", kGoodFeed);
        const LoadListAds& loader = Load(server->Url("feed.json"));
        EXPECT_TRUE(loader.isListAppLoaded);
        EXPECT_EQ(Packages(loader.Appdata()).size(), 2u);
        EXPECT_TRUE(AppDataFile::Read(engine::ReadFile(CachePath()).value_or(""), nullptr));
    }
}

// A feed that cannot be read leaves the list empty and writes no cache.
TEST_F(LoaderTest, ABadFeedLoadsNothing) {
    server->Put("text.json", "<html>Welcome</html>");
    server->Put("array.json", R"({"appsads": {"id": 1}})");
    server->Put("list.json", R"([{"id": 1}])");
    server->Put("deep.json", R"({"appsads": [[[[[[[[[[1]]]]]]]]]]})");
    const struct {
        const char* name;
        std::string url;
        double timeout;
    } cases[] = {
        {"cut short", server->Url("truncated"), 10},
        {"too big", server->Url("huge"), 10},
        {"not JSON", server->Url("text.json"), 10},
        {"appsads not an array", server->Url("array.json"), 10},
        {"not an object", server->Url("list.json"), 10},
        {"nested too deep", server->Url("deep.json"), 10},
        {"a server too slow", server->Url("slow-feed.json"), 1},
        {"missing", server->Url("nothing-here.json"), 10},
        {"not https", "http://127.0.0.1:1/feed.json", 10},
        {"no address", "", 10},
    };
    // The content is good, so the one second timeout is what makes this case fail, not the feed
    // itself.
    server->Put("slow-feed.json", kGoodFeed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadListAds& loader = Load(c.url, c.timeout);
        EXPECT_FALSE(loader.isListAppLoaded);
        EXPECT_TRUE(loader.Appdata().listApp.empty());
        // Also means that each case starts without a cache, which could otherwise fill the list
        // and hide the failed fetch.
        EXPECT_FALSE(engine::ReadFile(CachePath()));
    }
    EXPECT_TRUE(Said("only https addresses are"));
}

// Processjson keeps the apps a tile can show and skips each other one.
// The feed may name the game's newest release beside its apps: a version is kept in the
// save for the update prompt, anything else is skipped without costing the apps.
TEST_F(LoaderTest, TheFeedsVersionOfTheGameIsKeptWhenItIsOne) {
    struct Case {
        const char* what;
        std::string member;  // the feed's "version" member, as JSON
        std::string kept;
    };
    // The third case is 2.3 without quotes, a JSON number: it is not kept although its digits
    // would read as a version.
    const Case cases[] = {{"a version", R"("2.3.1")", "2.3.1"},
                          {"not a version", R"("2.3 beta")", ""},
                          {"a number", "2.3", ""},
                          {"none", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string feed = kGoodFeed;
        // Position 1 is just after the opening brace, giving {"version": "2.3.1", "appsads":
        // [...]}.
        if (!c.member.empty()) feed.insert(1, R"("version": )" + c.member + ", ");
        // The previous case cached its feed under the same day; left in place, that cache would be
        // taken and this case's version never read.
        std::filesystem::remove(CachePath());
        server->Put("versioned.json", feed);
        const LoadListAds& loader = Load(server->Url("versioned.json"));
        EXPECT_EQ(loader.Appdata().listApp.size(), 2u);
        auto& store = engine::SettingsStore::Current();
        EXPECT_EQ(store.GetString(Versions::kNewestKey, ""), c.kept);
        // Cleared so that the 2.3.1 of the first case cannot be mistaken for a version kept by a
        // later one.
        store.DeleteKey(Versions::kNewestKey);
    }
}

TEST_F(LoaderTest, TheFeedsAppsAreCheckedOneByOne) {
    // The id 2147483648 is one more than a 32-bit int can hold. Each entry that names a package
    // has its own, which is how the results are matched to the cases below.
    const struct {
        const char* name;
        std::string entry;
        bool listed;
    } cases[] = {
        {"numbers", Entry("1", "A", "com.a.one"), true},
        {"numeric strings", Entry(R"("-4")", "A", "com.a.two", R"("+7")"), true},
        {"a fraction", Entry("1.5", "A", "com.a.three"), false},
        {"an id past the int range", Entry("2147483648", "A", "com.a.four"), false},
        {"a string id with a space", Entry(R"(" 5")", "A", "com.a.five"), false},
        {"an object id", Entry("{}", "A", "com.a.six"), false},
        {"a package of no store", Entry("1", "A", "../../etc"), false},
        {"a control character", Entry("1", R"(A\u0007B)", "com.a.seven"), false},
        {"not an object", "17", false},
        {"no name", R"({"id": 1, "packageName": "com.a.eight", "icon": "", "priority": 1})", false},
    };
    std::vector<std::string> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    LoadListAds& loader = Load("");
    // Refused entries do not make the whole call fail: it returns true for a feed in which most
    // entries are skipped.
    ASSERT_TRUE(loader.Processjson(Feed(entries)));
    for (const auto& c : cases) {
        const auto packages = Packages(loader.Appdata());
        bool found = false;
        // The quotes around the package make the match exact: the icon address also contains it,
        // but followed by .png rather than a quote.
        for (const App& app : loader.Appdata().listApp)
            found = found || c.entry.find("\"" + app.package + "\"") != std::string::npos;
        EXPECT_EQ(found, c.listed) << c.name;
    }
    for (const App& app : loader.Appdata().listApp)
        if (app.package == "com.a.two") {
            // Strings are turned into numbers with their sign, so "-4" becomes -4 and "+7" becomes
            // 7.
            EXPECT_EQ(app.id, -4);
            EXPECT_EQ(app.priority, 7);
        }
}

TEST_F(LoaderTest, NamesAreCutAndTheListIsBounded) {
    std::vector<std::string> entries;
    // Five entries more than the limit, each with its own id and package, so only the bound can
    // shorten the list.
    for (size_t i = 0; i < AppRules::kMaxApps + 5; ++i)
        entries.push_back(Entry(std::to_string(i),
                                "A very long name of an app " + std::to_string(i),
                                "com.a.p" + std::to_string(i)));
    LoadListAds& loader = Load("");
    ASSERT_TRUE(loader.Processjson(Feed(entries)));
    ASSERT_EQ(loader.Appdata().listApp.size(), AppRules::kMaxApps);
    // "A very long name of an app 0" has 28 characters and is cut to the first 19, which drops the
    // number. The names all become equal, yet the list stays full: apps are not merged by name.
    for (const App& app : loader.Appdata().listApp) EXPECT_EQ(app.name, "A very long name of");
}

}  // namespace
