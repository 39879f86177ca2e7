#pragma once
// Plays the real game on a script, as `match3 --headless --script FILE` does, and reads
// what it dumped: the way tests check flows through the interface.
//
//   GameScript game;   // a save folder of its own
//   const ScriptOutcome run = game.Play(R"(
//       until-page MainMenu
//       tap Play
//       dump popup.json
//   )");
//   ASSERT_EQ(run.status, 0) << run.errors;
//   EXPECT_EQ(run.Dump("popup.json")["page"], "LevelSelectedPopup");
//
// The game runs in a folder of its own, where relative dump and shot files land; the
// save stays there between the Play calls of one GameScript, so a test can start the
// game again on the save the last run left.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "tests/engine/StorageTestSupport.h"

namespace game_test {

// From the main menu to the story map as a new player gets there: the first avatar
// picked, and the day's free spin (offered on the first visit of a run) closed.
inline constexpr const char* kToTheMap = R"(
until-page MainMenu
tap Story
wait 0.5
tap Avatar_0
until-page SpinWheel
tap SpinWheel/Close
until-page LevelList
)";

struct ScriptOutcome {
    int status = -1;     // the exit status; -1 when the game was stopped for running too long
    std::string errors;  // what the game wrote on stderr
    std::string folder;  // the folder the game ran in (ends with '/')

    bool Has(const std::string& name) const { return std::filesystem::exists(folder + name); }
    // The dump's object; null (and a test failure) when it is missing or not JSON.
    nlohmann::json Dump(const std::string& name) const {
        const auto text = engine::ReadFile(folder + name);
        if (!text) {
            ADD_FAILURE() << "the script wrote no " << name << "; the game said:\n" << errors;
            return nullptr;
        }
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) ADD_FAILURE() << name << " is not JSON:\n" << *text;
        return json.is_discarded() ? nullptr : json;
    }
};

class GameScript {
  public:
    static constexpr int kTimeoutSeconds = 180;

    std::string folder() const { return dir_.Path(); }

    // `options` go on the game's command line after the script (--level 3, --seed 5).
    ScriptOutcome Play(const std::string& script, const std::vector<std::string>& options = {},
                       bool headless = true) const {
        ScriptOutcome out;
        out.folder = dir_.Path();
        const std::string scriptFile = dir_.File("script.txt");
        const std::string errorFile = dir_.File("stderr.txt");
        if (!engine::WriteFileAtomically(scriptFile, script)) {
            ADD_FAILURE() << "cannot write " << scriptFile;
            return out;
        }
        std::vector<std::string> args = {MATCH3_GAME_PATH, "--data-dir", dir_.File("save"),
                                         "--script", scriptFile};
        if (headless) args.insert(args.begin() + 1, "--headless");
        args.insert(args.end(), options.begin(), options.end());
        out.status = Run(args, dir_.Path(), errorFile);
        out.errors = engine::ReadFile(errorFile).value_or("");
        return out;
    }

  private:
    static int Run(const std::vector<std::string>& args, const std::string& folder,
                   const std::string& errorFile) {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int none = open("/dev/null", O_WRONLY);
            if (err < 0 || none < 0) _exit(127);
            dup2(err, 2);
            dup2(none, 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (child < 0) return -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the game ran longer than " << kTimeoutSeconds << " s";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    engine_test::TempDirectory dir_;
};

}  // namespace game_test
