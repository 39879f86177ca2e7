// "Question": a sentence and up to three answers, over whatever page is open. The
// texts come with each question; a button answers with its place.
#include <string>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/Question.h"

using engine::GameObject;

void BuildQuestionPanel(PageKit& kit) {
    GameObject* panel = kit.AddPanel(Question::kPanel, PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 600}, "");
    GameObject* body = card->FindChild("Body");
    auto* text = UiStyle::Text(body, "Text", "", TextStyle::Body, {480, 200});
    text->color = UiColor::Ink;
    text->fontSize = 32;
    text->wrap = true;
    text->shrinkToFit = true;
    text->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -140}, {480, 190}, {0.5f, 0.5f});

    // Answers from the top down, under the sentence: the first is the green one.
    constexpr ButtonStyle kStyles[] = {ButtonStyle::Green, ButtonStyle::Blue, ButtonStyle::Red};
    GameObject* keeper = kit.root().runtime().CreateObject("QuestionKeeper", &kit.root());
    keeper->SetActive(false);
    auto* question = keeper->AddComponent<Question>();
    question->descritpion = text;
    for (int i = 0; i < 3; ++i) {
        auto* button =
            UiStyle::Button(body, "Answer" + std::to_string(i + 1), "", kStyles[i], {400, 104});
        UiStyle::Place(button->gameObject(), {0.5f, 1}, {0, -300 - 115.0f * i}, {400, 104},
                       {0.5f, 0.5f});
        question->answerButtons.emplace_back(button);
    }
    keeper->SetActive(true);
}
