#include "content/pages/ResultCard.h"

#include <algorithm>
#include <cmath>

#include "board/Level.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

// Fills the card when it opens: the stars pop in one after another, the score counts
// up. All in real time, so it plays whatever the game's speed.
class ResultView : public engine::Component {
  public:
    ResultKind kind = ResultKind::Win;
    Handle<engine::UILabel> title;
    Handle<engine::UILabel> headline;
    Handle<engine::UILabel> score;
    Handle<engine::UILabel> best;
    Handle<engine::UIImage> stars[3];
    Handle<engine::UILabel> goal;
    Handle<engine::UIImage> goalIcon;
    Handle<engine::UIImage> backIcon;
    Handle<engine::UILabel> nextLabel;
    Handle<engine::UIImage> nextIcon;

  protected:
    void OnEnable() override {
        state_ = LevelPageLink::Current();
        clock_ = 0;
        title->text = "Level " + std::to_string(state_.level);
        const int thresholds[3] = {state_.firstStarScore, state_.secondStarScore,
                                   state_.thirdStarScore};
        earned_ = 0;
        for (int i = 0; i < 3; ++i)
            if (state_.score >= thresholds[i]) earned_ = i + 1;
        goalIcon->sprite = UiStyle::GoalIcon(state_.goal);
        if (kind == ResultKind::Lose) {
            const LoseReason why = LoseReasonOf(state_);
            headline->text = why.headline;
            goal->text = why.detail;
        } else {
            static const char* const praise[] = {"Well done!", "Well done!", "Great!", "Sweet!"};
            headline->text = kind == ResultKind::BestScore ? "New best score!" : praise[earned_];
            goal->text = "Goal complete";
        }
        const int shownBest =
            std::max(state_.bestScore, kind == ResultKind::Lose ? 0 : state_.score);
        best->text = shownBest > 0 ? "Best  " + UiStyle::Thousands(shownBest) : "";
        // The way back leads to the level list, or home while the game has none.
        const bool list = UIAssistant::main && UIAssistant::main->FindPage("LevelList");
        backIcon->sprite = UiStyle::IconSprite(list ? Icon::List : Icon::Home);
        // After the last level the way on leads back to the menu.
        if (nextLabel) {
            const bool more = Level::all.count(state_.level + 1) > 0;
            nextLabel->text = more ? "Next level" : "Main menu";
            nextIcon->sprite = UiStyle::IconSprite(more ? Icon::Next : Icon::Home);
        }
        Pose();
    }
    void LateUpdate() override {
        clock_ += runtime().unscaledDeltaTime();
        Pose();
    }

  private:
    static constexpr float kFirstStar = 0.35f, kStarGap = 0.32f, kPop = 0.3f;
    static constexpr float kCountSeconds = 1.1f;

    void Pose() {
        const float t = std::clamp((clock_ - 0.2f) / kCountSeconds, 0.0f, 1.0f);
        const float eased = 1 - (1 - t) * (1 - t);
        score->text = UiStyle::Thousands(std::lround(state_.score * eased));
        for (int i = 0; i < 3; ++i) {
            GameObject& star = stars[i]->gameObject();
            const float local = clock_ - (kFirstStar + kStarGap * i);
            const bool lit = i < earned_ && local >= 0;
            stars[i]->sprite = lit ? UiStyle::kStar : UiStyle::kStarEmpty;
            float s = 1;
            if (lit && local < kPop) {
                // Out of nothing, past full size and back: a pop.
                const float p = local / kPop;
                s = p < 0.6f ? 1.35f * (p / 0.6f) : 1.35f - 0.35f * ((p - 0.6f) / 0.4f);
            }
            star.localScale = {s, s, 1};
        }
    }

    LevelPageState state_;
    float clock_ = 0;
    int earned_ = 0;
};

// Keeps turning (the rays behind a best score).
void Spin(GameObject& obj, float secondsPerTurn) {
    engine::AnimationClip clip("Spin", secondsPerTurn, engine::WrapMode::Loop);
    clip.Rotation("", {{0.0f, 0.0f}, {secondsPerTurn, -360.0f}});
    clip.Finish();
    auto* anim = obj.AddComponent<engine::Animation>();
    anim->useUnscaledTime = true;
    anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(clip)));
    anim->clip = "Spin";
    anim->playAutomatically = true;
}

// "3 blocks left", "1 block left".
std::string Left(int n, const std::string& one, const std::string& many,
                 const std::string& after = "left") {
    std::string text = UiStyle::Thousands(n);
    for (const std::string& word : {n == 1 ? one : many, after})
        if (!word.empty()) text += " " + word;
    return text;
}

}  // namespace

LoseReason LoseReasonOf(const LevelPageState& s) {
    const int left = std::max(0, s.goalLeft);
    if (s.goal == "Duel" && left > 0)
        return {"Your rival won", "Rival's jam on " + Left(left, "cell", "cells", "")};
    if (s.goal != "None" && s.goal != "Duel" && left > 0) {
        const char* const headline = "The goal was not reached";
        if (s.goal == "Jelly") return {headline, Left(left, "jelly", "jelly")};
        if (s.goal == "Block") return {headline, Left(left, "block", "blocks")};
        if (s.goal == "Color") return {headline, Left(left, "candy", "candies")};
        if (s.goal == "SugarDrop")
            return {headline, Left(left, "sugar drop", "sugar drops", "to bring down")};
        if (s.goal == "HoneyDrop")
            return {headline, Left(left, "honey drop", "honey drops", "to bring down")};
        if (s.goal == "LuckyDrop")
            return {headline, Left(left, "lucky clover", "lucky clovers", "to bring down")};
        if (s.goal == "Jam") return {headline, Left(left, "cell", "cells", "without jam")};
        return {headline, Left(left, "", "", "left to go")};
    }
    if (s.score < s.firstStarScore)
        return {"Not enough points",
                UiStyle::Thousands(s.firstStarScore - s.score) + " points to go"};
    // The goal and the points were both there: the board itself ran out of moves.
    return {"No more moves", "No move was left on the board"};
}

void BuildResultPage(PageKit& kit, const std::string& panelName, ResultKind kind) {
    const bool win = kind != ResultKind::Lose;
    GameObject* panel = kit.AddPanel(panelName, PanelMotion::Popup);
    // The sky behind already darkens the board's place; the dim only softens it.
    panel->FindChild("Dim")->GetComponent<engine::UIImage>()->color = Color::Hex(0x12082a, 0.25f);

    GameObject* card = kit.PopupCard(panel, {620, 880}, "Level 1");
    UiStyle::Place(*card, {0.5f, 0.5f}, {0, -30}, {620, 880});
    if (kind == ResultKind::BestScore) {
        // Rays behind the card, under its shadow.
        auto* rays = UiStyle::Image(card, "Rays", UiStyle::kRays, {1100, 1100});
        rays->raycastTarget = false;
        UiStyle::Place(rays->gameObject(), {0.5f, 1}, {0, -200}, {1100, 1100}, {0.5f, 0.5f});
        rays->gameObject().SetSiblingIndex(0);
        Spin(rays->gameObject(), 30);
    }
    GameObject* body = card->FindChild("Body");
    auto* view = panel->AddComponent<ResultView>();
    view->kind = kind;
    view->title = card->FindDescendant("Ribbon/Title")->GetComponent<engine::UILabel>();

    // Stars: the middle one larger and higher.
    const float sizes[3] = {130, 170, 130};
    const float xs[3] = {-165, 0, 165}, ys[3] = {-120, -95, -120};
    for (int i = 0; i < 3; ++i) {
        GameObject* holder =
            UiStyle::Box(body, "Star" + std::to_string(i + 1), {sizes[i], sizes[i]});
        UiStyle::Place(*holder, {0.5f, 1}, {xs[i], ys[i]}, {sizes[i], sizes[i]}, {0.5f, 0.5f});
        holder->localRotation = -xs[i] / 12;
        view->stars[i] = UiStyle::Star(holder, "Image", sizes[i], false);
        UiStyle::Stretch(view->stars[i]->gameObject());
    }

    view->headline = UiStyle::Text(body, "Headline", "", TextStyle::Heading, {520, 64});
    view->headline->color = win ? Color::Hex(0xd0346c) : UiColor::Ink;
    UiStyle::Place(view->headline->gameObject(), {0.5f, 1}, {0, -240}, {520, 64}, {0.5f, 0.5f});

    auto* scoreCaption =
        UiStyle::Text(body, "ScoreCaption", "SCORE", TextStyle::Caption, {300, 36});
    UiStyle::Place(scoreCaption->gameObject(), {0.5f, 1}, {0, -305}, {300, 36}, {0.5f, 0.5f});
    view->score = UiStyle::Text(body, "Score", "0", TextStyle::Number, {460, 90});
    UiStyle::Place(view->score->gameObject(), {0.5f, 1}, {0, -360}, {460, 90}, {0.5f, 0.5f});
    view->best = UiStyle::Text(body, "Best", "", TextStyle::Caption, {400, 36});
    UiStyle::Place(view->best->gameObject(), {0.5f, 1}, {0, -418}, {400, 36}, {0.5f, 0.5f});

    // The goal, in a pill: done, or how much was missing.
    auto* pill = UiStyle::Image(body, "Goal", "", {420, 70});
    pill->color = win ? Color::Hex(0x3fbf4a, 0.16f) : Color::Hex(0xe8464f, 0.14f);
    pill->cornerRadius = 35;
    pill->raycastTarget = false;
    UiStyle::Place(pill->gameObject(), {0.5f, 1}, {0, -478}, {420, 70}, {0.5f, 0.5f});
    view->goalIcon =
        UiStyle::Image(&pill->gameObject(), "Icon", UiStyle::GoalIcon("None"), {50, 50});
    UiStyle::Place(view->goalIcon->gameObject(), {0, 0.5f}, {44, 0}, {50, 50}, {0.5f, 0.5f});
    view->goal = UiStyle::Text(&pill->gameObject(), "Text", "", TextStyle::Caption, {320, 44});
    view->goal->fontSize = 28;
    view->goal->color = win ? Color::Hex(0x2a8a33) : Color::Hex(0xb8323b);
    UiStyle::Place(view->goal->gameObject(), {0.5f, 0.5f}, {30, 0}, {320, 44});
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
        auto* text =
            UiStyle::Text(&badge->gameObject(), "Text", "NEW\nBEST", TextStyle::Title, {110, 90});
        text->fontSize = 30;
        text->outlineWidth = 3;
        UiStyle::Place(text->gameObject(), {0.5f, 0.5f}, {0, 0}, {110, 90});
    }

    // Buttons: the main way on, wide; the others round, below it.
    if (win) {
        auto* next =
            UiStyle::Button(body, "Next", "Next level", ButtonStyle::Green, {460, 120}, Icon::Next);
        UiStyle::Place(next->gameObject(), {0.5f, 0}, {0, 176}, {460, 120}, {0.5f, 0.5f});
        PageKit::OnClick(next, [] { LevelPageLink::Run(LevelPageLink::playNextLevel, "Field"); });
        view->nextLabel =
            next->gameObject().FindDescendant("Face/Label")->GetComponent<engine::UILabel>();
        view->nextIcon =
            next->gameObject().FindDescendant("Face/Icon")->GetComponent<engine::UIImage>();
    } else {
        auto* retry = UiStyle::Button(body, "Retry", "Try again", ButtonStyle::Green, {460, 120},
                                      Icon::Restart);
        UiStyle::Place(retry->gameObject(), {0.5f, 0}, {0, 176}, {460, 120}, {0.5f, 0.5f});
        PageKit::OnClick(retry, [] { LevelPageLink::Run(LevelPageLink::restartLevel, "Field"); });
    }
    auto* list = UiStyle::RoundButton(body, "List", Icon::List, ButtonStyle::Blue, 104);
    UiStyle::Place(list->gameObject(), {0.5f, 0}, {win ? -80.0f : 0.0f, 52}, {104, 110},
                   {0.5f, 0.5f});
    PageKit::OnClick(list, [] { LevelPageLink::Run(LevelPageLink::backToList, "LevelList"); });
    view->backIcon = list->gameObject().FindChild("Icon")->GetComponent<engine::UIImage>();
    if (win) {
        auto* retry = UiStyle::RoundButton(body, "Retry", Icon::Restart, ButtonStyle::Orange, 104);
        UiStyle::Place(retry->gameObject(), {0.5f, 0}, {80, 52}, {104, 110}, {0.5f, 0.5f});
        PageKit::OnClick(retry, [] { LevelPageLink::Run(LevelPageLink::restartLevel, "Field"); });
    }

    auto& page = kit.AddPage(panelName, {"ResultSky", panelName.c_str()});
    page.soundtrack = "Menu";
    page.setTimeScale = true;
    page.timeScale = 1;
}
