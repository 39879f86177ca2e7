/*
 * Lets the player choose a character from the menu's list and rewrites that list around the
 * choice. Start() builds the tiles, and a tap on one goes to onItemClick(), which stores the pick,
 * moves the character out of the opponents and starts the closing. The closing runs in two waits:
 * CloseRoutine() leaves time before onConfirmPostYes(), which calls back, hides the dialog and
 * removes it later. AvataField reads the same list to show the chosen picture.
 */
#include "screens/DialogPickPlayer.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "screens/MainMenuManager.h"
#include "services/Banner.h"

namespace {

void PlayClip(engine::GameObject& o, const char* clip) {
    if (auto* anim = o.GetComponent<engine::Animation>()) anim->Play(clip);
}

}  // namespace

void DialogPickPlayer::Start() {
    Banner::Remove();
    Common::isShowingDialogConfirm = true;
    PlayClip(gameObject(), "ShowPopup");
    const MainMenuManager* menu = MainMenuManager::instane.get();
    engine::GameObject* rows = grid.get();
    // Tiles need the menu, the grid and both builders; if one is missing the dialog opens without
    // characters.
    if (!menu || !rows || !ItemPrelad || !rowPrelab) return;
    engine::GameObject* row = nullptr;
    int shown = 0;
    for (size_t k = 0; k < menu->listBot.size(); ++k) {
        // A copy, because the click handler keeps it and the list is edited by the pick. The name
        // and image passed on then stay valid while entries are erased.
        const BotPlayer bot = menu->listBot[k];
        // The player's own entry (left from a pick before the save was cleared) is
        // no character to pick.
        if (bot.name == "user") continue;
        // `shown` counts tiles, not list positions, so a skipped entry leaves no gap. Seven
        // characters open rows at 0, 3 and 6, and the last row holds one.
        if (shown % kPerRow == 0) row = rowPrelab(*rows);
        ++shown;
        if (!row) continue;
        engine::GameObject* tile = ItemPrelad(*row);
        if (!tile) continue;
        tile->name = "Avatar_" + std::to_string(k);
        engine::GameObject* icon = tile->FindDescendant("Icon");
        if (icon)
            if (auto* picture = icon->GetComponent<engine::UIImage>()) picture->sprite = bot.image;
        if (engine::GameObject* label = tile->FindDescendant("Name"))
            if (auto* text = label->GetComponent<engine::UILabel>()) text->text = bot.name;
        auto* button = tile->GetComponent<engine::UIButton>();
        if (!button) continue;
        // Handles instead of raw pointers: a click that comes after the dialog or the tile has
        // gone does nothing.
        engine::Handle<DialogPickPlayer> self(this);
        engine::Handle<engine::GameObject> at(icon ? icon : tile);
        button->onClick.Add([self, at, bot] {
            if (!self || !at) return;
            engine::Vec3 position;
            if (const auto* rect = at->GetComponent<engine::RectTransform>()) {
                const engine::Vec2 c = rect->screenRect().center();
                position = {c.x, c.y, 0};
            }
            self->onItemClick(bot.name, bot.image, bot.score, position);
        });
    }
}

void DialogPickPlayer::onItemClick(const std::string& name, const std::string& image, int,
                                   engine::Vec3 position) {
    MainMenuManager* menu = MainMenuManager::instane.get();
    if (picked_ || !menu) return;
    std::vector<BotPlayer>& bots = menu->listBot;
    const auto found = std::find_if(bots.begin(), bots.end(),
                                    [&name](const BotPlayer& b) { return b.name == name; });
    if (found == bots.end()) return;
    // Set once the name is found, so a failed lookup leaves the dialog open to another tap, while
    // a successful one shuts out the rest.
    picked_ = true;
    const int index = static_cast<int>(found - bots.begin());
    engine::SettingsStore::Current().SetInt("Avata", index);
    MainMenuManager::avataid = index;
    // One player: a pick made before the save was cleared gives way to this one.
    std::erase_if(bots, [](const BotPlayer& b) { return b.name == "user"; });
    bots.push_back({"user", image, 0});
    // The new entry went to the back, so it did not shift the index. With A, B, C and a tap on B,
    // the list becomes A, B, C, user and then A, C, user.
    bots.erase(bots.begin() + index);
    MainMenuManager::TouchMagic(position);
    StartRoutine(CloseRoutine());
}

engine::Routine DialogPickPlayer::CloseRoutine() {
    co_await engine::RealSeconds(kCloseDelay);
    onConfirmPostYes();
}

void DialogPickPlayer::onConfirmPostYes() {
    if (callbackYes) callbackYes();
    // Brings back the banner that Start() removed.
    Banner::Show();
    // On its way out the dialog leaves the pointer to the page it opened.
    auto* group = gameObject().GetComponent<engine::UICanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::UICanvasGroup>();
    group->blocksRaycasts = false;
    PlayClip(gameObject(), "HidePopup");
    engine::Handle<engine::GameObject> self(&gameObject());
    // The handle is a parameter, not a capture: the lambda object is gone after this statement,
    // while parameters are copied into the routine and survive the wait.
    StartRoutine([](engine::Handle<engine::GameObject> dialog) -> engine::Routine {
        co_await engine::RealSeconds(kDestroyDelay);
        if (dialog) dialog->Destroy();
    }(self));
}

void DialogPickPlayer::OnDestroy() {
    Common::isShowingDialogConfirm = false;
}

void AvataField::Refresh() {
    if (engine::GameObject* name = nameUser.get()) name->SetActive(false);
    const MainMenuManager* menu = MainMenuManager::instane.get();
    auto* picture = gameObject().GetComponent<engine::UIImage>();
    if (!menu || !picture) return;
    // Without a "user" entry the picture keeps the sprite it had.
    for (const BotPlayer& bot : menu->listBot)
        if (bot.name == "user") picture->sprite = bot.image;
}
