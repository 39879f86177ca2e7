// The booster shelf on the level's bar; "Booster": while a booster waits for its
// target, a banner over the shelf shows which one it is, what it does, and the button
// that cancels it; and the start-up boosters of a level's start card.
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "content/BoosterArt.h"
#include "content/BoosterTemplates.h"
#include "content/PageKit.h"
#include "content/StoreCatalogue.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "profile/ItemMask.h"
#include "screens/BackKeys.h"
#include "screens/MosaicStoreAssistant.h"
#include "screens/SelectedBoosterIcon.h"
#include "screens/TargetControl.h"
#include "specials/BoosterButton.h"
#include "specials/BoosterShake.h"
#include "specials/IBoosterLogic.h"
#include "specials/SUBoosterButton.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// One button of the shelf: what it is, what it starts and where it is offered.
struct ShelfEntry {
    const char* item;
    const char* logic;  // booster template; nullptr: the shaker on the button itself
    bool timed;         // offered on levels with a clock
};

// The switch gives back a move, which a level on the clock does not count.
const std::vector<ShelfEntry>& Shelf() {
    static const std::vector<ShelfEntry> entries = {
        {"spoon", content::kBoosterCut, true},
        {"finger", content::kBoosterFinger, true},
        {"xbomb", content::kBoosterBomb, true},
        {"rocket", content::kBoosterRocket, true},
        {"xrocket", content::kBoosterXRocket, true},
        {"hand", content::kBoosterSwitch, false},
        {"shaker", nullptr, true},
    };
    return entries;
}

constexpr float kButton = 70;
// Room between the buttons for the badge that stands out of each one's corner.
constexpr float kSpacing = 80;
constexpr float kShelfBadgeInset = 12;

// Spreads the shown buttons evenly along the shelf.
class ShelfLayout : public engine::Component {
  protected:
    void LateUpdate() override {
        // Counted first: the buttons are laid out again only when their number changes.
        size_t count = 0;
        for (int i = 0; i < gameObject().childCount(); ++i)
            if (gameObject().GetChild(i)->activeSelf()) ++count;
        if (count == laidOut_) return;
        std::vector<GameObject*> shown;
        for (int i = 0; i < gameObject().childCount(); ++i)
            if (gameObject().GetChild(i)->activeSelf()) shown.push_back(gameObject().GetChild(i));
        laidOut_ = shown.size();
        const float first = -(static_cast<float>(shown.size()) - 1) * kSpacing / 2;
        for (size_t i = 0; i < shown.size(); ++i)
            UiStyle::Place(*shown[i], {0.5f, 0.5f}, {first + i * kSpacing, 0}, {kButton, kButton},
                           {0.5f, 0.5f});
    }

  public:
    bool IsIdle() const override {
        size_t count = 0;
        for (int i = 0; i < gameObject().childCount(); ++i)
            if (gameObject().GetChild(i)->activeSelf()) ++count;
        return count == laidOut_;
    }

  private:
    size_t laidOut_ = 0;
};

// A small round badge at a button's top-right corner.
GameObject* Badge(GameObject* group, const char* name, Color color, float inset = 6) {
    auto* badge = UiStyle::Image(group, name, "", {36, 36});
    badge->color = color;
    badge->cornerRadius = 18;
    badge->outlineWidth = 2;
    badge->outlineColor = Color::Hex(0xffffff, 0.9f);
    badge->raycastTarget = false;
    UiStyle::Place(badge->gameObject(), {1, 1}, {-inset, -inset}, {36, 36}, {0.5f, 0.5f});
    return &badge->gameObject();
}

// An item button's two faces: "Have", a purple badge with the count, while the player
// holds one or more, and "Buy", returned to be dressed, while none is left.
GameObject* HaveOrBuy(GameObject* button, float badgeInset = 6) {
    GameObject* have = UiStyle::Box(button, "Have");
    UiStyle::Stretch(*have);
    have->AddComponent<ItemMask>()->mustBe = ItemMask::ComparisonOperator::EqualGreater;
    GameObject* count = Badge(have, "Badge", Color::Hex(0x5a2aa0), badgeInset);
    auto* number = UiStyle::Text(count, "Count", "0", TextStyle::Caption, {34, 30});
    number->color = Color::White();
    number->fontSize = 20;
    UiStyle::Stretch(number->gameObject());
    number->gameObject().AddComponent<ItemCounter>();
    GameObject* buy = UiStyle::Box(button, "Buy");
    UiStyle::Stretch(*buy);
    buy->AddComponent<ItemMask>()->mustBe = ItemMask::ComparisonOperator::Less;
    return buy;
}

void ShelfButton(GameObject* shelf, const ShelfEntry& entry) {
    GameObject* obj = UiStyle::Box(shelf, std::string("Booster_") + entry.item, {kButton, kButton});
    auto* icon = obj->AddComponent<engine::UIImage>();
    icon->sprite = content::ItemIcon(entry.item);
    obj->AddComponent<engine::UIButton>();
    // How many the player has; a plus when there are none (a press opens the store).
    GameObject* buy = HaveOrBuy(obj, kShelfBadgeInset);
    GameObject* plus = Badge(buy, "Plus", Color::Hex(0x35b83c), kShelfBadgeInset);
    auto* plusIcon = UiStyle::Image(plus, "Icon", UiStyle::IconSprite(Icon::Plus), {22, 22});
    plusIcon->raycastTarget = false;
    UiStyle::Place(plusIcon->gameObject(), {0.5f, 0.5f}, {0, 0}, {22, 22});

    auto* button = obj->AddComponent<BoosterButton>();
    button->boosterItemId = entry.item;
    button->limitationMask = {Limitation::Moves};
    if (entry.timed) button->limitationMask.push_back(Limitation::Time);
    if (entry.logic) {
        button->type = BoosterButton::BoosterButtonType::Page;
        button->logic_content = entry.logic;
    } else {
        button->type = BoosterButton::BoosterButtonType::Message;
        button->value = "BoosterActivate";
        obj->AddComponent<BoosterShake>();
    }
}

// Keeps the booster pictures' names in the language in use, for the picture that
// shows the one the player chose.
class LocalizedBoosterNames : public engine::Component {
  public:
    std::vector<std::string> items;
    engine::Handle<SelectedBoosterIcon> icon;

  protected:
    // Before the picture's own OnEnable (it sits after this one on the object).
    void OnEnable() override {
        if (SelectedBoosterIcon* i = icon.get()) {
            i->names.clear();
            for (const std::string& item : items)
                i->names.push_back(MosaicStoreAssistant::NameOf(item));
        }
    }
};

}  // namespace

void BuildBoosterShelf(GameObject* bar) {
    content::RegisterBoosterArt();
    content::RegisterBoosterTemplates();
    // Duels keep their jam counts where the shelf would be.
    GameObject* holder = UiStyle::Box(bar, "Shelf", {560, 120});
    UiStyle::Place(*holder, {0, 0.5f}, {430, 0}, {560, 120}, {0.5f, 0.5f});
    holder->AddComponent<ModeMask>()->visibleMask = {
        FieldTarget::None,      FieldTarget::Jelly, FieldTarget::Block,     FieldTarget::Color,
        FieldTarget::SugarDrop, FieldTarget::Jam,   FieldTarget::HoneyDrop, FieldTarget::LuckyDrop};
    GameObject* shelf = UiStyle::Box(holder, "Boosters", {560, 120});
    UiStyle::Stretch(*shelf);
    for (const ShelfEntry& entry : Shelf()) ShelfButton(shelf, entry);
    shelf->AddComponent<BoosterList>();
    shelf->AddComponent<ShelfLayout>();
}

void BuildBoosterPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Booster", PanelMotion::Fade);
    // A banner over the shelf: the shelf cannot start a second booster meanwhile.
    auto* banner = UiStyle::Image(panel, "Banner", "", {720, 150});
    banner->color = Color::Hex(0x160c36, 0.94f);
    auto* bannerRect =
        UiStyle::Place(banner->gameObject(), {0.5f, 0}, {0, 0}, {720, 150}, {0.5f, 0});
    bannerRect->anchorMin = {0, 0};
    bannerRect->anchorMax = {1, 0};
    bannerRect->sizeDelta = {240, 150};
    GameObject* body = UiStyle::Box(&banner->gameObject(), "Body", {720, 150});
    UiStyle::Place(*body, {0.5f, 0.5f}, {0, 0}, {720, 150});

    auto* picture = UiStyle::Image(body, "Icon", content::ItemIcon("spoon"), {110, 110});
    picture->raycastTarget = false;
    UiStyle::Place(picture->gameObject(), {0, 0.5f}, {80, 0}, {110, 110}, {0.5f, 0.5f});
    auto* names = picture->gameObject().AddComponent<LocalizedBoosterNames>();
    auto* icon = picture->gameObject().AddComponent<SelectedBoosterIcon>();
    names->icon = icon;
    for (const ShelfEntry& entry : Shelf()) {
        names->items.push_back(entry.item);
        icon->icons.push_back(content::ItemIcon(entry.item));
    }

    auto* name = UiStyle::Text(body, "Name", "", TextStyle::HudNumber, {340, 50});
    name->fontSize = 36;
    name->alignment = engine::TextAnchor::MiddleLeft;
    UiStyle::Place(name->gameObject(), {0, 0.5f}, {150, 28}, {340, 50}, {0, 0.5f});
    PageKit::Value(name, "{n}", {{"n", "BoosterSelectedName"}});
    auto* what = UiStyle::Text(body, "Description", "", TextStyle::Caption, {340, 60});
    what->color = UiColor::HudCaption;
    what->bold = false;
    what->wrap = true;
    what->fontSize = 22;
    what->minFontSize = 12;
    what->alignment = engine::TextAnchor::MiddleLeft;
    UiStyle::Place(what->gameObject(), {0, 0.5f}, {150, -28}, {340, 60}, {0, 0.5f});
    PageKit::Value(what, "{n}", {{"n", "BoosterSelectedPackDescription"}});

    auto* cancel = UiStyle::Button(body, "Cancel", "", ButtonStyle::Red, {190, 100}, Icon::Close);
    PageKit::Phrase(PageKit::Caption(cancel), "button_cancel");
    UiStyle::Place(cancel->gameObject(), {1, 0.5f}, {-112, 0}, {190, 100}, {0.5f, 0.5f});
    auto* canceller = cancel->gameObject().AddComponent<BoosterCancel>();
    cancel->gameObject().AddComponent<QuitButton>();
    cancel->onClick.Add([c = engine::Handle<BoosterCancel>(canceller)] {
        if (c) c->onClick();
        if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
    });

    auto& page = kit.AddPage("Booster", {"FieldHud", "Booster"});
    page.setTimeScale = true;
    page.timeScale = 1;
}

// --- the start-up boosters of a level's start card

namespace {

struct StartEntry {
    const char* item;
    int unlockFrom;
};

// Taught one at a time, as the levels get harder.
constexpr StartEntry kStartBoosters[] = {{"bombs", 3}, {"rainbow", 5}, {"ladybird", 7}};
constexpr float kStartButton = 96;

void StartButton(GameObject* row, const StartEntry& entry, float x) {
    GameObject* obj =
        UiStyle::Box(row, std::string("SUBooster_") + entry.item, {kStartButton, kStartButton});
    UiStyle::Place(*obj, {0.5f, 0.5f}, {x, 0}, {kStartButton, kStartButton}, {0.5f, 0.5f});
    auto* hit = obj->AddComponent<engine::UIImage>();
    hit->color = Color::Clear();
    obj->AddComponent<engine::UIButton>();
    // Equipped: a bright ring and a tick; not equipped: a soft ring.
    auto* unselected = UiStyle::Image(obj, "Unselected", "", {kStartButton, kStartButton});
    unselected->color = Color::Clear();
    unselected->cornerRadius = kStartButton / 2;
    unselected->outlineWidth = 4;
    unselected->outlineColor = Color::Hex(0xc98a4b, 0.5f);
    unselected->raycastTarget = false;
    UiStyle::Stretch(unselected->gameObject());
    auto* selected = UiStyle::Image(obj, "Selected", content::kBoosterGlowSprite,
                                    {kStartButton * 1.4f, kStartButton * 1.4f});
    selected->raycastTarget = false;
    UiStyle::Place(selected->gameObject(), {0.5f, 0.5f}, {0, 0},
                   {kStartButton * 1.4f, kStartButton * 1.4f});
    auto* icon = UiStyle::Image(obj, "Icon", content::ItemIcon(entry.item),
                                {kStartButton - 10, kStartButton - 10});
    icon->raycastTarget = false;
    UiStyle::Place(icon->gameObject(), {0.5f, 0.5f}, {0, 0},
                   {kStartButton - 10, kStartButton - 10});
    GameObject* tick = Badge(&selected->gameObject(), "Tick", UiColor::Good);
    UiStyle::Place(*tick, {0.5f, 0.5f}, {36, -36}, {36, 36}, {0.5f, 0.5f});
    auto* check = UiStyle::Image(tick, "Icon", UiStyle::IconSprite(Icon::Check), {24, 24});
    check->raycastTarget = false;
    UiStyle::Place(check->gameObject(), {0.5f, 0.5f}, {0, 0}, {24, 24});
    // How many the player has, or the price with a coin when there are none.
    GameObject* buy = HaveOrBuy(obj);
    auto* price = UiStyle::Image(buy, "Price", UiStyle::ButtonSprite(ButtonStyle::Green), {86, 34});
    price->raycastTarget = false;
    UiStyle::Place(price->gameObject(), {0.5f, 0}, {0, -6}, {86, 34}, {0.5f, 0.5f});
    auto* coin =
        UiStyle::Image(&price->gameObject(), "Coin", UiStyle::IconSprite(Icon::Coin), {24, 24});
    coin->raycastTarget = false;
    UiStyle::Place(coin->gameObject(), {0, 0.5f}, {16, 1}, {24, 24}, {0.5f, 0.5f});
    const int cost = content::StorePrice(entry.item);
    auto* value = UiStyle::Text(&price->gameObject(), "Value", std::to_string(cost),
                                TextStyle::OnButton, {50, 28});
    value->fontSize = 22;
    UiStyle::Place(value->gameObject(), {0, 0.5f}, {56, 1}, {50, 28}, {0.5f, 0.5f});

    auto* booster = obj->AddComponent<SUBoosterButton>();
    booster->boosterItemId = entry.item;
    booster->boosterItemName = std::string("item_") + entry.item + "_name";
    booster->seedsCount = cost;
    booster->selected = &selected->gameObject();
    booster->unselected = &unselected->gameObject();
    auto* locker = obj->AddComponent<SUBoosterLocker>();
    locker->unlockFrom = entry.unlockFrom;
    locker->lockedIcon = content::kLockedSprite;
}

}  // namespace

void BuildStartBoosters(GameObject* body, float y) {
    content::RegisterBoosterArt();
    content::RegisterBoosterTemplates();
    GameObject* row = UiStyle::Box(body, "StartBoosters", {420, kStartButton});
    UiStyle::Place(*row, {0.5f, 1}, {0, y}, {420, kStartButton}, {0.5f, 0.5f});
    float x = -140;
    for (const StartEntry& entry : kStartBoosters) {
        StartButton(row, entry, x);
        x += 140;
    }
}
