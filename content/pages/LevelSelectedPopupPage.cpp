// "LevelSelectedPopup": the card a chosen level opens with, over the story map, and
// "LevelSelectedChallage", the same card of a challenge level over the challenge list. The level's
// stars so far, its goal and limit, the best score, a small ranking of the player
// among the characters, and the button that starts it.
#include <string>

#include "board/LevelProfile.h"
#include "content/Characters.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIScrollView.h"
#include "screens/RankLevelMini.h"
#include "screens/ScoreBar.h"
#include "screens/StarLevelButton.h"
#include "screens/TargetControl.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

// The card follows the chosen level: its goal summary and the limit's icon.
class LevelPopupView : public engine::Component, public INeedLocalization {
  public:
    // Both captions are listed because the button's key changes at run time: OnEnable sets the
    // first, a press on play the second.
    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"button_play", "button_letsgo"};
    }
    // BuildLevelPopup fills these in as it creates the parts, which come after the view itself.
    Handle<TargetControl> target;
    Handle<engine::UIImage> limitIcon;
    Handle<DinaLabel> playCaption;

  protected:
    // Refreshes the card from LevelProfile::main, so the level has to be chosen before the panel
    // is enabled. With no level it returns at once and the card keeps what it showed.
    void OnEnable() override {
        const LevelProfile* level = LevelProfile::main.get();
        if (!level) return;
        if (TargetControl* summary = target.get()) {
            // Load takes no argument, so the level's ID has to be set before it.
            summary->setLevelID(level->level);
            summary->Load();
        }
        // Only Time gets the clock; any other limit falls through to the moves icon, so a new kind
        // of limit needs its own case here.
        limitIcon->sprite =
            UiStyle::IconSprite(level->limitation == Limitation::Time ? Icon::Clock : Icon::Moves);
        if (DinaLabel* play = playCaption.get()) {
            // A press on play leaves the key at "button_letsgo"; setting it back lets a reopened
            // card say play again.
            play->key = "button_play";
            play->UpdateLabel();
        }
    }
};

// A number on the corner of a goal icon.
engine::UILabel* Badge(GameObject* icon) {
    auto* badge = UiStyle::Text(icon, "Count", "", TextStyle::HudNumber, {64, 28});
    badge->fontSize = 22;
    badge->outlineColor = Color::Hex(0x3a1d0c);
    badge->outlineWidth = 2;
    // The badge is 28 high and centred 4 above the icon's bottom edge, so it reaches from 10 below
    // that edge to 18 above it.
    UiStyle::Place(badge->gameObject(), {0.5f, 0}, {0, 4}, {64, 28}, {0.5f, 0.5f});
    return badge;
}

// The level's goal at a glance: the icon of its kind and how much it asks for.
TargetControl* GoalSummary(GameObject* pill) {
    GameObject* box = UiStyle::Box(pill, "Target", {60, 60});
    UiStyle::Place(*box, {0, 0.5f}, {50, 0}, {60, 60}, {0.5f, 0.5f});
    auto* summary = box->AddComponent<TargetControl>();
    // Every icon is stretched over the same box, so they lie on top of one another and the pill
    // reads well only while the others are hidden.
    auto kind = [&](const std::string& goal) {
        auto* icon = UiStyle::Image(box, "Target" + goal, UiStyle::GoalIcon(goal), {60, 60});
        icon->preserveAspect = true;
        UiStyle::Stretch(icon->gameObject());
        return icon;
    };
    // The summary is given the number labels, not the icons. Each label is a child of its icon, so
    // hiding the icon hides its number too.
    summary->None = Badge(&kind("None")->gameObject());
    summary->Jelly = Badge(&kind("Jelly")->gameObject());
    summary->Block = Badge(&kind("Block")->gameObject());
    summary->Surger = Badge(&kind("SugarDrop")->gameObject());
    summary->Honey = Badge(&kind("HoneyDrop")->gameObject());
    summary->Lucky = Badge(&kind("LuckyDrop")->gameObject());
    summary->Jam = Badge(&kind("Jam")->gameObject());
    // A duel has no amount to show, so this icon gets no badge and the summary no reference to it.
    kind("Duel");
    // A colour goal: how many of each colour (which colours, each play decides).
    GameObject* colors = &kind("Color")->gameObject();
    // Faded to about a third, so the dots and numbers laid over it stand out.
    colors->GetComponent<engine::UIImage>()->color = Color::Hex(0xffffff, 0.35f);
    colors->AddComponent<IconRows>()->step = 30;
    auto* counters = colors->AddComponent<ColorTargetLevel>();
    for (int i = 0; i < 6; ++i) {
        auto* dot = UiStyle::Image(colors, "Colour" + std::to_string(i), "", {28, 28});
        dot->color = Color::Hex(0x5b3418, 0.75f);
        dot->cornerRadius = 14;
        UiStyle::Place(dot->gameObject(), {0.5f, 0.5f}, {0, 0}, {28, 28});
        auto* count =
            UiStyle::Text(&dot->gameObject(), "Count", "", TextStyle::HudNumber, {28, 24});
        count->fontSize = 16;
        UiStyle::Stretch(count->gameObject(), 2);
        // A dot and its number share one index in the two arrays; keep them in step. The dots
        // start hidden, and the number goes with its dot.
        counters->items[i] = &dot->gameObject();
        counters->counters[i] = count;
        dot->gameObject().SetActive(false);
    }
    summary->color = counters;
    return summary;
}

// One line of the card: an icon in a soft pill and a sentence.
engine::UILabel* Line(GameObject* body, const char* name, float y, engine::UIImage** icon) {
    auto* pill = UiStyle::Image(body, name, "", {470, 84});
    pill->color = Color::Hex(0xc98a4b, 0.16f);
    pill->cornerRadius = 42;
    pill->raycastTarget = false;
    UiStyle::Place(pill->gameObject(), {0.5f, 1}, {0, y}, {470, 84}, {0.5f, 0.5f});
    // A null icon means the caller fills the left end of the pill itself, as the goal line does
    // with GoalSummary, whose box has the same place and size.
    if (icon) {
        *icon = UiStyle::Image(&pill->gameObject(), "Icon", UiStyle::GoalIcon("None"), {60, 60});
        UiStyle::Place((*icon)->gameObject(), {0, 0.5f}, {50, 0}, {60, 60}, {0.5f, 0.5f});
    }
    auto* text = UiStyle::Text(&pill->gameObject(), "Text", "", TextStyle::Body, {360, 64});
    text->alignment = engine::TextAnchor::MiddleLeft;
    text->color = UiColor::Ink;
    text->bold = true;
    text->fontSize = 30;
    // The icon ends at 80, the text starts at 96 and ends at 456, which leaves 14 before the
    // pill's right end.
    UiStyle::Place(text->gameObject(), {0, 0.5f}, {96, 0}, {360, 64}, {0, 0.5f});
    return text;
}

// A row of the ranking: place, face, name and score.
GameObject* RankRow(GameObject& grid) {
    GameObject* row = UiStyle::Box(&grid, "Row", {480, 58});
    auto* back = row->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0xffffff, 0.55f);
    back->cornerRadius = 18;
    back->raycastTarget = false;
    auto text = [&](const char* name, float x, float width, engine::TextAnchor align) {
        auto* label = UiStyle::Text(row, name, "", TextStyle::Caption, {width, 44});
        label->color = UiColor::Ink;
        label->alignment = align;
        label->fontSize = 26;
        UiStyle::Place(label->gameObject(), {0, 0.5f}, {x, 0}, {width, 44}, {0, 0.5f});
    };
    // The columns are fixed offsets from the row's left edge: place 12 to 52, face 60 to 106, name
    // 118 to 318, score 326 to 466, in a row 480 wide. Widening one means moving those after it.
    text("Rank", 12, 40, engine::TextAnchor::MiddleCenter);
    auto* face = UiStyle::Image(row, "FBAvata", "", {46, 46});
    UiStyle::Place(face->gameObject(), {0, 0.5f}, {60, 0}, {46, 46}, {0, 0.5f});
    text("Name", 118, 200, engine::TextAnchor::MiddleLeft);
    text("Score", 326, 140, engine::TextAnchor::MiddleRight);
    return row;
}

}  // namespace

namespace {

// Builds the panel, the card and its page under one name. The panel named by below stays part of
// the page, is where closing leads, and also decides which title the card gets.
void BuildLevelPopup(PageKit& kit, const char* name, const char* below) {
    GameObject* panel = kit.AddPanel(name, PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 1060}, "-");
    UiStyle::Place(*card, {0.5f, 0.5f}, {0, 0}, {600, 1060});
    // Made a string so that the text is compared, not the two pointers.
    const bool challenge = std::string(below) == "ChallengePanel";
    if (challenge)
        PageKit::Phrase(PageKit::Title(card), "popup_title_challenge");
    else
        PageKit::Live(PageKit::Title(card), "popup_title", {{"n", "CurrentLevel"}});
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<LevelPopupView>();

    // The stars the best score earned.
    const float sizes[3] = {110, 144, 110};
    // The middle star is larger and sits 20 higher than its neighbours.
    const float xs[3] = {-140, 0, 140}, ys[3] = {-120, -100, -120};
    for (int i = 0; i < 3; ++i) {
        GameObject* holder =
            UiStyle::Box(body, "Star" + std::to_string(i + 1), {sizes[i], sizes[i]});
        UiStyle::Place(*holder, {0.5f, 1}, {xs[i], ys[i]}, {sizes[i], sizes[i]}, {0.5f, 0.5f});
        // The tilt follows from the offset: about 11.7 for the left star at -140, none for the
        // middle, -11.7 for the right.
        holder->localRotation = -xs[i] / 12;
        auto* image = UiStyle::Star(holder, "Image", sizes[i], false);
        UiStyle::Stretch(image->gameObject());
        auto* star = image->gameObject().AddComponent<ScoreStar>();
        // The loop index becomes the star type, so the first three StarType values must run in the
        // order the stars stand from left to right.
        star->starType = static_cast<StarType>(i);
        star->fromCurrentScore = false;
        star->fullStar = UiStyle::kStar;
        star->emptyStar = UiStyle::kStarEmpty;
    }

    // The goal and the limit in words.
    auto* goal = Line(body, "Goal", -250, nullptr);
    // Line returns the text label, so its parent is the pill that the goal icons belong in.
    view->target = GoalSummary(goal->gameObject().parent());
    engine::UIImage* limitIcon = nullptr;
    auto* limit = Line(body, "Limit", -350, &limitIcon);
    view->limitIcon = limitIcon;
    // Neither line gets a phrase here: this one component sits on the goal's label and is handed
    // the limit's label as well.
    goal->gameObject().AddComponent<TargetDescriptionDisplay>()->limitDes = limit;
    auto* best = UiStyle::Text(body, "Best", "", TextStyle::Caption, {400, 40});
    UiStyle::Place(best->gameObject(), {0.5f, 1}, {0, -418}, {400, 40}, {0.5f, 0.5f});
    PageKit::Live(best, "popup_best", {{"n", "BestScore"}});

    // Where the player stands among the characters.
    auto* rankCaption = UiStyle::Text(body, "RankCaption", "", TextStyle::Caption, {400, 36});
    rankCaption->color = UiColor::InkSoft;
    UiStyle::Place(rankCaption->gameObject(), {0.5f, 1}, {0, -470}, {400, 36}, {0.5f, 0.5f});
    PageKit::Phrase(rankCaption, "popup_ranking");
    engine::UIScrollList* list = UiStyle::List(body, "Ranking", {520, 216});
    UiStyle::Place(list->gameObject(), {0.5f, 1}, {0, -600}, {520, 216}, {0.5f, 0.5f});
    list->spacing = 8;
    list->padding = 12;
    content::RegisterCharacterArt();
    auto* ranking = list->gameObject().AddComponent<RankLevelMini>();
    ranking->grid = list->content;
    // The function itself is handed over, not a finished row, so the ranking can make a row for
    // each entry it needs.
    ranking->item = RankRow;

    // The start-up boosters to take into the level.
    BuildStartBoosters(body, -774);

    auto* play = UiStyle::Button(body, "Play", "", ButtonStyle::Green, {440, 140}, Icon::Play);
    UiStyle::Place(play->gameObject(), {0.5f, 0}, {0, 74}, {440, 140}, {0.5f, 0.5f});
    engine::UILabel* caption = PageKit::Caption(play);
    caption->fontSize = 56;
    // The view keeps this label because both OnEnable and the press below change its key.
    view->playCaption = PageKit::Phrase(caption, "button_play");
    auto* starter = play->gameObject().AddComponent<StarLevelButton>();
    PageKit::OnClick(play,
                     [starter = Handle<StarLevelButton>(starter), caption = view->playCaption] {
                         if (!starter || starter->starting()) return;
                         if (caption) {
                             caption->key = "button_letsgo";
                             caption->UpdateLabel();
                         }
                         starter->OnClick();
                     });

    // Closing leads back to the list below, as the back key does.
    auto* close = UiStyle::RoundButton(card, "Close", Icon::Close, ButtonStyle::Red, 96);
    UiStyle::Place(close->gameObject(), {1, 1}, {-6, -40}, {96, 100}, {0.5f, 0.5f});
    // The lambda outlives this call, so it keeps its own copy of the name instead of the caller's
    // pointer.
    const std::string back = below;
    PageKit::OnClick(close, [back] {
        if (UIAssistant::main) UIAssistant::main->ShowPage(back);
    });

    kit.AddPage(name, {below, name});
}

}  // namespace

void BuildLevelSelectedPopupPage(PageKit& kit) {
    BuildLevelPopup(kit, "LevelSelectedPopup", "LevelList");
}

void BuildLevelSelectedChallagePage(PageKit& kit) {
    BuildLevelPopup(kit, "LevelSelectedChallage", "ChallengePanel");
}
