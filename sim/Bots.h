#pragma once
// The three bots of `play`. They see the rated moves of a calm board (the session's
// move search) and choose one; the driver then plays it through SwapByPlayer like a
// player would.
//   random  a uniformly chosen move
//   greedy  the move with the highest potential (the first of equals)
//   smart   tries the best few moves on copies of the running game and keeps the one
//           that did most for the level's goal
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Time.h"
#include "sim/SimTypes.h"

namespace sim {

struct Candidate {
    CellSwap cells;
    int potencial = 0;
};

// How much a move did for the level, measured by trying it: higher is better.
using MoveTrial = std::function<double(const Candidate&)>;

class Bot {
  public:
    Bot(BotKind kind, uint64_t seed);
    BotKind kind() const { return kind_; }
    // Index of the chosen candidate, nullopt when the list is empty. `trial` is used by
    // the smart bot only.
    std::optional<size_t> Choose(const std::vector<Candidate>& moves, const MoveTrial& trial);

    // How many of the highest-rated moves the smart bot tries.
    static constexpr int kSmartTrials = 6;
    // What a trial is worth that won the level: no trial is worth more.
    static constexpr double kWinningTrial = 1e6;

  private:
    BotKind kind_;
    engine::RandomSource random_;
};

}  // namespace sim
