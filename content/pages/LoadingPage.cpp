// "Loading": the game's name, a spinning ring of candies and a tip, over the sky.
// Shown at start (the default page) and while a level is left or restarted.
#include <cmath>
#include <memory>

#include "content/PageKit.h"
#include "content/SpecialArt.h"
#include "content/UiStyle.h"
#include "content/pages/CandyTitle.h"
#include "content/pages/Pages.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/ScreenOrientationMask.h"
#include "screens/Tutorial.h"

using engine::Color;
using engine::GameObject;

namespace {

// A new tip each time the page opens.
class TipView : public engine::Component, public INeedLocalization {
  public:
    // Both the key list and the rotation run on this count, so another tip needs its phrase and a
    // higher number here.
    static constexpr int kTips = 5;  // "tip_1" ... "tip_5"
    // Filled in by BuildLoadingPage after the component is added. While it is empty, OnEnable does
    // nothing and the rotation does not advance.
    engine::Handle<DinaLabel> label;

    // OnEnable puts its keys together at run time, so this list has to name every key it can form.
    std::vector<std::string> RequriedLocalizationKeys() const override {
        std::vector<std::string> keys;
        for (int i = 1; i <= kTips; ++i) keys.push_back("tip_" + std::to_string(i));
        return keys;
    }

  protected:
    void OnEnable() override {
        if (DinaLabel* tip = label.get()) {
            // The tips go in a fixed order and wrap round: shown_ 0 gives 0 % 5 + 1, "tip_1"; 4
            // gives "tip_5"; 5 gives "tip_1" again.
            tip->key = "tip_" + std::to_string(shown_++ % kTips + 1);
            tip->UpdateLabel();
        }
    }

  private:
    // Not reset when the page closes, so the next opening goes on with the following tip.
    int shown_ = 0;
};

// One lesson: the special chip's picture beside (or, `stacked`, above) its sentence.
GameObject* Lesson(GameObject* parent, const char* name, const std::string& sprite, const char* key,
                   bool stacked) {
    // These match the two "Place" boxes made in BuildLoadingPage, which the lesson is then
    // stretched over. Change both together.
    const engine::Vec2 size = stacked ? engine::Vec2{300, 420} : engine::Vec2{600, 120};
    GameObject* lesson = UiStyle::Box(parent, name, size);
    UiStyle::Stretch(*lesson);
    auto* back = UiStyle::Image(lesson, "Back", "", size);
    back->color = Color::Hex(0x2a1450, 0.55f);
    back->cornerRadius = 28;
    back->raycastTarget = false;
    UiStyle::Stretch(back->gameObject());
    auto* picture = UiStyle::Image(lesson, "Picture", sprite, {120, 120});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    auto* text = UiStyle::Text(lesson, "Text", "", TextStyle::Body,
                               stacked ? engine::Vec2{260, 240} : engine::Vec2{430, 130});
    PageKit::Phrase(text, key);
    text->color = Color::White();
    // A long sentence breaks into lines and then shrinks, so a wordier translation still fits its
    // box.
    text->wrap = true;
    text->shrinkToFit = true;
    if (stacked) {
        // Measured down from the top edge: the picture's centre is at 100 and it is 120 high, so
        // it ends at 160. The text starts at 180 and ends at 400, inside the 420 of the card.
        UiStyle::Place(picture->gameObject(), {0.5f, 1}, {0, -100}, {120, 120}, {0.5f, 0.5f});
        text->alignment = engine::TextAnchor::UpperCenter;
        UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -180}, {260, 220}, {0.5f, 1});
    } else {
        // Measured from the left edge: the picture covers 25 to 125, and the text runs from 145 to
        // 585 of the 600 available.
        UiStyle::Place(picture->gameObject(), {0, 0.5f}, {75, 0}, {100, 100}, {0.5f, 0.5f});
        text->alignment = engine::TextAnchor::MiddleLeft;
        UiStyle::Place(text->gameObject(), {0, 0.5f}, {145, 0}, {440, 110}, {0, 0.5f});
    }
    return lesson;
}

// The lessons of the loading page, one shown per opening (Tutorial).
void Lessons(GameObject* parent, bool stacked) {
    // Called once for each orientation, so the page holds two separate sets of lessons, each with
    // its own Tutorial.
    GameObject* box = UiStyle::Box(parent, "Tutorial");
    UiStyle::Stretch(*box);
    box->SetActive(false);  // the fields first, then it wakes
    auto* tutorial = box->AddComponent<Tutorial>();
    // A colour index for the chip. The other lessons pass 2, 1, 3 and 4, so no two pictures share
    // a colour.
    const int red = 0;
    tutorial->tut_Ladybird = Lesson(box, "tut_Ladybird", content::SpecialSprite("Ladybird", red),
                                    "tut_ladybird", stacked);
    tutorial->tut_singlebomb = Lesson(
        box, "tut_singlebomb", content::SpecialSprite("SimpleBomb", 2), "tut_singlebomb", stacked);
    tutorial->tut_crossbomb = Lesson(box, "tut_crossbomb", content::SpecialSprite("CrossBomb", 1),
                                     "tut_crossbomb", stacked);
    tutorial->tut_morelady =
        Lesson(box, "tut_morelady", content::SpecialSprite("Ladybird", 3), "tut_morelady", stacked);
    tutorial->tut_morebomb = Lesson(box, "tut_morebomb", content::SpecialSprite("SimpleBomb", 4),
                                    "tut_morebomb", stacked);
    box->SetActive(true);
}

}  // namespace

void BuildLoadingPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Loading", PanelMotion::Fade);
    UiStyle::Sky(panel);
    // Takes every press while it shows: nothing below may start during loading.
    panel->FindChild("Sky")->GetComponent<engine::UIImage>()->raycastTarget = true;

    CandyTitle(panel, {0, 300});
    auto* subtitle = UiStyle::Text(panel, "Subtitle", "", TextStyle::Heading, {500, 60});
    PageKit::Phrase(subtitle, "menu_subtitle");
    subtitle->color = Color::Hex(0xffe7f3);
    subtitle->shadowColor = Color::Hex(0x000000, 0.35f);
    subtitle->shadowOffset = {0, -3};
    UiStyle::Place(subtitle->gameObject(), {0.5f, 0.5f}, {0, 165}, {500, 60});

    auto* spinner = UiStyle::Image(panel, "Spinner", UiStyle::kSpinner, {180, 180});
    UiStyle::Place(spinner->gameObject(), {0.5f, 0.5f}, {0, -110}, {180, 180});
    engine::AnimationClip spin("Spin", 1.4f);
    // The last key falls on the clip's full length, and -360 degrees looks the same as 0, so the
    // loop repeats without a jump or a pause.
    spin.Rotation("", {{0.0f, 0.0f}, {1.4f, -360.0f}});
    PageKit::Loop(spinner->gameObject(), std::move(spin));

    auto* loading = UiStyle::Text(panel, "Label", "", TextStyle::Heading, {400, 60});
    PageKit::Phrase(loading, "loading");
    loading->color = Color::White();
    loading->shadowColor = Color::Hex(0x000000, 0.35f);
    loading->shadowOffset = {0, -3};
    UiStyle::Place(loading->gameObject(), {0.5f, 0.5f}, {0, -250}, {400, 60});

    auto* tip = UiStyle::Text(panel, "Tip", "", TextStyle::Body, {560, 100});
    tip->color = Color::Hex(0xffffff, 0.85f);
    tip->alignment = engine::TextAnchor::MiddleCenter;
    UiStyle::Place(tip->gameObject(), {0.5f, 0}, {0, 150}, {560, 100});
    // "tip_1" is only the starting phrase; TipView replaces the key when the panel is enabled.
    panel->AddComponent<TipView>()->label = PageKit::Phrase(tip, "tip_1");

    // A lesson on a special chip: under the spinner in a tall window, at the right
    // edge in a wide one, where the tall layout leaves room.
    for (const bool wide : {false, true}) {
        GameObject* mask = UiStyle::Box(panel, wide ? "Wide" : "Tall");
        UiStyle::Stretch(*mask);
        // Kept off until the orientation is set and the lessons are built, so the mask does not
        // wake with a default orientation.
        mask->SetActive(false);
        mask->AddComponent<ScreenOrientationMask>()->screenOrientation =
            wide ? ScreenOrientationMask::ScreenOrientation::Landscape
                 : ScreenOrientationMask::ScreenOrientation::Portrait;
        GameObject* place = UiStyle::Box(mask, "Place");
        if (wide)
            UiStyle::Place(*place, {1, 0.5f}, {-40, 0}, {300, 420}, {1, 0.5f});
        else
            UiStyle::Place(*place, {0.5f, 0}, {0, 300}, {600, 120}, {0.5f, 0.5f});
        // The wide window passes true for `stacked`: its lesson is a narrow column at the side,
        // while the tall window has a low strip.
        Lessons(place, wide);
        mask->SetActive(true);
    }

    auto& page = kit.AddPage("Loading", {"Loading"});
    page.default_page = true;
    // Time runs at normal speed here even if the page before had stopped it.
    page.setTimeScale = true;
    page.timeScale = 1;
}
