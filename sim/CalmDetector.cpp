/*
 * Copies the session's counters into a plain snapshot and adds up how long successive snapshots
 * have stayed quiet. The caller may fill in the destroy count before handing the snapshot to
 * Observe, where a single noisy frame puts the sum back to zero.
 */
#include "sim/CalmDetector.h"

#include "board/LevelProfile.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

namespace sim {

CalmSignals SessionSignals() {
    CalmSignals out;
    const SessionAssistant* s = SessionAssistant::main.get();
    if (!s) return out;
    out.canIWait = s->CanIWait();
    if (const LevelProfile* level = LevelProfile::main.get();
        level && level->target == FieldTarget::Duel)
        out.canIWait = out.canIWait && s->iteraction && SessionHooks::duelPlayerTurn;
    out.eventCount = s->eventCount;
    out.matchCount = s->matchCount;
    out.lastMovementId = s->lastMovementId;
    out.score = s->score;
    return out;
}

void CalmDetector::Observe(const CalmSignals& s, double deltaTime) {
    // A change of any counter since the last frame means something happened during it,
    // even when CanIWait() holds at both ends.
    const bool changed =
        hasLast_ && (s.eventCount != last_.eventCount || s.matchCount != last_.matchCount ||
                     s.lastMovementId != last_.lastMovementId || s.score != last_.score);
    if (!s.canIWait || s.destroying > 0 || changed)
        calmFor_ = 0;
    else
        calmFor_ += deltaTime;
    last_ = s;
    hasLast_ = true;
}

void CalmDetector::Reset() {
    // Without a previous frame the next Observe compares no counters, so that frame already counts
    // when the other signals are quiet.
    calmFor_ = 0;
    hasLast_ = false;
}

}  // namespace sim
