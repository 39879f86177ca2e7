// The duel's computer opponent: once the player's swap has stood and the board has
// settled, it rates the board's moves for its own jam, picks one by its strength and
// plays it with its pointing hand, then hands the turn back.
#include <algorithm>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/Jam.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "session/TedsHand.h"

using engine::Handle;
using engine::NextFrame;

namespace {

const char* const kPlayerJam = "Jam A";
const char* const kRivalJam = "Jam B";

}  // namespace

std::vector<SessionAssistant::Move> SessionAssistant::RateDuelMoves() {
    std::vector<Move> kept;
    for (Move& m : FindMoves()) {
        if (m.solution && !m.solution->chips.empty()) {
            // The solution's chips stand where the trial exchange puts them.
            AnalizSwap(m);
            int a = 0, b = 0;
            for (const Chip* c : m.solution->chips) {
                const std::string jam = c ? Jam::GetType(c->slot.get()) : "";
                if (jam == kPlayerJam) ++a;
                if (jam == kRivalJam) ++b;
            }
            AnalizSwap(m);
            const int n = static_cast<int>(m.solution->chips.size());
            if (b >= 1)
                m.potencial += 1000 * (n + a - b + 1);
            else if (a >= 1)
                m.potencial += 1000 * (a - n - 1);
            kept.push_back(std::move(m));
            continue;
        }
        const bool fromRival = Jam::GetType(Slot::GetSlot(m.from)) == kRivalJam;
        const bool toRival = Jam::GetType(Slot::GetSlot(m.to)) == kRivalJam;
        if (!fromRival && !toRival) continue;
        // The merged effect starts at `to`: there it has to be on the opponent's jam.
        if (!toRival) std::swap(m.from, m.to);
        m.potencial += 10000;
        kept.push_back(std::move(m));
    }
    // Sorted through their indices: equal ratings keep the search's order.
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&kept](size_t x, size_t y) { return kept[x].potencial < kept[y].potencial; });
    std::vector<Move> sorted;
    sorted.reserve(kept.size());
    for (const size_t i : order) sorted.push_back(std::move(kept[i]));
    return sorted;
}

int SessionAssistant::DuelMoveIndex(float ai_difficult, float r, int count) {
    if (count <= 0) return 0;
    const float l = engine::Mathf::Lerp(0.7f, 0.0f, ai_difficult);
    const int index = engine::Mathf::RoundToInt(((1 - l) + l * r) * static_cast<float>(count - 1));
    return std::clamp(index, 0, count - 1);
}

engine::Routine SessionAssistant::DuelModeAI() {
    int last_swap = swapEvent;
    Handle<TedsHand> effect;
    auto settled = [this] { return CanIWait() || targetRoutineIsOver; };
    for (;;) {
        if (targetRoutineIsOver) {
            engine::Log::Info("Session", "DuelModeAI", "AI Complete");
            for (const auto& entry : Slot::all)
                if (Slot* s = entry.second.get()) Jam::JamIt(s, kPlayerJam);
            co_return;
        }
        co_await engine::Until(
            [this, &last_swap] { return last_swap < swapEvent || targetRoutineIsOver; });

        iteraction = false;
        co_await Utils::WaitFor(settled, 0.5f);
        if (targetRoutineIsOver) continue;

        SessionHooks::duelPlayerTurn = false;
        std::vector<Move> moves = RateDuelMoves();
        // With nothing to play the turn goes straight back to the player.
        if (!moves.empty()) {
            const float ai_difficult = LevelProfile::main ? LevelProfile::main->ai_difficult : 0.7f;
            const int count = static_cast<int>(moves.size());
            const Move& chosen = moves[DuelMoveIndex(ai_difficult, engine::Random::value(), count)];
            if (ContentAssistant* content = ContentAssistant::main.get())
                effect = Handle<TedsHand>(content->GetItem<TedsHand>("TedsHand"));
            if (effect) effect->Play(chosen);
            while (effect) co_await NextFrame();
            while (swaping) co_await NextFrame();
        }

        last_swap = swapEvent;
        co_await Utils::WaitFor(settled, 0.5f);
        SessionHooks::duelPlayerTurn = true;
        // A level decided meanwhile keeps the player's input off for its ending.
        if (!targetRoutineIsOver) iteraction = true;
        co_await NextFrame();
        effect = {};
    }
}
