// "HelpCard": the first-time help over the board, which stands still under it: a new
// goal, limit, blocker or chip with its picture and one sentence, and the hand that
// shows the first level's first swap.
#include <cairo.h>

#include <cmath>

#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/ui/UI.h"
#include "screens/HelpCards.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr const char* kHandSprite = "Help_Hand";

// A cartoon hand pointing up with its index finger; the fingertip is the top left.
void PaintHand(cairo_t* cr, int w, int h) {
    cairo_scale(cr, w / 100.0, h / 100.0);
    auto round = [cr](double x, double y, double ww, double hh, double r) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + ww - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + ww - r, y + hh - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + hh - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    round(18, 4, 18, 58, 9);    // the index finger
    round(18, 40, 62, 54, 18);  // the palm and the folded fingers
    round(4, 52, 22, 16, 8);    // the thumb
    cairo_set_source_rgb(cr, 1, 0.93, 0.84);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.16);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    for (double x : {40.0, 54.0, 68.0}) {
        cairo_move_to(cr, x, 44);
        cairo_line_to(cr, x, 58);
    }
    cairo_stroke(cr);
}

// The topics that have a card: what the levels can bring, the picture, the sentence.
std::vector<HelpTopic> Topics() {
    return {
        {"Goal_Jelly", "Jelly_1", "help_goal_jelly"},
        {"Goal_Block", "Block_0", "help_goal_block"},
        {"Goal_Color", "Chip_Red", "help_goal_color"},
        {"Goal_SugarDrop", "Chip_Sugar", "help_goal_sugardrop"},
        {"Goal_HoneyDrop", "Chip_Honey", "help_goal_honeydrop"},
        {"Goal_LuckyDrop", "Chip_Lucky", "help_goal_luckydrop"},
        {"Goal_Jam", "Jam_A", "help_goal_jam"},
        {"Goal_Duel", "avatar/0", "help_goal_duel"},
        {"Limit_Time", UiStyle::IconSprite(Icon::Clock), "help_limit_time"},
        {"Blocker_Block", "Block_0", "help_blocker_block"},
        {"Blocker_Branch", "Branch", "help_blocker_branch"},
        {"Blocker_Weed", "Weed", "help_blocker_weed"},
        {"Chip_Stone", "Chip_Stone", "help_chip_stone"},
    };
}

}  // namespace

void BuildHelpCardPage(PageKit& kit) {
    if (!engine::SpriteLibrary::Has(kHandSprite))
        engine::SpriteLibrary::Register(kHandSprite, PaintHand, {100, 100}, 100);
    GameObject* panel = kit.AddPanel(HelpCards::kPage, PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 720}, "-");
    PageKit::Phrase(PageKit::Title(card), "help_title");
    GameObject* body = card->FindChild("Body");

    // A deep disc, so light pictures (the clock) stand out as well as dark ones.
    auto* glow = UiStyle::Image(body, "Glow", "", {230, 230});
    glow->color = Color::Hex(0x6a4bb8);
    glow->cornerRadius = 115;
    glow->raycastTarget = false;
    UiStyle::Place(glow->gameObject(), {0.5f, 1}, {0, -170}, {230, 230}, {0.5f, 0.5f});
    auto* picture = UiStyle::Image(body, "Picture", "", {180, 180});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    UiStyle::Place(picture->gameObject(), {0.5f, 1}, {0, -170}, {180, 180}, {0.5f, 0.5f});

    auto* text = UiStyle::Text(body, "Sentence", "", TextStyle::Body, {520, 150});
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = UiColor::InkSoft;
    text->wrap = true;
    text->shrinkToFit = true;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -370}, {520, 150}, {0.5f, 0.5f});
    DinaLabel* sentence = PageKit::Phrase(text, "help_goal_jelly");

    auto* ok = UiStyle::Button(body, "OK", "", ButtonStyle::Green, {360, 110}, Icon::Play);
    PageKit::Phrase(PageKit::Caption(ok), "button_ok");
    UiStyle::Place(ok->gameObject(), {0.5f, 0}, {0, 75}, {360, 110}, {0.5f, 0.5f});
    PageKit::OnClick(ok, [] {
        if (HelpCards* help = HelpCards::main.get()) help->OnOk();
    });

    auto& page = kit.AddPage(HelpCards::kPage, {"FieldHud", HelpCards::kPage});
    page.setTimeScale = true;
    page.timeScale = 0;

    // The cards' keeper lives outside the panel, which sleeps while it is hidden.
    engine::Runtime& runtime = kit.root().runtime();
    GameObject* keeper = runtime.CreateObject("HelpCards", &kit.root());
    keeper->SetActive(false);
    auto* help = keeper->AddComponent<HelpCards>();
    help->topics = Topics();
    help->picture = picture;
    help->sentence = sentence;
    // Levels the command line opens are developers' shortcuts: no first-time help.
    help->enabledForThisRun =
        !engine::AppOptions::Has("--level") && !engine::AppOptions::Has("--page");
    GameObject* hand = runtime.CreateObject("HelpHand");
    auto* r = hand->AddComponent<engine::SpriteRenderer>();
    r->sprite = kHandSprite;
    r->size = {0.75f, 0.75f};
    r->sortingLayer = "Foreground";
    r->sortingOrder = 50;
    hand->SetActive(false);
    help->hand = hand;
    keeper->SetActive(true);
}
