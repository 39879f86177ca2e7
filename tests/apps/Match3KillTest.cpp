// The real game killed at any moment keeps a whole save: match3 plays two levels from
// the main menu to their wins, takes their gifts, and buys a shaker in the store with the coins
// won, on a script, and is killed with SIGKILL at random moments; after each kill the store opens
// and holds exactly what one of the game's saves held (or nothing yet), never keys of two saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "board/GameData.h"
#include "content/Content.h"
#include "engine/AppOptions.h"
#include "engine/Backend.h"
#include "engine/Runtime.h"
#include "engine/Sanitizers.h"
#include "engine/SettingsStore.h"
#include "screens/HelpCards.h"
#include "screens/MainMenuManager.h"
#include "sim/GameScene.h"
#include "sim/Script.h"
#include "sim/ScriptDriver.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/GameScript.h"
#include "tests/support/KillTestSupport.h"
#include "tests/support/OneSwapLevel.h"
#include "tests/support/PassThroughStore.h"

namespace {

// Every key of a store with its value.
using SaveState = std::map<std::string, engine::SettingsValue>;

const std::string kScript = std::string(game_test::kToTheMap) + R"(tap LevelButton_1
until-page LevelSelectedPopup
tap LevelSelectedPopup/Play
until-page Field
drag 1,1:1,2
until-shown DialogBonus/Take 60
tap DialogBonus/Take
wait 1.5
tap DialogBonus/Take
wait 1.5
tap DialogBonus/Take
wait 1.5
tap DialogBonus/Take
wait 1.5
tap DialogBonus/Take
until-page YouWin 60
tap YouWin/Next
until-page LevelSelectedPopup
tap LevelSelectedPopup/Play
until-page Field
drag 1,1:1,2
until-shown DialogBonus/Take 60
tap DialogBonus/Take
until-page YouWin 60
tap YouWin/List
until-page LevelList
tap Back
until-page MainMenu
tap StoreButton
until-page Store
tap StoreItem_shaker
wait 1
)";

// A game of the script takes seconds; one that runs this long hangs.
constexpr double kLongestGameSeconds = 180;

// Keeps what the store held at every save.
class SnapshotStore : public game_test::PassThroughStore {
  public:
    std::vector<SaveState> saves;

  protected:
    void AfterSave() override { saves.push_back(Entries()); }
};

struct KillFixture : ::testing::Test {
    engine_test::TempDirectory dir;
    std::string data = dir.File("data");

    void SetUp() override {
        game_test::WriteOneSwapData(data);
        std::ofstream(dir.File("play.txt")) << kScript;
    }

    // The same script played in this process on a store that keeps every save: the
    // states a killed game may leave, in order.
    std::vector<SaveState> ReferenceSaves() {
        auto store = std::make_shared<SnapshotStore>();
        engine::SettingsStore::SetCurrent(store);
        engine::AppOptions::Reset();
        content::RegisterContent();
        GameData::SetDirectory(data);
        {
            engine::Runtime runtime(std::make_unique<engine::HeadlessBackend>(), 1);
            HelpCards::offered = true;  // as the program match3 offers it
            bool quit = false;
            MainMenuManager::quitApp = [&quit] { quit = true; };
            runtime.LoadSceneNow("Loader");
            std::string error;
            const auto script = sim::ParseScript(kScript, &error);
            EXPECT_TRUE(script) << error;
            sim::ScriptHooks hooks;
            hooks.quitRequested = [&] { return quit; };
            if (script) {
                const sim::ScriptResult r = sim::RunScript(runtime, *script, hooks);
                EXPECT_EQ(r.status, 0) << r.message;
            }
            // The game saves once more as it ends.
            store->Save();
        }
        GameData::SetDirectory("");
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
        return store->saves;
    }

    // Starts the game on the script with its save in `save`.
    pid_t Start(const std::string& save) const {
        const pid_t child = fork();
        if (child == 0) {
            setenv("MATCH3_DATA_DIR", data.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int none = open("/dev/null", O_WRONLY);
            dup2(none, 1);
            dup2(none, 2);
            const std::string script = dir.File("play.txt");
            execl(MATCH3_GAME_PATH, MATCH3_GAME_PATH, "--headless", "--data-dir", save.c_str(),
                  "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    // What the save in `save` holds, read the way the game reads it; a store that had
    // to be moved aside as broken fails the test.
    SaveState Read(const std::string& save) const {
        SaveState entries = engine::SettingsStore::OpenFile(save)->Entries();
        for (const auto& f : std::filesystem::directory_iterator(save))
            EXPECT_EQ(f.path().filename().string().find(".broken-"), std::string::npos)
                << f.path() << ": the store was found damaged";
        return entries;
    }
};

// Whether the child has ended, leaving it to be reaped.
bool Ended(pid_t child) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

// Watches a game's store file for its saves: the file is made and its table written at
// the start, and each change after that is a save. The first save comes at once (the
// loading page), then the game scene takes a while to build before the next ones.
class SaveWatch {
  public:
    explicit SaveWatch(std::string save) : file_(std::move(save) + "/settings.sqlite3") {}
    // How many saves the file has shown so far (polled; cheap, and it may miss some).
    int Saves() {
        std::error_code ec;
        if (std::filesystem::file_size(file_, ec) == 0 || ec) return saves_;
        const auto written = std::filesystem::last_write_time(file_, ec);
        if (ec) return saves_;
        if (last_ && written != *last_) ++saves_;
        last_ = written;
        return saves_;
    }

  private:
    std::string file_;
    std::optional<std::filesystem::file_time_type> last_;
    int saves_ = 0;
};

TEST_F(KillFixture, AKilledGameLeavesTheStateOfOneWholeSave) {
    const std::vector<SaveState> saves = ReferenceSaves();
    ASSERT_GE(saves.size(), 4u) << "the script's wins, level starts and purchase save";
    ASSERT_NE(std::get<std::string>(saves.back().at("Profile_inventory")).find("shaker:1"),
              std::string::npos)
        << "the coins of the wins bought the shaker";

    // The game left alone ends on the last save of the reference: the two agree. Its
    // run shows how long the start takes and how long the saves go on.
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    };
    const std::string whole = dir.File("whole");
    const auto start = Clock::now();
    const pid_t game = Start(whole);
    ASSERT_GT(game, 0) << "the game could not be started: " << std::strerror(errno);
    SaveWatch watch(whole);
    double firstSave = 0;
    int status = 0;
    while (waitpid(game, &status, WNOHANG) == 0) {
        if (since(start) > kLongestGameSeconds) {
            kill_test::KillAndReap(game);
            FAIL() << "the game left alone ran longer than " << kLongestGameSeconds << " s";
        }
        if (!firstSave && watch.Saves() >= 2) firstSave = since(start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double saving = since(start) - firstSave;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(firstSave, 0) << "the game was never seen saving twice";
    ASSERT_EQ(Read(whole), saves.back()) << "the game saved what the reference saved";

    // Killed at random moments, the game leaves one of those states. A few games run
    // side by side. One in five is killed at any moment of its start; the others at a
    // random moment once the saves of the play have begun.
    std::mt19937 random(20250);
    struct Running {
        pid_t pid;
        std::string save;
        SaveWatch watch;
        Clock::time_point started;
        double delay;
        bool early;
        std::optional<Clock::time_point> killAt;
    };
    std::vector<Running> running;
    const size_t sideBySide = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::map<int, int> left;  // which save each kill left (-1: none yet), how often
#ifdef MATCH3_ASAN
    // The instrumented game runs several times slower; the plain build kills it 200 times.
    constexpr int kKills = 50;
#else
    constexpr int kKills = 200;
#endif
    int started = 0;
    auto uniform = [&](double hi) { return std::uniform_real_distribution<double>(0, hi)(random); };
    while (started < kKills || !running.empty()) {
        while (started < kKills && running.size() < sideBySide) {
            const bool early = started % 5 == 0;
            const std::string save = dir.File("kill-" + std::to_string(started++));
            const pid_t pid = Start(save);
            if (pid < 0) {
                const int error = errno;
                for (const Running& r : running) kill_test::KillAndReap(r.pid);
                FAIL() << "the game could not be started: " << std::strerror(error);
            }
            running.push_back({pid, save, SaveWatch(save), Clock::now(),
                               early ? uniform(firstSave * 1.2) : uniform(saving), early,
                               std::nullopt});
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        for (auto it = running.begin(); it != running.end();) {
            // A game may finish its script before the watch saw it save twice (a busy
            // machine): it is killed now, or the loop would wait on it for ever.
            if (!it->killAt && !it->early && Ended(it->pid)) it->killAt = Clock::now();
            // Nor does a game that hangs keep the test waiting.
            if (!it->killAt && since(it->started) > kLongestGameSeconds) {
                ADD_FAILURE() << it->save << ": the game neither saved twice nor ended within "
                              << kLongestGameSeconds << " s";
                it->killAt = Clock::now();
            }
            if (!it->killAt && (it->early || it->watch.Saves() >= 2))
                it->killAt = (it->early ? it->started : Clock::now()) +
                             std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(it->delay));
            if (!it->killAt || Clock::now() < *it->killAt) {
                ++it;
                continue;
            }
            kill_test::KillAndReap(it->pid);
            int which = -1;  // killed before the store was made, or before its first save
            if (std::filesystem::exists(it->save)) {
                const SaveState state = Read(it->save);
                if (!state.empty()) {
                    which = -2;
                    for (size_t i = 0; i < saves.size() && which == -2; ++i)
                        if (saves[i] == state) which = static_cast<int>(i);
                }
                std::filesystem::remove_all(it->save);
            }
            EXPECT_NE(which, -2) << it->save << ": a state no save of the game held";
            ++left[which];
            it = running.erase(it);
        }
    }
    std::string spread;
    for (const auto& [which, count] : left)
        spread += " " + (which < 0 ? std::string("none") : std::to_string(which)) + ":" +
                  std::to_string(count);
    std::cout << kKills << " kills over " << saves.size() << " saves left (save:kills)" << spread
              << "\n";
    // The kills fell before, between and after the saves, not all at one moment. How
    // many saves they reach depends on how busy the machine is (the saves come in
    // bursts), so the fewer kills of the instrumented build are held to fewer states.
    EXPECT_GE(left.size(), std::min<size_t>(saves.size() / 3, kKills / 10));
}

}  // namespace
