#pragma once
// The card the three result pages share: level title, three stars, the score rolling
// up, the best score, and the buttons to go on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
class PageKit;

enum class FieldTarget : int32_t;

enum class ResultKind { Win, BestScore, Lose };

// Why a level was lost, as its card says it: what the goal still missed comes first
// (the jelly, blocks, candies, drops or jam left); the points only once the goal
// itself was met. The phrase keys of the headline and the detail, and the word that
// fills the detail's {n} ("" when it has none).
struct LoseReason {
    std::string headline;
    std::string detail;
    std::string word;
    bool operator==(const LoseReason&) const = default;
};
LoseReason LoseReasonOf(FieldTarget goal, int goalLeft, int score, int firstStarScore);
// Every key LoseReasonOf can name.
std::vector<std::string> LoseReasonKeys();

// Builds the panel `panelName` (a popup over the result sky) and the page of the same
// name showing it.
void BuildResultPage(PageKit& kit, const std::string& panelName, ResultKind kind);
