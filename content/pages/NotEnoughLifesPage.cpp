// "NotEnoughLifes": a level was chosen with no life left. When the next life comes, and
// the way back to the map.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "screens/CPanel.h"
#include "screens/DinaLabel.h"

using engine::GameObject;

namespace {

// A life that comes back while the page is open turns it into good news, instead of
// "no lives left" over a timer that has nothing left to count.
class LivesWaitView : public engine::Component, public INeedLocalization {
  public:
    engine::Handle<DinaLabel> title;
    engine::Handle<DinaLabel> text;

    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"lives_title", "lives_wait", "lives_back_title", "lives_back"};
    }

  protected:
    void OnEnable() override {
        shown_ = -1;
        LateUpdate();
    }
    void LateUpdate() override {
        const int back = ItemCounter::Count("life") > 0 ? 1 : 0;
        if (back == shown_) return;
        shown_ = back;
        Say(title, back ? "lives_back_title" : "lives_title");
        Say(text, back ? "lives_back" : "lives_wait");
    }

  private:
    static void Say(const engine::Handle<DinaLabel>& label, const char* key) {
        if (DinaLabel* l = label.get()) {
            l->key = key;
            l->UpdateLabel();
        }
    }
    int shown_ = -1;
};

}  // namespace

void BuildNotEnoughLifesPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("NotEnoughLifes", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 520}, "-");
    auto* view = panel->AddComponent<LivesWaitView>();
    view->title = PageKit::Phrase(PageKit::Title(card), "lives_title");
    GameObject* body = card->FindChild("Body");
    auto* text = UiStyle::Text(body, "Text", "", TextStyle::Body, {480, 170});
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = UiColor::Ink;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -170}, {480, 170}, {0.5f, 0.5f});
    view->text = PageKit::Live(text, "lives_wait", {{"t", "NextLifeTimer"}}, true);
    auto* ok = UiStyle::Button(body, "Close", "", ButtonStyle::Green, {300, 110}, Icon::Check);
    PageKit::Phrase(PageKit::Caption(ok), "button_ok");
    UiStyle::Place(ok->gameObject(), {0.5f, 0}, {0, 80}, {300, 110}, {0.5f, 0.5f});
    PageKit::OnClick(ok, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });
    // Over the page the level was chosen on, which stays as it is.
    auto& page = kit.AddPage("NotEnoughLifes", {"NotEnoughLifes"});
    for (const char* below : {"MainMenu", "LevelList", "ChallengePanel"})
        if (GameObject* o = kit.root().FindChild(below))
            if (auto* cpanel = o->GetComponent<CPanel>()) page.ignoring_panels.emplace_back(cpanel);
}
