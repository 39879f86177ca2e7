/*
 * Replays a recording against a live game. The constructor merges swaps and boosters into one list
 * by frame, and each Step does the events due at the game's present frame before it runs the next
 * one. A swap naming a missing cell ends the playback with an error, while a refused event only
 * leaves a warning.
 */
#include "sim/ReplayPlayback.h"

#include <utility>

#include "sim/BoardView.h"
#include "sim/HeadlessGame.h"
#include "sim/SimOptions.h"

namespace sim {

ReplayPlayback::ReplayPlayback(HeadlessGame& game, Replay replay)
    : game_(game), replay_(std::move(replay)) {
    // Before each swap, the boosters recorded at or before its frame; the boosters after
    // the last swap only up to the last frame.
    size_t booster = 0;
    // With boosters at 130 and 400 and one swap at 130, the events are booster 130, swap 130,
    // booster 400.
    for (size_t i = 0; i < replay_.swaps.size(); ++i) {
        for (;
             booster < replay_.uses.size() && replay_.uses[booster].frame <= replay_.swaps[i].frame;
             ++booster)
            events_.push_back({replay_.uses[booster].frame, false, booster});
        events_.push_back({replay_.swaps[i].frame, true, i});
    }
    for (; booster < replay_.uses.size() && replay_.uses[booster].frame <= replay_.frames;
         ++booster)
        events_.push_back({replay_.uses[booster].frame, false, booster});
}

bool ReplayPlayback::Done() const {
    // Events still waiting keep this false even at the last frame, so Step gets to do them.
    return !error_.empty() || (next_ == events_.size() && game_.frame() >= replay_.frames);
}

bool ReplayPlayback::DoDueEvents() {
    for (; next_ < events_.size() && events_[next_].frame <= game_.frame(); ++next_) {
        const Event& e = events_[next_];
        const std::string at = "frame " + std::to_string(e.frame) + ": ";
        if (!e.swap) {
            const BoosterUse& use = replay_.uses[e.index].use;
            if (!game_.UseBooster(use))
                warnings_.push_back(at + "booster " + FormatBoosterUse(use) + " was not taken");
            continue;
        }
        const CellSwap& cells = replay_.swaps[e.index].cells;
        // Both cells are checked before the swap is asked for. On an error next_ stays at this
        // event.
        for (const Cell& c : {cells.from, cells.to})
            if (!game_.HasCell(c)) {
                const BoardView view = game_.Capture();
                error_ = at + "swap " + FormatCellSwap(cells) + " names the cell " +
                         std::to_string(c.x) + "," + std::to_string(c.y) +
                         ", which is off the board or a hole (the board is " +
                         std::to_string(view.width) + " x " + std::to_string(view.height) + ")";
                return false;
            }
        if (!game_.RequestSwap(cells))
            warnings_.push_back(at + "swap " + FormatCellSwap(cells) +
                                " names a cell without a chip");
    }
    return true;
}

bool ReplayPlayback::Step() {
    if (Done() || !DoDueEvents()) return false;
    // DoDueEvents may just have done the last events with the game already at its end; stepping
    // now would run a frame the recording does not have.
    if (next_ == events_.size() && game_.frame() >= replay_.frames) return false;
    game_.Step();
    return true;
}

std::vector<std::string> ReplayPlayback::TakeWarnings() {
    return std::exchange(warnings_, {});
}

std::string ReplayPlayback::BoardDigest() const {
    return Digest(DigestText(game_.Capture()));
}

bool ReplayPlayback::MatchesRecording() const {
    return replay_.digest.empty() || BoardDigest() == replay_.digest;
}

}  // namespace sim
