#pragma once
// Fixtures that build a game stop at once when its data did not load: every later
// step would reach into empty tables and crash far from the cause. The exception ends
// the test (GoogleTest reports it) with the files that are missing or broken.
#include <stdexcept>

#include "board/GameData.h"

namespace testsupport {

inline void RequireGameData() {
    if (!GameData::Faults().empty()) throw std::runtime_error(GameData::FaultReport());
}

}  // namespace testsupport
