#pragma once
// Runs one level once the board is built: the score, the moves or seconds left and
// the counters the rest of the game watches (busy board, events, movements, drops).
// This holds what the board reads and writes; the match engine grows around it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class SessionAssistant : public engine::Component {
  public:
    // One row of the chip-kind table (data/tables/chipInfos.json).
    struct ChipInfo {
        std::string name;         // kind name used by levels and power-up requests
        std::string contentName;  // content-key prefix of the kind
        bool color = true;        // the kind comes in the six colours
        std::string shirtName;
    };

    // One row of the blocker-kind table.
    struct BlockInfo {
        std::string name;
        std::string contentName;
        std::string shirtName;
        int levelCount = 0;
        bool chip = false;
    };

    static engine::Handle<SessionAssistant> main;
    static constexpr int scoreC = 10;

    int blockCountTotal = 0;
    int jellyCountTotal = 0;
    std::vector<ChipInfo> chipInfos;
    std::vector<BlockInfo> blockInfos;
    int lastMovementId = 0;
    int movesCount = 0;
    int swapEvent = 0;
    std::array<int, 6> countOfEachTargetCount{};
    float timeLeft = 0;
    int eventCount = 0;
    int score = 0;
    std::array<int, 6> colorMask{};
    int targetSugarDropsCount = 0;
    int creatingSugarDropsCount = 0;
    bool isPlaying = false;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    bool firstChipGeneration = false;
    int matchCount = 0;
    int stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    bool wait = false;
    bool isBurnLastMovesToPowerups = false;
    bool isWaitConfirmPost = true;
    bool swaping = false;
    bool iteraction = false;

    // Puts the per-play fields of `main` back for a new play of LevelProfile::main.
    static void Reset();
    void StartSession(FieldTarget sessionType, Limitation limitationType);

    // Playing and no chip moving: the calm-board test most waits use.
    bool CanIWait() const;
    void EventCounter() { ++eventCount; }
    int GetMovesCount() const { return movesCount; }
    // Raises the movement counter and returns its new value.
    int GetMovementID() { return ++lastMovementId; }
    // Share of the limit left: 1 at the start, 0 when used up.
    float GetResource() const;

    // The first row whose name is `name`, or nullptr.
    const ChipInfo* FindChipInfo(const std::string& name) const;

    // Reads a chip-kind table. On failure returns nullopt and says why in `error`
    // (the file, the row and what is wrong).
    static std::optional<std::vector<ChipInfo>> LoadChipInfos(const std::string& path,
                                                              std::string* error);

  protected:
    void Awake() override;
};
