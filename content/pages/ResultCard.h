#pragma once
// The card the three result pages share: level title, three stars, the score rolling
// up, the best score, and the buttons to go on.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
class PageKit;

struct LevelPageState;

enum class ResultKind { Win, BestScore, Lose };

// Why a level was lost, as its card says it: what the goal still missed comes first
// (the jelly, blocks, candies, drops or jam left); the points only once the goal
// itself was met.
struct LoseReason {
    std::string headline;
    std::string detail;
};
LoseReason LoseReasonOf(const LevelPageState& state);

// Builds the panel `panelName` (a popup over the result sky) and the page of the same
// name showing it.
void BuildResultPage(PageKit& kit, const std::string& panelName, ResultKind kind);
