/*
 * Builds the win, best score and lose cards and decides at each opening what they say.
 * BuildResultPage lays out the objects once and hands the changing labels and icons to a
 * ResultView on the panel; when the panel is enabled, that view reads the current level profile
 * and session and replaces the phrases set during building. For a loss it asks LoseReasonOf for
 * the phrases, and LoseReasonKeys has to list whatever that function can return, because the view
 * reports those keys as the ones it needs. The handles must be filled before the panel is first
 * enabled.
 */
#include "content/pages/ResultCard.h"

#include <algorithm>
#include <cmath>

#include "board/Level.h"
#include "content/PageKit.h"
#include "content/PromotedApps.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/GoalCounts.h"
#include "screens/LevelPageLink.h"
#include "screens/MainMenuManager.h"
#include "screens/ScoreBar.h"
#include "screens/TargetControl.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

// Picks the card's phrases when it opens: the headline by the stars or by what the
// play fell short of, the goal line, and where the buttons lead. The labels fill in the
// numbers; the score counts up and the stars pop in one after another, in real time.
class ResultView : public engine::Component, public INeedLocalization {
  public:
    // Set once by BuildResultPage. It separates the lose phrases from the win ones, and the best
    // score headline from the praise.
    ResultKind kind = ResultKind::Win;
    Handle<DinaLabel> headline;
    Handle<DinaLabel> goal;
    Handle<engine::UIImage> backIcon;
    // Filled on the two winning cards only. On a lose card it stays empty, which is how OnEnable
    // knows to skip the choice of the way on; nextIcon is filled together with it.
    Handle<DinaLabel> nextLabel;
    Handle<engine::UIImage> nextIcon;

    // These keys are chosen or pieced together while the card opens, so they are declared here in
    // full. A new phrase in OnEnable needs its key in this list as well.
    std::vector<std::string> RequriedLocalizationKeys() const override {
        std::vector<std::string> keys = LoseReasonKeys();
        for (const char* key : {"result_praise_1", "result_praise_2", "result_praise_3",
                                "result_new_best", "result_goal_done", "button_next_level",
                                "button_main_menu", "button_map", "button_challenge"})
            keys.push_back(key);
        return keys;
    }

  protected:
    void OnEnable() override {
        const LevelProfile* level = LevelProfile::main.get();
        const SessionAssistant* session = SessionAssistant::main.get();
        // Without a level or a session nothing can be worked out, and the card keeps the phrases
        // it had.
        if (!level || !session) return;
        const int score = session->score;
        int earned = 0;
        // There is no early exit, so the last star reached wins: with thresholds of 1000, 2000 and
        // 3000, a score of 2500 passes the first two and leaves earned at 2. The + 1 turns the
        // zero-based star type into a count.
        for (StarType s : {StarType::First, StarType::Second, StarType::Third})
            if (score >= StarScore(*level, s)) earned = static_cast<int>(s) + 1;
        if (kind == ResultKind::Lose) {
            // The remaining goal is taken from the session as it stands now, so the session must
            // still hold the finished play when the card opens.
            const LoseReason why = LoseReasonOf(level->target, goals::GoalLeft(*level, *session),
                                                score, level->firstStarScore);
            Say(headline, why.headline, {});
            std::vector<DinaLabel::Mask> masks;
            // The word fills {n} in the detail phrase. The stuck reason has no word and therefore
            // gets no mask.
            if (!why.word.empty()) masks.emplace_back("n", why.word);
            Say(goal, why.detail, std::move(masks));
        } else {
            // Praise keys run from 1 to 3. A win below the first star has earned at 0 and is
            // raised to 1, since there is no key ending in 0.
            Say(headline,
                kind == ResultKind::BestScore
                    ? "result_new_best"
                    : "result_praise_" + std::to_string(std::max(1, earned)),
                {});
            Say(goal, "result_goal_done", {});
        }
        // The way back leads to the level list, or home while the game has none or the
        // player came from the main menu's endless button.
        const bool endless = SessionAssistant::InEndlessMode(level->level);
        // Also false when there is no UIAssistant to ask, in which case the card shows the home
        // icon.
        const bool list = !endless && UIAssistant::main && UIAssistant::main->FindPage("LevelList");
        backIcon->sprite = UiStyle::IconSprite(list ? Icon::List : Icon::Home);
        // After the last level the way on leads back to the map (the menu without one); a
        // won challenge leads back to the challenge list, where the next one is unlocked.
        if (nextLabel) {
            const bool challenge = MainMenuManager::isLevelChallange(level->level);
            // The story stops before the challenges, which open from their own list.
            const bool more = !endless && !challenge && Level::all->count(level->level + 1) > 0 &&
                              !MainMenuManager::isLevelChallange(level->level + 1);
            // The order of the tests matters: a next level comes first, then the challenge list,
            // then the map, then the menu. If levels end at 20 and 21 is a challenge, winning 20
            // makes more false and challenge false, so the button names the map when there is a
            // level list. In endless mode list is already false, so outside a challenge the menu
            // is named.
            Say(nextLabel,
                more        ? "button_next_level"
                : challenge ? "button_challenge"
                : list      ? "button_map"
                            : "button_main_menu",
                {});
            // Must follow the same order as the caption above, or the icon and the words would
            // disagree. The challenge list and the map share one icon.
            nextIcon->sprite = UiStyle::IconSprite(more                ? Icon::Next
                                                   : challenge || list ? Icon::List
                                                                       : Icon::Home);
        }
    }

  private:
    // Key and masks are both set before UpdateLabel, so the text is rebuilt from a matching pair.
    // An empty list clears the masks left by an earlier opening; an empty handle is ignored.
    static void Say(const Handle<DinaLabel>& label, const std::string& key,
                    std::vector<DinaLabel::Mask> masks) {
        DinaLabel* l = label.get();
        if (!l) return;
        l->key = key;
        l->masks = std::move(masks);
        l->UpdateLabel();
    }
};

// Keeps turning (the rays behind a best score).
void Spin(GameObject& obj, float secondsPerTurn) {
    engine::AnimationClip clip("Spin", secondsPerTurn, engine::WrapMode::Loop);
    // The last key is a full turn, which looks the same as the first, so the loop repeats without
    // a jump. At 30 seconds per turn this is 12 degrees a second.
    clip.Rotation("", {{0.0f, 0.0f}, {secondsPerTurn, -360.0f}});
    clip.Finish();
    auto* anim = obj.AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    // The finished clip is moved into a shared constant object, so all its keys have to be added
    // before this point.
    anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(clip)));
    anim->clip = "Spin";
    anim->playAutomatically = true;
}

}  // namespace

// The tests run from the most specific reason to the least. A drop goal with 2 left and too few
// points reports the goal; with 0 left and 800 of 1000 points it reports the points. A negative
// goalLeft counts as 0, that is, as met.
LoseReason LoseReasonOf(FieldTarget goal, int goalLeft, int score, int firstStarScore) {
    const int left = std::max(0, goalLeft);
    if (goal == FieldTarget::Duel && left > 0)
        return {"result_lose_rival", "result_rival_cells", "RivalJamCount"};
    if (goal != FieldTarget::None && goal != FieldTarget::Duel && left > 0)
        return {"result_lose_goal", std::string("result_left_") + FieldTargetName(goal),
                "GoalLeft"};
    // Reached when the goal is met or the level has none. A score equal to the first star's is
    // enough and falls through to the last reason.
    if (score < firstStarScore)
        return {"result_lose_points", "result_points_to_go", "ScoreToFirstStar"};
    // The goal and the points were both there: the board itself ran out of moves.
    return {"result_lose_stuck", "result_lose_stuck_detail", ""};
}

// Has to be kept in step with LoseReasonOf by hand: a new reason there needs its keys here.
std::vector<std::string> LoseReasonKeys() {
    std::vector<std::string> keys = {"result_lose_rival",       "result_rival_cells",
                                     "result_lose_goal",        "result_lose_points",
                                     "result_points_to_go",     "result_lose_stuck",
                                     "result_lose_stuck_detail"};
    // The goal phrases are built from the names, so a new goal needs a phrase under "result_left_"
    // plus its name. None and Duel are left out because LoseReasonOf never forms such a key for
    // them.
    for (const std::string& goal : TargetNames())
        if (goal != "None" && goal != "Duel") keys.push_back("result_left_" + goal);
    return keys;
}

void BuildResultPage(PageKit& kit, const std::string& panelName, ResultKind kind) {
    const bool win = kind != ResultKind::Lose;
    GameObject* panel = kit.AddPanel(panelName, PanelMotion::Popup);
    // The sky behind already darkens the board's place; the dim only softens it.
    panel->FindChild("Dim")->GetComponent<engine::UIImage>()->color = Color::Hex(0x12082a, 0.25f);

    GameObject* card = kit.PopupCard(panel, {620, 880}, "-");
    UiStyle::Place(*card, {0.5f, 0.5f}, {0, -30}, {620, 880});
    if (kind == ResultKind::BestScore) {
        // Rays behind the card, under its shadow.
        auto* rays = UiStyle::Image(card, "Rays", UiStyle::kRays, {1100, 1100});
        rays->raycastTarget = false;
        UiStyle::Place(rays->gameObject(), {0.5f, 1}, {0, -200}, {1100, 1100}, {0.5f, 0.5f});
        // Created after the card's other children, the rays would be drawn over them; the first
        // place among the siblings puts them behind.
        rays->gameObject().SetSiblingIndex(0);
        Spin(rays->gameObject(), 30);
    }
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<ResultView>();
    view->kind = kind;
    PageKit::LevelTitle(PageKit::Title(card), "result_title", "popup_title_challenge");

    // Stars: the middle one larger and higher; they light one after another.
    const float sizes[3] = {130, 170, 130};
    const float xs[3] = {-165, 0, 165}, ys[3] = {-120, -95, -120};
    for (int i = 0; i < 3; ++i) {
        GameObject* holder =
            UiStyle::Box(body, "Star" + std::to_string(i + 1), {sizes[i], sizes[i]});
        UiStyle::Place(*holder, {0.5f, 1}, {xs[i], ys[i]}, {sizes[i], sizes[i]}, {0.5f, 0.5f});
        // The tilt comes from the position: -165 gives 13.75 degrees, 0 gives none and 165 gives
        // -13.75, so the outer stars lean away from each other evenly.
        holder->localRotation = -xs[i] / 12;
        auto* image = UiStyle::Star(holder, "Image", sizes[i], false);
        // The image fills a holder that carries place and tilt, so the pop can scale the image
        // without touching either.
        UiStyle::Stretch(image->gameObject());
        // Out of nothing, past full size and back: a pop.
        engine::AnimationClip pop("Pop", 0.3f);
        pop.Scale("", {{0.0f, 0.0f}, {0.18f, 1.35f}, {0.3f, 1.0f}}, engine::Interpolation::Smooth);
        pop.Finish();
        auto* anim = image->gameObject().AddComponent<engine::Animation>();
        anim->useUnscaledTime = true;
        anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(pop)));
        anim->clip = "Pop";
        auto* star = image->gameObject().AddComponent<ScoreStar>();
        star->starType = static_cast<StarType>(i);
        star->anim = anim;
        star->fullStar = UiStyle::kStar;
        star->emptyStar = UiStyle::kStarEmpty;
        // Gives 0.35, 0.67 and 0.99. The step of 0.32 is slightly longer than the 0.3 pop, so one
        // star settles before the next begins.
        star->firstTestAfter = 0.35f + 0.32f * i;
    }

    auto* headline = UiStyle::Text(body, "Headline", "", TextStyle::Heading, {520, 64});
    headline->color = win ? Color::Hex(0xd0346c) : UiColor::Ink;
    UiStyle::Place(headline->gameObject(), {0.5f, 1}, {0, -240}, {520, 64}, {0.5f, 0.5f});
    // A first phrase only; OnEnable sets the real key through this handle.
    view->headline = PageKit::Phrase(headline, win ? "result_praise_1" : "result_lose_points");

    auto* scoreCaption = UiStyle::Text(body, "ScoreCaption", "", TextStyle::Caption, {300, 36});
    UiStyle::Place(scoreCaption->gameObject(), {0.5f, 1}, {0, -305}, {300, 36}, {0.5f, 0.5f});
    PageKit::Phrase(scoreCaption, "result_score");
    auto* score = UiStyle::Text(body, "Score", "0", TextStyle::Number, {460, 90});
    UiStyle::Place(score->gameObject(), {0.5f, 1}, {0, -360}, {460, 90}, {0.5f, 0.5f});
    auto* counter = score->gameObject().AddComponent<ScoreCounter>();
    counter->countFromZero = true;
    counter->speed = 0.9f;
    auto* best = UiStyle::Text(body, "Best", "", TextStyle::Caption, {400, 36});
    UiStyle::Place(best->gameObject(), {0.5f, 1}, {0, -418}, {400, 36}, {0.5f, 0.5f});
    PageKit::Live(best, "result_best", {{"n", "BestScore"}});

    // The goal, in a pill: done, or how much was missing.
    auto* pill = UiStyle::Image(body, "Goal", "", {420, 70});
    pill->color = win ? Color::Hex(0x3fbf4a, 0.16f) : Color::Hex(0xe8464f, 0.14f);
    // Half the height of 70, which makes the ends full half circles.
    pill->cornerRadius = 35;
    pill->raycastTarget = false;
    UiStyle::Place(pill->gameObject(), {0.5f, 1}, {0, -478}, {420, 70}, {0.5f, 0.5f});
    // The icon of the level's goal kind.
    GameObject* icons = UiStyle::Box(&pill->gameObject(), "Icon", {50, 50});
    UiStyle::Place(*icons, {0, 0.5f}, {44, 0}, {50, 50}, {0.5f, 0.5f});
    // One icon per goal name, all stretched over the same box. TargetDialogControl is added to
    // that box after the loop, when all of them exist.
    for (const std::string& goal : TargetNames()) {
        auto* icon = UiStyle::Image(icons, goal, UiStyle::GoalIcon(goal), {50, 50});
        icon->preserveAspect = true;
        UiStyle::Stretch(icon->gameObject());
    }
    icons->AddComponent<TargetDialogControl>();
    // Between the goal's icon and the check mark.
    auto* goal = UiStyle::Text(&pill->gameObject(), "Text", "", TextStyle::Caption, {280, 64});
    goal->fontSize = 24;
    goal->wrap = true;  // a long reason takes two lines
    goal->color = win ? Color::Hex(0x2a8a33) : Color::Hex(0xb8323b);
    // The text spans 74 to 354 in the pill of 420. The icon ends at 69 and the check mark starts
    // at 360, so a wider text would run into one of them.
    UiStyle::Place(goal->gameObject(), {0.5f, 0.5f}, {4, 0}, {280, 64});
    view->goal = PageKit::Phrase(goal, win ? "result_goal_done" : "result_points_to_go");
    if (win) {
        auto* check = UiStyle::Image(&pill->gameObject(), "Check", UiStyle::IconSprite(Icon::Check),
                                     {40, 40});
        check->color = Color::Hex(0x3fbf4a);
        UiStyle::Place(check->gameObject(), {1, 0.5f}, {-40, 0}, {40, 40}, {0.5f, 0.5f});
    }

    if (kind == ResultKind::BestScore) {
        auto* badge = UiStyle::Image(card, "NewBest", UiStyle::kBadge, {170, 170});
        badge->raycastTarget = false;
        UiStyle::Place(badge->gameObject(), {1, 1}, {-30, -150}, {170, 170}, {0.5f, 0.5f});
        badge->gameObject().localRotation = -14;
        auto* text = UiStyle::Text(&badge->gameObject(), "Text", "", TextStyle::Title, {120, 90});
        text->fontSize = 30;
        text->outlineWidth = 3;
        UiStyle::Place(text->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 90});
        PageKit::Phrase(text, "result_new_best_badge");
    }

    // Buttons: the main way on, wide; the others round, below it.
    if (win) {
        auto* next = UiStyle::Button(body, "Next", "", ButtonStyle::Green, {460, 120}, Icon::Next);
        UiStyle::Place(next->gameObject(), {0.5f, 0}, {0, 176}, {460, 120}, {0.5f, 0.5f});
        PageKit::OnClick(next, [] { LevelPageLink::Run(LevelPageLink::playNextLevel, "Field"); });
        view->nextLabel = PageKit::Phrase(PageKit::Caption(next), "button_next_level");
        // Relies on the button keeping its icon under "Face/Icon"; the result is used unchecked,
        // so a change to that structure has to be matched here.
        view->nextIcon =
            next->gameObject().FindDescendant("Face/Icon")->GetComponent<engine::UIImage>();
    } else {
        auto* retry =
            UiStyle::Button(body, "Retry", "", ButtonStyle::Green, {460, 120}, Icon::Restart);
        UiStyle::Place(retry->gameObject(), {0.5f, 0}, {0, 176}, {460, 120}, {0.5f, 0.5f});
        PageKit::Phrase(PageKit::Caption(retry), "button_try_again");
        PageKit::OnClick(retry, [] { LevelPageLink::Run(LevelPageLink::restartLevel, "Field"); });
    }
    auto* list = UiStyle::RoundButton(body, "List", Icon::List, ButtonStyle::Blue, 104);
    // On a win the button shares the row with Retry, at -80 and 80, which leaves 56 between them.
    // On a loss the wide button is already Retry, so this one stands alone in the middle.
    UiStyle::Place(list->gameObject(), {0.5f, 0}, {win ? -80.0f : 0.0f, 52}, {104, 110},
                   {0.5f, 0.5f});
    // The action is the same whichever icon OnEnable puts on the button.
    PageKit::OnClick(list, [] { LevelPageLink::Run(LevelPageLink::backToList, "LevelList"); });
    view->backIcon = list->gameObject().FindChild("Icon")->GetComponent<engine::UIImage>();
    if (win) {
        auto* retry = UiStyle::RoundButton(body, "Retry", Icon::Restart, ButtonStyle::Orange, 104);
        UiStyle::Place(retry->gameObject(), {0.5f, 0}, {80, 52}, {104, 110}, {0.5f, 0.5f});
        PageKit::OnClick(retry, [] { LevelPageLink::Run(LevelPageLink::restartLevel, "Field"); });
    }

    // Under a won level's card, the promoted apps.
    if (win) content::AddWinTiles(panel, 85, body->FindChild("Next"));

    // The sky is a panel of its own, listed before the card and shared by the result pages.
    auto& page = kit.AddPage(panelName, {"ResultSky", panelName.c_str()});
    page.soundtrack = "Menu";
    page.setTimeScale = true;
    page.timeScale = 1;
}
