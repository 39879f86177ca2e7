// The sky behind the result pages, and "YouWin", "YouWinBestScore" and "YouLose".
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "content/pages/ResultCard.h"
#include "engine/Object.h"

void BuildResultBackdrop(PageKit& kit) {
    engine::GameObject* panel = kit.AddPanel("ResultSky", PanelMotion::Fade);
    UiStyle::Sky(panel);
}
