/*
 * Puts a question on a panel and records which button answers it. Ask fills the texts, marks the
 * wait and shows the panel; a click goes to SetResult, which stores the index, ends the wait and
 * hides the panel. Update ends the wait when the panel disappears some other way, leaving the
 * result at -1.
 */
#include "screens/Question.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"

engine::PerGamePtr<engine::Handle<Question>> Question::main;

void Question::Awake() {
    main = this;
    const engine::Handle<Question> self(this);
    for (size_t i = 0; i < answerButtons.size(); ++i) {
        engine::UIButton* button = answerButtons[i].get();
        if (!button) continue;
        // The index is captured by value, so each button keeps its own place after the loop has
        // moved on.
        button->onClick.Add([self, i] {
            if (self) self->SetResult(static_cast<int>(i));
        });
    }
}

void Question::Update() {
    if (!wainting) return;
    const CPanel* panel = UIAssistant::main ? UIAssistant::main->FindPanel(kPanel) : nullptr;
    if (!panel || !panel->gameObject().activeSelf()) wainting = false;
}

bool Question::IsIdle() const {
    if (!wainting) return true;
    const CPanel* panel = UIAssistant::main ? UIAssistant::main->FindPanel(kPanel) : nullptr;
    // An open panel waits for the player, so it counts as idle. A wait whose panel is gone does
    // not, because Update still has to end it.
    return panel && panel->gameObject().activeSelf();
}

void Question::OnDestroy() {
    if (main.get() == this) main.reset();
}

void Question::Ask(const std::string& question, const std::vector<std::string>& answers) {
    if (answers.empty()) {
        engine::Log::Warning("UI", "Question", "Question without answers");
        return;
    }
    if (engine::UILabel* label = descritpion.get()) label->text = question;
    // Hiding the whole row first clears buttons left from a longer question: after three answers,
    // a question with two must not keep the third.
    for (const auto& button : answerButtons)
        if (button) button->gameObject().SetActive(false);
    const size_t shown = std::min(answers.size(), answerButtons.size());
    for (size_t i = 0; i < shown; ++i) {
        engine::UIButton* button = answerButtons[i].get();
        if (!button) continue;
        button->gameObject().SetActive(true);
        if (auto* caption = button->gameObject().GetComponentInChildren<engine::UILabel>(true))
            caption->text = answers[i];
    }
    Result = -1;
    wainting = true;
    if (UIAssistant::main) UIAssistant::main->SetPanelVisible(kPanel, true);
}

void Question::SetResult(int i) {
    Result = i;
    wainting = false;
    if (UIAssistant::main) UIAssistant::main->SetPanelVisible(kPanel, false);
}
