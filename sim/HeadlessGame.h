#pragma once
// One game with no window: the real game scene on the headless backend, stepped with
// a fixed 1/60 s frame and a seeded random source, so the same seed and the same
// swaps at the same frames give the same board bit for bit. The level starts the way
// the game starts it; swaps go through SessionAssistant::SwapByPlayer like a
// player's. Between frames the driver does what a player at the screen would: it
// declines the extra-moves offer and accepts gift dialogs.
//
// The game keeps its singletons in statics, so one HeadlessGame exists at a time in
// a process (parallel games run in worker processes, sim/Jobs.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Handle.h"
#include "sim/BoardView.h"
#include "sim/Bots.h"
#include "sim/CalmDetector.h"
#include "sim/SimTypes.h"

class Chip;

namespace engine {
class Runtime;
}

namespace sim {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A board that has not settled after this much game time is reported as stuck.
constexpr double kCalmTimeout = 120;

struct GameSetup {
    int level = 0;          // a level of data/levels, or
    std::string levelFile;  // a level file checked and loaded like data/levels
    uint64_t seed = 1;
};

struct GameStartError {
    int status = 0;  // the exit status the command line should end with
    std::string message;
};

enum class WaitResult { Calm, Over, Timeout };

class HeadlessGame {
  public:
    // Builds the game scene and starts the level; nullptr and `error` when the level
    // cannot be started (a bad level file, an unknown level number).
    // `boosters`: items the player holds when the level starts; the start-up ones are
    // equipped for it.
    // `aiDifficulty`: a duel opponent's strength (0..1) instead of the level's.
    // `screen`: a backend that shows and sounds the game (the window); without one
    // nothing is drawn or made audible. Either way the game plays the same.
    static std::unique_ptr<HeadlessGame> Start(const GameSetup& setup, GameStartError* error,
                                               const BoosterStock& boosters = {},
                                               std::optional<float> aiDifficulty = {},
                                               std::unique_ptr<engine::Backend> screen = nullptr);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    const GameSetup& setup() const { return setup_; }
    std::optional<float> aiDifficulty() const { return aiDifficulty_; }
    const BoosterStock& boosters() const { return boosters_; }

    // One frame of 1/60 s, then what the player does between frames.
    void Step();
    void StepFrames(uint64_t frames);
    // Jumps over the frames to come in which nothing but the clocks would change
    // (engine::Runtime::IdleFrames), as Step would play them: at most `most`, never
    // past the frame after which the board turns calm (the bot looks then) or
    // `stop` first holds (asked after each frame). Nothing while a booster is on its
    // way or the board is calm already. Returns the frames jumped.
    uint64_t SkipIdle(uint64_t most, const std::function<bool()>& stop = nullptr);
    // Steps until the board is calm, the level is over, or `maxSeconds` of game time
    // have passed.
    WaitResult RunUntilCalm(double maxSeconds = kCalmTimeout);
    // RunUntilCalm that stops as soon as the board looks calm with nothing pending
    // (NothingPending): what the board shows then is what it would show once calm.
    WaitResult RunUntilSettled(double maxSeconds = kCalmTimeout);
    // The board looked calm after the last frame and nothing will change it before the
    // player acts: no booster on its way, no look for matches due, no decision of the
    // goal or the limit near, no weed to grow, every chip at rest in its slot, every
    // cell that can hold a chip holding one, and a move on the board (else it is
    // shuffled).
    bool NothingPending() const;

    // Whether the board has a slot at the cell (false off the board or at a hole).
    bool HasCell(const Cell& cell) const;
    // Asks the session to swap the chips of two cells, as a drag would. False when a
    // cell has no chip (nothing is asked then).
    bool RequestSwap(const CellSwap& swap);
    // Applies a booster of the shelf as a player's hand does: its button is pressed,
    // then, once the booster waits for its target, the cell is tapped (the switch: the
    // chip is dragged to its neighbour). False, with nothing done, when the level does
    // not offer the booster, none is left, or the board is not ready for it. The
    // booster then plays over the next frames; a target it refuses is cancelled.
    bool UseBooster(const BoosterUse& use);
    // A booster started by UseBooster has not finished yet.
    bool BoosterPending() const { return booster_.has_value(); }
    // How many of the item the player holds now.
    int ItemCount(const std::string& item) const;
    // The shelf button of the item is offered in this level.
    bool OffersBooster(const std::string& item) const;

    // The session's rated moves of the board now. Empty when the move search is not
    // available (see HasMoveSearch).
    std::vector<Candidate> Moves() const;
    static bool HasMoveSearch();
    // A swap is running (the session took the last request).
    bool Swapping() const;
    // Asking for any of the moves now would do the same: nothing, as the session
    // refuses every swap (the play is not the player's, a swap runs, the limit is used
    // up) and each move's cells hold chips.
    bool MovesPlayAlike(const std::vector<Candidate>& moves) const;

    BoardView Capture() const;
    // Keeps the board as it stood last before the level took it down, for FinalView.
    // Costs a capture a frame once the result is decided; off unless asked for.
    void KeepFinalBoard() { keepFinalBoard_ = true; }
    // Capture(), but once the board is taken down, its cells and goal as they were
    // last seen (with KeepFinalBoard).
    BoardView FinalView() const;
    CalmSignals Signals() const;
    bool calm() const { return !booster_ && calm_.IsCalm(); }

    // The level has ended and its result page is up (or it was lost in a shuffle).
    bool IsOver() const;
    bool Won() const;
    // Whether the goal or the limit routine has ended (the result is decided).
    bool Decided() const;
    // A lost level has no stars; before the end, the stars the score has reached.
    int stars() const;
    // Player swaps that stood when the result was decided (or now, before).
    int movesUsed() const;
    int shuffles() const { return shuffles_; }
    int score() const;
    uint64_t frame() const;
    double gameTime() const;
    // Game time from the start of the session to the end of the level (or now).
    double playSeconds() const;

    // Makes this game the current one, so that what the caller reads next (the
    // session, the board) is this game's. Every method does it itself, so several
    // games may be played side by side in one process.
    void MakeCurrent() const;
    // The game's Runtime, made current.
    engine::Runtime& runtime() {
        MakeCurrent();
        return *runtime_;
    }

  private:
    HeadlessGame() = default;
    void AfterFrame();
    // What the hand does for a pending booster before the next frame.
    void DriveBooster();

    struct PendingBooster {
        BoosterUse use;
        enum class Phase { Aim, Release, Await } phase = Phase::Aim;
        uint64_t frames = 0;  // since the button was pressed
        uint64_t ready = 0;   // frames the booster's page has stood
    };
    std::optional<PendingBooster> booster_;

    GameSetup setup_;
    std::optional<float> aiDifficulty_;
    BoosterStock boosters_;
    std::unique_ptr<engine::Runtime> runtime_;
    CalmDetector calm_;
    bool sessionStarted_ = false;
    bool wasPlaying_ = false;
    int shuffles_ = 0;
    // Swaps that stood during a duel opponent's turns: its own, which are no player's move.
    int opponentSwaps_ = 0;
    int lastSwapEvent_ = 0;
    std::optional<int> decidedMoves_;
    double playStart_ = 0;
    std::optional<double> playEnd_;
    bool keepFinalBoard_ = false;
    std::optional<BoardView> lastBoard_;
};

// A still picture of the board and session of the game running now (the window's
// game too); `levelNumber` is what it reports as the level (0: a level file), `stars`
// the stars the play has earned.
BoardView CaptureBoard(const engine::Runtime& runtime, int levelNumber, int stars);
// The stars the session's score reaches now: the score bar raises them as it shows the
// score, and the thresholds say the same without the bar on screen. A lost play earns
// none, whatever this says.
int SessionStars();

}  // namespace sim
