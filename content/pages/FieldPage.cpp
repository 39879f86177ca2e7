// "Field": the bar over the board (level, moves or time, score with its bar and stars,
// the goal), the pause button, the duel's jam counts, the praise after long cascades,
// and the rectangle the board camera fits the board into.
#include <algorithm>
#include <cmath>

#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/LevelProfile.h"
#include "content/BlockerArt.h"
#include "content/BoardArt.h"
#include "content/Characters.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "screens/ComboFeedback.h"
#include "screens/DuelTargetPanel.h"
#include "screens/ScoreBar.h"
#include "screens/TargetControl.h"
#include "session/SessionAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// These heights size the two bars and also cut the board's rectangle out of the panel, so changing
// one moves the bar and the board together.
constexpr float kTopHeight = 250;
constexpr float kBottomHeight = 150;

// Keeps the board's reserved rectangle in step with the layout, which follows the
// window's shape.
class FieldAreaLayout : public engine::Component {
  protected:
    // Before the area's own OnEnable reads the rectangle (it sits first on the object).
    void OnEnable() override { Sync(); }
    // Checked again after each frame's updates, because a resized window changes the parent
    // without enabling this object again.
    void LateUpdate() override { Sync(); }

  public:
    // Idle exactly when Sync would have nothing to do. InStep must compare the same three values
    // as Sync; if one were left out here, a change in it could go unnoticed while the component
    // counts as idle.
    bool IsIdle() const override { return InStep(); }

  private:
    bool InStep() const {
        const auto* area = gameObject().GetComponent<FieldArea>();
        const auto* rect = gameObject().GetComponent<engine::RectTransform>();
        // With either component missing Sync does nothing, so this counts as in step; otherwise
        // the object would never be idle.
        if (!area || !rect) return true;
        const Vec2 parent = engine::RectTransform::ParentSizeOf(gameObject());
        return engine::RectTransform::SizeOf(gameObject(), parent) == area->rectSize &&
               rect->anchoredPosition() == area->rectPosition && parent == area->parentSize;
    }
    // Copies the laid-out size, position and parent size into the FieldArea and, when one of them
    // changed, has the camera fit the board again.
    void Sync() {
        auto* area = gameObject().GetComponent<FieldArea>();
        auto* rect = gameObject().GetComponent<engine::RectTransform>();
        if (!area || !rect) return;
        // The parent's size once: the area's own size is worked out from it.
        const Vec2 parent = engine::RectTransform::ParentSizeOf(gameObject());
        const Vec2 size = engine::RectTransform::SizeOf(gameObject(), parent),
                   position = rect->anchoredPosition();
        // Stops here on an unchanged layout, so the camera is not refitted every frame.
        if (size == area->rectSize && position == area->rectPosition && parent == area->parentSize)
            return;
        // Stored before the calls below: they take no arguments, so the new rectangle reaches them
        // only through the area.
        area->rectSize = size;
        area->rectPosition = position;
        area->parentSize = parent;
        // An area that is not the main one just keeps its numbers. For the main one the order
        // matters: its parameters are brought up to date first, then the camera, if it is playing,
        // adapts to them.
        if (FieldArea::main() == area) {
            area->UpdateParameters();
            if (GameCamera* camera = GameCamera::main.get(); camera && camera->playing)
                camera->OnScreenResize();
        }
    }
};

// The limit counter warms up as the moves or seconds run out.
class LimitWarning : public engine::Component {
  public:
    // Handles, checked before use, so a pod or label that is gone is skipped.
    engine::Handle<engine::UIImage> pod;
    std::vector<engine::Handle<engine::UILabel>> values;

  protected:
    void LateUpdate() override {
        // Only colours: where nobody sees the game, nothing to warm up.
        if (runtime().unseen()) return engine::Component::LateUpdate();
        const SessionAssistant* session = SessionAssistant::main.get();
        const LevelProfile* level = LevelProfile::main.get();
        // Before a session or level exists nothing is recorded, so the first frame that has both
        // still sets the colours.
        if (!session || !level) return;
        // Low means 10 seconds or less on a timed level and 5 moves or fewer on any other: 6 moves
        // left keep the normal colour, 5 warm it. The counter cools down again if moves or time
        // are added.
        const bool low = level->limitation == Limitation::Time ? session->timeLeft <= 10
                                                               : session->movesCount <= 5;
        // Colours are written only when the state flips. drawn_ lets the first pass through even
        // though low_ already starts as false.
        if (drawn_ && low == low_) return;
        drawn_ = true;
        low_ = low;
        for (const auto& v : values)
            if (v) v->color = low ? Color::Hex(0xff8a7a) : UiColor::HudText;
        // The cool outline is the same colour Pod gives every pod, so after a warning the counter
        // matches its neighbours again.
        if (pod) pod->outlineColor = low ? Color::Hex(0xff6b6b, 0.9f) : Color::Hex(0xb89cff, 0.45f);
    }

  private:
    bool drawn_ = false;
    bool low_ = false;
};

// A rounded dark plate placed by its centre, in which a group of readings is put.
engine::UIImage* Pod(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size) {
    auto* pod = UiStyle::Image(parent, name, "", size);
    pod->color = Color::Hex(0x160c36, 0.72f);
    // Taken from the shorter side, so pods of one height have equal corners: 164 x 150 and 316 x
    // 150 both get 48.
    pod->cornerRadius = std::min(size.x, size.y) * 0.32f;
    pod->outlineWidth = 3;
    pod->outlineColor = Color::Hex(0xb89cff, 0.45f);
    UiStyle::Place(pod->gameObject(), anchor, at, size, {0.5f, 0.5f});
    return pod;
}

// One goal kind's display in the goal pod: its icon and a live count.
GameObject* GoalKind(GameObject* pod, const std::string& kind, std::vector<FieldTarget> kinds,
                     const std::string& word) {
    // Each kind fills the whole pod, one on top of the other, and its ModeMask shows it only for
    // the goals listed in kinds.
    GameObject* group = UiStyle::Box(pod, kind, {164, 150});
    UiStyle::Stretch(*group);
    group->AddComponent<ModeMask>()->visibleMask = std::move(kinds);
    auto* icon = UiStyle::Image(group, "Icon", UiStyle::GoalIcon(kind), {64, 64});
    UiStyle::Place(icon->gameObject(), {0.5f, 0.5f}, {0, 26}, {64, 64});
    auto* value = UiStyle::Text(group, "Value", "", TextStyle::HudNumber, {150, 50});
    value->fontSize = 40;
    UiStyle::Place(value->gameObject(), {0.5f, 0.5f}, {0, -22}, {150, 50});
    // An empty word means there is no number to show: the duel gets the "versus" phrase here, as
    // its counts are on the bottom bar.
    if (word.empty())
        PageKit::Phrase(value, "hud_versus");
    else
        PageKit::Value(value, "{n}", {{"n", word}}, true);
    return group;
}

// The colours still to collect: six icons, each shown while its colour is asked for.
void ColorGoal(GameObject* pod) {
    GameObject* group = UiStyle::Box(pod, "Color", {164, 150});
    UiStyle::Stretch(*group);
    group->AddComponent<ModeMask>()->visibleMask = {FieldTarget::Color};
    GameObject* icons = UiStyle::Box(group, "Icons", {164, 110});
    UiStyle::Place(*icons, {0.5f, 0.5f}, {0, 14}, {164, 110});
    // A step of 54 leaves 8 between icons 46 wide; three side by side span 154 of the box's 164.
    icons->AddComponent<IconRows>()->step = 54;
    auto* bar = icons->AddComponent<ColorTargetBar>();
    // The chip pictures must be registered before the loop below asks for their sprites.
    content::RegisterBoardArt();
    // The index ties everything together: chip type, sprite, item and counter at i must all mean
    // the same colour.
    for (int i = 0; i < 6; ++i) {
        const std::string name = std::string("ColorTargetItem") + Chip::chipTypes[i];
        auto* item = UiStyle::Image(icons, name, content::ChipSprite(i), {46, 46});
        item->preserveAspect = true;
        // All six start at the centre; IconRows is what spreads them out.
        UiStyle::Place(item->gameObject(), {0.5f, 0.5f}, {0, 0}, {46, 46});
        auto* count =
            UiStyle::Text(&item->gameObject(), "Count", "0", TextStyle::HudNumber, {52, 28});
        count->fontSize = 24;
        count->outlineColor = Color::Hex(0x160c36);
        count->outlineWidth = 2;
        UiStyle::Place(count->gameObject(), {0.5f, 0}, {0, -6}, {52, 28});
        bar->items[i] = &item->gameObject();
        bar->counters[i] = count;
        // Hidden until the level asks for this colour.
        item->gameObject().SetActive(false);
    }
}

// The three star notches of the bar, the stars on them and the marker of the next star.
void StarNotches(GameObject* track) {
    // A spark on the bar just short of the next star to earn.
    auto* marker = UiStyle::Image(track, "ScoreMarker", "", {12, 12});
    marker->color = Color::Hex(0xffd86b);
    marker->cornerRadius = 6;
    marker->outlineWidth = 2;
    marker->outlineColor = Color::Hex(0x6a3a00, 0.6f);
    // The pivot is at the left end, so the marker's x counts from the start of the track. The
    // notches and stars below all share this one rectangle.
    auto* markerRect = UiStyle::Place(marker->gameObject(), {0, 0.5f}, {0, 0}, {12, 12}, {0, 0.5f});
    engine::Handle<GameObject> stars[3];
    ScoreBarStar* barStars[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject* spot = UiStyle::Box(track, "Notch" + std::to_string(i + 1), {40, 40});
        // All three notches are built at the left end of the track; the ScoreBarNotch on each
        // knows which star it stands for.
        UiStyle::Place(*spot, {0, 0.5f}, {0, 4}, {40, 40}, {0, 0.5f});
        auto* notch = spot->AddComponent<ScoreBarNotch>();
        // The cast needs the first three values of StarType to be the first, second and third
        // star, in that order.
        notch->star = static_cast<StarType>(i);
        notch->score = markerRect;
        // The unlit and the lit star fill the same spot, so lighting one does not shift the notch.
        auto* empty = UiStyle::Star(spot, "Empty", 40, false);
        UiStyle::Stretch(empty->gameObject());
        auto* lit = UiStyle::Star(spot, "Star", 40, true);
        UiStyle::Stretch(lit->gameObject());
        engine::AnimationClip pop("Pop", 0.35f);
        // The star swells from 0.3 to 1.45 of its size in 0.2 seconds and settles at 1 by 0.35,
        // the length of the clip.
        pop.Scale("", {{0.0f, 0.3f}, {0.2f, 1.45f}, {0.35f, 1.0f}}, engine::Interpolation::Smooth);
        pop.Finish();
        auto* anim = lit->gameObject().AddComponent<engine::Animation>();
        // In real time, so the pop runs at its own speed even if the game's clock is slowed or
        // stopped.
        anim->useUnscaledTime = true;
        anim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(pop)));
        anim->clip = "Pop";
        barStars[i] = lit->gameObject().AddComponent<ScoreBarStar>();
        barStars[i]->starType = static_cast<StarType>(i);
        barStars[i]->score = markerRect;
        stars[i] = &lit->gameObject();
    }
    // A second pass, because each star needs handles to the second and third, which do not exist
    // yet while the first is being built.
    for (ScoreBarStar* star : barStars) {
        star->star2 = stars[1];
        star->star3 = stars[2];
    }
}

}  // namespace

// Everything here hangs from the one panel "FieldHud". The "Booster" page lists that panel too, so
// the bars stay up while a booster waits for its target; renaming it means changing both pages.
void BuildFieldPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("FieldHud", PanelMotion::HudBars);

    // The board's rectangle between the two bars.
    GameObject* area = UiStyle::Box(panel, "FieldArea");
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    // With the anchors at the panel's corners this is a difference from the panel's size, not a
    // size. On a panel of 720 x 1280 the area is 696 x 860, and moved down by 50 it ends 260 below
    // the top and 160 above the bottom: 10 clear of each bar.
    areaRect->sizeDelta = {-24, -(kTopHeight + kBottomHeight + 20)};
    areaRect->SetAnchoredPosition({0, (kBottomHeight - kTopHeight) / 2});
    // The order of these two components counts: with FieldArea first, it would be enabled before
    // its rectangle had been filled in.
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
    // Centred again after the widening, so the extra 240 falls as 120 on either side.
    back->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});

    // A fixed width of 720, so the pods stay together however wide the window is. From its left
    // edge they cover 22 to 186, 202 to 518 and 534 to 698, with 16 between them.
    GameObject* content = UiStyle::Box(top, "Content", {720, kTopHeight});
    UiStyle::Place(*content, {0.5f, 1}, {0, 0}, {720, kTopHeight});

    auto* level = UiStyle::Text(content, "Level", "", TextStyle::HudCaption, {300, 40});
    level->fontSize = 26;
    level->color = Color::Hex(0xffd86b);
    UiStyle::Place(level->gameObject(), {0.5f, 1}, {0, -32}, {300, 40}, {0.5f, 0.5f});
    PageKit::LevelTitle(level, "hud_level", "hud_challenge", true);

    // moves or time, left
    auto* limitPod = Pod(content, "Limit", {0, 1}, {104, -140}, {164, 150});
    auto* warning = limitPod->gameObject().AddComponent<LimitWarning>();
    warning->pod = limitPod;
    // Builds a number and its caption for one kind of limit. Both kinds lie on top of each other
    // in the pod, and the LimitationMask shows the one the level uses.
    auto limitKind = [&](const char* name, Limitation kind, const char* word, const char* caption) {
        GameObject* group = UiStyle::Box(&limitPod->gameObject(), name, {164, 150});
        UiStyle::Stretch(*group);
        group->AddComponent<LimitationMask>()->visibleMask = {kind};
        auto* value = UiStyle::Text(group, "Value", "", TextStyle::HudNumber, {160, 80});
        value->fontSize = 64;
        UiStyle::Place(value->gameObject(), {0.5f, 0.5f}, {0, 14}, {160, 80});
        PageKit::Value(value, "{n}", {{"n", word}}, true);
        // Both numbers go to the warning, so the hidden one is coloured as well and the warning
        // need not know which is in view.
        warning->values.emplace_back(value);
        auto* label = UiStyle::Text(group, "Caption", "", TextStyle::HudCaption, {160, 30});
        UiStyle::Place(label->gameObject(), {0.5f, 0.5f}, {0, -44}, {160, 30});
        PageKit::Phrase(label, caption);
    };
    limitKind("Moves", Limitation::Moves, "CurrentMoves", "hud_moves");
    limitKind("Time", Limitation::Time, "CurrentTime", "hud_time");

    // score with its bar and three stars, centre
    auto* scorePod = Pod(content, "Score", {0.5f, 1}, {0, -140}, {316, 150});
    auto* scoreCaption =
        UiStyle::Text(&scorePod->gameObject(), "Caption", "", TextStyle::HudCaption, {200, 30});
    UiStyle::Place(scoreCaption->gameObject(), {0.5f, 1}, {0, -22}, {200, 30});
    PageKit::Phrase(scoreCaption, "hud_score");
    auto* score =
        UiStyle::Text(&scorePod->gameObject(), "Value", "0", TextStyle::HudNumber, {300, 60});
    score->fontSize = 46;
    UiStyle::Place(score->gameObject(), {0.5f, 0.5f}, {0, 0}, {290, 56});
    score->gameObject().AddComponent<ScoreCounter>();
    auto* track = UiStyle::Image(&scorePod->gameObject(), "Bar", "", {250, 24});
    track->color = Color::Hex(0x000000, 0.45f);
    track->cornerRadius = 12;
    UiStyle::Place(track->gameObject(), {0.5f, 0}, {-10, 30}, {250, 24});
    auto* fill = UiStyle::Image(&track->gameObject(), "Fill", UiStyle::kBarFill, {250, 24});
    // The inset of 2 leaves a rim of the dark track around the fill, which starts empty.
    UiStyle::Stretch(fill->gameObject(), 2);
    fill->fillAmount = 0;
    track->gameObject().AddComponent<ScoreBar>()->slider = fill;
    StarNotches(&track->gameObject());

    // the goal, right: the display of the level's goal kind
    auto* goalPod = Pod(content, "Goal", {1, 1}, {-104, -140}, {164, 150});
    GameObject* goal = &goalPod->gameObject();
    // The first argument names both the group and its goal icon, the last the value to show. The
    // drops and jam share "GoalLeft"; the other counted kinds have a value of their own.
    GoalKind(goal, "None", {FieldTarget::None}, "ScoreToFirstStar");
    GoalKind(goal, "Jelly", {FieldTarget::Jelly}, "JellyCount");
    GoalKind(goal, "Block", {FieldTarget::Block}, "BlockCount");
    GoalKind(goal, "SugarDrop", {FieldTarget::SugarDrop}, "GoalLeft");
    GoalKind(goal, "HoneyDrop", {FieldTarget::HoneyDrop}, "GoalLeft");
    GoalKind(goal, "LuckyDrop", {FieldTarget::LuckyDrop}, "GoalLeft");
    GoalKind(goal, "Jam", {FieldTarget::Jam}, "GoalLeft");
    GoalKind(goal, "Duel", {FieldTarget::Duel}, "");
    ColorGoal(goal);
    auto* goalCaption = UiStyle::Text(goal, "Caption", "", TextStyle::HudCaption, {160, 30});
    UiStyle::Place(goalCaption->gameObject(), {0.5f, 0.5f}, {0, -56}, {160, 30});
    PageKit::Phrase(goalCaption, "hud_goal");

    // --- the pause button, bottom left, and the boosters to its right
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
    // The button only changes the page; it touches neither the clock nor the session.
    PageKit::OnClick(pause, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Pause");
    });

    // A duel: the two faces either side of the bar of the player's share of the jam,
    // beside the pause button.
    auto* duel = UiStyle::Image(bottom, "Duel", "", {440, 132});
    duel->color = Color::Hex(0x160c36, 0.72f);
    duel->cornerRadius = 30;
    duel->outlineWidth = 3;
    duel->outlineColor = Color::Hex(0xb89cff, 0.45f);
    duel->raycastTarget = false;
    UiStyle::Place(duel->gameObject(), {0, 0.5f}, {404, 0}, {440, 132}, {0.5f, 0.5f});
    // The booster shelf covers much the same stretch of the bar, and its own mask leaves Duel out,
    // so the two are never shown together.
    duel->gameObject().AddComponent<ModeMask>()->visibleMask = {FieldTarget::Duel};
    GameObject* box = &duel->gameObject();
    // Makes a face without a picture; DuelTargetPanel gets both faces below, along with the
    // picture for an unknown avatar.
    auto head = [&](const char* name, float x) {
        auto* image = UiStyle::Image(box, name, "", {104, 104});
        image->preserveAspect = true;
        image->raycastTarget = false;
        UiStyle::Place(image->gameObject(), {0.5f, 0.5f}, {x, 0}, {104, 104});
        return image;
    };
    // A face 104 wide at 160 from the middle ends at 108, and the track reaches out to 106, so the
    // bar just fits between the two.
    auto* playerHead = head("PlayerHead", -160);
    auto* aiHead = head("AiHead", 160);
    // The track shows the opponent's jam colour, the fill the player's.
    auto* duelTrack = UiStyle::Image(box, "Track", "", {212, 22});
    duelTrack->color = Color::Hex(0x3d6fe0);
    duelTrack->cornerRadius = 11;
    duelTrack->outlineWidth = 2;
    duelTrack->outlineColor = Color::Hex(0xffffff, 0.6f);
    duelTrack->raycastTarget = false;
    UiStyle::Place(duelTrack->gameObject(), {0.5f, 0.5f}, {0, -38}, {212, 22});
    auto* share = UiStyle::Image(&duelTrack->gameObject(), "Share", "", {212, 22});
    share->color = Color::Hex(0xe8435a);
    share->cornerRadius = 11;
    // Half full, so both sides start even before the first count comes in.
    share->fillAmount = 0.5f;
    share->raycastTarget = false;
    UiStyle::Stretch(share->gameObject(), 2);
    // Each side's caption over its count of cells.
    auto side = [&](const char* name, const char* caption, float x, const char* word) {
        auto* label =
            UiStyle::Text(box, std::string(name) + "Caption", "", TextStyle::HudCaption, {106, 30});
        UiStyle::Place(label->gameObject(), {0.5f, 0.5f}, {x, 40}, {106, 30});
        PageKit::Phrase(label, caption);
        auto* count = UiStyle::Text(box, name, "0", TextStyle::HudNumber, {100, 42});
        count->fontSize = 34;
        UiStyle::Place(count->gameObject(), {0.5f, 0.5f}, {x, 4}, {100, 42});
        PageKit::Value(count, "{n}", {{"n", word}}, true);
    };
    // The captions are 106 wide and centred 54 either side of the middle, so they meet without
    // overlapping. The player's is on the left, next to the player's face.
    side("Mine", "hud_you", -54, "PlayerJamCount");
    side("Rival", "hud_rival", 54, "RivalJamCount");
    auto* panelLogic = box->AddComponent<DuelTargetPanel>();
    panelLogic->playerHead = playerHead;
    panelLogic->aiHead = aiHead;
    panelLogic->progressBar = share;
    panelLogic->noAvatar = content::kUnknownAvatar;
    content::RegisterCharacterArt();

    // The shelf starts at 150 from the left of the bar, just clear of the pause button, which ends
    // at 142.
    BuildBoosterShelf(bottom);

    // Praise after a long cascade, over the middle of the board.
    GameObject* combo = UiStyle::Box(panel, "Combo", {640, 160});
    UiStyle::Place(*combo, {0.5f, 0.5f}, {0, 40}, {640, 160});
    // Empty at first, so nothing is seen over the board until there is praise to show.
    auto* praise = UiStyle::Text(combo, "Text", "", TextStyle::Title, {620, 140});
    praise->fontSize = 88;
    UiStyle::Stretch(praise->gameObject());
    engine::AnimationClip pop("Praise", 1.1f);
    // Pops in to 1.2 and settles at full size by 0.3 seconds, holds, then grows once more while it
    // fades out. The empty path scales the animated object itself; "Text" fades the child of that
    // name, so renaming the label would break the fade.
    pop.Scale("", {{0.0f, 0.2f}, {0.18f, 1.2f}, {0.3f, 1.0f}, {0.9f, 1.0f}, {1.1f, 1.3f}},
              engine::Interpolation::Smooth);
    pop.Alpha("Text", {{0.0f, 0.0f}, {0.12f, 1.0f}, {0.85f, 1.0f}, {1.1f, 0.0f}},
              engine::Interpolation::Smooth);
    pop.Finish();
    auto* comboAnim = combo->AddComponent<engine::Animation>();
    comboAnim->AddClip(std::make_shared<const engine::AnimationClip>(std::move(pop)));
    comboAnim->clip = "Praise";
    // Sits on the same object as the animation. It gets the two ends of the colour range, from
    // mild to hot.
    auto* feedback = combo->AddComponent<ComboFeedback>();
    feedback->mildColor = Color::Hex(0xffd84a);  // gold
    feedback->hotColor = Color::Hex(0xff4fc0);   // through orange and red to pink

    auto& page = kit.AddPage("Field", {"FieldHud"});
    page.soundtrack = "Field";
    // The field runs at normal speed whenever it is shown, so play resumes after a page that
    // stopped the clock.
    page.setTimeScale = true;
    page.timeScale = 1;
}
