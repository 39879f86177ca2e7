#include "screens/StarLevelButton.h"

#include "board/FieldAssistant.h"

void StarLevelButton::OnClick() {
    if (starting_) return;
    starting_ = true;
    StartRoutine(PlayRoutine());
}

// Real time: the menu's speed does not matter, and a pause left behind cannot hold it.
engine::Routine StarLevelButton::PlayRoutine() {
    co_await engine::RealSeconds(kDelaySeconds);
    if (FieldAssistant* fa = FieldAssistant::main.get()) fa->StartLevel();
}
