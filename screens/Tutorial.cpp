/*
 * Picks a lesson panel by a dice roll each time the page is enabled and hides the panels again
 * when it is disabled.
 */
#include "screens/Tutorial.h"

#include "engine/Object.h"

engine::GameObject* Tutorial::PanelFor(int roll) const {
    switch (roll) {
        case 0:
        case 2:
            return tut_Ladybird.get();
        case 1:
            return tut_singlebomb.get();
        case 3:
            return tut_morelady.get();
        case 4:
            return tut_morebomb.get();
        default:
            return nullptr;
    }
}

void Tutorial::HideAll() {
    for (const auto* panel :
         {&tut_Ladybird, &tut_singlebomb, &tut_crossbomb, &tut_morelady, &tut_morebomb})
        if (engine::GameObject* o = panel->get()) o->SetActive(false);
}

void Tutorial::OnEnable() {
    // One panel at a time, whatever the last opening left shown.
    HideAll();
    // The roll is 0 to 4. Rolls 0 and 2 both give the ladybird, so it has 2 chances in 5 and the
    // others 1 in 5.
    if (engine::GameObject* panel = PanelFor(dice_.Range(0, 5))) panel->SetActive(true);
}

void Tutorial::OnDisable() {
    HideAll();
}
