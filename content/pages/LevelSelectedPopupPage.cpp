// "LevelSelectedPopup": the card a chosen level opens with, over the hub. The level's
// stars so far, its goal and limit, the best score, and the button that starts it.
#include <string>

#include "board/LevelProfile.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelPageLink.h"
#include "screens/MainMenuManager.h"
#include "screens/StarLevelButton.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;

namespace {

std::string LimitSentence(const LevelPageState& s) {
    if (s.timed) return UiStyle::Clock(static_cast<float>(s.limit)) + " on the clock";
    return std::to_string(s.limit) + (s.limit == 1 ? " move" : " moves");
}

// Fills the card from the chosen level each time it opens.
class LevelPopupView : public engine::Component {
  public:
    Handle<engine::UILabel> title;
    Handle<engine::UIImage> stars[3];
    Handle<engine::UIImage> goalIcon;
    Handle<engine::UILabel> goal;
    Handle<engine::UILabel> limit;
    Handle<engine::UIImage> limitIcon;
    Handle<engine::UILabel> best;
    Handle<engine::UILabel> playCaption;

  protected:
    void OnEnable() override {
        if (!LevelProfile::main) return;
        const LevelPageState s = LevelPageLink::FromDescription(*LevelProfile::main);
        title->text = "Level " + std::to_string(s.level);
        const int earned = ScoreStarFromMemory::HowManyStars(s.level);
        for (int i = 0; i < 3; ++i)
            stars[i]->sprite = i < earned ? UiStyle::kStar : UiStyle::kStarEmpty;
        goalIcon->sprite = UiStyle::GoalIcon(s.goal);
        goal->text = GoalSentence(s);
        limitIcon->sprite = UiStyle::IconSprite(s.timed ? Icon::Clock : Icon::Moves);
        limit->text = LimitSentence(s);
        const ProfileAssistant* p = ProfileAssistant::main.get();
        const int record = p && p->local_profile ? p->local_profile->GetScore(s.level) : 0;
        best->text = record > 0 ? "Best  " + UiStyle::Thousands(record) : "";
        playCaption->text = "Play";
    }
};

// One line of the card: an icon in a soft pill and a sentence.
engine::UILabel* Line(GameObject* body, const char* name, float y, Handle<engine::UIImage>& icon) {
    auto* pill = UiStyle::Image(body, name, "", {470, 84});
    pill->color = Color::Hex(0xc98a4b, 0.16f);
    pill->cornerRadius = 42;
    pill->raycastTarget = false;
    UiStyle::Place(pill->gameObject(), {0.5f, 1}, {0, y}, {470, 84}, {0.5f, 0.5f});
    icon = UiStyle::Image(&pill->gameObject(), "Icon", UiStyle::GoalIcon("None"), {60, 60});
    UiStyle::Place(icon->gameObject(), {0, 0.5f}, {50, 0}, {60, 60}, {0.5f, 0.5f});
    auto* text = UiStyle::Text(&pill->gameObject(), "Text", "", TextStyle::Body, {360, 60});
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->color = UiColor::Ink;
    text->bold = true;
    text->shrinkToFit = true;
    UiStyle::Place(text->gameObject(), {0, 0.5f}, {96, 0}, {360, 60}, {0, 0.5f});
    return text;
}

}  // namespace

void BuildLevelSelectedPopupPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("LevelSelectedPopup", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 700}, "Level 1");
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<LevelPopupView>();
    view->title = card->FindDescendant("Ribbon/Title")->GetComponent<engine::UILabel>();

    const float sizes[3] = {110, 144, 110};
    const float xs[3] = {-140, 0, 140}, ys[3] = {-120, -100, -120};
    for (int i = 0; i < 3; ++i) {
        GameObject* holder =
            UiStyle::Box(body, "Star" + std::to_string(i + 1), {sizes[i], sizes[i]});
        UiStyle::Place(*holder, {0.5f, 1}, {xs[i], ys[i]}, {sizes[i], sizes[i]}, {0.5f, 0.5f});
        holder->localRotation = -xs[i] / 12;
        view->stars[i] = UiStyle::Star(holder, "Image", sizes[i], false);
        UiStyle::Stretch(view->stars[i]->gameObject());
    }

    view->goal = Line(body, "Goal", -250, view->goalIcon);
    view->limit = Line(body, "Limit", -350, view->limitIcon);
    view->best = UiStyle::Text(body, "Best", "", TextStyle::Caption, {400, 40});
    UiStyle::Place(view->best->gameObject(), {0.5f, 1}, {0, -418}, {400, 40}, {0.5f, 0.5f});

    auto* play = UiStyle::Button(body, "Play", "Play", ButtonStyle::Green, {440, 140}, Icon::Play);
    UiStyle::Place(play->gameObject(), {0.5f, 0}, {0, 86}, {440, 140}, {0.5f, 0.5f});
    view->playCaption =
        play->gameObject().FindDescendant("Face/Label")->GetComponent<engine::UILabel>();
    view->playCaption->fontSize = 56;
    auto* starter = play->gameObject().AddComponent<StarLevelButton>();
    PageKit::OnClick(play,
                     [starter = Handle<StarLevelButton>(starter), caption = view->playCaption] {
                         if (!starter || starter->starting()) return;
                         if (caption) caption->text = "Let's go!";
                         starter->OnClick();
                     });

    // Closing leads back to the hub, as the back key does.
    auto* close = UiStyle::RoundButton(card, "Close", Icon::Close, ButtonStyle::Red, 96);
    UiStyle::Place(close->gameObject(), {1, 1}, {-6, -40}, {96, 100}, {0.5f, 0.5f});
    PageKit::OnClick(close, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("MainMenu");
    });

    kit.AddPage("LevelSelectedPopup", {"MainMenu", "LevelSelectedPopup"});
}
