// "NoMoreMoves": the limit ran out before the goal. Offers 5 more moves (or 15 more
// seconds on a timed level) for one inventory item, or giving up. Either answer
// reaches the session, which then plays on or ends the level.
#include "board/LevelProfile.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "screens/BackKeys.h"
#include "screens/LevelPageLink.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr int kExtraMoves = 5;
constexpr int kExtraSeconds = 15;

// "So close!" only where the play came near the goal: two thirds of it done (of the
// points to the first star on a score level), or a duel at least level with the rival.
bool NearTheGoal(const LevelPageState& s) {
    if (s.goal == "Duel") return s.duelMine > 0 && s.duelMine >= s.duelRival;
    return s.goalTotal > 0 && s.goalLeft * 3 <= s.goalTotal;
}

// Picks the phrases of the level's own limit kind; the labels fill in the numbers.
class OfferView : public engine::Component, public INeedLocalization {
  public:
    engine::Handle<DinaLabel> title;
    engine::Handle<DinaLabel> amount;
    engine::Handle<DinaLabel> unit;
    engine::Handle<DinaLabel> question;
    engine::Handle<DinaLabel> owned;
    engine::Handle<engine::UIButton> accept;
    engine::Handle<DinaLabel> acceptLabel;
    engine::Handle<engine::UIImage> acceptIcon;
    bool timed = false;

    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"offer_title_moves",
                "offer_title_time",
                "offer_unit_moves",
                "offer_unit_time",
                "offer_question_moves",
                "offer_question_time",
                "offer_question_close_moves",
                "offer_question_close_time",
                "offer_owned",
                "offer_accept_moves",
                "offer_accept_time"};
    }

  protected:
    void OnEnable() override {
        const LevelProfile* level = LevelProfile::main.get();
        timed = level && level->limitation == Limitation::Time;
        const std::string kind = timed ? "time" : "moves";
        const std::string extra = std::to_string(timed ? kExtraSeconds : kExtraMoves);
        Fixed(title, "offer_title_" + kind, {});
        Fixed(amount, "", {{"0", extra}});
        Fixed(unit, "offer_unit_" + kind, {});
        const bool near = NearTheGoal(LevelPageLink::Current());
        Fixed(question, std::string(near ? "offer_question_close_" : "offer_question_") + kind,
              {{"0", extra}});
        Fixed(acceptLabel, "offer_accept_" + kind, {{"0", extra}});
        if (DinaLabel* o = owned.get()) {
            o->masks = {{"n", timed ? "TimeItems" : "MoveItems"}};
            o->UpdateLabel();
        }
        acceptIcon->sprite = UiStyle::IconSprite(timed ? Icon::Clock : Icon::Plus);
        LateUpdate();
    }
    void LateUpdate() override {
        // Without an item the session would refuse; the button says so before a press.
        const int items = ItemCounter::Count(timed ? "time" : "move");
        const bool hooked = timed ? static_cast<bool>(LevelPageLink::addExtraTime)
                                  : static_cast<bool>(LevelPageLink::addExtraMoves);
        accept->interactable = !hooked || items > 0;
        if (DinaLabel* o = owned.get())
            if (engine::UILabel* text = o->label.get())
                text->color = items > 0 ? UiColor::InkSoft : UiColor::Bad;
    }

  private:
    // A phrase (or, without a key, the label's own pattern) with fixed values.
    static void Fixed(const engine::Handle<DinaLabel>& label, const std::string& key,
                      std::vector<DinaLabel::Mask> values) {
        DinaLabel* l = label.get();
        if (!l) return;
        if (!key.empty()) l->key = key;
        l->masks = std::move(values);
        l->fixedValues = true;
        l->UpdateLabel2();
    }
};

}  // namespace

void BuildNoMoreMovesPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("NoMoreMoves", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 760}, "-");
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<OfferView>();
    view->title = PageKit::Phrase(PageKit::Title(card), "offer_title_moves");

    auto* badge = UiStyle::Image(body, "Badge", UiStyle::kBadge, {230, 230});
    badge->raycastTarget = false;
    UiStyle::Place(badge->gameObject(), {0.5f, 1}, {0, -175}, {230, 230}, {0.5f, 0.5f});
    auto* amount = UiStyle::Text(&badge->gameObject(), "Amount", "", TextStyle::Title, {150, 90});
    amount->fontSize = 70;
    UiStyle::Place(amount->gameObject(), {0.5f, 0.5f}, {0, 12}, {150, 90});
    view->amount = PageKit::Value(amount, "+{0}", {});
    auto* unit = UiStyle::Text(&badge->gameObject(), "Unit", "", TextStyle::Caption, {150, 30});
    unit->color = Color::White();
    unit->fontSize = 22;
    UiStyle::Place(unit->gameObject(), {0.5f, 0.5f}, {0, -40}, {150, 30});
    view->unit = PageKit::Phrase(unit, "offer_unit_moves");

    auto* question = UiStyle::Text(body, "Question", "", TextStyle::Body, {500, 100});
    question->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(question->gameObject(), {0.5f, 1}, {0, -355}, {500, 100}, {0.5f, 0.5f});
    view->question = PageKit::Phrase(question, "offer_question_moves");

    view->accept = UiStyle::Button(body, "Accept", "", ButtonStyle::Green, {440, 116}, Icon::Plus);
    UiStyle::Place(view->accept->gameObject(), {0.5f, 0}, {0, 194}, {440, 116}, {0.5f, 0.5f});
    view->acceptLabel = PageKit::Phrase(PageKit::Caption(view->accept.get()), "offer_accept_moves");
    view->acceptIcon =
        view->accept->gameObject().FindDescendant("Face/Icon")->GetComponent<engine::UIImage>();
    engine::Handle<OfferView> offer = view;
    PageKit::OnClick(view->accept.get(), [offer] {
        const bool timed = offer && offer->timed;
        LevelPageLink::Run(timed ? LevelPageLink::addExtraTime : LevelPageLink::addExtraMoves,
                           "Field");
    });
    auto* owned = UiStyle::Text(body, "Owned", "", TextStyle::Caption, {340, 36});
    UiStyle::Place(owned->gameObject(), {0.5f, 0}, {0, 122}, {340, 36}, {0.5f, 0.5f});
    view->owned = PageKit::Live(owned, "offer_owned", {{"n", "MoveItems"}});

    auto* decline = UiStyle::Button(body, "Decline", "", ButtonStyle::Cream, {300, 90});
    UiStyle::Place(decline->gameObject(), {0.5f, 0}, {0, 44}, {300, 90}, {0.5f, 0.5f});
    PageKit::Phrase(PageKit::Caption(decline), "button_give_up");
    // Declining must reach the session's Continue: nothing else lets the level end.
    PageKit::OnClick(decline, [] { LevelPageLink::Run(LevelPageLink::continueLevel, "Field"); });
    // Escape on the offer declines it, as on any dialog.
    decline->gameObject().AddComponent<QuitButton>();

    kit.AddPage("NoMoreMoves", {"FieldHud", "NoMoreMoves"});
}
