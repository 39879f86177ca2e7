#pragma once
// The duel opponent's pointing hand: it appears on the chip the opponent drags,
// slides towards the neighbour it swaps with, makes the swap and goes away.
#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "session/SessionAssistant.h"

namespace engine {
class Animation;
}

class TedsHand : public engine::Component {
  public:
    // The animation on the hand's picture object; its clip shows the drag.
    engine::Handle<engine::Animation> hand;
    // The move being shown (set by Play).
    SessionAssistant::Move move;

    void Play(const SessionAssistant::Move& move);
    engine::Routine PlayRoutine(SessionAssistant::Move m);

    // The hand's angle for a drag from `from` to `to`: the hand is drawn dragging
    // downwards and turned towards the neighbour (0 when the cells are no neighbours).
    static float AngleOf(int2 from, int2 to);
    // The same for a drag towards `side` (0 for a side that is no straight neighbour's).
    static float AngleOf(Side side);
    // How long the hand shows before it swaps.
    static constexpr float kPointSeconds = 0.5f;
};
