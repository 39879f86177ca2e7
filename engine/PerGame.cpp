#include "engine/PerGame.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

PerGameValues* gCurrentGameValues = nullptr;

std::size_t NextPerGameIndex() {
    static std::size_t next = 0;
    return next++;
}

void NoGameRunning() {
    std::fputs("game state was read with no game running (no engine::Runtime exists)\n", stderr);
    std::abort();
}

}  // namespace engine::detail
