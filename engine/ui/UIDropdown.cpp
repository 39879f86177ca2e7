/*
 * Opens a list of options over the canvas, keeps the chosen index within the options and shows its
 * text in the caption. Show builds a blocker under the canvas root with the list, viewport and
 * rows beneath it; a click on a row goes through SetValue and then Hide. The handle to the blocker
 * doubles as the open or closed state.
 */
#include "engine/ui/UIDropdown.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

void UIDropdown::Awake() {
    // The base call comes first: it gives the object the RectTransform that Show uses without a
    // check.
    UIButton::Awake();
    onClick.Add([this] {
        if (IsExpanded())
            Hide();
        else
            Show();
    });
}

void UIDropdown::Start() {
    UIButton::Start();
    // The options may have changed since the value was set, so it is fitted again here, without
    // raising onValueChanged.
    value_ = Constrain(value_);
    RefreshCaption();
}

void UIDropdown::OnDisable() {
    // The list hangs under the canvas root, not under this object, so it has to be closed
    // explicitly.
    Hide();
    UIButton::OnDisable();
}

void UIDropdown::OnDestroy() {
    // The callbacks of the blocker and the rows hold a bare pointer to this dropdown, so the list
    // must not outlive it.
    Hide();
}

int UIDropdown::Constrain(int index) const {
    // Tested first because std::clamp needs its upper bound not to be below the lower one. With
    // three options, 7 becomes 2 and -4 becomes 0.
    if (options.empty()) return -1;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void UIDropdown::SetValue(int index) {
    Set(index, true);
}
void UIDropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void UIDropdown::Set(int index, bool notify) {
    const int next = Constrain(index);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the index is unchanged, since the option's text may differ, and before the
    // event, so listeners find value and caption already up to date.
    RefreshCaption();
    if (changed && notify) onValueChanged.Invoke(value_);
}

const std::string& UIDropdown::captionTextValue() const {
    // Static so that the returned reference stays valid after the call. The range is checked
    // because options is public and may shrink after a choice.
    static const std::string none;
    return value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : none;
}

void UIDropdown::RefreshCaption() {
    if (UILabel* label = captionText.get()) label->text = captionTextValue();
}

std::vector<GameObject*> UIDropdown::Items() const {
    std::vector<GameObject*> out;
    for (const auto& item : items_)
        if (item) out.push_back(item.get());
    return out;
}

void UIDropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    Canvas* canvas = rectTransform()->canvas();
    if (!canvas) return;
    Runtime& rt = runtime();
    GameObject& root = canvas->gameObject();

    // A clear sheet over the whole canvas: a press outside the list closes it.
    GameObject* blocker = rt.CreateObject("Dropdown Blocker", &root);
    blocker->AddComponent<RectTransform>()->StretchToParent();
    blocker->AddComponent<UIImage>()->color = Color::Clear();
    blocker->AddComponent<UIButton>()->onClick.Add([this] { Hide(); });
    list_ = blocker->handle();

    const Rect own = rectTransform()->screenRect();
    const Vec2 bottomLeft = canvas->ScreenToCanvas({own.x, own.y});
    const Vec2 topLeft = canvas->ScreenToCanvas({own.x, own.yMax()});
    const float width = canvas->ScreenToCanvas({own.xMax(), own.y}).x - bottomLeft.x;
    const float pad = 8;
    // At least one row is shown even if maxVisibleItems is 0. With eight options and the defaults,
    // five rows give a height of 5 * 72 + 2 * 8 = 376.
    const int shown = std::min<int>(static_cast<int>(options.size()), std::max(1, maxVisibleItems));
    const float height = shown * itemHeight + 2 * pad;
    // Opens downwards unless the canvas has more room above.
    const bool down = bottomLeft.y >= height || bottomLeft.y >= canvas->size().y - topLeft.y;

    GameObject* list = rt.CreateObject("List", blocker);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->anchorMin = listRect->anchorMax = {0, 0};
    // The pivot is the list's top-left corner when it hangs from the button's lower edge, and its
    // bottom-left corner when it stands on the upper edge.
    listRect->pivot = down ? Vec2{0, 1} : Vec2{0, 0};
    listRect->sizeDelta = {width, height};
    listRect->SetAnchoredPosition(down ? bottomLeft : topLeft);
    auto* listImage = list->AddComponent<UIImage>();
    listImage->color = Color::Hex(0xf4f4f8);
    listImage->cornerRadius = 12;
    if (styleList) styleList(*list);

    GameObject* viewObject = rt.CreateObject("Viewport", list);
    viewObject->AddComponent<RectTransform>()->StretchToParent(0);
    auto* view = viewObject->AddComponent<UIScrollList>();
    view->padding = pad;
    view->spacing = 0;
    GameObject* content = rt.CreateObject("Content", viewObject);
    view->content = content->AddComponent<RectTransform>();

    items_.clear();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GameObject* item = rt.CreateObject("Item " + std::to_string(i), content);
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->sizeDelta = {width, itemHeight};
        auto* back = item->AddComponent<UIImage>();
        back->color = i == value_ ? Color::Hex(0xd8e4ff) : Color::Clear();
        back->cornerRadius = 8;
        // The index is copied into the callback, so each row keeps its own. Picking the current
        // option closes the list without an event.
        item->AddComponent<UIButton>()->onClick.Add([this, i] {
            SetValue(i);
            Hide();
        });
        GameObject* labelObject = rt.CreateObject("Label", item);
        labelObject->AddComponent<RectTransform>()->StretchToParent(16);
        auto* label = labelObject->AddComponent<UILabel>();
        label->text = options[i];
        label->fontSize = itemHeight * 0.45f;
        label->alignment = TextAnchor::MiddleLeft;
        label->color = Color::Hex(0x30304a);
        // Called after the row's defaults are set, so the game's style can override them.
        if (styleItem) styleItem(*item, options[i], i == value_);
        items_.push_back(item->handle());
    }
    // The chosen option is in view when the list opens.
    view->ScrollTo({0, std::max(0, value_ - shown / 2) * itemHeight});
}

void UIDropdown::Hide() {
    items_.clear();
    if (GameObject* blocker = list_.get()) blocker->Destroy();
    // Cleared at once, so IsExpanded is false as soon as Hide returns. Calling Hide on a closed
    // list changes nothing.
    list_ = {};
}

}  // namespace engine
