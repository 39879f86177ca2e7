#include "content/DuelTemplates.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Paint.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "services/ProjectParameters.h"
#include "session/TedsHand.h"

namespace content {
namespace {

using engine::paint::RoundedRect;

// The glove's picture: 100 x 140 units, the fingertip at the bottom middle.
constexpr int kHandPixels = 160;
constexpr float kHandHeight = 0.9f;  // world units: a little more than a chip

// A white cartoon glove pointing down with its index finger, dark outline, a cuff.
void PaintHand(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 100.0, h / 140.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const auto glove = [cr] {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.16, 0.1, 0.26, 1);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    };
    // Shadow under the whole hand, so it reads on light and dark chips alike.
    cairo_save(cr);
    cairo_translate(cr, 4, 4);
    RoundedRect(cr, 20, 18, 62, 62, 22);
    RoundedRect(cr, 40, 60, 20, 76, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    // The cuff at the top.
    RoundedRect(cr, 24, 2, 54, 22, 8);
    cairo_set_source_rgba(cr, 0.95, 0.33, 0.4, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.16, 0.1, 0.26, 1);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // The palm, the thumb on the left and the curled fingers on the right.
    RoundedRect(cr, 20, 18, 62, 62, 22);
    glove();
    cairo_save(cr);
    cairo_translate(cr, 18, 58);
    cairo_rotate(cr, -0.5);
    RoundedRect(cr, -10, -8, 20, 34, 10);
    cairo_restore(cr);
    glove();
    for (int i = 0; i < 2; ++i) {
        RoundedRect(cr, 60 - i * 0.0, 52 + i * 14, 26, 16, 8);
        glove();
    }
    // The index finger, pointing down to the chip.
    RoundedRect(cr, 40, 54, 20, 82, 10);
    glove();
    // A nail line and the knuckle creases.
    cairo_set_source_rgba(cr, 0.16, 0.1, 0.26, 0.55);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 44, 100);
    cairo_line_to(cr, 56, 100);
    cairo_move_to(cr, 32, 34);
    cairo_line_to(cr, 32, 48);
    cairo_move_to(cr, 46, 30);
    cairo_line_to(cr, 46, 46);
    cairo_stroke(cr);
}

bool gRegistered = false;

}  // namespace

void RegisterDuelTemplates() {
    if (gRegistered && engine::Templates::Has("TedsHand")) return;
    gRegistered = true;
    engine::SpriteLibrary::Register(kTedsHandSprite, PaintHand,
                                    {kHandPixels * 100.0f / 140.0f, kHandPixels * 1.0f},
                                    kHandPixels / kHandHeight);
    engine::Templates::Register("TedsHand", [](engine::GameObject& o) {
        // The root stands on the dragged chip and turns towards its neighbour; the
        // child "Hand" moves in the root's frame, where the drag goes downwards.
        auto* teds = o.AddComponent<TedsHand>();
        engine::GameObject* hand = o.runtime().CreateObject("Hand", &o);
        engine::GameObject* picture = o.runtime().CreateObject("Picture", hand);
        // The fingertip on the chip: the picture hangs above the hand's origin.
        picture->localPosition = {0, kHandHeight * 0.45f, 0};
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = kTedsHandSprite;
        sprite->sortingLayer = "Effects";
        sprite->sortingOrder = 20;
        // Press (0.5 s, while the opponent points), drag one cell with the swap, lift.
        const float cell = ProjectParameters::Values().slot_offset;
        const float swap = ProjectParameters::Values().swap_duration;
        engine::AnimationClip drag("Drag", 0);
        drag.Position("",
                      {{0.0f, {0, 0.25f, 0}},
                       {0.3f, {0, 0, 0}},
                       {TedsHand::kPointSeconds, {0, 0, 0}},
                       {TedsHand::kPointSeconds + swap, {0, -cell, 0}},
                       {TedsHand::kPointSeconds + swap + 0.35f, {0, -cell, 0}}},
                      engine::Interpolation::Smooth);
        drag.Scale("",
                   {{0.0f, 1.25f},
                    {0.3f, 0.95f},
                    {TedsHand::kPointSeconds, 0.9f},
                    {TedsHand::kPointSeconds + swap, 0.9f},
                    {TedsHand::kPointSeconds + swap + 0.35f, 1.15f}},
                   engine::Interpolation::Smooth);
        drag.Alpha("Picture", {{0.0f, 0.0f},
                               {0.2f, 1.0f},
                               {TedsHand::kPointSeconds + swap + 0.1f, 1.0f},
                               {TedsHand::kPointSeconds + swap + 0.35f, 0.0f}});
        drag.Finish();
        auto* anim = hand->AddComponent<engine::Animation>();
        anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(drag)));
        anim->clip = "Drag";
        teds->hand = anim;
    });
}

std::vector<ContentAssistantItem> DuelContentItems() {
    RegisterDuelTemplates();
    return {{"TedsHand", "Duel"}};
}

}  // namespace content
