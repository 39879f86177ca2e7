#pragma once
// The card the three result pages share: level title, three stars, the score rolling
// up, the best score, and the buttons to go on.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
class PageKit;

enum class ResultKind { Win, BestScore, Lose };

// Builds the panel `panelName` (a popup over the result sky) and the page of the same
// name showing it.
void BuildResultPage(PageKit& kit, const std::string& panelName, ResultKind kind);
