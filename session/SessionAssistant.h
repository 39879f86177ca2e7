#pragma once
// Runs one level once the board is built: the score, the moves or seconds left and
// the counters the rest of the game watches (busy board, events, movements, drops);
// the goal and limit routines that decide the level, the match routine, the player's
// swaps, and the way out to the result pages.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/ChipTables.h"
#include "board/Int2.h"
#include "board/LevelProfile.h"
#include "board/MixTable.h"
#include "board/SessionLink.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "session/MatchAnalysis.h"

class Chip;
class Slot;

class SessionAssistant final : public engine::Component, public SessionLink {
  public:
    using ChipInfo = ::ChipInfo;

    // One row of the blocker-kind table; the game does not read it.
    struct BlockInfo {
        std::string name;
        std::string contentName;
        std::string shirtName;
        int levelCount = 0;
        bool chip = false;
    };

    using Combinations = ::Combinations;

    // One match on the board (session/MatchAnalysis.h).
    using Solution = ::Solution;

    // One row of the mix table (data/tables/mixes.json).
    using Mix = ::Mix;

    // A candidate swap of two neighbouring cells.
    struct Move {
        int2 from;
        int2 to;
        std::optional<Solution> solution;
        int potencial = 0;
    };

    using Predicate = std::function<bool()>;

    static engine::PerGamePtr<engine::Handle<SessionAssistant>> main;

    int blockCountTotal = 0;
    int jellyCountTotal = 0;
    std::vector<Combinations> combinations;
    std::vector<ChipInfo> chipInfos;
    std::vector<BlockInfo> blockInfos;
    std::vector<Mix> mixes;
    // isPlaying, score, eventCount, swapEvent, lastMovementId, countOfEachTargetCount,
    // the drop counters and colorMask are the board's view of the play (SessionLink).
    int movesCount = 0;
    float timeLeft = 0;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    bool firstChipGeneration = false;
    int matchCount = 0;
    // The movement the match routine looked at last: a higher lastMovementId is a look
    // still to come.
    int matchesSeenAt = 0;
    int stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool wait = false;
    bool isBurnLastMovesToPowerups = false;
    bool isWaitConfirmPost = true;
    bool swaping = false;
    bool iteraction = false;
    bool squareCombination = true;  // not consulted: squares are always analysed
    // The level's best score as it stood before this play's win was recorded; -1 until
    // a win is recorded. The result page compares the play with it.
    int bestScoreBeforeWin = -1;
    std::vector<Solution> solutions;
    // The tests of the goal routine of the play running (empty before a play).
    Predicate goalMet, goalLost;

    // --- lifecycle
    // Puts the per-play fields of `main` back for a new play of LevelProfile::main.
    static void Reset();
    void StartSession(FieldTarget sessionType, Limitation limitationType);
    // Whether a calm board stays as it stands until the player acts: no look for
    // matches is due, no weed is waiting to grow, and neither the goal nor the limit is
    // decided or about to be.
    bool QuietUntilPlayed() const;

    void EventCounter() { ++eventCount; }
    int GetMovesCount() const { return movesCount; }
    float GetResource() const override;
    bool IsBurnLastMovesToPowerups() const { return isBurnLastMovesToPowerups; }

    void ShowLosePopup();
    void ShowYouWinPopup();
    void Quit();
    void RestartLevel();
    void PlayNextLevel();
    // The endless level played from the main menu's own button, whose way out leads
    // back to the main menu (from the map it is a story level like any other).
    static bool InEndlessMode(int level);
    void onDialogBonusYes() { isWaitConfirmPost = false; }
    void HavePermission() { isWaitConfirmPost = false; }
    void onConfirmPostNo();
    // The app was paused or resumed: offers the pause page during a play.
    void OnApplicationPause(bool paused);

    // The answers to the extra-resources offer ("NoMoreMoves").
    void AddExtraMoves();
    void AddExtraTime();
    void Continue();

    // The developer commands ("Complete the level", "Fail the level", "Add a bomb").
    std::vector<std::pair<std::string, std::function<void()>>> DeveloperCommands();

    // --- matches (found by the functions of session/MatchAnalysis.h)
    void MatchSolutions(std::vector<Solution>& solutions);
    // The chip of every special chip on the board.
    std::vector<Chip*> FindPowerups() const;
    void AddSolution(Solution s) { solutions.push_back(std::move(s)); }

    // --- swaps
    // Whether a swap asked for now could stand on any two chips: the play runs and is
    // the player's (or the duel opponent's, `byAI`), no swap or move is under way, and
    // the limit is not used up. When false, SwapByPlayer refuses every swap.
    bool TakesSwaps(bool byAI = false) const;
    void SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching = false, bool byAI = false);
    void SwapByPlayer(const Move& move, bool onlyForMatching = false, bool byAI = false);
    // Instant exchange for the shuffles.
    void Swap(Chip* a, Chip* b);
    // Instant trial exchange for the move search; a second call restores the board.
    void AnalizSwap(const Move& move);
    void MixChips(Chip* a, Chip* b);

    // --- move search, hints and shuffles
    // Every swap of two neighbours that would match or mix, rated: the rightward
    // pairs first, then the upward ones. Empty while no board stands. `firstOnly`: the
    // first of them alone, for whether there is any.
    std::vector<Move> FindMoves(bool firstOnly = false);
    // Flashes the chips of one random move until the next event.
    void ShowHint();
    // Rearranges the board when it has no move (always with `f`), until it has a move
    // and no ready-made match; gives the level up after 101 attempts.
    engine::Routine Shuffle(bool f);
    // One random rearrangement of the chips of `slots`; drops and chips under blockers
    // stay.
    void RawShuffle(const std::vector<Slot*>& slots);

    // --- the tables
    // The first row whose name is `name`, or nullptr.
    const ChipInfo* FindChipInfo(ChipKind kind) const override;
    const std::vector<Mix>& Mixes() const override { return mixes; }
    // Each reads one table. On failure: nullopt, and `error` names the file, the row
    // and what is wrong.
    static std::optional<std::vector<ChipInfo>> LoadChipInfos(const std::string& path,
                                                              std::string* error);
    static std::optional<std::vector<Combinations>> LoadCombinations(const std::string& path,
                                                                     std::string* error);
    static std::optional<std::vector<Mix>> LoadMixes(const std::string& path, std::string* error);
    // The same for text already read; `source` names it in errors.
    static std::optional<std::vector<ChipInfo>> ParseChipInfos(const std::string& text,
                                                               const std::string& source,
                                                               std::string* error);
    static std::optional<std::vector<Combinations>> ParseCombinations(const std::string& text,
                                                                      const std::string& source,
                                                                      std::string* error);
    // Ascending priority.
    static void SortCombinations(std::vector<Combinations>& rows);
    // Takes the chip-kind, pattern and mix tables of data/tables/ into the play.
    void LoadTables();
    // The three tables of the data folder, read once for every game of the process
    // and read again only when one of the files changes.
    static const ChipTables& SharedTables();

    // --- routines (public so tests and the pages can wait on them)
    engine::Routine TargetSession(Predicate success, Predicate failed);
    engine::Routine MovesLimitation();
    engine::Routine TimeLimitation();
    engine::Routine BaseSession();
    engine::Routine YouWin();
    engine::Routine PlayLevelRoutine(int level);
    engine::Routine QuitRoutine();
    engine::Routine QuitToChallengeRoutine();
    engine::Routine FindingSolutionsRoutine();
    engine::Routine SwapByPlayerRoutine(engine::Handle<Chip> a, engine::Handle<Chip> b,
                                        bool onlyForMatching, bool byAI);
    engine::Routine BurnLastMovesToPowerups();
    engine::Routine CollapseAllPowerups();
    // Kept by the upkeep of the board; started with every play.
    engine::Routine AntifreezeRoutine();
    engine::Routine ShowingHintRoutine();
    engine::Routine ShuffleRoutine();
    engine::Routine IllnessRoutine();
    // The duel opponent: after each stood swap of the player it plays one of its own.
    engine::Routine DuelModeAI();

    // --- the duel opponent's choice
    // The moves of the board rated for the opponent, lowest first: matches by the jam
    // they touch, mixes only where they start on the opponent's jam (turned round to
    // start there).
    std::vector<Move> RateDuelMoves();
    // The index into `count` rated moves that an opponent of strength `ai_difficult`
    // (0..1) plays for the draw `r` (0..1); 0 when there are none.
    static int DuelMoveIndex(float ai_difficult, float r, int count);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    // --- what the board reads and raises (SessionLink)
    bool IsRunning() const override { return isActiveAndEnabled(); }
    // Steps 1-3 and 5 of the level start, around the board's build.
    engine::Routine PrepareLevel() override;
    void BeginLevel() override;

    void LogStatus(const char* name, const std::string& message) const;
    engine::Routine QuitTo(std::string page);
    engine::Routine LeaveRoutine(bool toChallenges, bool toMenu);
    // Steps 3 and 5 of the limit routines once the limit is used up.
    engine::Routine WaitForTheBoard();
    engine::Routine ExtraResourcesOffer();

    // Last values written to the log by the per-frame lines.
    int loggedEvent_ = -1;
    int loggedBusy_ = -1;
    int loggedCanWait_ = -1;
    int loggedTurn_ = -1;
};
