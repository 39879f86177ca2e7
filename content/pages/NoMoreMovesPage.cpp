// "NoMoreMoves": the limit ran out before the goal. Offers 5 more moves (or 15 more
// seconds on a timed level) for one inventory item, or giving up. Either answer
// reaches the session, which then plays on or ends the level.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "screens/BackKeys.h"
#include "screens/LevelPageLink.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr int kExtraMoves = 5;
constexpr int kExtraSeconds = 15;

class OfferView : public engine::Component {
  public:
    engine::Handle<engine::UILabel> title;
    engine::Handle<engine::UILabel> amount;
    engine::Handle<engine::UILabel> unit;
    engine::Handle<engine::UILabel> question;
    engine::Handle<engine::UILabel> owned;
    engine::Handle<engine::UIButton> accept;
    engine::Handle<engine::UILabel> acceptLabel;
    engine::Handle<engine::UIImage> acceptIcon;
    bool timed = false;

  protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

  private:
    void Refresh() {
        const LevelPageState s = LevelPageLink::Current();
        timed = s.timed;
        title->text = timed ? "Out of time!" : "Out of moves!";
        amount->text =
            timed ? "+" + std::to_string(kExtraSeconds) : "+" + std::to_string(kExtraMoves);
        unit->text = timed ? "SECONDS" : "MOVES";
        question->text = timed ? "So close! Take 15 more seconds and keep going?"
                               : "So close! Take 5 more moves and keep going?";
        const int items = timed ? s.timeItems : s.moveItems;
        owned->text = "You have " + std::to_string(items);
        acceptLabel->text = timed ? "+15 seconds" : "+5 moves";
        acceptIcon->sprite = UiStyle::IconSprite(timed ? Icon::Clock : Icon::Plus);
        // Without an item the session would refuse; the button says so before a press.
        const bool hooked = timed ? static_cast<bool>(LevelPageLink::addExtraTime)
                                  : static_cast<bool>(LevelPageLink::addExtraMoves);
        accept->interactable = !hooked || items > 0;
        owned->color = items > 0 ? UiColor::InkSoft : UiColor::Bad;
    }
};

}  // namespace

void BuildNoMoreMovesPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("NoMoreMoves", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 760}, "Out of moves!");
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<OfferView>();
    view->title = card->FindDescendant("Ribbon/Title")->GetComponent<engine::UILabel>();

    auto* badge = UiStyle::Image(body, "Badge", UiStyle::kBadge, {230, 230});
    badge->raycastTarget = false;
    UiStyle::Place(badge->gameObject(), {0.5f, 1}, {0, -175}, {230, 230}, {0.5f, 0.5f});
    view->amount = UiStyle::Text(&badge->gameObject(), "Amount", "+5", TextStyle::Title, {150, 90});
    view->amount->fontSize = 70;
    UiStyle::Place(view->amount->gameObject(), {0.5f, 0.5f}, {0, 12}, {150, 90});
    view->unit =
        UiStyle::Text(&badge->gameObject(), "Unit", "MOVES", TextStyle::Caption, {120, 30});
    view->unit->color = Color::White();
    view->unit->fontSize = 22;
    UiStyle::Place(view->unit->gameObject(), {0.5f, 0.5f}, {0, -40}, {120, 30});

    view->question = UiStyle::Text(body, "Question", "", TextStyle::Body, {500, 100});
    view->question->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(view->question->gameObject(), {0.5f, 1}, {0, -355}, {500, 100}, {0.5f, 0.5f});

    view->accept =
        UiStyle::Button(body, "Accept", "+5 moves", ButtonStyle::Green, {440, 116}, Icon::Plus);
    UiStyle::Place(view->accept->gameObject(), {0.5f, 0}, {0, 194}, {440, 116}, {0.5f, 0.5f});
    view->acceptLabel =
        view->accept->gameObject().FindDescendant("Face/Label")->GetComponent<engine::UILabel>();
    view->acceptIcon =
        view->accept->gameObject().FindDescendant("Face/Icon")->GetComponent<engine::UIImage>();
    engine::Handle<OfferView> offer = view;
    PageKit::OnClick(view->accept.get(), [offer] {
        const bool timed = offer && offer->timed;
        LevelPageLink::Run(timed ? LevelPageLink::addExtraTime : LevelPageLink::addExtraMoves,
                           "Field");
    });
    view->owned = UiStyle::Text(body, "Owned", "You have 0", TextStyle::Caption, {300, 36});
    UiStyle::Place(view->owned->gameObject(), {0.5f, 0}, {0, 122}, {300, 36}, {0.5f, 0.5f});

    auto* decline = UiStyle::Button(body, "Decline", "Give up", ButtonStyle::Cream, {300, 90});
    UiStyle::Place(decline->gameObject(), {0.5f, 0}, {0, 44}, {300, 90}, {0.5f, 0.5f});
    // Declining must reach the session's Continue: nothing else lets the level end.
    PageKit::OnClick(decline, [] { LevelPageLink::Run(LevelPageLink::continueLevel, "Field"); });
    // Escape on the offer declines it, as on any dialog.
    decline->gameObject().AddComponent<QuitButton>();

    kit.AddPage("NoMoreMoves", {"FieldHud", "NoMoreMoves"});
}
