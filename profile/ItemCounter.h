#pragma once
// A text label that shows how many of one item the player has (coins on the store
// button, boosters on their buttons). Every piece of code that changes an item calls
// ItemCounter::RefreshAll() afterwards, which reaches every counter, mask and live
// label on screen.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class UILabel;
}

class ItemCounter : public engine::Component {
  public:
    // The item-change broadcast. Subscribers keep the id and remove it when they go.
    static engine::PerGame<engine::Event<>> refresh;
    static void RefreshAll() { refresh->Invoke(); }
    // The count of `itemID` in the loaded profile; 0 while none is loaded.
    static int Count(const std::string& itemID);

    // Found on the same object when the counter wakes, unless set before.
    engine::Handle<engine::UILabel> label;
    std::string itemID;

    // Writes the count, or "0" while no profile is loaded; nothing once the label is gone.
    void Refresh();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};
