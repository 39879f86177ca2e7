#pragma once
// Runs one of the built programs as a person would from a shell: in a working folder
// of the test's choosing, with the test's environment changed as asked, and keeps
// what it printed. The player's save goes to a temporary folder, never the home one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/ProgramPaths.h"

extern char** environ;

namespace apptest {

struct Outcome {
    int status = -1;  // the exit status; -1 when it was killed or did not start
    std::string out, err;
};

struct RunOptions {
    std::string workingFolder = "/";
    // Variables to set; an empty optional removes the variable.
    std::map<std::string, std::optional<std::string>> environment;
    std::chrono::seconds timeout{60};
};

// A folder of its own under the test's temporary folder, empty and removed at the end.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name) {
        path_ = std::filesystem::temp_directory_path() /
                ("match3-apps-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const RunOptions& options = {}) {
    TempFolder scratch("run-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string outPath = (scratch.path() / "out").string();
    const std::string errPath = (scratch.path() / "err").string();
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    env["XDG_DATA_HOME"] = (scratch.path() / "home").string();
    for (const auto& [name, value] : options.environment) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    for (auto& s : words) argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(options.workingFolder.c_str()) != 0)
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    Outcome o;
    if (pid < 0) return o;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int wstatus = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            o.err = "(killed after " + std::to_string(options.timeout.count()) + " s)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
    o.out = ReadAll(outPath);
    o.err += ReadAll(errPath);
    return o;
}

// Opens level `level` headless with a script that waits for its board and dumps what
// the game shows: the dump, or null when the game did not get there (`run` says why).
inline nlohmann::json DumpOfLevel(const std::string& program, int level, RunOptions options,
                                  Outcome* run = nullptr) {
    TempFolder folder("script-" + std::to_string(level));
    const auto dump = folder.path() / "dump.json";
    const auto script = folder.path() / "play.txt";
    std::ofstream(script) << "until-page Field\ndump " << dump.string() << "\n";
    const Outcome o = RunProgram(program,
                                 {"--headless", "--level", std::to_string(level), "--data-dir",
                                  (folder.path() / "save").string(), "--script", script.string()},
                                 options);
    if (run) *run = o;
    const std::string text = ReadAll(dump);
    if (o.status != 0 || text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace apptest
