/*
 * Draws a DrawList with an SDL renderer and runs the window, its input and its frame pace. Render
 * builds the list and compares it with the one last shown; then it either rests or draws and
 * presents. SdlDrawer keeps painted sprites and text in a cache of textures, and composes what
 * stays still into one layer texture. Compare and Apply share the last shown list and its valid
 * flag, so Apply must get the change that Compare just gave for the same list. Partial drawing
 * relies on a target that keeps its pixels: the software window or the offscreen surface. Textures
 * must go before their renderer.
 */
#include "engine/platform/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cmath>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/StillLayer.h"
#include "engine/platform/SdlFonts.h"
#include "engine/platform/WindowManager.h"

namespace engine {

// --- SdlDrawer

struct SdlDrawer::Impl {
    // Borrowed, not owned: the destructor frees the textures made with it and leaves the renderer
    // alone, so the owner of both has to destroy the drawer first.
    SDL_Renderer* renderer;
    struct Entry {
        std::string key;
        SDL_Texture* texture;
        size_t bytes;
        bool opaque;
        uint32_t lastUse = 0;    // SDL_GetTicks() of the last frame that drew it
        uint64_t lastFrame = 0;  // the number of that frame
    };
    // The index below holds iterators into this list. A std::list keeps them valid when nodes are
    // spliced or their neighbours erased, so a hit can move to the front without touching the
    // index.
    std::list<Entry> lru;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    // 48 MiB, counted at 4 bytes a pixel: a 1920x1080 picture takes 8,294,400 bytes, so six of
    // them fit and a seventh pushes out the least recently used.
    size_t budget = size_t(48) << 20;
    size_t maxCount = 2048;
    uint64_t frameNumber = 0;             // frames drawn
    std::vector<std::string> paintedNow;  // sprites painted at a new size this frame
    // What the target shows.
    DrawList shown;
    int shownW = -1, shownH = -1;
    // False until the first Draw and again after Invalidate or TargetsReset. While it is false,
    // Compare reports the whole screen as changed and Apply falls back to a full Draw.
    bool valid = false;
    // What stays still, composed at the target's size in the target's own pixel
    // format, so copying it gives the very pixels drawing its items would.
    StillLayer still;
    bool useStill = true;
    Uint32 layerFormat;
    SDL_Texture* layer = nullptr;
    int layerW = 0, layerH = 0;

    // A format of 0 means that the caller has no target format to match; ARGB8888 then serves for
    // the layer.
    Impl(SDL_Renderer* r, Uint32 format)
        : renderer(r), layerFormat(format ? format : Uint32{SDL_PIXELFORMAT_ARGB8888}) {}
    ~Impl() {
        FreeLayer();
        for (auto& e : lru) SDL_DestroyTexture(e.texture);
    }
    void FreeLayer() {
        if (layer) SDL_DestroyTexture(layer);
        layer = nullptr;
        layerW = layerH = 0;
    }

    // A hit counts as a use: the entry moves to the front and takes the current time and frame
    // number, which DropUnused and DropOtherSizes go by. This holds even when the caller only
    // wants to look at the entry, as CoverIndex does.
    Entry* Find(const std::string& key) {
        auto it = index.find(key);
        if (it == index.end()) return nullptr;
        lru.splice(lru.begin(), lru, it->second);
        it->second->lastUse = SDL_GetTicks();
        it->second->lastFrame = frameNumber;
        return &*it->second;
    }
    // The key must not be in the cache yet, so callers try Find first; a second entry under one
    // key would leave the older one in the list without an index. The returned pointer lasts until
    // the entry is forgotten.
    Entry* Keep(const std::string& key, SDL_Texture* t, size_t size, bool opaque) {
        lru.push_front({key, t, size, opaque, SDL_GetTicks(), frameNumber});
        index[key] = lru.begin();
        bytes += size;
        // Never drop the texture just made: this frame may still draw it.
        while ((bytes > budget || lru.size() > maxCount) && lru.size() > 1)
            Forget(std::prev(lru.end()));
        return &lru.front();
    }
    // Gives an entry's texture back and forgets it; returns the entry after it.
    std::list<Entry>::iterator Forget(std::list<Entry>::iterator it) {
        SDL_DestroyTexture(it->texture);
        bytes -= it->bytes;
        // The key lives in the list node, so the index entry has to go before the node does.
        index.erase(it->key);
        return lru.erase(it);
    }

    // Sprite "sky", version 3, at 320x200 gives "s:sky#3:320x200". With the version in the key, a
    // sprite whose version has changed misses its old texture and is painted again.
    static std::string SpriteKey(const std::string& name, uint32_t version, int w, int h) {
        std::string key = "s:";
        key += name;
        key += '#';
        key += std::to_string(version);
        key += ':';
        key += std::to_string(w);
        key += 'x';
        key += std::to_string(h);
        return key;
    }

    // Null for an unknown sprite, a size of zero or less, an empty picture or a texture SDL cannot
    // make. Failures are not cached, so the next request tries again.
    Entry* SpriteTexture(const std::string& name, int w, int h) {
        const SpriteInfo* info = SpriteLibrary::Find(name);
        if (!info || w <= 0 || h <= 0) return nullptr;
        const std::string key = SpriteKey(name, info->version, w, h);
        if (Entry* e = Find(key)) return e;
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
        bool opaque = true;
        // Looks at the alpha byte of each pixel and stops at the first below 255. One translucent
        // pixel is enough to keep the sprite blended and to stop CoverIndex from hiding what lies
        // under it.
        for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
        paintedNow.push_back(name);
        return Keep(key, t, img.rgba.size(), opaque);
    }

    // Once a frame is drawn: a large picture painted at a new size (a page's backdrop
    // once its layout settles) replaces its other sizes that the frame did not draw,
    // which would otherwise stay beside it until unused for a while.
    void DropOtherSizes() {
        for (const std::string& name : paintedNow) {
            // The '#' ends the name, so "sky" does not match the entries of "sky2". The version
            // comes after it, so large textures of older versions are dropped too.
            const std::string prefix = "s:" + name + "#";
            for (auto it = lru.begin(); it != lru.end();) {
                // Small entries stay, and so does whatever this frame looked up: two sizes of one
                // picture drawn in the same frame must not throw each other out.
                if (it->bytes < kLargeBytes || it->lastFrame == frameNumber ||
                    it->key.compare(0, prefix.size(), prefix) != 0) {
                    ++it;
                    continue;
                }
                it = Forget(it);
            }
        }
        paintedNow.clear();
    }

    // 24 px text "Play" gives "t:24:Play", or "tb:24:Play" in bold. The text comes last, so colons
    // inside it cannot be mistaken for separators.
    static std::string TextKey(const std::string& text, int px, bool bold) {
        std::string key = bold ? "tb:" : "t:";
        key += std::to_string(px);
        key += ':';
        key += text;
        return key;
    }

    // The text is rendered in white and coloured by Tint when drawn, so one texture serves every
    // colour. On success w and h receive the texture's real size; on failure they keep the
    // caller's values.
    Entry* TextTexture(const std::string& text, int px, bool bold, int& w, int& h) {
        const std::string key = TextKey(text, px, bold);
        Entry* e = Find(key);
        if (!e) {
            TTF_Font* font = OpenFont(px, bold);
            if (!font) return nullptr;
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
            if (!s) return nullptr;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            const size_t size = static_cast<size_t>(s->w) * s->h * 4;
            SDL_FreeSurface(s);
            if (!t) return nullptr;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            // Marked as not opaque without looking: the smoothed edges of the letters need
            // blending.
            e = Keep(key, t, size, false);
        }
        SDL_QueryTexture(e->texture, nullptr, nullptr, &w, &h);
        return e;
    }

    // Large pictures that no frame has drawn for a while (the last page's backdrop) give
    // their memory back; small ones stay, cheap to keep and quick to need again. With
    // `shown`, the picture on screen keeps its own, though a resting frame drew none of
    // them (the still layer holds them): the next change would paint them again.
    static constexpr size_t kLargeBytes = 64 << 10;
    static constexpr uint32_t kUnusedMs = 750;
    void DropUnused(const DrawList* shownList = nullptr) {
        const uint32_t now = SDL_GetTicks();
        std::unordered_set<std::string> keep;
        bool kept = false;
        for (auto it = lru.begin(); it != lru.end();) {
            // A 128x128 sprite is exactly 65,536 bytes and already counts as large. Last used at
            // 1000 ms, it stays at 1749 and may go at 1750. The unsigned subtraction stays right
            // when the tick counter wraps around.
            if (it->bytes < kLargeBytes || now - it->lastUse < kUnusedMs) {
                ++it;
                continue;
            }
            // The keys are built once, and only when some entry is old enough to go, so a usual
            // resting frame makes no strings.
            if (shownList && !kept) {
                for (const DrawItem& item : shownList->items) keep.insert(KeyOf(item));
                kept = true;
            }
            if (keep.count(it->key)) {
                // Renewing the time spares this entry another check for the next 750 ms.
                it->lastUse = now;
                ++it;
                continue;
            }
            it = Forget(it);
        }
    }
    // The cache key of the texture an item draws with ("" for none).
    static std::string KeyOf(const DrawItem& item) {
        // These keys must match the ones SpriteTexture and TextTexture build, or Rest would drop
        // textures the picture on screen still needs.
        if (item.kind == DrawItem::Kind::Text) return TextKey(item.text, item.fontPx, item.bold);
        if (item.sprite.empty()) return {};
        const SpriteInfo* info = SpriteLibrary::Find(item.sprite);
        return info ? SpriteKey(item.sprite, info->version, item.texW, item.texH) : std::string();
    }

    size_t CoverIndex(const DrawList& list, int outW, int outH);
    const std::vector<char>* PlanLayer(const DrawList& list, size_t first, int outW, int outH);
    void Frame(const DrawList& list, const std::vector<SDL_Rect>* areas);
    // Draws the items in `first..` inside `area` (all of the target when null). With
    // `inLayer`: `composing` draws the layer's items alone, else the layer's picture and
    // the other items over it.
    void DrawItems(const DrawList& list, const SDL_Rect* area, size_t first,
                   const std::vector<char>* inLayer, bool composing);
    void DrawOne(const DrawItem& item, float screenH, std::vector<SDL_Vertex>& verts);
};

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, uint32_t layerFormat)
    : impl_(std::make_unique<Impl>(renderer, layerFormat)) {}
SdlDrawer::~SdlDrawer() = default;
int SdlDrawer::cachedTextures() const {
    return static_cast<int>(impl_->lru.size());
}

namespace {

// Clamps first, then rounds to the nearest step: 0.5 gives 127.5 and so 128, while 1.2 gives 255
// and -0.1 gives 0.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255));
}

// The tint stays on the texture after the draw. Items of different colours share cached textures,
// so it is set again before each use.
void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// Screen pixels (origin bottom-left) to the renderer's (origin top-left).
SDL_Rect ToSdl(const Rect& r, float screenH) {
    // Rounds outwards, so no touched pixel is left out. At a height of 720, x 10.2, y 5.5, width
    // 20 and height 10 reach from 10 to 31 across and from 704 to 715 down: {10, 704, 21, 11}.
    const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    const int y0 = static_cast<int>(std::floor(screenH - r.yMax())),
              y1 = static_cast<int>(std::ceil(screenH - r.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

}  // namespace

// Draws one item at the clip already set. H is the target's height, used to turn y upside down;
// verts is scratch space that the caller keeps between items to save allocations.
void SdlDrawer::Impl::DrawOne(const DrawItem& item, float H, std::vector<SDL_Vertex>& verts) {
    SDL_Renderer* r = renderer;
    switch (item.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::Text: {
            const int flip =
                (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
            const bool upright = item.angle == 0 && flip == 0;
            Entry* e = nullptr;
            // A sprite's texture has the size asked for; TextTexture overwrites both with the size
            // the text came out at. The source rectangle below is measured in these.
            int tw = item.texW, th = item.texH;
            if (item.kind == DrawItem::Kind::Sprite)
                e = SpriteTexture(item.sprite, item.texW, item.texH);
            else
                e = TextTexture(item.text, item.fontPx, item.bold, tw, th);
            // An item without a texture is left out, and the rest of the list still draws.
            if (!e) break;
            SDL_Texture* t = e->texture;
            Tint(t, item.color);
            // An opaque texture at full alpha gives the same pixels without blending and spares
            // the renderer reading what lies below. The mode stays on the texture, so both cases
            // set it.
            SDL_SetTextureBlendMode(
                t, e->opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // The uv fractions become texels: x 0.25 and width 0.5 of a 100 pixel texture give 25
            // and 50. At least one texel is taken, since a source of zero size would draw nothing.
            const SDL_Rect src{static_cast<int>(std::lround(item.uv.x * tw)),
                               static_cast<int>(std::lround(item.uv.y * th)),
                               std::max(1, static_cast<int>(std::lround(item.uv.width * tw))),
                               std::max(1, static_cast<int>(std::lround(item.uv.height * th)))};
            if (upright) {
                // On whole pixels, and within a pixel of the texture's size at that size:
                // the renderer then copies rows instead of resampling them.
                const float left = item.center.x - item.size.x / 2,
                            top = H - item.center.y - item.size.y / 2;
                // The edges are rounded, not the size. A left edge of 10.4 and a width of 20.3
                // give 10 and 31, so 21 pixels; with a source 20 wide, the step below makes that
                // 20 and the copy needs no scaling.
                SDL_Rect dst{static_cast<int>(std::lround(left)),
                             static_cast<int>(std::lround(top)), 0, 0};
                dst.w = static_cast<int>(std::lround(left + item.size.x)) - dst.x;
                dst.h = static_cast<int>(std::lround(top + item.size.y)) - dst.y;
                if (std::abs(dst.w - src.w) <= 1) dst.w = src.w;
                if (std::abs(dst.h - src.h) <= 1) dst.h = src.h;
                if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(r, t, &src, &dst);
                break;
            }
            const SDL_FRect dst{item.center.x - item.size.x / 2,
                                H - item.center.y - item.size.y / 2, item.size.x, item.size.y};
            // SDL turns clockwise, so the minus sign makes a positive item angle turn
            // counter-clockwise. The null centre means the middle of dst.
            SDL_RenderCopyExF(r, t, &src, &dst, -item.angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            break;
        }
        case DrawItem::Kind::Triangles: {
            if (item.vertices.size() < 3) break;
            Entry* e =
                item.sprite.empty() ? nullptr : SpriteTexture(item.sprite, item.texW, item.texH);
            // Without a texture, because none was named or it could not be made, the triangles are
            // still drawn in their plain vertex colours.
            SDL_Texture* t = e ? e->texture : nullptr;
            if (t) {
                Tint(t, Color::White());
                // An earlier opaque draw of the same texture may have left blending off, and the
                // vertices can carry alpha of their own.
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
            verts.resize(item.vertices.size());
            for (size_t i = 0; i < item.vertices.size(); ++i) {
                const DrawVertex& v = item.vertices[i];
                const Color c = v.color * item.color;
                // Only the position is turned over; the texture coordinates already count from the
                // top, as SDL's do.
                verts[i].position = {v.position.x, H - v.position.y};
                verts[i].color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
                verts[i].tex_coord = {v.uv.x, v.uv.y};
            }
            // Without an index list, every three vertices in a row make one triangle.
            SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
            break;
        }
    }
}

// What lies under an opaque picture that covers the whole screen (a menu's sky over
// the board's backdrop) is neither drawn nor given a texture.
size_t SdlDrawer::Impl::CoverIndex(const DrawList& list, int outW, int outH) {
    // Searches from the top item down, so the uppermost cover wins: with covers at 1 and 4,
    // drawing starts at 4. Without a cover it returns 0, which draws everything.
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& item = list.items[i];
        // A clipped, turned, cropped or see-through item is passed over, as is anything but a
        // sprite. These cheap tests come before SpriteTexture, which may have to paint.
        if (item.kind != DrawItem::Kind::Sprite || item.clipped || item.angle != 0 ||
            item.color.a < 1 || item.uv != Rect{0, 0, 1, 1})
            continue;
        const Rect b = DrawBounds(item);
        // Half a pixel of slack allows for rounding in the layout: on a screen 800 wide, an item
        // from 0.4 to 799.6 still counts as covering it.
        if (b.x > 0.5f || b.y > 0.5f || b.xMax() < outW - 0.5f || b.yMax() < outH - 0.5f) continue;
        if (const Entry* e = SpriteTexture(item.sprite, item.texW, item.texH); e && e->opaque)
            return i;
    }
    return 0;
}

// Which items this frame takes from the still layer (null: none), composing it first
// when it must be.
const std::vector<char>* SdlDrawer::Impl::PlanLayer(const DrawList& list, size_t first, int outW,
                                                    int outH) {
    if (!useStill) return nullptr;
    const StillLayer::Plan& plan =
        still.Next(list, first, {static_cast<float>(outW), static_cast<float>(outH)});
    if (!plan.use) {
        FreeLayer();
        return nullptr;
    }
    bool compose = plan.compose;
    // A new layer texture holds nothing yet, so it is composed whole whatever the plan says.
    if (!layer || layerW != outW || layerH != outH) {
        FreeLayer();
        layer = SDL_CreateTexture(renderer, layerFormat, SDL_TEXTUREACCESS_TARGET, outW, outH);
        if (!layer) {
            // A renderer without target textures draws every item every frame.
            Log::Warning("Engine", "SdlDrawer", std::string("no still layer: ") + SDL_GetError());
            // Turned off for good, until SetStillLayer turns it on again, so that a failing
            // creation is not repeated and logged every frame.
            useStill = false;
            still.Clear();
            return nullptr;
        }
        // The layer replaces what is below it instead of blending, so drawing it also does the
        // work of clearing.
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        layerW = outW;
        layerH = outH;
        compose = true;
    }
    // The layer becomes the target for a while: whole when composing, or just the areas the plan
    // names. The previous target is put back before the frame itself is drawn.
    if (compose || !plan.areas.empty()) {
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, layer);
        if (compose) {
            DrawItems(list, nullptr, 0, &plan.inLayer, true);
        } else {
            for (const Rect& area : plan.areas) {
                const SDL_Rect a = ToSdl(area, static_cast<float>(outH));
                DrawItems(list, &a, 0, &plan.inLayer, true);
            }
        }
        SDL_SetRenderTarget(renderer, target);
    }
    return &plan.inLayer;
}

void SdlDrawer::Impl::Frame(const DrawList& list, const std::vector<SDL_Rect>* areas) {
    // Counted up before any lookup, so textures touched by CoverIndex, PlanLayer and DrawItems all
    // carry this frame's number when DropOtherSizes runs at the end.
    ++frameNumber;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const size_t first = CoverIndex(list, outW, outH);
    const std::vector<char>* inLayer = PlanLayer(list, first, outW, outH);
    if (!areas)
        DrawItems(list, nullptr, first, inLayer, false);
    else
        for (const SDL_Rect& area : *areas) DrawItems(list, &area, first, inLayer, false);
    DropOtherSizes();
}

void SdlDrawer::Impl::DrawItems(const DrawList& list, const SDL_Rect* area, size_t first,
                                const std::vector<char>* inLayer, bool composing) {
    SDL_Renderer* r = renderer;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const float H = static_cast<float>(outH);
    const SDL_Rect screen{0, 0, outW, outH};
    SDL_Rect bounds = screen;
    // An area wholly outside the target returns before the clip rectangle is touched.
    if (area && !Intersect(*area, screen, bounds)) return;
    SDL_RenderSetClipRect(r, area ? &bounds : nullptr);
    const Color b = list.background;
    if (inLayer && !composing) {
        // Layer and target have the same size, so one rectangle is both source and destination,
        // and a partial repaint copies just its own part.
        SDL_RenderCopy(r, layer, &bounds, &bounds);
    } else if (list.clearBackground) {
        SDL_SetRenderDrawColor(r, Byte(b.r), Byte(b.g), Byte(b.b), 255);
        // SDL_RenderClear ignores the clip rectangle and would wipe the whole target, so an area
        // is filled instead. Blending is off so that the fill replaces the old pixels.
        if (area) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r, &bounds);
        } else {
            SDL_RenderClear(r);
        }
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // Remembers whether a clip rectangle is set, so that a run of unclipped items in a full frame
    // makes no clip calls.
    bool clipping = area != nullptr;
    std::vector<SDL_Vertex> verts;
    for (size_t i = first; i < list.items.size(); ++i) {
        // With the flags 1, 0, 1, composing draws items 0 and 2 into the layer, and the frame
        // itself then draws item 1 over it. Without a layer nothing is passed over.
        if (inLayer && ((*inLayer)[i] != 0) != composing) continue;
        const DrawItem& item = list.items[i];
        SDL_Rect clip = bounds;
        // An item that does not reach the area cannot change it, so a small change does not draw
        // the whole list.
        if (area && !Intersect(ToSdl(DrawBounds(item), H), bounds, clip)) continue;
        if (item.clipped) {
            const SDL_Rect own{static_cast<int>(std::floor(item.clip.x)),
                               static_cast<int>(std::floor(H - item.clip.yMax())),
                               static_cast<int>(std::ceil(item.clip.width)),
                               static_cast<int>(std::ceil(item.clip.height))};
            if (own.w <= 0 || own.h <= 0) continue;
            if (!Intersect(own, bounds, clip)) continue;
            SDL_RenderSetClipRect(r, &clip);
            clipping = true;
        } else if (clipping) {
            // The item before was clipped to its own rectangle; this one goes back to the area, or
            // to no clip in a full frame.
            SDL_RenderSetClipRect(r, area ? &bounds : nullptr);
            clipping = area != nullptr;
        }
        DrawOne(item, H, verts);
    }
    // Leaves the renderer without a clip, so the next target or frame does not inherit one.
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
}

void SdlDrawer::Draw(const DrawList& list) {
    impl_->Frame(list, nullptr);
    impl_->DropUnused();
    impl_->shown = list;
    // The size is kept with the list, because Compare can only describe partial changes between
    // pictures of the same size.
    SDL_GetRendererOutputSize(impl_->renderer, &impl_->shownW, &impl_->shownH);
    impl_->valid = true;
}

DrawChange SdlDrawer::Compare(const DrawList& list) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    const Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
    // Nothing reliable is on the target, or its size has changed: the answer is one area covering
    // the whole screen, marked whole.
    if (!impl_->valid || w != impl_->shownW || h != impl_->shownH) {
        DrawChange change;
        change.any = change.whole = true;
        change.areas = {{0, 0, screen.x, screen.y}};
        return change;
    }
    return CompareDrawLists(impl_->shown, list, screen);
}

void SdlDrawer::Apply(const DrawList& list, const DrawChange& change, bool partial) {
    // Partial drawing needs a valid picture underneath. The caller passes false for `partial` when
    // the target does not keep its pixels or the picture must be drawn whole.
    if (!partial || change.whole || !impl_->valid) {
        Draw(list);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    std::vector<SDL_Rect> areas;
    areas.reserve(change.areas.size());
    for (const Rect& area : change.areas) areas.push_back(ToSdl(area, static_cast<float>(h)));
    impl_->Frame(list, &areas);
    impl_->DropUnused();
    // Size and valid flag need no update here: a change that is not whole has already been found
    // to match both.
    impl_->shown = list;
}

void SdlDrawer::Invalidate() {
    impl_->valid = false;
}

// For a frame that draws nothing. Old textures still give their memory back, but those of the list
// on screen are spared.
void SdlDrawer::Rest() {
    impl_->DropUnused(&impl_->shown);
}

void SdlDrawer::TargetsReset() {
    impl_->valid = false;
    impl_->still.Reset();
}

// Switching either way clears the plan and frees the layer, so a layer turned on again starts from
// a new composition.
void SdlDrawer::SetStillLayer(bool on) {
    impl_->useStill = on;
    impl_->still.Clear();
    impl_->FreeLayer();
}

int SdlDrawer::stillLayerComposes() const {
    return impl_->still.composes();
}

int SdlDrawer::stillLayerUpdates() const {
    return impl_->still.updates();
}

// Returns an empty image when the target has no size or the read fails. The rows are packed at 4
// bytes a pixel, in the byte order R, G, B, A.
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
    // A failure here is not reported: drawer_ stays null, Draw does nothing, and DrawChanges and
    // ReadPixels return empty results.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) drawer_ = std::make_unique<SdlDrawer>(renderer_, SDL_PIXELFORMAT_RGBA32);
}

OffscreenRenderer::~OffscreenRenderer() {
    // The order matters: the drawer's textures belong to the renderer, and the renderer draws into
    // the surface.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const DrawList& list) {
    if (drawer_) drawer_->Draw(list);
}

// The surface keeps its pixels between calls, so partial drawing is possible here. The first call
// finds no valid picture and draws everything.
DrawChange OffscreenRenderer::DrawChanges(const DrawList& list) {
    if (!drawer_) return {};
    DrawChange change = drawer_->Compare(list);
    if (change.any) drawer_->Apply(list, change, true);
    return change;
}

Image OffscreenRenderer::ReadPixels() const {
    return drawer_ ? drawer_->ReadPixels() : Image{};
}

// --- SdlBackend

namespace {

// Returns false and leaves `out` unset for a key the engine does not use, so callers must test the
// result first. The Back key of a phone acts as Escape.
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
        case SDLK_PAGEUP:
            out = Key::PageUp;
            return true;
        case SDLK_PAGEDOWN:
            out = Key::PageDown;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        default:
            return false;
    }
}

// The engine counts left 0, right 1, middle 2, while SDL puts the middle button before the right
// one. Other buttons give -1, which callers ignore.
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

namespace {

// Matches part of the driver's string, since such names usually carry more detail after them. An
// empty string, as from a renderer without OpenGL, gives false.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

// Whether this machine has any device a GL driver could accelerate with. Without one,
// an OpenGL renderer can only be a software rasteriser.
bool HasGpuDevice() {
#ifdef __linux__
    struct stat st;
    // Only tells whether the device files exist, not whether a driver works; Create therefore
    // still checks the renderer it gets.
    return stat("/dev/dri", &st) == 0 || stat("/dev/nvidia0", &st) == 0;
#else
    return true;
#endif
}

// The GL_RENDERER string of the renderer's context, when it has one.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    const std::string name = info.name;
    // The prefix takes in SDL's "opengl", "opengles" and "opengles2" drivers; for others there is
    // no GL string to ask for.
    if (name.rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* s = getString(0x1F01);  // GL_RENDERER
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::vector<std::string> SdlBackend::RendererNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0) names.push_back(info.name);
    }
    return names;
}

// The renderer is chosen in this order: the one named in the options, then SDL_RENDER_DRIVER, then
// software when no GPU device is found, and otherwise an accelerated one, with software as the
// last resort. Returns null and fills `error` when video, window or renderer fails; `why` only
// feeds the log line.
std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error) {
    // Asked by name, or chosen here: decided before the window exists, so a software
    // choice never loads a GL driver.
    std::string wanted = options.renderer;
    std::string why = wanted.empty() ? "" : "asked for";
    if (wanted.empty())
        if (const char* env = SDL_getenv("SDL_RENDER_DRIVER"); env && *env) {
            wanted = env;
            why = "SDL_RENDER_DRIVER";
        }
    if (wanted.empty() && !HasGpuDevice()) {
        wanted = "software";
        why = "no GPU device: OpenGL would be a software rasteriser";
    }
    // Override priority is needed because an environment variable otherwise wins over a hint set
    // in code.
    if (!options.renderer.empty())
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, options.renderer.c_str(),
                                SDL_HINT_OVERRIDE);
    // The software renderer draws straight into the window's pixels; by default SDL
    // would put them through a GL texture. The variable, when set, still decides.
    if (wanted == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // From here on the object owns what is made, so each early return cleans up through the
    // destructor, which copes with a missing window or renderer.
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
    if (wanted == "software") {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        const std::string gl = b->renderer_ ? GlRendererOf(b->renderer_) : "";
        // Only a free choice is turned down: a driver asked for by name is kept even if it draws
        // in software.
        if (wanted.empty() && IsSoftwareRasteriser(gl)) {
            // A window can have one renderer at a time, so this one must go before the software
            // renderer is made.
            SDL_DestroyRenderer(b->renderer_);
            b->renderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            why = "OpenGL would be " + gl;
        }
    }
    // Reached when no renderer could be made and also when the one made was turned down above.
    if (!b->renderer_) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        if (why.empty()) why = "no accelerated renderer";
    }
    if (!b->renderer_) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Asks the renderer actually created, not the wish, since the fallback may have changed it.
    // Partial drawing and partial presenting both hang on this flag.
    b->keepsPixels_ = b->rendererName() == "software";
    // Seconds between ambient frames: a rate of 10 gives 0.1. Zero or less gives 0, and then
    // Render does not hold ambient motion back.
    b->ambientInterval_ =
        options.ambientFramesPerSecond > 0 ? 1.0 / options.ambientFramesPerSecond : 0;
    // The software renderer draws into the window's surface: its still layer takes
    // the same pixel format.
    b->drawer_ = std::make_unique<SdlDrawer>(
        b->renderer_, b->keepsPixels_ ? SDL_GetWindowPixelFormat(b->window_) : 0);
    SDL_StartTextInput();
    Log::Info("Engine", "SdlBackend",
              "renderer " + b->rendererName() + (why.empty() ? "" : " (" + why + ")"));
    return b;
}

SdlBackend::~SdlBackend() {
    // Textures first, then the renderer they belong to, then its window, and the SDL subsystems
    // last.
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

// In drawable pixels, not window units; zero by zero without a renderer.
Vec2 SdlBackend::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlBackend::OpenURL(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlBackend::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    drawer_->Invalidate();
    if (platform::HasWindowManager(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Nobody would answer a request for full screen (SDL would take the display's size
    // for the window's while the window stays as it was): the window covers the
    // display itself, and goes back to where it was.
    if (fullscreen_) {
        // The place and size are saved before the window is changed, for the way back.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect bounds;
        // SDL gives a negative index when it cannot tell the display; the first one is then used.
        // Without bounds the flag is taken back and the window stays as it is.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
            fullscreen_ = false;
            return;
        }
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

// Taken at the first Render whose count has reached `frame`, so a number already passed means the
// next one. A new request replaces the one before.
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
    // With a 400x300 window on 800x600 pixels both factors are 2: the mouse at (100, 50) becomes
    // (200, 500), counted from the bottom. The tests avoid dividing by a size of zero.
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
                // The window's pixels may be gone: the next frame draws them all.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    drawer_->Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    input.appPauseChanged = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                drawer_->TargetsReset();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                input.appPauseChanged = true;
                break;
            case SDL_KEYDOWN: {
                // Repeats of a held key are dropped, so holding F11 switches full screen once.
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
                // Appended, because several text events can arrive in one poll.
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
                // SDL reports the wheel as flipped when the system reverses scrolling; the sign
                // undoes that, so the engine sees one direction.
                const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.wheel += Vec2{e.wheel.preciseX * dir, e.wheel.preciseY * dir};
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                input.touchSupported = true;
                const int id = static_cast<int>(e.tfinger.fingerId);
                // Finger positions are fractions of the window from the top left, so they scale by
                // the drawable size directly: (0.5, 0.25) on 800x600 becomes (400, 450).
                const Vec2 at{e.tfinger.x * px.x, (1 - e.tfinger.y) * px.y};
                Touch* t = nullptr;
                for (auto& existing : input.touches)
                    if (existing.id == id) t = &existing;
                if (!t) {
                    // A move or lift of a finger not in the list has no start to belong to and is
                    // ignored.
                    if (e.type != SDL_FINGERDOWN) break;
                    input.touches.push_back({id, at, Touch::Phase::Began});
                    break;
                }
                t->position = at;
                // A move leaves Began as it is, so motion in the same poll does not hide the start
                // of the touch. A lift sets Ended whatever the phase was.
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
    ++frames_;
    BuildDrawList(runtime, ScreenSize(), list_);
    // Stays true on later frames until the file is written, so a failed write is tried again.
    const bool shot =
        !screenshotPath_.empty() && !screenshotWritten_ && frames_ >= screenshotFrame_;
    const DrawChange change = drawer_->Compare(list_);
    const Uint64 now = SDL_GetPerformanceCounter();
    // Ambient motion alone leaves the picture resting, shown at its own low rate.
    if (!change.any || change.ambientOnly)
        ++restingFrames_;
    else
        restingFrames_ = 0;
    if (!shot) {
        // Rests when nothing changed, or when only ambient motion did and its interval has not
        // passed. At 0.1 s, a change 0.04 s after the last present waits. The shown list stays as
        // it was, so the motion is still found as a change later. A due screenshot skips this
        // test.
        const bool rests =
            !change.any ||
            (change.ambientOnly && lastPresent_ &&
             double(now - lastPresent_) / SDL_GetPerformanceFrequency() < ambientInterval_);
        if (rests) {
            drawer_->Rest();
            return;
        }
    }
    // A screenshot reads a picture drawn whole.
    drawer_->Apply(list_, change, keepsPixels_ && !shot);
    if (shot) {
        Image img = drawer_->ReadPixels();
        // The screen ignores the alpha that drawing leaves in the target, but a PNG would show it
        // as transparency.
        for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        screenshotWritten_ = SpriteLibrary::WritePng(img, screenshotPath_);
        if (screenshotWritten_) Log::Info("Engine", "SdlBackend", "screenshot " + screenshotPath_);
    }
    Present(shot ? nullptr : &change);
    ++framesPresented_;
    // Taken before drawing, so the ambient interval runs from start to start and does not grow by
    // the drawing time.
    lastPresent_ = now;
    // Without keeping its pixels the target's next frame starts from nothing known.
    if (!keepsPixels_) drawer_->Invalidate();
}

void SdlBackend::Present(const DrawChange* change) {
    // The software renderer draws into the window's own pixels: only the parts that
    // changed need to reach the screen.
    if (keepsPixels_ && change && !change->whole && !change->areas.empty()) {
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, nullptr, &h);
        std::vector<SDL_Rect> rects;
        rects.reserve(change->areas.size());
        for (const Rect& area : change->areas) rects.push_back(ToSdl(area, static_cast<float>(h)));
        // SDL may still hold draw commands in a queue. The call below copies the window's surface
        // directly, so they have to be carried out first.
        SDL_RenderFlush(renderer_);
        // If the partial update fails, control falls through to a full present.
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) ==
            0)
            return;
    }
    SDL_RenderPresent(renderer_);
}

int SdlBackend::cachedTextures() const {
    return drawer_ ? drawer_->cachedTextures() : 0;
}

void SdlBackend::WaitForNextFrame() {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames itself and cannot sleep in one.
    return;
#endif
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    // Behind by more than a frame: go on at once instead of rushing to catch up.
    if (!nextFrame_ || now > nextFrame_ + period)
        nextFrame_ = now;
    else
        nextFrame_ += period;
    // A quarter of a second with nothing new but ambient motion: sleep until an event
    // or the next frame at the ambient rate.
    constexpr int kRestingFrames = 15;
    // Never shorter than a normal frame: at 10 ambient frames a second it is 100 ms, and with an
    // interval of 0 it is one period of about 16.7 ms.
    const Uint64 idleTick =
        std::max<Uint64>(period, static_cast<Uint64>(std::max(ambientInterval_, 0.0) * freq));
    if (restingFrames_ >= kRestingFrames) {
        // nextFrame_ normally lies one period ahead already, so only the rest is added: 16.7 ms
        // and 83.3 ms make the 100 ms of the example.
        const Uint64 wake = nextFrame_ + (idleTick - period);
        const Uint64 t = SDL_GetPerformanceCounter();
        // With a null event SDL leaves what arrives in the queue, for PollInput to read. The added
        // millisecond makes up for the division rounding down, so the sleep does not end short of
        // the tick.
        if (t < wake) SDL_WaitEventTimeout(nullptr, static_cast<int>((wake - t) * 1000 / freq) + 1);
        // An event may have ended the sleep early, so the schedule starts again from the real
        // time.
        nextFrame_ = SDL_GetPerformanceCounter();
        return;
    }
    // While the picture moves, input waits for the next frame like everything else.
    const Uint64 t = SDL_GetPerformanceCounter();
    // Rounds down to whole milliseconds, so the delay asked for does not run past the tick.
    if (t < nextFrame_) SDL_Delay(static_cast<Uint32>((nextFrame_ - t) * 1000 / freq));
}
}  // namespace engine
