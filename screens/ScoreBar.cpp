/*
 * Shows a level's score as a filling bar, a counting number and stars. ScoreBar eases its value
 * towards the session's score and raises onStarGet when that shown value, not the real score,
 * reaches a star's threshold. ScoreBarStar listens to the event, lights up and sends the score
 * marker on to the next star, while ScoreBarNotch places things along the bar when enabled.
 * ScoreCounter and ScoreStar work without the event, reading the scores themselves in Update.
 */
#include "screens/ScoreBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/LevelProfile.h"
#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileAssistant.h"
#include "session/SessionAssistant.h"

engine::PerGame<engine::Event<StarType>> ScoreBar::onStarGet;

int StarScore(const LevelProfile& level, StarType star) {
    switch (star) {
        case StarType::First:
            return level.firstStarScore;
        case StarType::Second:
            return level.secondStarScore;
        case StarType::Third:
            return level.thirdStarScore;
    }
    return level.thirdStarScore;
}

namespace {

// Moves at most `maxStep` and returns `to` itself on arrival: from 10 to 100 in steps of 30 gives
// 40, 70, 100. Landing exactly, without overshoot, is what lets ScoreBar::IsIdle compare with !=.
float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

float Now(const engine::Component& c) {
    return static_cast<float>(c.runtime().unscaledTime());
}

}  // namespace

// --- ScoreBar

void ScoreBar::OnEnable() {
    const SessionAssistant* session = SessionAssistant::main.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!session) return;
    current = static_cast<float>(session->score);
    // Stars already passed are not raised again when the bar comes back.
    starsShown = 0;
    // The last threshold passed wins: a score of 1500 against 1000, 2000 and 3000 leaves
    // starsShown at 1, so Update can still raise the second and third.
    if (level)
        for (StarType s : {StarType::First, StarType::Second, StarType::Third})
            if (current >= StarScore(*level, s)) starsShown = static_cast<int>(s) + 1;
    // The floor of 1 keeps Show from dividing by zero when a level has no third star score.
    if (level) Show(static_cast<float>(std::max(1, level->thirdStarScore)));
}

void ScoreBar::Update() {
    const SessionAssistant* session = SessionAssistant::main.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    const float third = static_cast<float>(std::max(1, level->thirdStarScore));
    // The bar is full at the third star, so points beyond it do not move the target.
    target = std::min(static_cast<float>(session->score), third);
    // Scaling the step by the third star score makes the speed relative to the bar: an empty bar
    // fills in 1 / kSpeed seconds whether the level asks for 1000 points or 100000.
    current = MoveTowards(current, target, runtime().unscaledDeltaTime() * third * kSpeed);
    Show(third);
    // Thresholds count as reached when equalled.
    for (StarType s : {StarType::First, StarType::Second, StarType::Third}) {
        const int index = static_cast<int>(s);
        // One long frame can carry the value past several thresholds; the loop then raises them in
        // order, first star first. Counting the star before Invoke keeps it from being raised
        // again on the next frame.
        if (starsShown <= index && current >= StarScore(*level, s)) {
            starsShown = index + 1;
            onStarGet->Invoke(s);
        }
    }
}

bool ScoreBar::IsIdle() const {
    const SessionAssistant* session = SessionAssistant::main.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return true;
    const float third = static_cast<float>(std::max(1, level->thirdStarScore));
    if (current != std::min(static_cast<float>(session->score), third)) return false;
    // Reaching the target value is not enough: the picture must show it too. This repeats the
    // formula of Show, so the two must change together for the comparison to hold.
    if (const engine::UIImage* fill = slider.get();
        fill && fill->fillAmount != std::clamp(current / third, 0.0f, 1.0f))
        return false;
    // A threshold reached but not yet announced also keeps the bar busy, since Update still has an
    // event to raise.
    for (StarType s : {StarType::First, StarType::Second, StarType::Third})
        if (starsShown <= static_cast<int>(s) && current >= StarScore(*level, s)) return false;
    return true;
}

void ScoreBar::Show(float third) {
    if (engine::UIImage* fill = slider.get())
        fill->fillAmount = std::clamp(current / third, 0.0f, 1.0f);
}

// --- ScoreBarNotch

void ScoreBarNotch::Awake() {
    if (!rect) rect = gameObject().GetComponent<engine::RectTransform>();
}

void ScoreBarNotch::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    engine::RectTransform* own = rect.get();
    if (!level || !own) return;
    type = static_cast<int>(star);
    const float third = static_cast<float>(std::max(1, level->thirdStarScore));
    const float width = engine::RectTransform::ParentSizeOf(gameObject()).x;
    // Each star sits at its score, but at least a notch short of the next one: star
    // scores close together would otherwise pile their stars on one spot.
    const float notch = own->size().x;
    float x = 0;
    float next = std::numeric_limits<float>::max();
    // Runs from the right end leftwards because a star's limit depends on its right neighbour.
    // With width 400, notch 20 and scores 1000, 2900, 3000, the third star lands at 380; the
    // second would land near 367 but is held to 360; the first lands near 113. Stars to the right
    // are recomputed here, so the notches need no particular enabling order.
    for (StarType s : {StarType::Third, StarType::Second, StarType::First}) {
        x = std::min(StarScore(*level, s) / third * width - notch, next - notch);
        if (s == star) break;
        next = x;
    }
    own->SetAnchoredPosition({x, own->anchoredPosition().y});
    // The notch of the first star also places the score marker, 20 units to its left; from there
    // ScoreBarStar moves it on.
    if (star == StarType::First)
        if (engine::RectTransform* marker = score.get())
            marker->SetAnchoredPosition({x - 20, marker->anchoredPosition().y});
}

// --- ScoreBarStar

void ScoreBarStar::Awake() {
    if (!anim) anim = gameObject().GetComponent<engine::Animation>();
    if (!image) image = gameObject().GetComponent<engine::UIImage>();
    // An animation state set beforehand is kept; otherwise the animation's own clip is the one
    // played when the star is won.
    if (anim && state.empty()) state = anim->clip;
    const engine::Handle<ScoreBarStar> self(this);
    // Subscribing lasts from Awake to OnDestroy, so events also arrive while the star is hidden;
    // OnStarGet filters those out. The handle is tested before use in case the star is gone.
    subscription_ = ScoreBar::onStarGet->Add([self](StarType s) {
        if (self) self->OnStarGet(s);
    });
}

void ScoreBarStar::OnDestroy() {
    ScoreBar::onStarGet->Remove(subscription_);
}

void ScoreBarStar::OnEnable() {
    gameObject().localScale = {0, 0, 1};
    type = static_cast<int>(starType);
    const SessionAssistant* session = SessionAssistant::main.get();
    // A star already won lights at once, without the animation: with two stars in the session, the
    // types 0 and 1 are filled and 2 is not.
    filled = session && session->stars > type;
    Refresh();
}

// Puts the object back in its resting pose, undoing a scale or turn left on it. The depth is kept,
// as it is not part of the reset.
void ScoreBarStar::Refresh() {
    if (engine::UIImage* star = image.get()) star->SetEnabled(filled);
    gameObject().localPosition = {0, 0, gameObject().localPosition.z};
    gameObject().localRotation = 0;
    gameObject().localScale = {1, 1, 1};
}

void ScoreBarStar::OnStarGet(StarType star) {
    // The event reaches the listeners of all three star types, so a star reacts to its own type
    // alone, and not while hidden.
    if (star != starType || !gameObject().activeInHierarchy()) return;
    filled = true;
    if (engine::UIImage* lit = image.get()) lit->SetEnabled(true);
    if (engine::Animation* player = anim.get()) {
        player->SetEnabled(true);
        player->Play(state);
    }
    // The marker hops on towards the next star.
    engine::GameObject* next = star == StarType::First    ? star2.get()
                               : star == StarType::Second ? star3.get()
                                                          : nullptr;
    engine::RectTransform* marker = score.get();
    // The third star has no successor, so the marker stays where the second star sent it.
    if (!next || !marker) return;
    // The offset is scaled with the next star, so the marker stops at the same relative distance:
    // at scale 0.5 it stops 13 units to the left instead of 26.
    const engine::Vec3 to = next->position() + engine::Vec3{-26, 0, 0} * next->lossyScale().x;
    engine::Tween::MoveTo(
        &marker->gameObject(),
        {to.x, marker->gameObject().position().y, marker->gameObject().position().z}, 0.5f)
        .SetUnscaled(true);
}

// --- ScoreCounter

void ScoreCounter::Awake() {
    if (!label) label = gameObject().GetComponent<engine::UILabel>();
}

void ScoreCounter::OnEnable() {
    const SessionAssistant* session = SessionAssistant::main.get();
    // Counting from zero replays the whole climb when the counter appears; otherwise it opens at
    // the present score and follows later gains.
    current = countFromZero || !session ? 0.0f : static_cast<float>(session->score);
    Write();
}

void ScoreCounter::Update() {
    // Only the shown number counts up: where nobody sees the game it need not.
    if (runtime().unseen()) return engine::Component::Update();
    const SessionAssistant* session = SessionAssistant::main.get();
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    const float third = static_cast<float>(std::max(1, level->thirdStarScore));
    // Unlike the bar's target, this one has no cap, so the number goes on past the third star
    // score. That score sets the counting speed here and nothing else.
    target = static_cast<float>(session->score);
    current = MoveTowards(current, target, runtime().unscaledDeltaTime() * third * speed);
    Write();
}

void ScoreCounter::Write() {
    engine::UILabel* text = label.get();
    if (!text) return;
    const std::string shown = std::to_string(std::lround(current));
    // The value moves in fractions, so many frames round to the same number; comparing first
    // avoids assigning the label the same text again.
    if (text->text != shown) text->text = shown;
}

// --- ScoreStar

void ScoreStar::Awake() {
    if (!image) image = gameObject().GetComponent<engine::UIImage>();
}

// Begins afresh on each enabling, so the star fills, and its animation plays, again each time the
// page opens. With no empty picture set, the star stays hidden until it is won.
void ScoreStar::OnEnable() {
    filled = false;
    lastUpdate = 0;
    enabledAt_ = Now(*this);
    if (engine::Animation* pop = anim.get()) pop->SetEnabled(false);
    if (engine::UIImage* star = image.get()) {
        star->SetEnabled(!emptyStar.empty());
        if (!emptyStar.empty()) star->sprite = emptyStar;
    }
}

void ScoreStar::Update() {
    const float now = Now(*this);
    // A filled star does no more work until it is enabled again. Before that, testing starts
    // `firstTestAfter` seconds after enabling, then repeats at intervals: enabled at 10 with a
    // delay of 1, the first test comes at 11.
    if (filled || now - enabledAt_ < firstTestAfter || now - lastUpdate < kInterval) return;
    // Noted before the lookups, so a test that finds no level, session or profile also waits a
    // full interval before the next try.
    lastUpdate = now;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;
    int score = 0;
    // Chooses between the running session's score and the record's score for this level, so the
    // same star serves a game in progress or a saved result.
    if (fromCurrentScore) {
        const SessionAssistant* session = SessionAssistant::main.get();
        if (!session) return;
        score = session->score;
    } else {
        const ProfileAssistant* profile = ProfileAssistant::main.get();
        if (!profile || !profile->local_profile) return;
        score = profile->local_profile->GetScore(level->level);
    }
    // Equalling the threshold is enough, as in ScoreBar. The animation stays disabled until this
    // holds, and the full picture replaces the empty one in the same update.
    filled = StarScore(*level, starType) <= score;
    if (engine::Animation* pop = anim.get()) {
        pop->SetEnabled(filled);
        if (filled) pop->Play();
    }
    if (filled)
        if (engine::UIImage* star = image.get()) {
            star->SetEnabled(true);
            star->sprite = fullStar;
        }
}
