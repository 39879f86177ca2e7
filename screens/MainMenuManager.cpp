/*
 * Runs the main menu: it starts the story and endless modes, keeps the star total, puts the
 * player's chosen picture into the character list and spawns touch effects on the canvas. Awake
 * registers the instance and fills the challenge list, which the star total and the story level
 * count both depend on. Start then applies the saved picture before anything on the page is
 * refreshed. The story button goes through the picker only while no valid choice is saved; both
 * ways end in onDialogPickPlayerYes.
 */
#include "screens/MainMenuManager.h"

#include <algorithm>
#include <iterator>

#include "board/Level.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/DialogPickPlayer.h"
#include "screens/LevelButton.h"
#include "screens/UIAssistant.h"
#include "services/Banner.h"
#include "services/Leaderboard.h"
#include "services/ProjectParameters.h"

engine::PerGamePtr<engine::Handle<MainMenuManager>> MainMenuManager::instane;

namespace {

// Null when there is no profile assistant or it holds no local profile, so callers must check. The
// pointer is borrowed from the assistant and should not be kept.
const UserProfile* Record() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p ? p->local_profile.get() : nullptr;
}

}  // namespace

void MainMenuManager::Awake() {
    // The first menu alive keeps the registration; OnDestroy clears it only for that same menu, so
    // destroying a second one leaves it intact.
    if (!instane) instane = this;
    engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_MAINMENU);
    // Each name is also the settings key getTotalStar reads, so renaming an entry loses its stored
    // value. The ids matter too: LastStoryLevel stops at the first one it meets.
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
    // The pick a save keeps is the player's picture from the first page on; before the
    // Story button took it, the menu of a restarted game showed the unknown face.
    TakeSavedAvatar();
    // Must follow the swap above, so that a field reading listBot during its refresh finds the
    // "user" entry.
    for (AvataField* field : runtime().FindObjectsOfType<AvataField>()) field->Refresh();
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

// Counts the unbroken run of levels from 1, ending at a gap, a null entry or a challenge id. With
// levels 1, 2, 3 and 5 registered the result is 3; without level 1 it is 0.
int MainMenuManager::LastStoryLevel() {
    int n = 0;
    for (auto it = Level::all->find(1); it != Level::all->end() && it->first == n + 1; ++it) {
        if (!it->second || isLevelChallange(it->first)) break;
        ++n;
    }
    return n;
}

int MainMenuManager::PlayLevel() {
    const int reached = CurrentLevel();
    const int last = LastStoryLevel();
    // A player who has finished the story may have reached 51 while the last level is 50, and gets
    // 50. With no story levels registered there is nothing to cap by, so the reached number is
    // returned as is.
    return last > 0 ? std::min(reached, last) : reached;
}

bool MainMenuManager::isLevelChallange(int id) {
    const MainMenuManager* menu = instane.get();
    if (!menu) return false;
    for (const Challange& c : menu->listChallange)
        if (c.id == id) return true;
    return false;
}

// Recounts from zero, so it can be called again at any time without adding stars twice.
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

void MainMenuManager::onStoryClick() {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    avataid = store.GetInt("Avata", -1);
    // A damaged save may name a character the list does not have: pick again.
    if (avataid < -1 || avataid >= static_cast<int>(listBot.size())) avataid = -1;
    if (avataid == -1) {
        engine::GameObject* ui = runtime().Find("UI");
        engine::GameObject* dialog = runtime().LoadResource("DialogPickPlayer", ui);
        DialogPickPlayer* picker = dialog ? dialog->GetComponent<DialogPickPlayer>() : nullptr;
        if (!picker) {
            engine::Log::Error("Screens", "MainMenuManager", "there is no avatar picker");
            return;
        }
        dialog->SetAsLastSibling();
        // The callback holds a handle instead of a bare this, because the dialog may call it after
        // the menu has been destroyed.
        engine::Handle<MainMenuManager> self(this);
        picker->setAction([self] {
            if (self) self->onDialogPickPlayerYes();
        });
        return;
    }
    BannerShow();
    TakeSavedAvatar();
    onDialogPickPlayerYes();
}

// Replaces the saved character with an entry named "user" that has the same image, at the end of
// the list. With five characters and a saved index of 2, entry 2 goes and "user" becomes entry 4.
// The saved index then points at another character, so the check for an existing "user" is what
// keeps a second call from removing that one too.
void MainMenuManager::TakeSavedAvatar() {
    const int saved = engine::SettingsStore::Current().GetInt("Avata", -1);
    if (saved < 0 || saved >= static_cast<int>(listBot.size())) return;
    if (std::any_of(listBot.begin(), listBot.end(),
                    [](const BotPlayer& b) { return b.name == "user"; }))
        return;
    const std::string name = listBot[saved].name;
    auto found = std::find_if(listBot.begin(), listBot.end(),
                              [&name](const BotPlayer& b) { return b.name == name; });
    // Copied before the erase, which invalidates found.
    const BotPlayer user{"user", found->image, 0};
    listBot.erase(found);
    listBot.push_back(user);
}

void MainMenuManager::onDialogPickPlayerYes() {
    if (UIAssistant::main) UIAssistant::main->ShowPage("LevelList");
    engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_STORY);
}

bool MainMenuManager::HasEndlessLevel() {
    const auto it = Level::all->find(ProjectParameters::level_endless);
    return it != Level::all->end() && it->second;
}

void MainMenuManager::onEndlessClick() {
    engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_ENDLESS);
    if (!HasEndlessLevel())
        engine::Log::Warning("Screens", "MainMenuManager",
                             "the endless level " +
                                 std::to_string(ProjectParameters::level_endless) +
                                 " does not exist");
    Level::RunLevel(ProjectParameters::level_endless);
}

void MainMenuManager::showLeaderBoard() {
    // The platform's board view is empty in this game: its own ranking page instead.
    Leaderboard::ShowLeaderboardUI();
    if (UIAssistant::main) UIAssistant::main->ShowPage("Rank");
}

void MainMenuManager::Spawn(const std::string& effect, engine::Vec3 position) {
    if (!engine::Runtime::HasCurrent()) return;
    engine::Runtime& rt = engine::Runtime::Current();
    engine::GameObject* ui = rt.Find("UI");
    // The canvas is checked before the effect is loaded, so no object is left behind that could
    // not be placed.
    const engine::Canvas* canvas = ui ? ui->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    engine::GameObject* o = rt.LoadResource(effect, ui);
    if (!o) return;
    o->SetAsLastSibling();
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
        // Both anchors sit on the parent's zero corner, so the anchored position is an offset from
        // there. ScreenToCanvas converts the screen point to canvas units; z is ignored.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(canvas->ScreenToCanvas({position.x, position.y}));
    }
    o->localRotation = 0;
}

void MainMenuManager::TouchMagic(engine::Vec3 position) {
    Spawn("TouchMagic", position);
}
void MainMenuManager::Touch(engine::Vec3 position) {
    Spawn("Touch1", position);
}
void MainMenuManager::Touch2(engine::Vec3 position) {
    Spawn("Touch2", position);
}

void MainMenuManager::onQuit() {
    // The profile is written first, since quitApp may end the program before any later line runs.
    if (ProfileAssistant* p = ProfileAssistant::main.get()) p->WriteProfile();
    if (quitApp) quitApp();
}

void MainMenuManager::BannerShow() {
    Banner::Show();
}

void MainMenuManager::BannerHide() {
    Banner::Hide();
}
