#pragma once
// The window backend: an SDL window (resizable, portrait 540 x 960 by default,
// F11 toggles full screen, with or without a window manager), SDL_Renderer drawing and input: mouse
// and touch (the first touch also moves the mouse), keys (Escape is the back key), the wheel and
// typed text, all with the origin at the bottom-left as Input.h says. Closing the
// window requests quit.
//
// A frame is drawn and presented only when its picture differs from the one shown
// (DrawDiff.h); the software renderer then redraws just the parts that changed. An
// ambient effect alone (DrawItem::ambient) is shown at a low frame rate.
// WaitForNextFrame paces the loop: 60 frames a second while the picture moves, and
// once it rests, a sleep until an event arrives or the next idle tick.
//
// The renderer: the one named by WindowOptions::renderer or SDL_RENDER_DRIVER, else
// the accelerated one unless it would be a software rasteriser (Mesa's llvmpipe,
// softpipe, swrast, or no GPU at all), where SDL's own software renderer is quicker
// and lighter; it then draws straight into the window (SDL_FRAMEBUFFER_ACCELERATION
// 0, unless that variable says otherwise). The log names the choice.
//
//   std::string error;
//   auto backend = SdlBackend::Create({}, error);
//   if (!backend) { Log::Error(...error); return 1; }
//   backend->RequestScreenshot("shot.png", 30);   // after the 30th frame
//
// This header includes no SDL: only engine/platform sources do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/DrawDiff.h"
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
    std::string renderer;  // an SDL render driver name; empty: chosen as above
    float ambientFramesPerSecond = 15;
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
    bool IsFullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override {
        if (on != fullscreen_) ToggleFullscreen();
    }
    bool OpenURL(const std::string& url) override;
    // Sleeps until the next frame is due (see above); returns at once when behind.
    void WaitForNextFrame();
    // Writes what the window shows to `path` (PNG) once `frame` frames have been made.
    void RequestScreenshot(const std::string& path, uint64_t frame);
    bool screenshotWritten() const { return screenshotWritten_; }
    std::string rendererName() const;
    // The render drivers this SDL offers ("software", "opengl", ...).
    static std::vector<std::string> RendererNames();
    uint64_t framesDrawn() const { return frames_; }  // frames made, shown or not
    uint64_t framesPresented() const { return framesPresented_; }
    int cachedTextures() const;  // pictures kept as textures

  private:
    SdlBackend() = default;
    void Present(const DrawChange* change);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    DrawList list_;
    bool quit_ = false;
    bool fullscreen_ = false;
    // Where the window was before a full screen made without a window manager.
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    // The renderer draws into a target that keeps its pixels between frames (the
    // software renderer), so a frame may redraw only what changed.
    bool keepsPixels_ = false;
    double ambientInterval_ = 1.0 / 15;
    std::string screenshotPath_;
    uint64_t screenshotFrame_ = 0;
    bool screenshotWritten_ = false;
    uint64_t frames_ = 0;
    uint64_t framesPresented_ = 0;
    int restingFrames_ = 0;  // frames in a row with nothing new but ambient motion
    uint64_t lastPresent_ = 0;
    uint64_t nextFrame_ = 0;  // performance counter
};

// Draws draw lists with an SDL_Renderer; sprite and text textures are made once per
// size and kept (least recently used ones go when the budget is full). It remembers
// the list it drew last, so a frame can redraw only what differs from it, and keeps
// what stays still composed in a texture of the target's size (StillLayer.h) in
// `layerFormat` (an SDL_PixelFormatEnum, the target's own; 0: ARGB8888).
class SdlDrawer {
  public:
    explicit SdlDrawer(SDL_Renderer* renderer, uint32_t layerFormat = 0);
    ~SdlDrawer();
    // Draws the whole list.
    void Draw(const DrawList& list);
    // What differs between `list` and the picture drawn last (all of it after
    // Invalidate, or when the target's size changed).
    DrawChange Compare(const DrawList& list) const;
    // Brings the target to `list`: the change's areas only when `partial` (the target
    // still holds the picture drawn last), else all of it.
    void Apply(const DrawList& list, const DrawChange& change, bool partial);
    // The target lost its pixels: the next change is the whole picture.
    void Invalidate();
    // A frame that draws nothing: large pictures the screen has stopped showing give
    // their memory back all the same (a page that left while the next one rests).
    void Rest();
    // The renderer lost its target textures (a reset device): the still layer too.
    void TargetsReset();
    // Whether what stays still is kept composed (on by default).
    void SetStillLayer(bool on);
    // How often the still layer was composed whole, and drawn again in parts.
    int stillLayerComposes() const;
    int stillLayerUpdates() const;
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
    // Draws only what differs from the list drawn last, as a window does.
    DrawChange DrawChanges(const DrawList& list);
    Image ReadPixels() const;
    SdlDrawer& drawer() { return *drawer_; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
};

}  // namespace engine
