#include "sim/Bots.h"

#include <algorithm>
#include <numeric>

namespace sim {

Bot::Bot(BotKind kind, uint64_t seed) : kind_(kind), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

std::optional<size_t> Bot::Choose(const std::vector<Candidate>& moves, const MoveTrial& trial,
                                  bool alike) {
    chosenTrial_.reset();
    if (moves.empty()) return std::nullopt;
    if (kind_ == BotKind::Random)
        return static_cast<size_t>(random_.Range(0, static_cast<int>(moves.size())));

    // Highest potential first; among equals the search's own order.
    std::vector<size_t> order(moves.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return moves[a].potencial > moves[b].potencial; });
    if (kind_ == BotKind::Greedy || !trial) return order[0];

    const size_t tries = std::min(order.size(), static_cast<size_t>(kSmartTrials));
    // A lone candidate is chosen whatever its trial says.
    if (tries == 1) return order[0];
    // Equal trials keep the first: the later ones need not be played.
    if (alike) {
        chosenTrial_ = trial(moves[order[0]]);
        return order[0];
    }
    size_t best = order[0];
    double bestValue = 0;
    for (size_t i = 0; i < tries; ++i) {
        const double value = trial(moves[order[i]]);
        if (i == 0 || value > bestValue) {
            best = order[i];
            bestValue = value;
        }
        // Nothing does better than winning the level: the later tries cannot take over.
        if (bestValue >= kWinningTrial) break;
    }
    chosenTrial_ = bestValue;
    return best;
}

bool Bot::WantsBooster(const std::vector<Candidate>& moves, std::optional<size_t> chosen) {
    if (!chosen || *chosen >= moves.size()) return true;
    switch (kind_) {
        case BotKind::Random:
            return random_.Range(0, kRandomBoosterOdds) == 0;
        case BotKind::Smart:
            if (chosenTrial_) return *chosenTrial_ < kPoorTrial;
            [[fallthrough]];
        case BotKind::Greedy:
            break;
    }
    return moves[*chosen].potencial <= kPlainThree;
}

}  // namespace sim
