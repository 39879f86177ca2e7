/*
 * Builds the small ranking from the main menu's characters and the scores of the current level.
 * Enabling the card runs Refresh, which copies the characters, reads the player's best score,
 * passes both through Rank and lets Fill turn the result into rows. Rank works on its own copy of
 * the list and touches no objects, while Fill does no scoring. The entry named "user" stands for
 * the player throughout.
 */
#include "screens/RankLevelMini.h"

#include <algorithm>

#include "board/LevelProfile.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileAssistant.h"
#include "services/LocalizationAssistant.h"

namespace {

constexpr engine::Color kPlayerGreen = engine::Color::Hex(0x2f9e3a);

}  // namespace

// The order of the tests decides shared multiples: 6 is type 1 although 3 divides it, 15 is type 2
// although 5 divides it, 25 is type 3 and 7 is type 4. Results stay within 1 to 4, which Rank
// relies on when it indexes its tables with type - 1.
int RankLevelMini::TypeOfLevel(int level) {
    if (level % 2 == 0) return 1;
    if (level % 3 == 0) return 2;
    if (level % 5 == 0) return 3;
    return 4;
}

int RankLevelMini::getTypeLevel() const {
    const LevelProfile* l = LevelProfile::main.get();
    // With no level loaded, 0 stands in, and as an even number it gives type 1.
    return TypeOfLevel(l ? l->level : 0);
}

std::vector<BotPlayer> RankLevelMini::Rank(std::vector<BotPlayer> bots, int level, int first,
                                           int third, int playerBest) {
    if (bots.size() > static_cast<size_t>(kBots)) bots.resize(kBots);
    const int type = TypeOfLevel(level);
    // The first four change places by the level's type.
    if (bots.size() >= 4) {
        // Copies are needed because the slots are overwritten in turn. For type 3 the order 1, 2,
        // 3, 4 becomes 3, 4, 1, 2.
        const BotPlayer b1 = bots[0], b2 = bots[1], b3 = bots[2], b4 = bots[3];
        switch (type) {
            case 1:
                bots[0] = b1, bots[1] = b3, bots[2] = b2, bots[3] = b4;
                break;
            case 2:
                bots[0] = b1, bots[1] = b4, bots[2] = b2, bots[3] = b3;
                break;
            case 3:
                bots[0] = b3, bots[1] = b4, bots[2] = b1, bots[3] = b2;
                break;
            default:
                bots[0] = b4, bots[1] = b1, bots[2] = b3, bots[3] = b2;
                break;
        }
    }
    // The step is a whole number, 1/18 of the distance between the first and third star scores.
    // With 1000 and 2800 it is 100, and a type 1 level gives 3000, 2900, 2800, 2700 and so on,
    // down to 1300 for an eighteenth entry. A distance below 18 gives step 0, and the made-up
    // scores all equal the third star score.
    const int m = (third - first) / 18;
    const int lead[4] = {2 * m, 4 * m, m, 3 * m};
    const int second[4] = {m, 2 * m, m / 2, 2 * m};
    for (size_t i = 0; i < bots.size(); ++i) {
        if (i == 0)
            bots[i].score = third + lead[type - 1];
        else if (i == 1)
            bots[i].score = third + second[type - 1];
        else
            bots[i].score = third - static_cast<int>(i - 2) * m;
    }
    // The player's entry has been given a made-up score by its slot like the others; the real best
    // replaces it here, before sorting.
    for (BotPlayer& b : bots)
        if (b.name == "user" && playerBest >= 1) b.score = playerBest;
    // Removal comes after scoring, so the other characters keep the scores of their original slots
    // whether or not the player is listed.
    if (playerBest < 1)
        bots.erase(std::remove_if(bots.begin(), bots.end(),
                                  [](const BotPlayer& b) { return b.name == "user"; }),
                   bots.end());
    // Equal scores keep the order the level's type gave them, so a tie does not shuffle between
    // refreshes.
    std::stable_sort(bots.begin(), bots.end(),
                     [](const BotPlayer& a, const BotPlayer& b) { return a.score > b.score; });
    return bots;
}

void RankLevelMini::OnEnable() {
    Refresh();
}

void RankLevelMini::Refresh() {
    // 1. The characters of the main menu.
    listBot.clear();
    if (const MainMenuManager* menu = MainMenuManager::instane.get()) listBot = menu->listBot;
    if (listBot.size() > static_cast<size_t>(kBots)) listBot.resize(kBots);
    if (listBot.size() >= 4)
        bot1 = listBot[0], bot2 = listBot[1], bot3 = listBot[2], bot4 = listBot[3];
    engine::RectTransform* rows = grid.get();
    if (!rows) return;
    engine::GameObject& container = rows->gameObject();
    for (int i = 0; i < container.childCount(); ++i) container.GetChild(i)->Destroy();
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !item) return;
    // 2.-5. Scores by the level's type; the player's own best.
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    // A missing profile counts as a best score of 0, which makes Rank drop the player's entry.
    const int best =
        profile && profile->local_profile ? profile->local_profile->GetScore(level->level) : 0;
    const std::vector<BotPlayer> ranked =
        Rank(listBot, level->level, level->firstStarScore, level->thirdStarScore, best);
    // 6. One row per entry.
    Fill(container, item, ranked);
    // 7. Back to the start of the grid.
    rows->SetAnchoredPosition({0, 0});
}

void RankLevelMini::Fill(engine::GameObject& container,
                         const std::function<engine::GameObject*(engine::GameObject& grid)>& item,
                         const std::vector<BotPlayer>& ranked) {
    for (int i = 0; i < container.childCount(); ++i) container.GetChild(i)->Destroy();
    if (!item) return;
    // The player's row shows the stored "FBUsername"; the translated "rank_me" is the default
    // passed for when there is none.
    const std::string me = engine::SettingsStore::Current().GetString(
        "FBUsername", LocalizationAssistant::Text("rank_me"));
    for (size_t i = 0; i < ranked.size(); ++i) {
        const BotPlayer& entry = ranked[i];
        engine::GameObject* row = item(container);
        if (!row) continue;
        const bool player = entry.name == "user";
        // A row lacking one of the named texts is still used: the missing child is skipped and the
        // rest are filled in.
        auto text = [&](const char* child, const std::string& value) {
            engine::GameObject* o = row->FindChild(child);
            engine::UILabel* label = o ? o->GetComponent<engine::UILabel>() : nullptr;
            if (!label) return;
            label->text = value;
            if (player) label->color = kPlayerGreen;
        };
        text("Score", std::to_string(entry.score));
        // Ranks are places in the sorted list, so two entries with equal scores still get
        // different numbers.
        text("Rank", std::to_string(i + 1));
        text("Name", player ? me : entry.name);
        if (engine::GameObject* avatar = row->FindChild("FBAvata"))
            if (auto* picture = avatar->GetComponent<engine::UIImage>())
                picture->sprite = entry.image;
    }
}
