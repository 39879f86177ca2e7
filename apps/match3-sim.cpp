// The game with no window: bots, dumps and replays for designers and tests.
#include <iostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sim/SimMain.h"

int main(int argc, char** argv) {
    // The session's status lines are for the developer overlay, not for a designer's
    // terminal; warnings and errors still show.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::RunSim(args, std::cout, std::cerr);
}
