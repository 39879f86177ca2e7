/*
 * Builds the snapshot of level numbers that the pages read and routes their button presses.
 * Current picks the source of a snapshot: the state hook first, then the main level description
 * through FromDescription, then the struct's defaults. Run does the same for a button, with a page
 * change as the fallback. Both test the hook on every call, so a hook may be set or cleared at any
 * time.
 */
#include "screens/LevelPageLink.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "board/LevelProfile.h"
#include "screens/UIAssistant.h"

engine::PerGame<std::function<LevelPageState()>> LevelPageLink::state;
engine::PerGame<std::function<void()>> LevelPageLink::addExtraMoves;
engine::PerGame<std::function<void()>> LevelPageLink::addExtraTime;
engine::PerGame<std::function<void()>> LevelPageLink::continueLevel;
engine::PerGame<std::function<void()>> LevelPageLink::restartLevel;
engine::PerGame<std::function<void()>> LevelPageLink::playNextLevel;
engine::PerGame<std::function<void()>> LevelPageLink::quitLevel;
engine::PerGame<std::function<void()>> LevelPageLink::backToList;
engine::PerGame<std::function<bool()>> LevelPageLink::musicOn;
engine::PerGame<std::function<void(bool)>> LevelPageLink::setMusicOn;
engine::PerGame<std::function<bool()>> LevelPageLink::soundOn;
engine::PerGame<std::function<void(bool)>> LevelPageLink::setSoundOn;

// Describes the level before its first move: score, stars and item counts keep the struct's zeros.
// Only one of the two limits is filled, so a timed level with limit 60 gives timeLeft 60 and
// movesLeft 0.
LevelPageState LevelPageLink::FromDescription(const LevelProfile& level) {
    LevelPageState s;
    s.level = level.level;
    s.firstStarScore = level.firstStarScore;
    s.secondStarScore = level.secondStarScore;
    s.thirdStarScore = level.thirdStarScore;
    s.timed = level.limitation == Limitation::Time;
    s.limit = level.limit;
    s.movesLeft = s.timed ? 0 : level.limit;
    s.timeLeft = s.timed ? static_cast<float>(level.limit) : 0;
    s.goal = FieldTargetName(level.target);
    // Counts slots, not layers: a slot with jelly_level 2 adds one to the goal, the same as a slot
    // with 1.
    auto countSlots = [&](auto test) {
        int n = 0;
        for (const SlotSettings& slot : level.slots)
            if (test(slot)) ++n;
        return n;
    };
    // There is no default case, so a target without a case here would keep the struct's goalTotal
    // of 1000.
    switch (level.target) {
        case FieldTarget::None:
            s.goalTotal = level.firstStarScore;
            break;
        case FieldTarget::Jelly:
            s.goalTotal = countSlots([](const SlotSettings& c) { return c.jelly_level > 0; });
            break;
        case FieldTarget::Block:
            s.goalTotal = countSlots([](const SlotSettings& c) { return c.block_type == "Block"; });
            break;
        case FieldTarget::Color:
            // Summed wide: six counts of an int each may pass an int's range.
            s.goalTotal = static_cast<int>(
                std::clamp<long long>(std::accumulate(level.countOfEachTargetCount.begin(),
                                                      level.countOfEachTargetCount.end(), 0LL),
                                      INT_MIN, INT_MAX));
            s.colorLeft = level.countOfEachTargetCount;
            break;
        case FieldTarget::SugarDrop:
        case FieldTarget::HoneyDrop:
        case FieldTarget::LuckyDrop:
            s.goalTotal = level.targetSugarDropsCount;
            break;
        case FieldTarget::Jam:
            s.goalTotal = static_cast<int>(level.slots.size());
            break;
        case FieldTarget::Duel:
            s.goalTotal = 0;
            break;
    }
    s.goalLeft = s.goalTotal;
    return s;
}

LevelPageState LevelPageLink::Current() {
    if (state) return state();
    if (LevelProfile::main) return FromDescription(*LevelProfile::main);
    return LevelPageState{};
}

// A set hook replaces the page change completely, so it must show any page itself. An empty
// fallbackPage makes the button do nothing when the hook is unset.
void LevelPageLink::Run(const std::function<void()>& hook, const std::string& fallbackPage) {
    if (hook) {
        hook();
        return;
    }
    if (UIAssistant::main && !fallbackPage.empty()) UIAssistant::main->ShowPage(fallbackPage);
}
