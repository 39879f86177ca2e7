#pragma once
// A button that shows the chosen option and, when clicked, opens the list of options
// over everything else (language, graphics quality). Choosing an option or clicking
// anywhere outside the list closes it. Long lists scroll.
//
//   auto* language = obj->AddComponent<UIDropdown>();
//   language->options = {"English", "Deutsch", "Français"};
//   language->captionText = caption->GetComponent<UILabel>();
//   language->onValueChanged.Add([](int i) { SetLanguage(i); });
//   language->SetValue(1);
//
// styleList and styleItem let the game's style dress the opened list; without them
// it is a plain light list.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/UIButton.h"

namespace engine {

class GameObject;
class UILabel;

class UIDropdown : public UIButton {
  public:
    std::vector<std::string> options;
    Handle<UILabel> captionText;  // shows the chosen option
    float itemHeight = 72;        // canvas units
    int maxVisibleItems = 5;      // more than this scroll

    // Dress the list background and each row (row: an object with a RectTransform,
    // a UIButton and a "Label" child with a UILabel already on it).
    std::function<void(GameObject& list)> styleList;
    std::function<void(GameObject& item, const std::string& text, bool selected)> styleItem;

    Event<int> onValueChanged;

    int value() const { return value_; }
    // Chooses option `index` (clamped to the options; -1 when there are none).
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    const std::string& captionTextValue() const;

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's rows, top first (empty when closed).
    std::vector<GameObject*> Items() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Set(int index, bool notify);
    void RefreshCaption();
    int Constrain(int index) const;
    int value_ = 0;
    Handle<GameObject> list_;  // the blocker that holds the open list
    std::vector<Handle<GameObject>> items_;
};

}  // namespace engine
