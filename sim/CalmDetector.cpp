#include "sim/CalmDetector.h"

namespace sim {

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
    calmFor_ = 0;
    hasLast_ = false;
}

}  // namespace sim
