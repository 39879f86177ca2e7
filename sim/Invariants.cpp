/*
 * Reads the live board and session through their statics and hands back the first broken rule as
 * text, or an empty string. The slot and busy-list checks judge the present frame alone, while the
 * busy-head timer and the score check compare it with what earlier calls left in the checker. One
 * checker therefore belongs to one game and wants its calls in frame order.
 */
#include "sim/Invariants.h"

#include <unordered_map>

#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "session/SessionAssistant.h"

namespace sim {

namespace {
std::string Cell(int2 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}
}  // namespace

// A broken rule returns at once, so the checks after it do not run in that call and their
// remembered values stay as they were.
std::string InvariantChecker::Check(double gameTime) {
    const SessionAssistant* s = SessionAssistant::main.get();

    if (Slot::folder) {
        std::unordered_map<const Chip*, int2> seen;
        for (const auto& entry : Slot::all) {
            const Slot* slot = entry.second.get();
            if (!slot) continue;
            const Chip* chip = slot->chip();
            if (!chip) continue;
            if (chip->slot.get() != slot)
                return "the chip of slot " + Cell(slot->coord) + " does not point back to it" +
                       (chip->slot ? " (it points to " + Cell(chip->slot->coord) + ")" : "");
            const auto [it, fresh] = seen.emplace(chip, slot->coord);
            if (!fresh)
                return "one chip sits in two slots: " + Cell(it->second) + " and " +
                       Cell(slot->coord);
            // A change that woke nothing would leave the chip where it was put (a busy
            // chip is moved by whoever holds it, and waking follows its release).
            if (chip->PhysicsAsleep() && !chip->busy() &&
                !(chip->gameObject().localPosition == engine::Vec3::zero() &&
                  chip->impulse == engine::Vec3::zero()))
                return "the chip of slot " + Cell(slot->coord) +
                       " sleeps away from its spot or with a push";
        }
    }

    for (size_t i = 0; i < Chip::busyList->size(); ++i) {
        const Chip* c = Chip::busyList[i].get();
        if (!c)
            return "the busy list holds a chip that no longer exists (entry " + std::to_string(i) +
                   ")";
    }

    const void* head = Chip::busyList->empty() ? nullptr : Chip::busyList->front().get();
    const int events = s ? s->eventCount : 0;
    // A new head or a new event count restarts the clock. A chip at the head since 10.0 s with no
    // event is thus reported once gameTime passes 13.25 (3.0 plus 0.25).
    if (head != head_ || events != headEvent_) {
        head_ = head;
        headEvent_ = events;
        headSince_ = gameTime;
    } else if (head && gameTime - headSince_ > kAntifreezeSeconds + kSlack) {
        const Chip* c = Chip::busyList->front().get();
        return "a chip" + (c && c->slot ? " at " + Cell(c->slot->coord) : std::string()) +
               " has been busy for " + std::to_string(gameTime - headSince_) +
               " s with no event and the antifreeze did not clear it";
    }

    if (s) {
        // The first call with a session has nothing to compare with and just records the score.
        if (hasScore_ && s->score < lastScore_)
            return "the score went down from " + std::to_string(lastScore_) + " to " +
                   std::to_string(s->score);
        lastScore_ = s->score;
        hasScore_ = true;
    }
    return "";
}

}  // namespace sim
