/*
 * Explains new things in a level with cards, and shows a hand performing a swap on the first
 * level. Opening the "Field" page arms a check, Update waits until the session plays, and
 * CheckLevel then queues the topics not yet seen; each OK marks one as seen and shows the next or
 * returns to the board. The hand runs beside this in UpdateHand, as a small state machine on
 * `handOn_`. Both remember what was seen in the settings store, so it is not repeated in later
 * games.
 */
#include "screens/HelpCards.h"

#include <algorithm>
#include <cmath>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "screens/DinaLabel.h"
#include "screens/UIAssistant.h"
#include "services/Pages.h"
#include "session/SessionAssistant.h"

engine::PerGamePtr<engine::Handle<HelpCards>> HelpCards::main;
engine::PerGame<bool> HelpCards::offered{false};

namespace {

// One round of the hand: it rests on the chip, slides to its neighbour, rests, fades.
constexpr float kHandRound = 1.6f;

void AddOnce(std::vector<std::string>& list, const std::string& topic) {
    // A linear search keeps the order in which topics are first met, which is the order the cards
    // appear in.
    if (std::find(list.begin(), list.end(), topic) == list.end()) list.push_back(topic);
}

}  // namespace

std::vector<std::string> HelpCards::TopicsOf(const LevelProfile& level) {
    std::vector<std::string> out;
    // A score goal and a limit on moves are the plain case and get no card.
    if (level.target != FieldTarget::None)
        out.push_back(std::string("Goal_") + FieldTargetName(level.target));
    if (level.limitation != Limitation::Moves)
        out.push_back(std::string("Limit_") + LimitationName(level.limitation));
    // The goal's card already shows its own blocker.
    const std::string goalBlocker = level.target == FieldTarget::Block ? "Block" : "";
    for (const SlotSettings& s : level.slots)
        if (!s.block_type.empty() && s.block_type != goalBlocker)
            AddOnce(out, "Blocker_" + s.block_type);
    for (const SlotSettings& s : level.slots)
        if (!s.chip.empty() && s.chip != "SimpleChip") AddOnce(out, "Chip_" + s.chip);
    // Stones may also be placed in the slots, which already gave "Chip_Stone" above; AddOnce keeps
    // it to one card.
    if (level.stonePortion > 0) AddOnce(out, "Chip_Stone");
    return out;
}

bool HelpCards::Seen(const std::string& name) {
    // A name never stored reads as 0, so it counts as unseen.
    return engine::SettingsStore::Current().GetInt(kSeenPrefix + name, 0) != 0;
}

void HelpCards::MarkSeen(const std::string& name) {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    store.SetInt(kSeenPrefix + name, 1);
    store.Save();
}

// The result points into `topics`, so that list must not change while `queue_` holds these
// pointers. A name with no entry in `topics` is left out and gets no card.
std::vector<const HelpTopic*> HelpCards::Unseen(const LevelProfile& level) const {
    std::vector<const HelpTopic*> out;
    for (const std::string& name : TopicsOf(level)) {
        if (Seen(name)) continue;
        for (const HelpTopic& t : topics)
            if (t.name == name) out.push_back(&t);
    }
    return out;
}

void HelpCards::Awake() {
    main = this;
    const engine::Handle<HelpCards> self(this);
    pageSubscription_ = Pages::onShowPage->Add([self](const std::string& page) {
        if (self) self->OnPage(page);
    });
}

void HelpCards::OnDestroy() {
    // The subscription number from Awake is handed back here; until then the handler relies on its
    // handle to notice a destroyed object.
    Pages::onShowPage->Remove(pageSubscription_);
    if (main.get() == this) main.reset();
}

void HelpCards::OnPage(const std::string& page) {
    // The board's page opens before the session plays: Update looks once it does.
    checkPending_ = page == "Field";
}

void HelpCards::CheckLevel() {
    // Cleared before the tests below, so each arming leads to one look, whatever its outcome.
    checkPending_ = false;
    // A game nobody sees (the simulator) plays its levels as they are.
    if (!offered || !enabledForThisRun || runtime().unseen()) return;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;
    queue_ = Unseen(*level);
    if (!queue_.empty()) ShowCard(*queue_.front());
}

void HelpCards::ShowCard(const HelpTopic& topic) {
    // OnOk relies on this name to know which topic to mark.
    shown_ = topic.name;
    if (engine::UIImage* image = picture.get()) image->sprite = topic.sprite;
    if (DinaLabel* label = sentence.get()) {
        label->key = topic.phrase;
        // Changing the key alone does not redraw the label, so it is refreshed by hand before the
        // page opens.
        label->UpdateLabel();
    }
    Pages::Show(kPage);
}

void HelpCards::OnOk() {
    // With no card up, for instance on a second press after the last one, there is nothing to mark
    // and no page to change.
    if (shown_.empty()) return;
    MarkSeen(shown_);
    // Cleared before the next card, because ShowCard fills it again.
    shown_.clear();
    if (!queue_.empty()) queue_.erase(queue_.begin());
    if (!queue_.empty()) {
        ShowCard(*queue_.front());
        return;
    }
    Pages::Show("Field");
}

std::vector<std::string> HelpCards::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const HelpTopic& t : topics) keys.push_back(t.phrase);
    return keys;
}

bool HelpCards::handShown() const {
    const engine::GameObject* o = hand.get();
    return handOn_ && o && o->activeSelf();
}

void HelpCards::Update() {
    if (checkPending_) {
        const SessionAssistant* session = SessionAssistant::main.get();
        // Leaving the board before play begins drops the check; a page transition only delays it
        // to a later frame.
        if (Pages::Current() != "Field")
            checkPending_ = false;
        else if (session && session->isPlaying && !Pages::InTransition())
            CheckLevel();
    }
    UpdateHand();
}

// Tells whether Update has anything left to do. In a visible game with a hand object this stays
// false, since the hand's conditions are tested every frame.
bool HelpCards::IsIdle() const {
    if (checkPending_) return false;
    // Unseen, the hand stays hidden for good.
    const engine::GameObject* handObject = hand.get();
    return !handObject || (!handOn_ && !handObject->activeSelf() && runtime().unseen());
}

void HelpCards::UpdateHand() {
    engine::GameObject* handObject = hand.get();
    if (!handObject) return;
    SessionAssistant* session = SessionAssistant::main.get();
    const LevelProfile* level = LevelProfile::main.get();
    const bool firstLevel = level && level->level == 1;
    const bool playing = session && session->isPlaying && session->iteraction &&
                         Pages::Current() == "Field" && !Pages::InTransition();
    // `playing` is tested first because it proves that `session` exists before CanIWait is called
    // on it. A failed condition hides the hand and is tried again next frame.
    if (!handOn_) {
        // It waits for a calm board on the first level of a profile that never swapped.
        if (!playing || !firstLevel || !offered || !enabledForThisRun || runtime().unseen() ||
            Seen(kHand) || !session->CanIWait()) {
            handObject->SetActive(false);
            return;
        }
        const std::vector<SessionAssistant::Move> moves = session->FindMoves();
        if (moves.empty()) return;
        // Takes the move with the highest `potencial`, the first one found on a tie.
        const auto best = std::max_element(
            moves.begin(), moves.end(),
            [](const auto& a, const auto& b) { return a.potencial < b.potencial; });
        // Keeps coordinates, not slots: the slots are looked up again each frame, so one that has
        // gone is noticed.
        handFromX_ = best->from.x, handFromY_ = best->from.y;
        handToX_ = best->to.x, handToY_ = best->to.y;
        // The swap counter at the start; any later difference means the player has swapped.
        swapsAtHand_ = session->swapEvent;
        handTime_ = 0;
        handOn_ = true;
    }
    // The first swap that stands is the lesson learnt.
    if (!session || session->swapEvent != swapsAtHand_) {
        handOn_ = false;
        handObject->SetActive(false);
        if (session) MarkSeen(kHand);
        return;
    }
    const Slot* from = Slot::GetSlot(handFromX_, handFromY_);
    const Slot* to = Slot::GetSlot(handToX_, handToY_);
    // A pause or a missing slot only hides the hand. `handOn_` stays set and the time stands
    // still, so the same move resumes where it stopped.
    if (!playing || !from || !to) {
        handObject->SetActive(false);
        return;
    }
    handObject->SetActive(true);
    // Unscaled time keeps the hand moving when the game's time scale is 0.
    handTime_ += runtime().unscaledDeltaTime();
    const float t = std::fmod(handTime_, kHandRound) / kHandRound;
    // 0-0.25 rest, 0.25-0.7 slide, 0.7-0.85 rest, then a fade out.
    const float slide = std::clamp((t - 0.25f) / 0.45f, 0.0f, 1.0f);
    // Smooths the slide so it starts and stops gently. At 0.8 s t is 0.5, slide is 0.25 / 0.45 =
    // 0.556 and eased about 0.583, a little past the middle.
    const float eased = slide * slide * (3 - 2 * slide);
    const engine::Vec3 a = from->gameObject().position(), b = to->gameObject().position();
    // The fingertip sits on the cell: the picture hangs below and right of it.
    handObject->SetPosition(a + (b - a) * eased + engine::Vec3{0.22f, -0.3f, 0});
    // Full strength up to t = 0.85, then down to 0 at the end of the round: t = 0.925 gives half.
    if (auto* r = handObject->GetComponent<engine::SpriteRenderer>())
        r->color.a = t < 0.85f ? 1 : std::max(0.0f, 1 - (t - 0.85f) / 0.15f);
}
