// Shuffles: a board without a move is mixed until it has one and shows no ready-made
// match, behind a shrink-wobble-grow animation of the whole board.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/EasingFunctions.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "services/AudioAssistant.h"
#include "session/SessionAssistant.h"

using engine::Handle;
using engine::NextFrame;

namespace {

constexpr float kShrunk = 0.6f;
constexpr float kWobbleDegrees = 3;
constexpr int kMostAttempts = 100;

bool IsDrop(const Chip* c) {
    return IsDropKind(c->chipType);
}

float EaseInOutQuad(float t) {
    return EasingFunctions::easeInOutQuad(0, 1, std::clamp(t, 0.0f, 1.0f));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Tracks the unscaled clock so the wobble runs at the same speed whatever the time scale.
float Wobble() {
    return kWobbleDegrees * std::sin(40 * static_cast<float>(engine::Time::unscaledTime()));
}

void Pose(engine::GameObject* root, float scale, float rotation) {
    if (!root) return;
    root->localScale = engine::Vec3(scale, scale, scale);
    root->localRotation = rotation;
}

// The living slots; empty once the board has been taken down.
std::vector<Slot*> Living(const std::vector<Handle<Slot>>& handles) {
    std::vector<Slot*> slots;
    slots.reserve(handles.size());
    for (const Handle<Slot>& h : handles) {
        if (!h) return {};
        slots.push_back(h.get());
    }
    return slots;
}

}  // namespace

engine::Routine SessionAssistant::ShuffleRoutine() {
    int shuffleOrder = 0;
    const float delay = 1;
    for (;;) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        if (shuffleOrder < eventCount && !targetRoutineIsOver && Chip::busyList->empty()) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
    }
}

engine::Routine SessionAssistant::Shuffle(bool f) {
    std::vector<Move> moves = FindMoves();
    if ((!f && !moves.empty()) || !isPlaying) co_return;

    isPlaying = false;
    std::vector<Handle<Slot>> handles;
    for (Slot* s : Slot::all->Values()) handles.emplace_back(s);
    const Handle<engine::GameObject> root = Slot::folder;

    float t = 0;
    while (t < 1) {
        t += 3 * engine::Time::unscaledDeltaTime();
        const float e = EaseInOutQuad(t);
        Pose(root.get(), Lerp(1, kShrunk, e), Lerp(0, Wobble(), e));
        co_await NextFrame();
    }

    std::vector<Slot*> slots = Living(handles);
    if (slots.empty()) co_return;
    if (f || moves.empty()) {
        f = false;
        RawShuffle(slots);
    }
    moves = FindMoves();
    std::vector<Solution> found = FindSolutions();
    int itrn = 0;
    while (!found.empty() || moves.empty()) {
        if (itrn > kMostAttempts) {
            // Nothing playable could be made: the level is lost with the board shrunk.
            ShowLosePopup();
            co_return;
        }
        if (!found.empty()) {
            // Break each ready-made match by trading one of its chips with a chip of
            // another colour somewhere on the board.
            const int last = static_cast<int>(slots.size()) - 1;
            for (const Solution& solution : found) {
                Slot* other = slots[engine::Random::Range(0, last)];
                Chip* c = other->chip();
                if (!c || IsDrop(c) || c->id == solution.id) continue;
                const int k = engine::Random::Range(0, solution.count - 1);
                if (k < static_cast<int>(solution.chips.size())) Swap(solution.chips[k], c);
            }
        } else {
            RawShuffle(slots);
        }
        moves = FindMoves();
        found = FindSolutions();
        ++itrn;
        if (engine::GameObject* r = root.get()) r->localRotation = Wobble();
        co_await NextFrame();
        slots = Living(handles);
        if (slots.empty()) co_return;
    }

    t = 0;
    AudioAssistant::Shot("Shuffle");
    while (t < 1) {
        t += 3 * engine::Time::unscaledDeltaTime();
        const float e = EaseInOutQuad(t);
        Pose(root.get(), Lerp(kShrunk, 1, e), Lerp(Wobble(), 0, e));
        co_await NextFrame();
    }
    Pose(root.get(), 1, 0);
    isPlaying = true;
}

void SessionAssistant::RawShuffle(const std::vector<Slot*>& slots) {
    EventCounter();
    const int count = static_cast<int>(slots.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(0, i - 1);
        Chip* a = slots[i] ? slots[i]->chip() : nullptr;
        Chip* b = slots[j] ? slots[j]->chip() : nullptr;
        if (!a || !b || IsDrop(a) || IsDrop(b)) continue;
        Swap(a, b);
    }
}
