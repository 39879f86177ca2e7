// "YouWin": the level is won: stars, score, next level, retry or the list.
#include "content/pages/Pages.h"
#include "content/pages/ResultCard.h"

void BuildYouWinPage(PageKit& kit) {
    BuildResultPage(kit, "YouWin", ResultKind::Win);
}
