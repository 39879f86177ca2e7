// A build step, not a program for players: paints the game's icon into a PNG with the
// game's own art code, for the desktop entry that `cmake --install` puts in place.
#include <cstdlib>
#include <iostream>
#include <string>

#include "content/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: match3-icon OUT.png PIXELS\n";
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    if (pixels < 16 || pixels > 1024) {
        std::cerr << "match3-icon: PIXELS is from 16 to 1024, not " << argv[2] << "\n";
        return 2;
    }
    if (!content::WriteAppIcon(argv[1], pixels)) {
        std::cerr << "match3-icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
