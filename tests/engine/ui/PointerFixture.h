#pragma once
// A headless runtime with a canvas on a 720 x 1280 screen (so canvas units are pixels)
// and a mouse that presses, moves and releases one frame at a time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

namespace ui_test {

struct PointerFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    std::unique_ptr<engine::HeadlessBackend> owned =
        std::make_unique<engine::HeadlessBackend>(engine::Vec2{720, 1280});
    engine::HeadlessBackend* backend = owned.get();
    engine::Runtime runtime{std::move(owned)};
    engine::GameObject* root = runtime.CreateObject("UI");
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();

    void Press(engine::Vec2 at) {
        backend->QueueInput([at](engine::Input& in) { in.PressMouse(0, at); });
        runtime.Step(kFrame);
    }
    void Move(engine::Vec2 at) {
        backend->QueueInput([at](engine::Input& in) { in.mousePosition = at; });
        runtime.Step(kFrame);
    }
    void Release(engine::Vec2 at) {
        backend->QueueInput([at](engine::Input& in) { in.ReleaseMouse(0, at); });
        runtime.Step(kFrame);
    }
    void Click(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
};

}  // namespace ui_test
