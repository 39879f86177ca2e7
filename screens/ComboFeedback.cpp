/*
 * Watches the session's counters and shows a random line of praise when one swap leads to enough
 * matches. A single endless routine, Praise, waits for swapEvent to change, follows matchCount
 * until the board has stayed calm, then shows the line and hides it again. It only reads the
 * session, and it ends once the session is gone.
 */
#include "screens/ComboFeedback.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UILabel.h"
#include "screens/HSBColor.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"

engine::PerGamePtr<engine::Handle<ComboFeedback>> ComboFeedback::main;

// A label or animation that was assigned beforehand is kept; the lookups fill only empty handles.
void ComboFeedback::Awake() {
    main = this;
    if (!text) text = gameObject().GetComponentInChildren<engine::UILabel>(true);
    if (!anim) anim = gameObject().GetComponent<engine::Animation>();
    if (engine::UILabel* line = text.get()) line->gameObject().SetActive(false);
}

void ComboFeedback::OnDestroy() {
    if (main.get() == this) main.reset();
}

void ComboFeedback::OnEnable() {
    StartRoutine(Praise());
}

std::vector<std::string> ComboFeedback::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const auto& f : ProjectParameters::Values().feedbacks) keys.push_back(f.text);
    return keys;
}

// The position runs from combo 4 to 10: 4 gives 0, 7 gives 0.5, and 10 or more gives 1. Shorter
// combos are clamped to 0.
engine::Color ComboFeedback::ColorFor(int comboLength) const {
    const float t = std::clamp(static_cast<float>(comboLength - kPraiseFrom) /
                                   static_cast<float>(kHottestCombo - kPraiseFrom),
                               0.0f, 1.0f);
    return HSBColor::Lerp(HSBColor(mildColor), HSBColor(hotColor), t).ToColor();
}

engine::Routine ComboFeedback::Praise() {
    engine::Handle<SessionAssistant> session = SessionAssistant::main;
    if (!session) co_return;
    // Swaps made before the routine started are not followed.
    int swaps = session->swapEvent;
    int loggedCombo = 0;
    for (;;) {
        // 1. A new swap by the player.
        while (session && session->swapEvent <= swaps) {
            // Without this, a counter that fell from 12 to 0 would have its next twelve swaps
            // ignored.
            if (session->swapEvent < swaps) swaps = session->swapEvent;  // a new play
            const auto changed = [session, swaps] {
                return !session || session->swapEvent != swaps;
            };
            co_await engine::Until(changed);
        }
        if (!session) co_return;
        swaps = session->swapEvent;
        const int matchesBefore = session->matchCount;
        combo = 1;
        // 2. Follow the cascade until the board has been calm for a while.
        float calm = 0;
        while (session && calm <= kCalmSeconds) {
            // With 5 matches before and 8 now, the combo is 1 + 8 - 5 = 4, the first one praised.
            combo = 1 + session->matchCount - matchesBefore;
            if (combo != loggedCombo) {
                loggedCombo = combo;
                engine::Log::Info("ComboFeedback", "Combo", std::to_string(combo));
            }
            // A single busy moment starts the calm over from 0.
            calm = session->CanIWait() ? calm + runtime().deltaTime() : 0;
            // The frames that bring no match and keep the session only count the calm.
            const int matches = session->matchCount;
            const auto canWait = [session] { return session && session->CanIWait(); };
            const auto matched = [session, matches] {
                return !session || session->matchCount != matches;
            };
            co_await engine::HeldCount(calm, kCalmSeconds, canWait, matched);
        }
        if (!session) co_return;
        // 3. Praise a long one.
        const auto& lines = ProjectParameters::Values().feedbacks;
        engine::UILabel* line = text.get();
        // The list must not be empty, or size() - 1 below would wrap round to a huge index.
        if (combo >= kPraiseFrom && !lines.empty() && line) {
            const auto& entry =
                lines[std::uniform_int_distribution<size_t>(0, lines.size() - 1)(pick_)];
            line->text = LocalizationAssistant::Text(entry.text);
            line->color = ColorFor(combo);
            line->gameObject().SetActive(true);
            if (!entry.audioClipName.empty()) AudioAssistant::Shot(entry.audioClipName);
            engine::Animation* clip = anim.get();
            if (clip && clip->Play()) {
                const engine::Handle<engine::Animation> player(clip);
                // Also ends the wait if the animation is destroyed while it plays.
                const auto playing = [player] { return player && player->isPlaying(); };
                co_await engine::While(playing);
            } else {
                co_await engine::Seconds(kShowSeconds);
            }
        }
        // 4. Hide it and wait for the next swap.
        if (engine::UILabel* shown = text.get()) shown->gameObject().SetActive(false);
    }
}
