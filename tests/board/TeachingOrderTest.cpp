// The first levels teach one thing at a time: played in story order, each level brings
// at most one goal, limit, blocker, chip or board feature the player has not met, and
// the levels that bring one bring the one planned for them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/HelpCards.h"
#include "tests/board/BoardFixture.h"

namespace {

// What a level holds that is worth a lesson: the topics of its help cards and the
// board's own features, which have no card.
std::set<std::string> ThingsIn(const LevelProfile& level) {
    const std::vector<std::string> topics = HelpCards::TopicsOf(level);
    std::set<std::string> out(topics.begin(), topics.end());
    if (static_cast<int>(level.slots.size()) < level.width * level.height) out.insert("Holes");
    if (!level.wall_vertical.empty() || !level.wall_horizontal.empty()) out.insert("Walls");
    std::set<std::pair<int, int>> left;  // the generators not grouped yet
    for (const SlotSettings& s : level.slots) {
        switch (s.gravity) {
            case Side::Left:
            case Side::Right:
                out.insert("Gravity_Sideways");
                break;
            case Side::Top:
                out.insert("Gravity_Up");
                break;
            case Side::Null:
            case Side::Bottom:
                break;
            default:
                out.insert("Gravity_Diagonal");
                break;
        }
        if (s.teleport != int2::Null) out.insert("Teleports");
        if (s.jelly_level > 1) out.insert("Jelly_Double");
        if (s.generator) left.insert({s.position.x, s.position.y});
    }
    // Generators in more than one place: count the groups of neighbouring ones.
    int groups = 0;
    while (!left.empty()) {
        ++groups;
        std::vector<std::pair<int, int>> todo{*left.begin()};
        left.erase(left.begin());
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const std::pair<int, int> around[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& next : around) {
                const auto it = left.find(next);
                if (it == left.end()) continue;
                todo.push_back(*it);
                left.erase(it);
            }
        }
    }
    if (groups > 1) out.insert("Generators_Several");
    return out;
}

using TeachingOrder = boardtest::BoardFixture;

TEST_F(TeachingOrder, TheFirstThirtyLevelsBringOneNewThingAtATime) {
    ASSERT_GE(content::LoadLevels(), 30);
    // Level 1 is the score and the moves; the levels not named here only mix.
    const std::map<int, std::string> firsts = {
        {2, "Goal_Jelly"},          {3, "Goal_Color"},        {4, "Goal_Block"},
        {5, "Goal_SugarDrop"},      {6, "Limit_Time"},        {7, "Holes"},
        {8, "Goal_HoneyDrop"},      {9, "Goal_Jam"},          {11, "Walls"},
        {12, "Goal_Duel"},          {13, "Goal_LuckyDrop"},   {14, "Chip_Stone"},
        {15, "Blocker_Block"},      {16, "Gravity_Diagonal"}, {17, "Blocker_Branch"},
        {18, "Gravity_Sideways"},   {19, "Blocker_Weed"},     {21, "Teleports"},
        {23, "Generators_Several"}, {24, "Gravity_Up"},       {27, "Jelly_Double"},
    };
    std::set<std::string> met;
    for (int n = 1; n <= 30; ++n) {
        const std::shared_ptr<LevelProfile> level = Level::Full(n);
        ASSERT_TRUE(level) << n;
        std::set<std::string> fresh;
        for (const std::string& thing : ThingsIn(*level))
            if (met.insert(thing).second) fresh.insert(thing);
        const auto planned = firsts.find(n);
        const std::set<std::string> expected = planned == firsts.end()
                                                   ? std::set<std::string>{}
                                                   : std::set<std::string>{planned->second};
        EXPECT_EQ(fresh, expected) << "level " << n;
    }
}

}  // namespace
