#pragma once
// The window backend: an SDL window (resizable, portrait 540 x 960 by default,
// F11 toggles full screen), SDL_Renderer drawing (OpenGL when there is a display,
// the software renderer under SDL_VIDEODRIVER=dummy), vsync, and input: mouse and
// touch (the first touch also moves the mouse), keys (Escape is the back key), the
// wheel and typed text, all with the origin at the bottom-left as Input.h says.
// Closing the window requests quit.
//
//   std::string error;
//   auto backend = SdlBackend::Create({}, error);
//   if (!backend) { Log::Error(...error); return 1; }
//   backend->RequestScreenshot("shot.png", 30);   // after the 30th drawn frame
//
// This header includes no SDL: only engine/platform sources do.
#include <memory>
#include <string>

#include "engine/Backend.h"
#include "engine/DrawList.h"
#include "engine/Sprite.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlDrawer;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Match Three";
    bool vsync = true;
    bool fullscreen = false;
};

class SdlBackend : public Backend {
  public:
    static std::unique_ptr<SdlBackend> Create(const WindowOptions& options, std::string& error);
    ~SdlBackend() override;

    void PollInput(Input& input) override;
    void Render(Runtime& runtime) override;
    bool QuitRequested() const override { return quit_; }
    Vec2 ScreenSize() const override;
    bool IsHeadless() const override { return false; }

    void RequestQuit() { quit_ = true; }
    void ToggleFullscreen();
    // Writes what the window shows to `path` (PNG) once `frame` frames have been drawn.
    void RequestScreenshot(const std::string& path, uint64_t frame);
    bool screenshotWritten() const { return screenshotWritten_; }
    std::string rendererName() const;
    uint64_t framesDrawn() const { return framesDrawn_; }

  private:
    SdlBackend() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    DrawList list_;
    bool quit_ = false;
    bool fullscreen_ = false;
    std::string screenshotPath_;
    uint64_t screenshotFrame_ = 0;
    bool screenshotWritten_ = false;
    uint64_t framesDrawn_ = 0;
    uint64_t lastPresent_ = 0;
};

// Draws draw lists with an SDL_Renderer; sprite and text textures are made once per
// size and kept (least recently used ones go when the budget is full).
class SdlDrawer {
  public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();
    void Draw(const DrawList& list);
    int cachedTextures() const;
    // The renderer's pixels (straight alpha, rows from the top).
    Image ReadPixels() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws without any window or display: SDL's software renderer on a memory surface
// (tests, benchmarks, tools).
class OffscreenRenderer {
  public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    bool ok() const { return renderer_ != nullptr; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void Draw(const DrawList& list);
    Image ReadPixels() const;
    SdlDrawer& drawer() { return *drawer_; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

}  // namespace engine
