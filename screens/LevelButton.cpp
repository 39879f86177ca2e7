/*
 * Draws one level's button on the map from the player's record and opens the level when it is
 * tapped. LevelMap sets level and then calls Initialize, which refreshes the stars, picks the
 * locked or open look and puts the avatar on the current level. A tap arrives as the message
 * "OnClick" exposed in Awake. Both Initialize and OnClick check that the level is reached and that
 * its profile is loaded.
 */
#include "screens/LevelButton.h"

#include "board/Level.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelMap.h"
#include "screens/MainMenuManager.h"
#include "session/SessionHooks.h"

// --- stars

int ScoreStarFromMemory::HowManyStars(int level) {
    auto it = Level::all->find(level);
    if (it == Level::all->end() || !it->second) return 0;
    const ProfileAssistant* p = ProfileAssistant::main.get();
    const UserProfile* record = p ? p->local_profile.get() : nullptr;
    // Without a loaded record the best score is 0. With star scores 100, 200 and 300, a best of
    // 200 gives 1 + 1 + 0 = 2 stars.
    const int best = record ? record->GetScore(level) : 0;
    const LevelProfile& l = *it->second;
    // A threshold equalled counts, as it does on the score bar and the result card: the
    // map and the menus show the stars the player was shown winning.
    return (best >= l.firstStarScore) + (best >= l.secondStarScore) + (best >= l.thirdStarScore);
}

void ScoreStarFromMemory::Awake() {
    image = gameObject().GetComponent<engine::UIImage>();
    srenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

// With no stars the sprite name is empty: the interface picture is then disabled, while the world
// sprite only gets the empty name.
void ScoreStarFromMemory::Resresh() {
    std::string sprite;
    switch (HowManyStars()) {
        case 3:
            sprite = threeStar;
            break;
        case 2:
            sprite = twoStar;
            break;
        case 1:
            sprite = oneStar;
            break;
        default:
            break;
    }
    if (engine::UIImage* i = image.get()) {
        i->sprite = sprite;
        i->SetEnabled(!sprite.empty());
    }
    if (engine::SpriteRenderer* r = srenderer.get()) r->sprite = sprite;
}

// --- the button

int LevelButton::CurrentLevel() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p && p->local_profile ? p->local_profile->current_level : 1;
}

void LevelButton::Awake() {
    anim = gameObject().GetComponent<engine::Animation>();
    // Kept before Lock can replace the sprite, since Unlock needs it to bring the open look back.
    if (engine::SpriteRenderer* r = background.get()) openSprite_ = r->sprite;
    ExposeMessage("OnClick", [this](const std::any&) { OnClick(); });
}

// The current level itself is open: at level 7, button 7 can be played and button 8 is locked.
bool LevelButton::IsLocked() const {
    return CurrentLevel() < level;
}

void LevelButton::Lock() {
    if (engine::SpriteRenderer* r = background.get()) r->sprite = locked_sprite;
    if (ScoreStarFromMemory* s = stars.get()) s->gameObject().SetActive(false);
}

void LevelButton::Unlock() {
    if (engine::SpriteRenderer* r = background.get()) r->sprite = openSprite_;
    if (ScoreStarFromMemory* s = stars.get()) s->gameObject().SetActive(true);
}

// Runs again on live buttons whenever the map refreshes them, so it sets each state anew. The
// avatar panels are hidden before the early returns; otherwise a button that was current before
// would keep its avatar.
void LevelButton::Initialize() {
    if (engine::GameObject* bonus = iconBonus.get())
        bonus->SetActive(SessionHooks::hasLevelBonus(level));
    if (engine::GameObject* panel = AvatarPanel.get()) panel->SetActive(false);
    if (engine::GameObject* panel = AvatarPanelFB.get()) panel->SetActive(false);
    if (ScoreStarFromMemory* s = stars.get()) {
        s->level = level;
        s->Resresh();
    }
    if (engine::TextRenderer* number = level_number.get()) number->text = std::to_string(level);
    if (engine::GameObject* bg = gameObject().FindChild("BG")) bg->localScale = engine::Vec3::one();

    const bool current = level == CurrentLevel();
    if (engine::Animation* a = anim.get()) {
        if (current)
            a->Play();
        else
            a->Stop();
    }
    // A level whose file did not load cannot be played: it looks locked.
    const auto it = Level::all->find(level);
    const bool playable = it != Level::all->end() && it->second;
    if (IsLocked() || !playable) {
        Lock();
        return;
    }
    Unlock();
    // From here on only the current level's button is left, the one that carries the player's
    // avatar.
    if (!current) return;
    const MainMenuManager* menu = MainMenuManager::instane.get();
    if (!menu) return;
    for (const BotPlayer& bot : menu->listBot) {
        // The player stands in the list of bots under the name "user"; the loop ends at the first
        // such entry.
        if (bot.name != "user") continue;
        if (engine::GameObject* panel = AvatarPanel.get()) panel->SetActive(true);
        if (engine::SpriteRenderer* picture = Avatar.get()) {
            picture->sprite = bot.image;
            // The whole picture at 100 pixels a world unit.
            const engine::SpriteInfo* info = engine::SpriteLibrary::Find(bot.image);
            // A picture of 200 by 100 pixels becomes 2 by 1 world units; one missing from the
            // sprite library gets 1 by 1.
            picture->size = info ? info->nativePixels / 100.0f : engine::Vec2{1, 1};
        }
        break;
    }
}

// The location's background is applied first, so it changes even when the level is locked, and it
// is in place before LoadLevel starts.
void LevelButton::OnClick() {
    if (MapLocation* location = gameObject().GetComponentInParent<MapLocation>())
        location->ApplyBackground();
    if (IsLocked()) return;
    const auto it = Level::all->find(level);
    if (it == Level::all->end() || !it->second) {
        engine::Log::Warning("Screens", "LevelButton",
                             "level " + std::to_string(level) +
                                 " cannot be played: its file is "
                                 "missing or did not load");
        return;
    }
    Level::LoadLevel(level);
}
