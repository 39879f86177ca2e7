#pragma once
// The blockers and layers of the board as content: pictures painted by code (blocks
// by level, branch, weed, jelly by layer, the two jams), their clips, the crush
// effects, and the templates that put them together.
#include <string>

#include "engine/Runtime.h"

namespace content {

// Registers the pictures and clips (once).
void RegisterBlockerArt();

// The template recipe of a blocker, layer or crush effect by its content name
// ("Block", "Branch", "Weed", "Jelly", "SingleLayerJelly", "Jam", "BlockCrush",
// "BranchCrush", "WeedCrush", "JellyCrush", "StoneCrush"); an empty object for others.
engine::Templates::Recipe BlockerRecipe(const std::string& name);

}  // namespace content
