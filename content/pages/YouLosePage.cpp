// "YouLose": the level is lost: the score it reached, try again or the list.
#include "content/pages/Pages.h"
#include "content/pages/ResultCard.h"

void BuildYouLosePage(PageKit& kit) {
    BuildResultPage(kit, "YouLose", ResultKind::Lose);
}
