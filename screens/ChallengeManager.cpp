/*
 * Builds the challenge rows from the menu's list and carries out the purchase of a locked one.
 * LoadTable wires each row's button either to onClickUnlock, which enters the level, or to
 * OnClicklock, which checks the star total and opens a question answered by a Listener. A yes goes
 * through Unlock to UnlockRoutine, which takes the stars off MainMenuManager::totalStar, stores
 * the unlock in the settings and calls LoadTable again so that the row gets its new click handler.
 * While that runs, unlocking_ turns away a second purchase and Common::isShowingDialogConfirm
 * holds the back key.
 */
#include "screens/ChallengeManager.h"

#include <utility>

#include "board/Level.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Tween.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelButton.h"
#include "screens/TargetControl.h"
#include "services/AudioAssistant.h"

using engine::GameObject;
using engine::Handle;

engine::PerGamePtr<engine::Handle<ChallengeManager>> ChallengeManager::instane;

namespace {

// UnlockRoutine stores this under the challenge's name; the value must differ from every price,
// because IsUnlocked falls back to the price.
constexpr int kUnlocked = -1;

// Without a stored entry the lookup yields the price: 20 == -1 is false, so the row is locked. A
// price of 0 is locked too and still goes through the question.
bool IsUnlocked(const Challange& c) {
    return engine::SettingsStore::Current().GetInt(c.name, c.star) == kUnlocked;
}

// An id that is in the map with an empty entry counts as absent too.
bool LevelExists(int level) {
    const auto it = Level::all->find(level);
    return it != Level::all->end() && it->second;
}

engine::UILabel* LabelOf(GameObject* o) {
    return o ? o->GetComponent<engine::UILabel>() : nullptr;
}

// The centre of an element of the interface in canvas units from the bottom-left.
engine::Vec2 CanvasPoint(const GameObject& o, const engine::Canvas& canvas) {
    const auto* rect = o.GetComponent<engine::RectTransform>();
    return rect ? canvas.ScreenToCanvas(rect->screenRect().center()) : engine::Vec2{};
}

}  // namespace

bool ChallengeManager::isLevelChallange(int id) {
    return MainMenuManager::isLevelChallange(id);
}

// A dot follows a digit when the number of digits after it is a multiple of three: in 45000 that
// is i = 1, with three left, giving "45.000". The last digit has zero left and is excluded, or
// every number would end in a dot.
std::string ChallengeManager::FormatTotal(long long total) {
    if (total == 0) return "0";
    // The sign is taken off first so that it is not counted as a digit: -123456 becomes
    // "-123.456", not "-.123.456".
    const bool negative = total < 0;
    const std::string digits = std::to_string(negative ? -total : total);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - 1 - i) % 3 == 0 && i != n - 1) out += '.';
    }
    return negative ? "-" + out : out;
}

// The first manager to wake keeps the slot, and OnDestroy empties it only for the manager that
// holds it.
void ChallengeManager::Awake() {
    if (!instane) instane = this;
}

void ChallengeManager::OnDestroy() {
    if (instane.get() == this) instane.reset();
    // A page left half-way through an unlock must not hold the back keys for good.
    if (unlocking_) Common::isShowingDialogConfirm = false;
}

// Rebuilds all rows from scratch, on each enable and after each unlock. If the grid, the row
// builder or the menu is absent it returns before touching the old rows. Without a profile the
// totals read "0".
void ChallengeManager::LoadTable() {
    GameObject* rows = grid.get();
    const MainMenuManager* menu = MainMenuManager::instane.get();
    if (!rows || !item || !menu) return;
    for (int i = 0; i < rows->childCount(); ++i) rows->GetChild(i)->Destroy();
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    const UserProfile* record = profile ? profile->local_profile.get() : nullptr;
    std::string missing;
    for (const Challange& chall : menu->listChallange) {
        GameObject* row = item(*rows);
        if (!row) continue;
        row->name = "Challenge_" + std::to_string(chall.id);
        const int total = record ? record->GetScoreTotal(chall.id) : 0;
        const bool exists = LevelExists(chall.id);
        if (!exists) missing += (missing.empty() ? "" : ", ") + std::to_string(chall.id);
        // The parts are found by name, so their order in the row is free and a part that is absent
        // is skipped.
        for (int i = 0; i < row->childCount(); ++i) {
            GameObject* child = row->GetChild(i);
            if (child->name == "Targets") {
                if (auto* target = child->GetComponent<TargetControl>()) {
                    target->setLevelID(chall.id);
                    target->Load();
                }
            } else if (child->name == "Stars") {
                if (auto* stars = child->GetComponent<ScoreStarFromMemory>()) {
                    stars->level = chall.id;
                    stars->Resresh();
                }
                child->SetActive(true);
            } else if (child->name == "Soon") {
                child->SetActive(!exists);
            } else if (child->name == "Name") {
                if (engine::UILabel* label = LabelOf(child)) label->text = FormatTotal(total);
            } else if (child->name == "Play") {
                auto* button = child->GetComponent<engine::UIButton>();
                if (!button) continue;
                // A challenge whose level the game lacks can be neither bought nor played.
                button->interactable = exists;
                // The click handlers hold a handle instead of `this`, so a click that comes after
                // the manager has gone does nothing.
                const Handle<ChallengeManager> self(this);
                // An unlocked row keeps the picture and the button parts as the row builder made
                // them; only the locked branch below changes them.
                if (IsUnlocked(chall)) {
                    const int level = chall.id;
                    button->onClick.Add([self, level] {
                        if (self) self->onClickUnlock(level);
                    });
                    continue;
                }
                if (auto* picture = child->GetComponent<engine::UIImage>())
                    picture->sprite = btnRed;
                Handle<engine::UILabel> price;
                Handle<GameObject> icon;
                for (int k = 0; k < child->childCount(); ++k) {
                    GameObject* part = child->GetChild(k);
                    if (part->name == "Text") {
                        part->SetActive(false);
                    } else if (part->name == "Star") {
                        part->SetActive(true);
                        if (engine::UILabel* label = LabelOf(part)) {
                            label->text = std::to_string(chall.star);
                            price = label;
                        }
                    } else if (part->name == "Image") {
                        part->SetActive(true);
                        icon = part;
                    }
                }
                // Added after the loop because the handler copies `price` and `icon`: any earlier
                // it would keep empty handles, and the countdown would find no label to change and
                // no star to fly to. The challenge is copied as well, since `chall` refers into
                // the menu's list.
                button->onClick.Add([self, chall, price, icon] {
                    if (self) self->OnClicklock(chall, price, icon);
                });
            }
        }
    }
    if (!missing.empty())
        engine::Log::Warning("Screens", "ChallengeManager",
                             "the game has no level " + missing + ": those challenges wait");
}

// Nothing is spent here. Having exactly the price is enough: 20 stars buy a challenge that costs
// 20.
void ChallengeManager::OnClicklock(const Challange& chall, Handle<engine::UILabel> itemStar,
                                   Handle<GameObject> starImage) {
    if (unlocking_) return;
    if (MainMenuManager::totalStar < chall.star) {
        DialogConfirm::showAlert("NotEnoughStarUnlock", nullptr);
        return;
    }
    // The listener sits on the manager's own object, which is how onOk finds the manager again.
    // Each question gets a new one, and either answer destroys it.
    auto* listener = gameObject().AddComponent<Listener>();
    listener->temp = chall;
    listener->itemStar = std::move(itemStar);
    listener->starImage = std::move(starImage);
    listener->starText = starText;
    DialogConfirm::show("DoYouWantUnlockChallage", listener);
}

// Clearing `temp` makes a repeated answer buy nothing. Unlock has handed the routine its own copy
// of the challenge by then.
void ChallengeManager::Listener::onOk() {
    if (temp)
        if (ChallengeManager* manager = gameObject().GetComponent<ChallengeManager>())
            manager->Unlock(*temp, itemStar, starImage);
    temp.reset();
    Destroy();
}

void ChallengeManager::Listener::OnNo() {
    temp.reset();
    Destroy();
}

// Makes no check of its own: LoadTable attaches it to unlocked rows only and disables the button
// when the level is absent.
void ChallengeManager::onClickUnlock(int level) {
    Level::LoadLevelCallage(level);
}

// Expects the star total to have been checked, as OnClicklock does. The flag is set before the
// routine starts, so a second call returns even within the same frame.
void ChallengeManager::Unlock(const Challange& chall, Handle<engine::UILabel> itemStar,
                              Handle<GameObject> starImage) {
    if (unlocking_) return;
    unlocking_ = true;
    StartRoutine(UnlockRoutine(chall, std::move(itemStar), std::move(starImage)));
}

// The parameters are taken by value because the routine outlives the call that started it.
engine::Routine ChallengeManager::UnlockRoutine(Challange chall, Handle<engine::UILabel> itemStar,
                                                Handle<GameObject> starImage) {
    if (engine::UIButton* back = btnBack.get()) back->interactable = false;
    // The stars fly once the question has gone; it would clear the flag that holds the
    // back key if it went while they are being counted.
    Common::isShowingDialogConfirm = true;
    while (DialogAnswers::AnyOpen()) co_await engine::NextFrame();
    // With a price of 3 and a total of 10, the row counts 2, 1, 0 and the total 9, 8, 7, in about
    // 0.21 seconds. The labels are looked up through their handles at each step, since they may go
    // during a wait; the count carries on without them.
    for (int i = 1; i <= chall.star; ++i) {
        co_await engine::RealSeconds(kStepSeconds);
        --MainMenuManager::totalStar;
        if (engine::UILabel* price = itemStar.get()) price->text = std::to_string(chall.star - i);
        if (engine::UILabel* total = starText.get())
            total->text = std::to_string(*MainMenuManager::totalStar);
        AudioAssistant::Shot("ChipHit");
        FlyStar(starImage.get());
        // The back key waits until the stars are counted.
        Common::isShowingDialogConfirm = true;
    }
    // Must be stored before LoadTable runs below, or the row would be rebuilt as locked.
    engine::SettingsStore::Current().SetInt(chall.name, kUnlocked);
    if (engine::UIButton* back = btnBack.get()) back->interactable = true;
    Common::isShowingDialogConfirm = false;
    unlocking_ = false;
    ItemCounter::RefreshAll();
    LoadTable();
    AudioAssistant::Shot("TargetIsReached");
}

// Only for show: when a piece is absent the star is left out and the count in UnlockRoutine is
// unaffected. The star hangs under "UI" and flies between two fixed points, so rebuilding the rows
// does not cut off a flight still under way.
void ChallengeManager::FlyStar(GameObject* to) {
    const engine::UILabel* from = starText.get();
    engine::Runtime& rt = runtime();
    GameObject* ui = rt.Find("UI");
    const engine::Canvas* canvas = ui ? ui->GetComponent<engine::Canvas>() : nullptr;
    if (!from || !to || !canvas) return;
    GameObject* star = rt.LoadResource("Star", ui);
    auto* rect = star ? star->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        // Without a rect it cannot be placed, and it would otherwise stay under "UI".
        if (star) star->Destroy();
        return;
    }
    star->SetAsLastSibling();
    const engine::Vec2 a = CanvasPoint(from->gameObject(), *canvas);
    const engine::Vec2 b = CanvasPoint(*to, *canvas);
    // Both anchors go to the bottom-left corner, the origin CanvasPoint measures from.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(a);
    const Handle<engine::RectTransform> moving(rect);
    engine::Tween::Value(0, 1, kFlySeconds,
                         [moving, a, b](float t) {
                             // From (100, 200) to (300, 100), t = 0.5 puts the star at (200, 150).
                             if (engine::RectTransform* r = moving.get())
                                 r->SetAnchoredPosition(a + (b - a) * t);
                         })
        .SetUnscaled()
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(star);
    const Handle<GameObject> self(star);
    // Runs 0.05 seconds past the flight, so the star arrives before it is removed.
    engine::Tween::DelayedCall(kStarSeconds, [self] {
        if (self) self->Destroy();
    }).SetUnscaled();
}
