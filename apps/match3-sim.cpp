// The game with no window: bots, dumps and replays for designers and tests.
#include <iostream>
#include <string>
#include <vector>

#include "sim/SimMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::RunSim(args, std::cout, std::cerr);
}
