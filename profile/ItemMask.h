#pragma once
// Shows or hides the children of a group object by an item count: a "buy more" badge
// that appears only at zero boosters, a free-spin marker, and the like.
#include <string>

#include "engine/Component.h"

class ItemMask : public engine::Component {
  public:
    enum class ComparisonOperator {
        Less = 0,
        Greater = 1,
        Equal = 2,
        EqualLess = 3,
        EqualGreater = 4
    };

    std::string itemID;
    ComparisonOperator mustBe = ComparisonOperator::Less;
    int value = 1;

    // Whether `count` relates to `value` as `op` says; an operator outside the list is false.
    static bool Compare(int count, ComparisonOperator op, int value);

    // Compares the item's count (0 while no profile is loaded) and shows or hides.
    void Refresh();
    // Sets every direct child active or inactive; the mask's own object stays as it is.
    void SetVisible(bool visible);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    int subscription_ = 0;
};
