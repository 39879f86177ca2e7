// "SpinWheel": the reward wheel over the page that opened it, with its eight sectors,
// the pointer at the top, the spin and stop buttons and what the next spin costs.
// "SpinWheelReward": what the last spin won.
#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/BoosterArt.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"
#include "screens/SpinWheel.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// These names are the keys the art is registered under and the images below ask for, so both sides
// must use the same constant.
constexpr const char* kWheelSprite = "wheel/disc";
constexpr const char* kPointerSprite = "wheel/pointer";
constexpr const char* kHubSprite = "wheel/hub";
// Side of the disc in canvas units. The hub's centre and the ring of icons are worked out from it,
// so they follow when it changes.
constexpr float kWheel = 540;
constexpr const char* kCursorClip = "Tick";

// Registers the three painters under their names. They are registered together, so finding the
// disc means the pointer and hub are there too, and a second build of the page stops at the first
// line.
void RegisterWheelArt() {
    if (engine::SpriteLibrary::Has(kWheelSprite)) return;
    // Eight sectors in alternating warm colours under a gold rim with studs; sector 0
    // lies at the top, the others follow clockwise.
    engine::SpriteLibrary::Register(
        kWheelSprite,
        [](cairo_t* cr, int w, int h) {
            const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.5;
            // Four colours run twice round, so no two neighbours match, sector 7 and sector 0
            // included. The loop below reads eight rows.
            const double colours[][3] = {{0.95, 0.33, 0.45}, {1.00, 0.78, 0.25}, {0.36, 0.70, 0.95},
                                         {0.55, 0.85, 0.40}, {0.95, 0.33, 0.45}, {1.00, 0.78, 0.25},
                                         {0.36, 0.70, 0.95}, {0.55, 0.85, 0.40}};
            // The whole disc is filled in the rim's colour first; the sectors then cover the inner
            // nine tenths and leave a ring showing.
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.72, 0.43, 0.0);
            cairo_fill(cr);
            const double inner = r * 0.9;
            for (int i = 0; i < 8; ++i) {
                // Cairo's angles run clockwise from the right; the top is -90 degrees.
                const double mid = -M_PI / 2 + i * M_PI / 4;
                // Starting at the centre makes cairo_arc draw the first straight edge itself, and
                // closing the path draws the second. Each wedge spans 45 degrees: sector 0 runs
                // from -112.5 to -67.5, and sector 2 is centred on 0, the right-hand side.
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, inner, mid - M_PI / 8, mid + M_PI / 8);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
                // Preserving the path lets the white outline follow the same wedge. The stroke
                // then clears it, so the next sector starts with an empty path.
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                cairo_set_line_width(cr, r * 0.015);
                cairo_stroke(cr);
            }
            // The highlight's bright spot lies above the centre and fades to fully transparent at
            // the sectors' edge, so it leaves no visible border against the rim.
            cairo_pattern_t* shine =
                cairo_pattern_create_radial(cx, cy - r * 0.3, 0, cx, cy, inner);
            cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.25);
            cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
            cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
            cairo_set_source(cr, shine);
            cairo_fill(cr);
            // The context keeps its own reference to its source, so this gives up only the one
            // returned by the create call.
            cairo_pattern_destroy(shine);
            for (int i = 0; i < 16; ++i) {
                // Sixteen studs stand 22.5 degrees apart, starting at -67.5, the edge between
                // sectors 0 and 1. They fall by turns on an edge and on the middle of a sector,
                // halfway across the rim at 0.95 of the radius.
                const double a = -M_PI / 2 + M_PI / 8 + i * M_PI / 8;
                cairo_arc(cr, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95, r * 0.025,
                          0, 2 * M_PI);
                cairo_set_source_rgb(cr, 1, 0.95, 0.7);
                cairo_fill(cr);
            }
        },
        {512, 512}, 512);
    // The pointer: a red drop pointing down onto the wheel.
    engine::SpriteLibrary::Register(
        kPointerSprite,
        [](cairo_t* cr, int w, int h) {
            // The outline starts at the tip, climbs the left side, passes over the top and comes
            // down the right. The arc's radius of 0.45 w puts its ends at 0.05 w and 0.95 w,
            // exactly where the two curves meet it, so no stray line joins them.
            cairo_move_to(cr, w * 0.5, h * 0.96);
            cairo_curve_to(cr, w * 0.2, h * 0.55, w * 0.05, h * 0.4, w * 0.05, h * 0.3);
            cairo_arc(cr, w * 0.5, h * 0.3, w * 0.45, M_PI, 2 * M_PI);
            cairo_curve_to(cr, w * 0.95, h * 0.4, w * 0.8, h * 0.55, w * 0.5, h * 0.96);
            cairo_set_source_rgb(cr, 0.85, 0.12, 0.2);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.45, 0.05, 0.1);
            cairo_set_line_width(cr, w * 0.05);
            cairo_stroke(cr);
            cairo_arc(cr, w * 0.5, h * 0.3, w * 0.15, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 0.9, 0.9);
            cairo_fill(cr);
        },
        {96, 128}, 128);
    engine::SpriteLibrary::Register(
        kHubSprite,
        [](cairo_t* cr, int w, int h) {
            const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.48;
            // The inner circle of the gradient is shifted up and to the left, which makes the flat
            // disc look like a lit dome.
            cairo_pattern_t* g =
                cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.6);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.5, 0.05);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        },
        {128, 128}, 128);
}

// The buttons' pop in and out.
void AddButtonClips(engine::UIButton* button) {
    auto* anim = button->gameObject().AddComponent<engine::Animation>();
    // The clips run on unscaled time, so a time scale of zero does not freeze a button halfway
    // through its pop.
    anim->useUnscaledTime = true;
    engine::AnimationClip show("SWButtonShow", 0.3f);
    // Grows from nothing to 1.12 at 0.2 s, then settles at full size just as the clip ends.
    show.Scale("", {{0.0f, 0.0f}, {0.2f, 1.12f}, {0.3f, 1.0f}});
    anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(show)));
    engine::AnimationClip hide("SWButtonHide", 0.25f);
    // Swells slightly, then shrinks to zero, the scale at which the show clip begins.
    hide.Scale("", {{0.0f, 1.0f}, {0.08f, 1.1f}, {0.25f, 0.0f}});
    anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(hide)));
}

}  // namespace

// Builds both panels once and hands their parts to one SpinWheel component, which sits on the
// wheel's panel and also gets the icon of the reward panel. The art is registered before the
// images that name it.
void BuildSpinWheelPage(PageKit& kit) {
    RegisterWheelArt();
    content::RegisterBoosterArt();
    GameObject* panel = kit.AddPanel("SpinWheel", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {660, 1060}, "-");
    PageKit::Phrase(PageKit::Title(card), "wheel_title");
    GameObject* body = card->FindChild("Body");
    auto* wheel = panel->AddComponent<SpinWheel>();

    auto* close = UiStyle::RoundButton(card, "Close", Icon::Close, ButtonStyle::Red, 84);
    UiStyle::Place(close->gameObject(), {1, 1}, {-30, -30}, {84, 88}, {0.5f, 0.5f});
    // The click is ignored while a wheel is turning, so the page cannot be left in the middle of a
    // spin.
    PageKit::OnClick(close, [] {
        if (UIAssistant::main && !SpinWheel::AnyTurning()) UIAssistant::main->ShowPreviousPage();
    });

    // The wheel, its sectors' pictures riding on it, the hub and the pointer.
    auto* disc = UiStyle::Image(body, "Wheel", kWheelSprite, {kWheel, kWheel});
    disc->raycastTarget = false;
    // The centre lies 80 + 270 = 350 units below the body's top edge, which puts the disc's upper
    // edge at -80.
    UiStyle::Place(disc->gameObject(), {0.5f, 1}, {0, -80 - kWheel / 2}, {kWheel, kWheel},
                   {0.5f, 0.5f});
    wheel->wheel = &disc->gameObject();
    for (int i = 0; i < SpinWheel::kSectors; ++i) {
        // The icons are children of the disc, so turning the disc carries them along. The painter
        // has a fixed eight wedges of 45 degrees, and the component's sector constants must agree
        // with that.
        auto* icon = UiStyle::Image(&disc->gameObject(), "Icon" + std::to_string(i), "", {96, 96});
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        // Sector i sits clockwise from the top, so a turn of i sectors brings it under
        // the pointer.
        const float a =
            static_cast<float>(i) * SpinWheel::kSectorDegrees * static_cast<float>(M_PI) / 180;
        const float r = kWheel * 0.33f;
        // Sine gives x and cosine gives y because the angle is measured clockwise from the top. At
        // 45 degrees a sector, icon 2 has an angle of 90 and lands at (178.2, 0), on the right.
        UiStyle::Place(icon->gameObject(), {0.5f, 0.5f}, {r * std::sin(a), r * std::cos(a)},
                       {96, 96}, {0.5f, 0.5f});
        // Turned by the same angle as its place on the ring, each picture has its top towards the
        // rim and stands upright when its sector is under the pointer.
        icon->gameObject().localRotation = -static_cast<float>(i) * SpinWheel::kSectorDegrees;
        // The order matters: the entry at index i is the picture of sector i.
        wheel->icons.emplace_back(icon);
    }
    auto* hub = UiStyle::Image(body, "Hub", kHubSprite, {110, 110});
    hub->raycastTarget = false;
    // Shares the disc's centre but is a child of the body, so it stays still while the disc turns
    // beneath it.
    UiStyle::Place(hub->gameObject(), {0.5f, 1}, {0, -80 - kWheel / 2}, {110, 110}, {0.5f, 0.5f});
    auto* pointer = UiStyle::Image(body, "Pointer", kPointerSprite, {72, 96});
    pointer->raycastTarget = false;
    // The pivot is near the upper end, so the rotation clip swings the tip and leaves the head
    // almost in place.
    UiStyle::Place(pointer->gameObject(), {0.5f, 1}, {0, -70}, {72, 96}, {0.5f, 0.9f});
    auto* cursor = pointer->gameObject().AddComponent<engine::Animation>();
    engine::AnimationClip tick(kCursorClip, 1);
    // Kicks to 18 degrees by 0.15 s, is back at rest by 0.4 s and stays there for the remainder of
    // the second.
    tick.Rotation("", {{0.0f, 0.0f}, {0.15f, 18.0f}, {0.4f, 0.0f}, {1.0f, 0.0f}});
    cursor->AddClip(std::make_shared<const engine::AnimationClip>(std::move(tick)));
    wheel->cursor = cursor;
    wheel->cursorClipName = kCursorClip;

    // What the next spin costs: free today, or the price in coins.
    auto* free = UiStyle::Text(body, "FreeSpin", "", TextStyle::Heading, {440, 60});
    free->color = UiColor::Good;
    UiStyle::Place(free->gameObject(), {0.5f, 0}, {0, 230}, {440, 60}, {0.5f, 0.5f});
    PageKit::Phrase(free, "wheel_free");
    wheel->freeCounter = &free->gameObject();
    GameObject* cost = UiStyle::Box(body, "SpinCost", {300, 60});
    // This is the same spot as the free-spin line, so the two overlap unless one of them is
    // hidden.
    UiStyle::Place(*cost, {0.5f, 0}, {0, 230}, {300, 60}, {0.5f, 0.5f});
    auto* coin = UiStyle::Image(cost, "Coin", UiStyle::IconSprite(Icon::Coin), {52, 52});
    coin->raycastTarget = false;
    UiStyle::Place(coin->gameObject(), {0.5f, 0.5f}, {-50, 0}, {52, 52}, {0.5f, 0.5f});
    auto* price = UiStyle::Text(cost, "Value", "", TextStyle::Number, {120, 60});
    price->color = UiColor::Ink;
    price->fontSize = 40;
    UiStyle::Place(price->gameObject(), {0.5f, 0.5f}, {30, 0}, {120, 60}, {0.5f, 0.5f});
    PageKit::Value(price, "{n}", {{"n", "SpinCost"}});
    wheel->spincost = cost;

    // While the wheel turns nothing but the stop button takes the pointer.
    auto* locker = UiStyle::Image(panel, "Locker", "", {720, 1280});
    // Invisible, but unlike the pictures it is left as a raycast target, which is how it catches
    // presses.
    locker->color = Color::Clear();
    UiStyle::Stretch(locker->gameObject());
    // Starts inactive; otherwise it would cover the spin button as soon as the page opened.
    locker->gameObject().SetActive(false);
    wheel->locker = &locker->gameObject();

    auto* spin = UiStyle::Button(body, "Spin", "", ButtonStyle::Green, {360, 120}, Icon::Play);
    PageKit::Phrase(PageKit::Caption(spin), "wheel_spin");
    UiStyle::Place(spin->gameObject(), {0.5f, 0}, {0, 120}, {360, 120}, {0.5f, 0.5f});
    AddButtonClips(spin);
    // The click keeps a handle, not the raw pointer, so a press after the component is gone does
    // nothing.
    const engine::Handle<SpinWheel> self(wheel);
    PageKit::OnClick(spin, [self] {
        if (self) self->Spin();
    });
    wheel->spinButton = spin;
    // The stop button is above the locker, so it can still be pressed.
    auto* stop = UiStyle::Button(panel, "Stop", "", ButtonStyle::Red, {360, 120}, Icon::Close);
    PageKit::Phrase(PageKit::Caption(stop), "wheel_stop");
    // With the card centred and its body filling it, the bottom edge is at -530, and the spin
    // button 120 above it is at -410. The stop button therefore takes the same place on the
    // screen.
    UiStyle::Place(stop->gameObject(), {0.5f, 0.5f}, {0, -410}, {360, 120}, {0.5f, 0.5f});
    AddButtonClips(stop);
    stop->gameObject().SetActive(false);
    wheel->stopButton = stop;

    // The reward page shows what was won over the wheel.
    GameObject* rewardPanel = kit.AddPanel("SpinWheelReward", PanelMotion::Popup);
    GameObject* rewardCard = kit.PopupCard(rewardPanel, {560, 620}, "-");
    PageKit::Phrase(PageKit::Title(rewardCard), "wheel_reward_title");
    GameObject* rewardBody = rewardCard->FindChild("Body");
    auto* icon = UiStyle::Image(rewardBody, "RewardIcon", "", {160, 160});
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    UiStyle::Place(icon->gameObject(), {0.5f, 1}, {0, -170}, {160, 160}, {0.5f, 0.5f});
    wheel->rewardIcon = icon;
    auto* won = UiStyle::Text(rewardBody, "Reward", "", TextStyle::Heading, {480, 120});
    won->color = UiColor::Ink;
    won->wrap = true;
    // A long reward text wraps and then shrinks to stay within its box, clear of the OK button.
    won->shrinkToFit = true;
    UiStyle::Place(won->gameObject(), {0.5f, 1}, {0, -320}, {480, 120}, {0.5f, 0.5f});
    PageKit::Value(won, "{n}", {{"n", "LastReward"}});
    auto* ok = UiStyle::Button(rewardBody, "OK", "", ButtonStyle::Green, {280, 110}, Icon::Check);
    PageKit::Phrase(PageKit::Caption(ok), "button_ok");
    UiStyle::Place(ok->gameObject(), {0.5f, 0}, {0, 80}, {280, 110}, {0.5f, 0.5f});
    PageKit::OnClick(ok, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });

    // Over the map or the menu that offered it; the reward over the wheel.
    std::vector<engine::Handle<CPanel>> below;
    // Only panels that already exist are found, so those two must be built before this page; a
    // missing one is skipped without notice.
    for (const char* name : {"MainMenu", "LevelList"})
        if (GameObject* o = kit.root().FindChild(name))
            if (CPanel* p = o->GetComponent<CPanel>()) below.emplace_back(p);
    // The list is copied here, so the wheel's own panel, added on the next line, reaches only the
    // reward page.
    kit.AddPage("SpinWheel", {"SpinWheel"}).ignoring_panels = below;
    below.emplace_back(panel->GetComponent<CPanel>());
    kit.AddPage("SpinWheelReward", {"SpinWheelReward"}).ignoring_panels = below;
}
