#pragma once
// The screen and the sprites of the tests of what is drawn again.
#include <string>

#include "engine/DrawList.h"

namespace drawtest {

inline constexpr engine::Vec2 kScreen{400, 300};

inline engine::DrawItem Sprite(const std::string& name, engine::Vec2 center,
                               engine::Vec2 size = {20, 20}) {
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Sprite;
    item.sprite = name;
    item.center = center;
    item.size = size;
    item.texW = static_cast<int>(size.x);
    item.texH = static_cast<int>(size.y);
    return item;
}

}  // namespace drawtest
