// A level's gift survives the game being killed while its dialog shows the items: the
// real game wins level 1 on a script and is killed with SIGKILL once the dialog has
// shown its first item; started again, the save holds every item of the gift and its
// mark, and a second win of the level gives no gift again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/Files.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/KillTestSupport.h"
#include "tests/support/OneSwapLevel.h"

namespace {

using json = nlohmann::json;

const char* kPickAFace = R"(until-page MainMenu
tap Story
wait 0.5
tap Avatar_0
)";

const char* kWinLevelOne = R"(until-page SpinWheel
tap SpinWheel/Close
until-page LevelList
tap LevelButton_1
until-page LevelSelectedPopup
tap LevelSelectedPopup/Play
until-page Field
drag 1,1:1,2
)";

struct LevelGiftKill : ::testing::Test {
    engine_test::TempDirectory dir;
    std::string data = dir.File("data");
    std::string save = dir.File("save");

    void SetUp() override { game_test::WriteOneSwapData(data); }

    // Starts the game on `script` in the test's folder.
    pid_t Start(const std::string& script, const std::string& name) const {
        const std::string file = dir.File(name + ".txt");
        std::ofstream(file) << script;
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(dir.Path().c_str()) != 0) _exit(127);
            setenv("MATCH3_DATA_DIR", data.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int none = open("/dev/null", O_WRONLY);
            dup2(none, 1);
            dup2(none, 2);
            execl(MATCH3_GAME_PATH, MATCH3_GAME_PATH, "--headless", "--data-dir", save.c_str(),
                  "--script", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }
    // Plays `script` to its end; its exit status.
    int Play(const std::string& script, const std::string& name) const {
        const pid_t child = Start(script, name);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill_test::KillAndReap(child);
                ADD_FAILURE() << name << " ran longer than 180 s";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    json Dump(const std::string& name) const {
        const auto text = engine::ReadFile(dir.File(name));
        EXPECT_TRUE(text) << name << " was not written";
        return text ? json::parse(*text, nullptr, false) : json();
    }
};

std::string Inventory(const json& dump) {
    const json& v = dump["profile"]["Profile_inventory"];
    return v.is_string() ? v.get<std::string>() : "";
}

TEST_F(LevelGiftKill, AGameKilledDuringTheGiftDialogKeepsTheWholeGiftAndGivesItOnce) {
    // The dialog has shown the coins and been tapped once: the game is killed there.
    const pid_t game =
        Start(std::string(kPickAFace) + kWinLevelOne + R"(until-shown DialogBonus/Take 60
tap DialogBonus/Take
wait 0.5
dump during.json
wait 600
)",
              "killed");
    const std::string during = dir.File("during.json");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (!std::filesystem::exists(during) && waitpid(game, &status, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The dump is written whole before the file is renamed into place: once it is
    // there, the game is in the dialog's wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = kill_test::KillAndReap(game);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended before it was killed (status " << status << ")";
    const json shown = Dump("during.json");
    ASSERT_TRUE(shown.is_object());
    EXPECT_TRUE(shown["dialogs"].dump().find("DialogBonus") != std::string::npos)
        << shown["dialogs"].dump();

    // Started again: every item of the gift is there, and its mark.
    ASSERT_EQ(Play("until-page MainMenu\ndump restarted.json\n", "restart"), 0);
    const json restarted = Dump("restarted.json");
    EXPECT_EQ(restarted["profile"]["LVB1"], 1);
    const std::string items = Inventory(restarted);
    for (const char* item : {"seed:100", "finger:2", "xbomb:2", "rocket:2", "xrocket:2"})
        EXPECT_NE(items.find(item), std::string::npos) << item << " in " << items;

    // Level 1 won now: no dialog comes, the win page does, with the win's coins only.
    ASSERT_EQ(Play(std::string("until-page MainMenu\ntap Story\n") + kWinLevelOne +
                       "until-page YouWin 60\ndump won.json\n",
                   "again"),
              0);
    const json won = Dump("won.json");
    EXPECT_EQ(won["dialogs"].dump().find("DialogBonus"), std::string::npos);
    EXPECT_NE(Inventory(won).find("seed:120"), std::string::npos) << Inventory(won);
}

}  // namespace
