#pragma once
// The duel's content on the board: the opponent's pointing hand ("TedsHand"), a glove
// painted by code that presses a chip and drags it onto its neighbour.
#include <vector>

#include "board/ContentAssistant.h"

namespace content {

// Registers the hand's picture, clip and template (once; later calls do nothing).
void RegisterDuelTemplates();
// The items the board's ContentAssistant lists for them.
std::vector<ContentAssistantItem> DuelContentItems();

constexpr const char* kTedsHandSprite = "TedsHand";

}  // namespace content
