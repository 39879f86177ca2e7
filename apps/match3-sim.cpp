// The game with no window: bots, dumps and replays for designers and tests.
#include <iostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sim/SimMain.h"

#ifndef MATCH3_VERSION
#define MATCH3_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    // The session's status lines are for the developer overlay, not for a designer's
    // terminal; warnings and errors still show.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "match3-sim " << MATCH3_VERSION << "\n";
        return 0;
    }
    return sim::RunSim(args, std::cout, std::cerr);
}
