#include "engine/platform/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <list>
#include <unordered_map>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/platform/SdlFonts.h"

namespace engine {

// --- SdlDrawer

struct SdlDrawer::Impl {
    SDL_Renderer* renderer;
    struct Entry {
        std::string key;
        SDL_Texture* texture;
        size_t bytes;
    };
    std::list<Entry> lru;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    size_t budget = size_t(384) << 20;
    size_t maxCount = 4096;

    explicit Impl(SDL_Renderer* r) : renderer(r) {}
    ~Impl() {
        for (auto& e : lru) SDL_DestroyTexture(e.texture);
    }

    SDL_Texture* Find(const std::string& key) {
        auto it = index.find(key);
        if (it == index.end()) return nullptr;
        lru.splice(lru.begin(), lru, it->second);
        return it->second->texture;
    }
    void Keep(const std::string& key, SDL_Texture* t, size_t size) {
        lru.push_front({key, t, size});
        index[key] = lru.begin();
        bytes += size;
        // Never drop the texture just made: this frame may still draw it.
        while ((bytes > budget || lru.size() > maxCount) && lru.size() > 1) {
            Entry& e = lru.back();
            SDL_DestroyTexture(e.texture);
            bytes -= e.bytes;
            index.erase(e.key);
            lru.pop_back();
        }
    }

    SDL_Texture* SpriteTexture(const std::string& name, int w, int h) {
        const SpriteInfo* info = SpriteLibrary::Find(name);
        if (!info || w <= 0 || h <= 0) return nullptr;
        const std::string key = "s:" + name + "#" + std::to_string(info->version) + ":" +
                                std::to_string(w) + "x" + std::to_string(h);
        if (SDL_Texture* t = Find(key)) return t;
        const Image img = SpriteLibrary::Paint(name, w, h);
        if (img.empty()) return nullptr;
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            Log::Error("Engine", "SdlDrawer", std::string("texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        Keep(key, t, img.rgba.size());
        return t;
    }

    SDL_Texture* TextTexture(const std::string& text, int px, bool bold, int& w, int& h) {
        const std::string key = std::string(bold ? "tb:" : "t:") + std::to_string(px) + ":" + text;
        SDL_Texture* t = Find(key);
        if (!t) {
            TTF_Font* font = OpenFont(px, bold);
            if (!font) return nullptr;
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
            if (!s) return nullptr;
            t = SDL_CreateTextureFromSurface(renderer, s);
            const size_t size = static_cast<size_t>(s->w) * s->h * 4;
            SDL_FreeSurface(s);
            if (!t) return nullptr;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            Keep(key, t, size);
        }
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return t;
    }
};

SdlDrawer::SdlDrawer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
SdlDrawer::~SdlDrawer() = default;
int SdlDrawer::cachedTextures() const {
    return static_cast<int>(impl_->lru.size());
}

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255));
}

void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

}  // namespace

void SdlDrawer::Draw(const DrawList& list) {
    SDL_Renderer* r = impl_->renderer;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const float H = static_cast<float>(outH);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    if (list.clearBackground) {
        const Color b = list.background;
        SDL_SetRenderDrawColor(r, Byte(b.r), Byte(b.g), Byte(b.b), 255);
        SDL_RenderClear(r);
    }
    bool clipping = false;
    std::vector<SDL_Vertex> verts;
    for (const DrawItem& item : list.items) {
        if (item.clipped) {
            const SDL_Rect clip{static_cast<int>(std::floor(item.clip.x)),
                                static_cast<int>(std::floor(H - item.clip.yMax())),
                                static_cast<int>(std::ceil(item.clip.width)),
                                static_cast<int>(std::ceil(item.clip.height))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(r, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(r, nullptr);
            clipping = false;
        }
        switch (item.kind) {
            case DrawItem::Kind::Sprite:
            case DrawItem::Kind::Text: {
                SDL_Texture* t = nullptr;
                int tw = item.texW, th = item.texH;
                if (item.kind == DrawItem::Kind::Sprite)
                    t = impl_->SpriteTexture(item.sprite, item.texW, item.texH);
                else
                    t = impl_->TextTexture(item.text, item.fontPx, item.bold, tw, th);
                if (!t) break;
                Tint(t, item.color);
                const SDL_Rect src{static_cast<int>(std::lround(item.uv.x * tw)),
                                   static_cast<int>(std::lround(item.uv.y * th)),
                                   std::max(1, static_cast<int>(std::lround(item.uv.width * tw))),
                                   std::max(1, static_cast<int>(std::lround(item.uv.height * th)))};
                const SDL_FRect dst{item.center.x - item.size.x / 2,
                                    H - item.center.y - item.size.y / 2, item.size.x, item.size.y};
                const int flip =
                    (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(r, t, &src, &dst, -item.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case DrawItem::Kind::Triangles: {
                if (item.vertices.size() < 3) break;
                SDL_Texture* t = item.sprite.empty()
                                     ? nullptr
                                     : impl_->SpriteTexture(item.sprite, item.texW, item.texH);
                if (t) Tint(t, Color::White());
                verts.resize(item.vertices.size());
                for (size_t i = 0; i < item.vertices.size(); ++i) {
                    const DrawVertex& v = item.vertices[i];
                    const Color c = v.color * item.color;
                    verts[i].position = {v.position.x, H - v.position.y};
                    verts[i].color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
                    verts[i].tex_coord = {v.uv.x, v.uv.y};
                }
                SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
                break;
            }
        }
    }
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
}

Image SdlDrawer::ReadPixels() const {
    Image img;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                             w * 4) != 0) {
        Log::Error("Engine", "SdlDrawer", std::string("cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
}

// --- OffscreenRenderer

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) drawer_ = std::make_unique<SdlDrawer>(renderer_);
}

OffscreenRenderer::~OffscreenRenderer() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const DrawList& list) {
    if (drawer_) drawer_->Draw(list);
}

Image OffscreenRenderer::ReadPixels() const {
    return drawer_ ? drawer_->ReadPixels() : Image{};
}

// --- SdlBackend

namespace {

bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_F1:
            out = Key::F1;
            return true;
        case SDLK_F11:
            out = Key::F11;
            return true;
        case SDLK_F12:
            out = Key::F12;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        default:
            return false;
    }
}

int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->fullscreen_ = options.fullscreen;
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!b->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 180, 320);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    b->drawer_ = std::make_unique<SdlDrawer>(b->renderer_);
    SDL_StartTextInput();
    Log::Info("Engine", "SdlBackend", "renderer " + b->rendererName());
    return b;
}

SdlBackend::~SdlBackend() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

Vec2 SdlBackend::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlBackend::RequestScreenshot(const std::string& path, uint64_t frame) {
    screenshotPath_ = path;
    screenshotFrame_ = frame;
    screenshotWritten_ = false;
}

void SdlBackend::PollInput(Input& input) {
    // Window coordinates -> drawable pixels (they differ on high-density screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 px = ScreenSize();
    const float sx = ww > 0 ? px.x / ww : 1, sy = wh > 0 ? px.y / wh : 1;
    auto toScreen = [&](float x, float y) { return Vec2{x * sx, px.y - y * sy}; };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    input.appPauseChanged = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                input.appPauseChanged = true;
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                Key k;
                if (!MapKey(e.key.keysym.sym, k)) break;
                input.PressKey(k);
                if (k == Key::F11) ToggleFullscreen();
                break;
            }
            case SDL_KEYUP: {
                Key k;
                if (MapKey(e.key.keysym.sym, k)) input.ReleaseKey(k);
                break;
            }
            case SDL_TEXTINPUT:
                input.text += e.text.text;
                break;
            case SDL_MOUSEMOTION:
                input.mousePosition = toScreen(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN: {
                const int b = MapButton(e.button.button);
                if (b >= 0) input.PressMouse(b, toScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                const int b = MapButton(e.button.button);
                if (b >= 0) input.ReleaseMouse(b, toScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: {
                const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.wheel += Vec2{e.wheel.preciseX * dir, e.wheel.preciseY * dir};
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                input.touchSupported = true;
                const int id = static_cast<int>(e.tfinger.fingerId);
                const Vec2 at{e.tfinger.x * px.x, (1 - e.tfinger.y) * px.y};
                Touch* t = nullptr;
                for (auto& existing : input.touches)
                    if (existing.id == id) t = &existing;
                if (!t) {
                    if (e.type != SDL_FINGERDOWN) break;
                    input.touches.push_back({id, at, Touch::Phase::Began});
                    break;
                }
                t->position = at;
                if (e.type == SDL_FINGERUP)
                    t->phase = Touch::Phase::Ended;
                else if (t->phase != Touch::Phase::Began)
                    t->phase = Touch::Phase::Moved;
                break;
            }
            default:
                break;
        }
    }
    // SDL mirrors the first touch to the mouse (its default), so UI and board code
    // that read the pointer work with fingers too.
    ApplyQueuedInput(input);
}

void SdlBackend::Render(Runtime& runtime) {
    BuildDrawList(runtime, ScreenSize(), list_);
    drawer_->Draw(list_);
    ++framesDrawn_;
    if (!screenshotPath_.empty() && !screenshotWritten_ && framesDrawn_ >= screenshotFrame_) {
        Image img = drawer_->ReadPixels();
        for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        screenshotWritten_ = SpriteLibrary::WritePng(img, screenshotPath_);
        if (screenshotWritten_) Log::Info("Engine", "SdlBackend", "screenshot " + screenshotPath_);
    }
    SDL_RenderPresent(renderer_);
    // Without vsync (the software renderer) hold about 60 frames a second.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        const Uint64 now = SDL_GetPerformanceCounter(), freq = SDL_GetPerformanceFrequency();
        const double elapsed = lastPresent_ ? double(now - lastPresent_) / freq : 1.0;
        if (elapsed < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - elapsed) * 1000));
        lastPresent_ = SDL_GetPerformanceCounter();
    }
}

}  // namespace engine
