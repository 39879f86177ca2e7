#include "screens/MainMenuManager.h"

#include <iterator>

#include "board/Level.h"
#include "engine/SettingsStore.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "services/Banner.h"

engine::PerGamePtr<engine::Handle<MainMenuManager>> MainMenuManager::instane;

namespace {

const UserProfile* Record() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p ? p->local_profile.get() : nullptr;
}

}  // namespace

int ScoreStarFromMemory::HowManyStars(int level) {
    auto it = Level::all->find(level);
    if (it == Level::all->end() || !it->second) return 0;
    const UserProfile* record = Record();
    const int best = record ? record->GetScore(level) : 0;
    const LevelProfile& l = *it->second;
    return (best > l.firstStarScore) + (best > l.secondStarScore) + (best > l.thirdStarScore);
}

void MainMenuManager::Awake() {
    if (!instane) instane = this;
    engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_MAINMENU);
    static const Challange kChallenges[] = {
        {301, "hhh1", 10}, {302, "xxx1", 10}, {303, "xxx2", 15}, {304, "xxx3", 20},
        {305, "jjj1", 10}, {306, "mmm1", 10}, {307, "sss1", 10}, {308, "hhh2", 10},
        {309, "lll", 10},  {310, "du1", 10},  {311, "lll2", 10}, {312, "hhh3", 10},
        {313, "du2", 10},  {314, "mmm2", 10}, {315, "xxx4", 10}, {316, "jjj2", 10},
        {317, "xxx5", 20}, {318, "jjj3", 10}, {319, "jjj4", 10}, {320, "xxx5", 20},
        {321, "xxx6", 30}};
    listChallange.assign(std::begin(kChallenges), std::end(kChallenges));
}

void MainMenuManager::Start() {
    getTotalStar();
    ItemCounter::RefreshAll();
}

void MainMenuManager::OnDestroy() {
    if (instane.get() == this) instane = nullptr;
}

int MainMenuManager::CurrentLevel() {
    const UserProfile* record = Record();
    return record ? record->current_level : 1;
}

int MainMenuManager::PlayLevel() {
    const int reached = CurrentLevel();
    if (Level::all->count(reached) || Level::all->empty()) return reached;
    auto below = Level::all->lower_bound(reached);
    if (below == Level::all->begin()) return reached;
    return std::prev(below)->first;
}

bool MainMenuManager::isLevelChallange(int id) {
    const MainMenuManager* menu = instane.get();
    if (!menu) return false;
    for (const Challange& c : menu->listChallange)
        if (c.id == id) return true;
    return false;
}

void MainMenuManager::getTotalStar() {
    totalStar = 0;
    // Only registered levels can hold stars: walk them, not every number up to the one
    // reached (a damaged record may hold a huge one).
    const int current = CurrentLevel();
    for (auto it = Level::all->begin(); it != Level::all->end() && it->first <= current; ++it)
        totalStar += ScoreStarFromMemory::HowManyStars(it->first);
    const engine::SettingsStore& store = engine::SettingsStore::Current();
    for (const Challange& c : listChallange)
        if (store.GetInt(c.name, c.star) == -1) totalStar -= c.star;
}

void MainMenuManager::onPlayClick() {
    engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_STORY);
    Level::LoadLevel(PlayLevel());
}

void MainMenuManager::onQuit() {
    if (ProfileAssistant* p = ProfileAssistant::main.get()) p->WriteProfile();
    if (quitApp) quitApp();
}

void MainMenuManager::BannerShow() {
    Banner::Show();
}

void MainMenuManager::BannerHide() {
    Banner::Hide();
}
