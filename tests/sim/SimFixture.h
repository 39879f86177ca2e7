#pragma once
// Runs match3-sim's commands in the test process and builds games from small level
// literals written to temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameData.h"
#include "sim/SimMain.h"

namespace simtest {

struct SimRun {
    int status;
    std::string out, err;
};

inline SimRun Sim(const std::vector<std::string>& args) {
    GameData::SetDirectory(MATCH3_SOURCE_DIR "/data/");
    std::ostringstream out, err;
    const int status = sim::RunSim(args, out, err);
    return {status, out.str(), err.str()};
}

// Writes `text` to a file of the test's temporary folder and returns its path. The
// name carries the process and the test: ctest runs tests side by side, and other
// builds on the machine may run the same tests at the same time.
inline std::string WriteTemp(const std::string& name, const std::string& text) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "sim-" + std::to_string(::getpid()) + "-" +
                             (test ? std::string(test->name()) + "-" : std::string()) + name;
    std::ofstream(path) << text;
    return path;
}

// The whole of a file ("" when it cannot be read).
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The board rows of a text dump (everything before the counters).
inline std::string Rows(const std::string& dump) {
    return dump.substr(0, dump.find("score "));
}

// Three by three with fixed colours and no generator, so what is destroyed stays empty:
//   a b a
//   b a b
//   a b a
// Swapping the centre up makes a line of "a" on top and a line of "b" below it.
inline constexpr const char* kCross = R"({
  "limit": 9, "colorCount": 3,
  "rows": ["aba", "bab", "aba"],
  "legend": {"a": {"chip": "SimpleChip", "color_id": 1},
             "b": {"chip": "SimpleChip", "color_id": 2}}
})";

}  // namespace simtest
