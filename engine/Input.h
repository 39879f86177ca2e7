#pragma once
// What the player did this frame: pointer (mouse or first touch), touches, keys and
// the wheel. The backend fills it at the start of every frame; headless runs and
// tests write it directly.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key {
    Escape,
    Enter,
    Space,
    F1,
    F11,
    F12,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Tab,
    Count
};

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
  public:
    // Pointer in screen pixels, origin at the bottom-left (world y grows upwards).
    Vec2 mousePosition;
    bool mouseDown[3] = {};  // went down this frame
    bool mouseHeld[3] = {};
    bool mouseUp[3] = {};  // went up this frame
    Vec2 wheel;            // scroll this frame
    std::vector<Touch> touches;
    bool keyDown[static_cast<int>(Key::Count)] = {};
    bool keyHeld[static_cast<int>(Key::Count)] = {};
    bool keyUp[static_cast<int>(Key::Count)] = {};
    std::string text;  // typed text this frame
    bool touchSupported = false;
    // The app went to the background or came back this frame (window focus lost or
    // regained, app sent away or brought back); games treat both alike.
    bool appPauseChanged = false;

    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown[b]; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp[b]; }
    bool GetKeyDown(Key k) const { return keyDown[static_cast<int>(k)]; }
    bool GetKey(Key k) const { return keyHeld[static_cast<int>(k)]; }
    bool GetKeyUp(Key k) const { return keyUp[static_cast<int>(k)]; }
    int touchCount() const { return static_cast<int>(touches.size()); }
    // Nothing is held or touched: a frame with no new events brings nothing.
    bool Still() const {
        for (bool b : mouseHeld)
            if (b) return false;
        for (bool k : keyHeld)
            if (k) return false;
        return touches.empty();
    }

    // Clears the per-frame edges; held state stays.
    void BeginFrame() {
        for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
        for (auto& k : keyDown) k = false;
        for (auto& k : keyUp) k = false;
        wheel = {};
        text.clear();
        appPauseChanged = false;
        std::erase_if(touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
        for (auto& t : touches) t.phase = Touch::Phase::Stationary;
    }

    // Helpers for headless drivers and tests.
    void PressMouse(int b, Vec2 at) {
        mousePosition = at;
        mouseDown[b] = mouseHeld[b] = true;
    }
    void ReleaseMouse(int b, Vec2 at) {
        mousePosition = at;
        mouseHeld[b] = false;
        mouseUp[b] = true;
    }
    void PressKey(Key k) { keyDown[static_cast<int>(k)] = keyHeld[static_cast<int>(k)] = true; }
    void ReleaseKey(Key k) {
        keyHeld[static_cast<int>(k)] = false;
        keyUp[static_cast<int>(k)] = true;
    }
};

}  // namespace engine
