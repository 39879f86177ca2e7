#pragma once
// Everything the runtime needs from the platform: events in, pictures and sound out.
// The SDL backend (engine/platform) drives a window; the headless backend draws
// nothing and needs no display.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Input;
class Runtime;

class Backend {
  public:
    virtual ~Backend() = default;
    // Polls the platform's events into `input` (start of every frame).
    virtual void PollInput(Input& input) = 0;
    // Draws the scene (last step of every frame).
    virtual void Render(Runtime& runtime) = 0;
    virtual bool QuitRequested() const = 0;
    // Drawable size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    virtual bool IsHeadless() const = 0;
    // Whether the window covers the display; a backend without a window ignores it.
    virtual bool IsFullscreen() const { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    // Opens a web address in the platform's browser; false when there is none.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }

    // Input for the next frame from a driver (a script, a test): applied when the frame
    // polls, after the platform's own events, as if the player had done it. Input
    // written between frames is cleared by the frame.
    void QueueInput(std::function<void(Input&)> action) { queued_.push_back(std::move(action)); }

  protected:
    void ApplyQueuedInput(Input& input) {
        for (auto& action : std::exchange(queued_, {})) action(input);
    }

  private:
    std::vector<std::function<void(Input&)>> queued_;
};

// Draws nothing; the screen has a fixed size so layout code behaves as in a window.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Vec2 screen = {540, 960}) : screen_(screen) {}
    void PollInput(Input& input) override { ApplyQueuedInput(input); }
    void Render(Runtime&) override {}
    bool QuitRequested() const override { return quit_; }
    Vec2 ScreenSize() const override { return screen_; }
    bool IsHeadless() const override { return true; }
    void SetScreenSize(Vec2 s) { screen_ = s; }
    void RequestQuit() { quit_ = true; }

  private:
    Vec2 screen_;
    bool quit_ = false;
};

}  // namespace engine
