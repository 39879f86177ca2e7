#pragma once
// match3-sim as a function, so tests can run its commands and read their output and
// exit status. Exit statuses: 0 done, 1 the command failed, 2 a bad command line or a
// bad level file, 3 a board that did not settle within 120 s of game time.
#include <ostream>
#include <string>
#include <vector>

namespace sim {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotCalm = 3;

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
