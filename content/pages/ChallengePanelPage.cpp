// "ChallengePanel": the challenge levels, a row each: the goal, the stars won, the best
// total and the button that plays it or, while it is locked, shows its price in stars.
// The stars to spend are counted at the top.
#include "ads/HouseBanner.h"
#include "content/MapArt.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/HubBar.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIScrollView.h"
#include "screens/ChallengeManager.h"
#include "screens/LevelButton.h"
#include "screens/TargetControl.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kRow{640, 140};

// Text that never takes a press: labels laid over the Play button must let the tap through to it.
engine::UILabel* Label(GameObject* parent, const char* name, Vec2 size, int fontSize,
                       TextStyle style = TextStyle::Body) {
    auto* label = UiStyle::Text(parent, name, "", style, size);
    label->fontSize = fontSize;
    label->raycastTarget = false;
    return label;
}

// The goal of the row's level: an icon per goal kind with its number, shown by
// TargetControl for the goal the level has.
void Goal(GameObject* row) {
    GameObject* targets = UiStyle::Box(row, "Targets", {120, 120});
    UiStyle::Place(*targets, {0, 0.5f}, {70, 0}, {120, 120}, {0.5f, 0.5f});
    auto* control = targets->AddComponent<TargetControl>();
    // The kinds are stacked in the same place, each filling the whole box, so the row reads
    // properly only while a single one is shown.
    for (const std::string& goal : TargetNames()) {
        GameObject* kind = UiStyle::Box(targets, goal, {120, 120});
        UiStyle::Stretch(*kind);
        auto* icon = UiStyle::Image(kind, "Icon", UiStyle::GoalIcon(goal), {76, 76});
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        UiStyle::Place(icon->gameObject(), {0.5f, 1}, {0, -44}, {76, 76}, {0.5f, 0.5f});
        auto* count = Label(kind, "Count", {120, 36}, 26, TextStyle::Caption);
        count->color = UiColor::Ink;
        UiStyle::Place(count->gameObject(), {0.5f, 0}, {0, 18}, {120, 36}, {0.5f, 0.5f});
        // Ties each goal's name to the label TargetControl writes to. The fields are not all named
        // after the goals: "SugarDrop" goes to Surger, "HoneyDrop" to Honey. A name that matches
        // none of these lines still gets its icon and label, but the control is handed no label
        // for it.
        if (goal == "Jelly") control->Jelly = count;
        if (goal == "Block") control->Block = count;
        if (goal == "None") control->None = count;
        if (goal == "SugarDrop") control->Surger = count;
        if (goal == "HoneyDrop") control->Honey = count;
        if (goal == "LuckyDrop") control->Lucky = count;
        if (goal == "Jam") control->Jam = count;
    }
}

// Makes one row inside the list's content, without a position of its own, since the list spaces
// its children. Given to ChallengeManager as a function, so rows are made when the manager calls
// for them.
GameObject* Row(GameObject& grid) {
    GameObject* row = UiStyle::Box(&grid, "Row", kRow);
    auto* back = row->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0xfff7e8, 0.92f);
    back->cornerRadius = 30;
    back->outlineWidth = 4;
    back->outlineColor = UiColor::CardEdge.WithAlpha(0.7f);
    // With the backing, the stars, the goal icons and the labels all letting presses through, Play
    // is the one part of a row that answers to a tap.
    back->raycastTarget = false;
    Goal(row);

    auto* stars = UiStyle::Image(row, "Stars", "", {170, 68});
    stars->raycastTarget = false;
    UiStyle::Place(stars->gameObject(), {0, 0.5f}, {230, 20}, {170, 68}, {0.5f, 0.5f});
    // Given one picture for each number of stars from one to three; there is none for zero.
    auto* memory = stars->gameObject().AddComponent<ScoreStarFromMemory>();
    memory->oneStar = content::MapStarsSprite(1);
    memory->twoStar = content::MapStarsSprite(2);
    memory->threeStar = content::MapStarsSprite(3);
    // Under the stars, the best total of the level.
    auto* best = Label(row, "Name", {220, 44}, 32, TextStyle::Heading);
    best->color = UiColor::Ink;
    UiStyle::Place(best->gameObject(), {0, 0.5f}, {230, -34}, {220, 44}, {0.5f, 0.5f});

    // Where the goal would be, a note while the game has no such level yet.
    auto* soon = Label(row, "Soon", {130, 90}, 26, TextStyle::Caption);
    soon->color = UiColor::Ink;
    soon->wrap = true;
    // Centred on the same point as the goal icons, so the note and the goal must not be shown
    // together.
    UiStyle::Place(soon->gameObject(), {0, 0.5f}, {70, 0}, {130, 90}, {0.5f, 0.5f});
    PageKit::Phrase(soon, "challenge_soon");
    soon->gameObject().SetActive(false);

    const Vec2 size{190, 100};
    auto* play = UiStyle::Button(row, "Play", "", ButtonStyle::Green, size);
    UiStyle::Place(play->gameObject(), {1, 0.5f}, {-115, 4}, size, {0.5f, 0.5f});
    GameObject& button = play->gameObject();
    // The button carries two faces at once: the word "Text", shown at first, and the price, "Star"
    // with "Image", hidden. Swapping faces means switching all three objects.
    auto* text = Label(&button, "Text", {150, 60}, 38, TextStyle::OnButton);
    UiStyle::Place(text->gameObject(), {0.5f, 0.5f}, {0, 6}, {150, 60}, {0.5f, 0.5f});
    PageKit::Phrase(text, "button_play");
    auto* price = Label(&button, "Star", {80, 60}, 40, TextStyle::OnButton);
    // The price spans -68 to 12 from the button's centre and the star 13 to 71, so the two sit
    // side by side without touching.
    UiStyle::Place(price->gameObject(), {0.5f, 0.5f}, {-28, 6}, {80, 60}, {0.5f, 0.5f});
    price->gameObject().SetActive(false);
    auto* icon = UiStyle::Image(&button, "Image", UiStyle::kStar, {58, 58});
    icon->raycastTarget = false;
    UiStyle::Place(icon->gameObject(), {0.5f, 0.5f}, {42, 6}, {58, 58}, {0.5f, 0.5f});
    icon->gameObject().SetActive(false);
    return row;
}

}  // namespace

void BuildChallengePanelPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("ChallengePanel", PanelMotion::Fade);
    UiStyle::Sky(panel);
    // Registered before the manager gets Row, because the rows ask for the map's star sprites.
    content::RegisterMapArt();

    auto* title = UiStyle::Text(panel, "Title", "", TextStyle::Title, {600, 90});
    title->fontSize = 64;
    UiStyle::Place(title->gameObject(), {0.5f, 1}, {0, -200}, {600, 90}, {0.5f, 0.5f});
    PageKit::Phrase(title, "challenge_title");

    auto* back = UiStyle::RoundButton(panel, "Back", Icon::Home, ButtonStyle::Blue, 100);
    UiStyle::Place(back->gameObject(), {0, 1}, {70, -75}, {100, 105}, {0.5f, 0.5f});
    PageKit::OnClick(back, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("MainMenu");
    });
    // One label, two users: the value template below fills it from "TotalStar", and the manager
    // receives it as starText.
    auto* stars = CounterPod(panel, "Stars", Icon::Star, {0.5f, 1}, {0, -75});
    PageKit::Value(stars, "{n}", {{"n", "TotalStar"}});
    auto* caption = UiStyle::Text(panel, "StarsCaption", "", TextStyle::Caption, {300, 36});
    caption->color = UiColor::HudCaption;
    UiStyle::Place(caption->gameObject(), {0.5f, 1}, {0, -138}, {300, 36}, {0.5f, 0.5f});
    PageKit::Phrase(caption, "challenge_stars");

    // The list ends above the menus' banner, so its last row can be scrolled into reach.
    constexpr float kBottom = HouseBannerProvider::kHeight + 12, kHeight = 1020 - kBottom;
    // The list stands on its bottom edge at kBottom, and its height is 1020 less that, so its top
    // stays at 1020 whatever the banner's height. A banner of 100 would give a bottom of 112 and a
    // height of 908.
    engine::UIScrollList* list = UiStyle::List(panel, "List", {680, kHeight});
    UiStyle::Place(list->gameObject(), {0.5f, 0}, {0, kBottom}, {680, kHeight}, {0.5f, 0});
    list->spacing = 14;
    list->padding = 14;

    auto* manager = panel->AddComponent<ChallengeManager>();
    // Rows go into the list's content, the part that scrolls, not into the list object itself.
    manager->grid = &list->content->gameObject();
    manager->item = Row;
    // The two looks of the Play button, handed over as sprites so that the manager can change a
    // button without rebuilding it.
    manager->btnRed = UiStyle::ButtonSprite(ButtonStyle::Red);
    manager->btnGreen = UiStyle::ButtonSprite(ButtonStyle::Green);
    manager->starText = stars;
    manager->btnBack = back;

    auto& page = kit.AddPage("ChallengePanel", {"ChallengePanel"});
    page.soundtrack = "Menu";
    // The page sets normal speed itself, so it does not depend on the time scale the page before
    // it left behind.
    page.setTimeScale = true;
    page.timeScale = 1;
}
