#pragma once
// Plays one level to its end with a bot: whenever the board is calm the bot picks one
// of the session's rated moves and plays it through SwapByPlayer; the extra-moves offer
// is declined. Optionally records the game as a replay and checks the soak's
// invariants after every frame. A listed move that the session plays back (the move
// search and the swap disagree about the board) ends any run, as an error.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sim/Bots.h"
#include "sim/HeadlessGame.h"
#include "sim/Invariants.h"
#include "sim/Replay.h"
#include "sim/RunResult.h"

namespace sim {

struct PlayoutOptions {
    BotKind bot = BotKind::Greedy;
    bool checkInvariants = false;
    // Whenever the board is calm in play, every cell that can hold a chip holds one.
    bool checkFilled = false;
    BoosterStock boosters;  // PlayLevel: the items the game starts with
    // PlayLevel: a duel opponent's strength instead of the level's
    std::optional<float> aiDifficulty;
    // Called with the replay so far after every swap (the soak keeps it on disk, so a
    // crash still leaves the game that led to it).
    std::function<void(const Replay&)> onSwap;
    // The smart bot's trials end once the board has settled (HeadlessGame::RunUntilSettled);
    // false: after the full calm second, as they did before. Both give the same game.
    bool settledTrials = true;
    // Frames in which nothing but the clocks would change are jumped over
    // (HeadlessGame::SkipIdle); false: every frame is played. Both give the same game.
    bool skipIdleFrames = true;
};

struct Playout {
    RunResult result;
    Replay replay;
    std::string violation;  // the first broken invariant or refused listed move, "" when none
    uint64_t violationFrame = 0;
};

// Game seconds a level may take before its playout is called unfinished: its own
// limit (seconds, or moves at a generous pace) plus time for the start and the end.
double PlayoutBound(const HeadlessGame& game);
constexpr double kSecondsPerMove = 10;       // a move, its cascade and the calm second
constexpr double kStartAndEndSeconds = 180;  // the board's build and the end bonus
constexpr double kOverrunSeconds = 120;      // game time past the play before giving up

// A playout one frame at a time, so that several games can be played side by side in
// one process: each Advance is one look of the bot at the board and one frame.
class PlayoutStepper {
  public:
    PlayoutStepper(HeadlessGame& game, const PlayoutOptions& options);
    // False once the level has ended, run out of time or broken a rule of the run.
    bool Advance();
    // The playout with the game's result as it stands.
    Playout Finish();

  private:
    // A move the session listed has to stand when it is played (in every run, not only
    // the soak's): watched from the request until the swap routine lets go. A mix is
    // left out (it stands by rule, and counts its swap only after its effect started).
    struct ListedSwap {
        CellSwap cells;
        int potencial = 0;
        int swapEvent = 0, eventCount = 0;
    };

    // A booster of those held for the moves now, aimed; nullopt when none is offered.
    std::optional<BoosterUse> PlanBooster(const std::vector<Candidate>& moves,
                                          std::optional<size_t> chosen);

    bool OutOfTime() const;
    // A jump over idle frames stops here at the latest, so the bounds are seen in time.
    static constexpr uint64_t kMostSkippedFrames = 600;

    HeadlessGame& game_;
    PlayoutOptions options_;
    bool shelf_ = false;  // the game started with boosters of the shelf
    Bot bot_;
    MoveTrial trial_;
    InvariantChecker invariants_;
    double bound_ = 0;
    Playout p_;
    std::optional<ListedSwap> listed_;
    // After a refused swap the bot waits for something to change before it asks again.
    bool refused_ = false;
    CalmSignals refusedAt_;
    uint64_t refusedFrame_ = 0;
    bool over_ = false;
};

// Plays the game already started in `game` to its end.
Playout PlayOut(HeadlessGame& game, const PlayoutOptions& options);

// Starts `setup` and plays it; a start failure comes back in result.error.
Playout PlayLevel(const GameSetup& setup, const PlayoutOptions& options);

}  // namespace sim
