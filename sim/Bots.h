#pragma once
// The three bots of `play`. They see the rated moves of a calm board (the session's
// move search) and choose one; the driver then plays it through SwapByPlayer like a
// player would.
//   random  a uniformly chosen move
//   greedy  the move with the highest potential (the first of equals)
//   smart   tries the best few moves on copies of the running game and keeps the one
//           that did most for the level's goal
// A bot that holds boosters of the shelf applies one instead of a move when its moves are
// poor: greedy when no listed move beats a plain three, smart when no tried move did
// well, random now and then.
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
    // the smart bot only. `alike`: every move plays out the same now (the board takes no
    // swap), so one trial stands for all of them: the choice is the one a full round of
    // equal trials makes.
    std::optional<size_t> Choose(const std::vector<Candidate>& moves, const MoveTrial& trial,
                                 bool alike = false);
    // After Choose, with boosters at hand: whether to apply one instead of the chosen move.
    bool WantsBooster(const std::vector<Candidate>& moves, std::optional<size_t> chosen);

    // How many of the highest-rated moves the smart bot tries.
    static constexpr int kSmartTrials = 6;
    // What a trial is worth that won the level: no trial is worth more.
    static constexpr double kWinningTrial = 1e6;
    // A move rated no higher is a poor one: the rating of a plain line of three on a
    // score level, or of a few chips that do nothing for another level's goal.
    static constexpr int kPlainThree = 6;
    // A tried move worth less than this did little for the goal (about five chips).
    static constexpr double kPoorTrial = 5;
    // The random bot reaches for a booster on one look in this many.
    static constexpr int kRandomBoosterOdds = 8;

  private:
    BotKind kind_;
    engine::RandomSource random_;
    std::optional<double> chosenTrial_;  // what the smart bot's last choice was worth
};

}  // namespace sim
