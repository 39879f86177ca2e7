#pragma once
// A recorded game: which level, the seed, and the frame and cells of every swap the
// player made. Played back with the same driver, it gives the same board bit for bit;
// the digest of the final board lets the playback prove it.
//
//   match3-replay 1
//   level 5                  (or: level-file /path/to/level.json)
//   seed 42
//   bot greedy               (who played; not needed for playback)
//   ai-difficulty 0.35       (a duel opponent's strength instead of the level's; optional)
//   boosters spoon=3,hand=1  (the items the game started with)
//   swap 130 3,4:3,5         (after frame 130, swap cell 3,4 with 3,5)
//   booster 400 spoon 2,6    (after frame 400, the hammer on cell 2,6; the switch
//                            names two cells as a swap does, the shaker none)
//   frames 2210              (frames run in all)
//   digest 9f3c...           (of the final board dump)
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/SimTypes.h"

namespace sim {

// The longest game a replay can hold: the largest limit a level may have at the
// playout's pace, with its start, its end, the overrun and the lead a soak writes ahead
// (sim/Playout.h). A replay beyond it would play for hours: it is refused.
uint64_t MaxReplayFrames();
// Frames a soak's replay so far runs past its last swap, so that a crash still ends in it.
constexpr uint64_t kReplayLeadFrames = 7200;
// Above any replay a game writes: a bigger file is not a replay.
constexpr size_t kMaxReplayBytes = 4 << 20;

struct ReplaySwap {
    uint64_t frame = 0;
    CellSwap cells;
    bool operator==(const ReplaySwap&) const = default;
};

struct ReplayBooster {
    uint64_t frame = 0;
    BoosterUse use;
    bool operator==(const ReplayBooster&) const = default;
};

struct Replay {
    int level = 0;
    std::string levelFile;
    uint64_t seed = 1;
    std::string bot;
    std::optional<float> aiDifficulty;  // the duel opponent's strength, when it was set
    BoosterStock boosters;
    std::vector<ReplaySwap> swaps;
    std::vector<ReplayBooster> uses;  // the boosters applied, in frame order
    uint64_t frames = 0;
    std::string digest;  // "" when not known
    bool operator==(const Replay&) const = default;
};

std::string FormatReplay(const Replay& replay);
// nullopt with the line and the fault in `error` when the text is not a replay.
std::optional<Replay> ParseReplay(const std::string& text, std::string* error);

// 64-bit FNV-1a, as 16 hex digits: the digest of a board dump.
std::string Digest(const std::string& text);

}  // namespace sim
