/*
 * Shows a scored number at an object for a short time. Bubbling creates the object and fills in
 * its score and colour, Start puts it under the board's folder and restarts its clock, and Update
 * advances the clock until the object destroys itself.
 */
#include "board/ScoreBubble.h"

#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Time.h"

const std::array<engine::Color, 6> ScoreBubble::colors = {
    engine::Color(1, 0.3f, 0.3f), engine::Color(0.3f, 1, 0.3f), engine::Color(0.3f, 0.8f, 1),
    engine::Color(1, 1, 0.3f),    engine::Color(1, 0.3f, 1),    engine::Color(1, 0.6f, 0.3f),
};

engine::Color ScoreBubble::TextColor() const {
    return colorID >= 0 && colorID < 6 ? colors[colorID] : engine::Color::White();
}

void ScoreBubble::Start() {
    text = std::to_string(score);
    if (engine::GameObject* folder = Slot::folder.get()) gameObject().SetParent(folder, true);
    time = 0;
}

void ScoreBubble::Update() {
    time += engine::Time::deltaTime();
    if (!animating()) gameObject().Destroy();
}

void ScoreBubble::Bubbling(int score, engine::GameObject& at, int id) {
    ContentAssistant* content = ContentAssistant::main.get();
    // Without the content or the item only the number on screen is lost: Slot::SetScore has added
    // the points before it calls this.
    if (!content) return;
    engine::GameObject* o = content->GetItem("ScoreBubble", at.position());
    if (!o) return;
    if (ScoreBubble* b = o->GetComponent<ScoreBubble>()) {
        b->score = score;
        b->colorID = id;
        b->text = std::to_string(score);
    }
}
