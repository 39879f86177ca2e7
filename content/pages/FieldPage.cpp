// "Field": the bar over the board (level, moves or time, score with its stars, the
// goal), the pause button, and the rectangle the board camera fits the board into.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Chip.h"
#include "board/GameCamera.h"
#include "content/BlockerArt.h"
#include "content/BoardArt.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/LevelPageLink.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kTopHeight = 250;
constexpr float kBottomHeight = 150;

// Keeps the board's reserved rectangle in step with the layout, which follows the
// window's shape.
class FieldAreaLayout : public engine::Component {
  protected:
    // Before the area's own OnEnable reads the rectangle (it sits first on the object).
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }

  private:
    void Sync() {
        auto* area = gameObject().GetComponent<FieldArea>();
        auto* rect = gameObject().GetComponent<engine::RectTransform>();
        if (!area || !rect) return;
        const Vec2 parent = engine::RectTransform::ParentSizeOf(gameObject());
        const Vec2 size = rect->size(), position = rect->anchoredPosition();
        if (size == area->rectSize && position == area->rectPosition && parent == area->parentSize)
            return;
        area->rectSize = size;
        area->rectPosition = position;
        area->parentSize = parent;
        if (FieldArea::main() == area) {
            area->UpdateParameters();
            if (GameCamera* camera = GameCamera::main.get(); camera && camera->playing)
                camera->OnScreenResize();
        }
    }
};

// Reads the running level every frame; the score rolls towards its value in real time.
class FieldHudView : public engine::Component {
  public:
    engine::Handle<engine::UILabel> level;
    engine::Handle<engine::UILabel> limit;
    engine::Handle<engine::UILabel> limitCaption;
    engine::Handle<engine::UIImage> limitPod;
    engine::Handle<engine::UILabel> score;
    engine::Handle<engine::UIImage> bar;
    engine::Handle<engine::UIImage> stars[3];
    engine::Handle<engine::RectTransform> starSpots[3];
    engine::Handle<engine::UILabel> goal;
    engine::Handle<engine::UIImage> goalIcon;
    // A colour goal: one chip of each colour wanted, with the count still wanted. The
    // chips destroyed for the goal fly to these ("ColorTargetItemRed", ...).
    engine::Handle<engine::RectTransform> colorItems[6];
    engine::Handle<engine::UILabel> colorCounts[6];
    engine::Handle<GameObject> duel;
    engine::Handle<engine::UILabel> duelMine;
    engine::Handle<engine::UILabel> duelRival;

  protected:
    void OnEnable() override {
        shown_ = static_cast<float>(LevelPageLink::Current().score);
        Refresh(0);
    }
    void LateUpdate() override { Refresh(runtime().unscaledDeltaTime()); }

  private:
    void Refresh(float dt) {
        const LevelPageState s = LevelPageLink::Current();
        const float top = static_cast<float>(std::max(1, s.thirdStarScore));
        const float speed = std::max(top * 0.3f, 300.0f);
        const float target = static_cast<float>(s.score);
        shown_ = target > shown_ ? std::min(target, shown_ + speed * dt) : target;
        // Most frames change nothing the HUD shows.
        if (drawn_ && s == drawnState_ && shown_ == drawnShown_) return;
        drawn_ = true;
        drawnState_ = s;
        drawnShown_ = shown_;

        level->text = "LEVEL " + std::to_string(s.level);
        if (s.timed) {
            limit->text = UiStyle::Clock(s.timeLeft);
            limitCaption->text = "TIME";
        } else {
            limit->text = std::to_string(std::max(0, s.movesLeft));
            limitCaption->text = "MOVES";
        }
        // The counter warms up as the limit runs out.
        const bool low = s.timed ? s.timeLeft <= 10 : s.movesLeft <= 5;
        limit->color = low ? Color::Hex(0xff8a7a) : UiColor::HudText;
        limitPod->outlineColor = low ? Color::Hex(0xff6b6b, 0.9f) : Color::Hex(0xb89cff, 0.45f);

        score->text = UiStyle::Thousands(static_cast<long long>(std::lround(shown_)));
        bar->fillAmount = std::clamp(shown_ / top, 0.0f, 1.0f);
        const int thresholds[3] = {s.firstStarScore, s.secondStarScore, s.thirdStarScore};
        for (int i = 0; i < 3; ++i) {
            const bool earned = shown_ >= thresholds[i];
            stars[i]->sprite = earned ? UiStyle::kStar : UiStyle::kStarEmpty;
            const float x = std::clamp(thresholds[i] / top, 0.0f, 1.0f);
            starSpots[i]->anchorMin.x = starSpots[i]->anchorMax.x = x;
        }

        goalIcon->sprite = UiStyle::GoalIcon(s.goal);
        const bool isDuel = s.goal == "Duel";
        if (duel->activeSelf() != isDuel) duel->SetActive(isDuel);
        if (isDuel) {
            duelMine->text = std::to_string(s.duelMine);
            duelRival->text = std::to_string(s.duelRival);
        }
        if (s.goal == "None")
            goal->text = UiStyle::Thousands(std::max(0, s.firstStarScore - s.score));
        else if (s.goal == "Duel")
            goal->text = "VS";
        else
            goal->text = std::to_string(std::max(0, s.goalLeft));
        ShowColors(s);
    }
    // The wanted colours side by side, in two rows when there are more than three; the
    // single goal icon and number make way for them.
    void ShowColors(const LevelPageState& s) {
        std::vector<int> wanted;
        if (s.goal == "Color")
            for (int id = 0; id < 6; ++id)
                if (s.colorLeft[id] > 0) wanted.push_back(id);
        const bool colors = !wanted.empty();
        goalIcon->gameObject().SetActive(!colors);
        goal->gameObject().SetActive(!colors);
        const int n = static_cast<int>(wanted.size());
        const bool twoRows = n > 3;
        const float icon = twoRows ? 34 : 48, gap = twoRows ? 48 : 52;
        for (int id = 0; id < 6; ++id) {
            GameObject& item = colorItems[id]->gameObject();
            const auto at = std::find(wanted.begin(), wanted.end(), id);
            item.SetActive(at != wanted.end());
            if (at == wanted.end()) continue;
            const int k = static_cast<int>(at - wanted.begin());
            const int row = twoRows ? k / 3 : 0;
            const int inRow = twoRows ? std::min(3, n - row * 3) : n;
            const float x = (k % 3 - (inRow - 1) / 2.0f) * gap;
            const float y = twoRows ? (row == 0 ? 50.0f : 4.0f) : 28.0f;
            UiStyle::Place(item, {0.5f, 0.5f}, {x, y}, {icon, icon});
            engine::UILabel& count = *colorCounts[id];
            count.text = std::to_string(s.colorLeft[id]);
            count.fontSize = twoRows ? 20 : 28;
            UiStyle::Place(count.gameObject(), {0.5f, 0}, {0, 4}, {gap, twoRows ? 22.0f : 30.0f},
                           {0.5f, 1});
        }
    }
    float shown_ = 0;
    bool drawn_ = false;
    LevelPageState drawnState_;
    float drawnShown_ = 0;
};

engine::UIImage* Pod(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
    auto* pod = UiStyle::Image(parent, name, "", size);
    pod->color = Color::Hex(0x160c36, 0.72f);
    pod->cornerRadius = std::min(size.x, size.y) * 0.32f;
    pod->outlineWidth = 3;
    pod->outlineColor = Color::Hex(0xb89cff, 0.45f);
    UiStyle::Place(pod->gameObject(), anchor, at, size, {0.5f, 0.5f});
    return pod;
}

}  // namespace

void BuildFieldPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("FieldHud", PanelMotion::HudBars);
    auto* view = panel->AddComponent<FieldHudView>();

    // The board's rectangle between the two bars.
    GameObject* area = UiStyle::Box(panel, "FieldArea");
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    areaRect->sizeDelta = {-24, -(kTopHeight + kBottomHeight + 20)};
    areaRect->SetAnchoredPosition({0, (kBottomHeight - kTopHeight) / 2});
    area->AddComponent<FieldAreaLayout>();
    area->AddComponent<FieldArea>();

    // --- the bar along the top
    GameObject* top = UiStyle::Box(panel, "Top");
    auto* topRect = top->GetComponent<engine::RectTransform>();
    topRect->anchorMin = {0, 1};
    topRect->anchorMax = {1, 1};
    topRect->pivot = {0.5f, 1};
    topRect->sizeDelta = {0, kTopHeight};
    topRect->SetAnchoredPosition({0, 0});
    auto* back = UiStyle::Image(top, "Back", UiStyle::kHudBar, {720, kTopHeight});
    UiStyle::Stretch(back->gameObject());
    // Wide windows: the bar reaches the screen's edges.
    back->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {240, 0};
    back->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});

    GameObject* content = UiStyle::Box(top, "Content", {720, kTopHeight});
    UiStyle::Place(*content, {0.5f, 1}, {0, 0}, {720, kTopHeight});

    view->level = UiStyle::Text(content, "Level", "LEVEL 1", TextStyle::HudCaption, {300, 40});
    view->level->fontSize = 26;
    view->level->color = Color::Hex(0xffd86b);
    UiStyle::Place(view->level->gameObject(), {0.5f, 1}, {0, -32}, {300, 40}, {0.5f, 0.5f});

    // moves or time, left
    view->limitPod = Pod(content, "Limit", {0, 1}, {104, -140}, {164, 150});
    view->limit = UiStyle::Text(&view->limitPod->gameObject(), "Value", "20", TextStyle::HudNumber,
                                {160, 80});
    view->limit->fontSize = 64;
    UiStyle::Place(view->limit->gameObject(), {0.5f, 0.5f}, {0, 14}, {160, 80});
    view->limitCaption = UiStyle::Text(&view->limitPod->gameObject(), "Caption", "MOVES",
                                       TextStyle::HudCaption, {160, 30});
    UiStyle::Place(view->limitCaption->gameObject(), {0.5f, 0.5f}, {0, -44}, {160, 30});

    // score with its bar and three stars, centre
    auto* scorePod = Pod(content, "Score", {0.5f, 1}, {0, -140}, {316, 150});
    auto* scoreCaption = UiStyle::Text(&scorePod->gameObject(), "Caption", "SCORE",
                                       TextStyle::HudCaption, {200, 30});
    UiStyle::Place(scoreCaption->gameObject(), {0.5f, 1}, {0, -22}, {200, 30});
    view->score =
        UiStyle::Text(&scorePod->gameObject(), "Value", "0", TextStyle::HudNumber, {300, 60});
    view->score->fontSize = 46;
    UiStyle::Place(view->score->gameObject(), {0.5f, 0.5f}, {0, 0}, {290, 56});
    auto* track = UiStyle::Image(&scorePod->gameObject(), "Bar", "", {250, 24});
    track->color = Color::Hex(0x000000, 0.45f);
    track->cornerRadius = 12;
    UiStyle::Place(track->gameObject(), {0.5f, 0}, {-10, 30}, {250, 24});
    view->bar = UiStyle::Image(&track->gameObject(), "Fill", UiStyle::kBarFill, {250, 24});
    UiStyle::Stretch(view->bar->gameObject(), 2);
    view->bar->fillAmount = 0;
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = UiStyle::Box(&track->gameObject(), "Notch", {40, 40});
        view->starSpots[i] =
            UiStyle::Place(*spot, {0.33f * (i + 1), 0.5f}, {0, 4}, {40, 40}, {0.5f, 0.5f});
        view->stars[i] = UiStyle::Star(spot, "Star", 40, false);
        UiStyle::Stretch(view->stars[i]->gameObject());
    }

    // the goal, right
    auto* goalPod = Pod(content, "Goal", {1, 1}, {-104, -140}, {164, 150});
    view->goalIcon =
        UiStyle::Image(&goalPod->gameObject(), "Icon", UiStyle::GoalIcon("None"), {64, 64});
    UiStyle::Place(view->goalIcon->gameObject(), {0.5f, 0.5f}, {0, 26}, {64, 64});
    view->goal =
        UiStyle::Text(&goalPod->gameObject(), "Value", "0", TextStyle::HudNumber, {160, 50});
    view->goal->fontSize = 40;
    UiStyle::Place(view->goal->gameObject(), {0.5f, 0.5f}, {0, -22}, {160, 50});
    content::RegisterBoardArt();
    for (int id = 0; id < 6; ++id) {
        auto* item = UiStyle::Image(&goalPod->gameObject(),
                                    std::string("ColorTargetItem") + Chip::ColorName(id),
                                    content::ChipSprite(id), {48, 48});
        item->raycastTarget = false;
        view->colorItems[id] = item->gameObject().GetComponent<engine::RectTransform>();
        view->colorCounts[id] =
            UiStyle::Text(&item->gameObject(), "Count", "0", TextStyle::HudNumber, {52, 30});
        item->gameObject().SetActive(false);
    }
    auto* goalCaption =
        UiStyle::Text(&goalPod->gameObject(), "Caption", "GOAL", TextStyle::HudCaption, {160, 30});
    UiStyle::Place(goalCaption->gameObject(), {0.5f, 0.5f}, {0, -56}, {160, 30});

    // --- the pause button, bottom left (boosters will sit to its right)
    GameObject* bottom = UiStyle::Box(panel, "Bottom");
    auto* bottomRect = bottom->GetComponent<engine::RectTransform>();
    bottomRect->anchorMin = {0, 0};
    bottomRect->anchorMax = {1, 0};
    bottomRect->pivot = {0.5f, 0};
    bottomRect->sizeDelta = {0, kBottomHeight};
    bottomRect->SetAnchoredPosition({0, 0});
    auto* pause =
        UiStyle::RoundButton(bottom, "PauseButton", Icon::Pause, ButtonStyle::Purple, 112);
    UiStyle::Place(pause->gameObject(), {0, 0.5f}, {86, 0}, {112, 118}, {0.5f, 0.5f});
    PageKit::OnClick(pause, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Pause");
    });

    // A duel: whose jam covers how much of the board, beside the pause button.
    auto* duel = UiStyle::Image(bottom, "Duel", "", {430, 96});
    duel->color = Color::Hex(0x160c36, 0.72f);
    duel->cornerRadius = 30;
    duel->outlineWidth = 3;
    duel->outlineColor = Color::Hex(0xb89cff, 0.45f);
    duel->raycastTarget = false;
    UiStyle::Place(duel->gameObject(), {0, 0.5f}, {400, 0}, {430, 96}, {0.5f, 0.5f});
    view->duel = &duel->gameObject();
    content::RegisterBlockerArt();
    auto side = [&](const char* name, const char* caption, const char* sprite, float x) {
        auto* jam =
            UiStyle::Image(&duel->gameObject(), std::string(name) + "Jam", sprite, {64, 64});
        jam->raycastTarget = false;
        UiStyle::Place(jam->gameObject(), {0.5f, 0.5f}, {x - 62, 0}, {64, 64});
        auto* label = UiStyle::Text(&duel->gameObject(), std::string(name) + "Caption", caption,
                                    TextStyle::HudCaption, {90, 30});
        UiStyle::Place(label->gameObject(), {0.5f, 0.5f}, {x + 8, 20}, {90, 30});
        auto* count = UiStyle::Text(&duel->gameObject(), name, "0", TextStyle::HudNumber, {90, 44});
        count->fontSize = 36;
        UiStyle::Place(count->gameObject(), {0.5f, 0.5f}, {x + 8, -14}, {90, 44});
        return count;
    };
    view->duelMine = side("Mine", "YOU", "Jam_A", -112);
    view->duelRival = side("Rival", "RIVAL", "Jam_B", 128);
    auto* versus =
        UiStyle::Text(&duel->gameObject(), "Versus", "VS", TextStyle::HudCaption, {60, 40});
    versus->fontSize = 28;
    versus->color = Color::Hex(0xffd86b);
    UiStyle::Place(versus->gameObject(), {0.5f, 0.5f}, {5, 0}, {60, 40});
    duel->gameObject().SetActive(false);

    auto& page = kit.AddPage("Field", {"FieldHud"});
    page.soundtrack = "Field";
    page.setTimeScale = true;
    page.timeScale = 1;
}
