// "YouWinBestScore": won with a new best score: the same card with rays and a badge.
#include "content/pages/Pages.h"
#include "content/pages/ResultCard.h"

void BuildYouWinBestScorePage(PageKit& kit) {
    BuildResultPage(kit, "YouWinBestScore", ResultKind::BestScore);
}
