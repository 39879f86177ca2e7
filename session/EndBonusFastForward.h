#pragma once
// After a win the end bonus sets off what is left of the limit, which can keep the
// player waiting half a minute. A tap, or a key other than the back key and the
// function keys, plays the rest of it at four times the speed: the very frames it
// would play anyway, only quicker (Runtime::SetFramesPerStep).
#include "engine/Component.h"

class EndBonusFastForward : public engine::Component {
  public:
    static constexpr int kSpeed = 4;

  protected:
    void Update() override;
    bool IsIdle() const override;
    void OnDisable() override;

  private:
    void SetFast(bool fast);
    bool fast_ = false;
};
