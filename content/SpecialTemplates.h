#pragma once
// The special chips' content templates: the bombs in every colour, the ultra colour
// bomb and the rainbow heart, the big bombs, the ladybirds with their bodies, the
// merge effects with their waves and the lightning bolt.
#include <vector>

#include "board/ContentAssistant.h"

namespace content {

// Registers every special template with the engine (once; later calls do nothing).
void RegisterSpecialTemplates();
// The items the board's ContentAssistant lists for them.
std::vector<ContentAssistantItem> SpecialContentItems();

}  // namespace content
