/*
 * Answers how much of a goal a level asks for and how much is still open. One group of functions
 * counts cells in the level description, another counts live objects in the running scene.
 * GoalLeft chooses by the level's target between those scene counts and the counters of the
 * session, and floors the differences it takes at 0.
 */
#include "screens/GoalCounts.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "board/Blockers.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Runtime.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

namespace goals {
namespace {

template <class Test>
int CountCells(const LevelProfile& level, Test test) {
    return static_cast<int>(std::count_if(level.slots.begin(), level.slots.end(), test));
}

template <class T>
int CountInScene() {
    // Asking for the current runtime needs one to exist, so without a game the count is 0.
    if (!engine::Runtime::HasCurrent()) return 0;
    return static_cast<int>(engine::Runtime::Current().FindObjectsOfType<T>().size());
}

}  // namespace

int JellySlots(const LevelProfile& level) {
    return CountCells(level, [](const SlotSettings& c) { return c.jelly_level > 0; });
}
int BlockSlots(const LevelProfile& level) {
    return CountCells(level, [](const SlotSettings& c) { return c.block_type == "Block"; });
}
int JamASlots(const LevelProfile& level) {
    return CountCells(level, [](const SlotSettings& c) { return c.jam == "Jam A"; });
}

int JellyOnBoard() {
    // Counts the Jelly components in the scene, whereas JellySlots reads the level's settings and
    // does not change during play.
    return CountInScene<Jelly>();
}
int BlocksOnBoard() {
    return CountInScene<Block>();
}
int SlotsOnBoard() {
    return CountInScene<Slot>();
}

int GoalLeft(const LevelProfile& level, const SessionAssistant& session) {
    switch (level.target) {
        case FieldTarget::None:
            // With 1000 points for the first star, a score of 700 leaves 300 and a score of 1200
            // leaves 0.
            return std::max(0, level.firstStarScore - session.score);
        case FieldTarget::Jelly:
            return JellyOnBoard();
        case FieldTarget::Block:
            return BlocksOnBoard();
        // Counts of 3, -1 and 2 give 3 + 0 + 2 = 5; a plain sum would give 4 and hide one piece
        // still needed.
        case FieldTarget::Color:
            // A colour already finished can count below 0; it must not hide the others.
            // Summed wide: six counts of an int each may pass an int's range.
            return static_cast<int>(std::min<long long>(
                std::accumulate(session.countOfEachTargetCount.begin(),
                                session.countOfEachTargetCount.end(), 0LL,
                                [](long long sum, int left) { return sum + std::max(0, left); }),
                INT_MAX));
        case FieldTarget::SugarDrop:
        case FieldTarget::HoneyDrop:
        case FieldTarget::LuckyDrop:
            // The level holds the number wanted and the session the number reached so far, under
            // the same field name.
            return std::max(0, level.targetSugarDropsCount - session.targetSugarDropsCount);
        case FieldTarget::Jam:
            // Every slot has to be jammed: 60 slots with 45 jams leave 15.
            return std::max(0, SlotsOnBoard() - CountInScene<Jam>());
        case FieldTarget::Duel:
            // The rival's cells: the player wins when none are left.
            return SessionHooks::duelJamBcount();
    }
    // Reached only by a target value that none of the cases names.
    return 0;
}

}  // namespace goals
