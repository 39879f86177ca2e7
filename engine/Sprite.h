#pragma once
// Sprites: pictures painted by code with Cairo and drawn by name.
//
// A sprite is registered once with a painter, its native size in pixels and how
// many of those pixels make one world unit. The painter is asked for whatever pixel
// size the screen needs (a browser build can call the same painters ahead of time
// into atlases); painted pictures are cached per size, converted from Cairo's
// premultiplied pixels to straight alpha so every renderer draws the same picture.
//
//   SpriteLibrary::Register("Chip_Red", [](cairo_t* cr, int w, int h) {
//       cairo_arc(cr, w / 2.0, h / 2.0, w * 0.45, 0, 2 * M_PI);
//       cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
//       cairo_fill(cr);
//   }, {100, 100}, 100);                      // 100 px native, 1 world unit wide
//   auto* r = chip->AddComponent<SpriteRenderer>();
//   r->sprite = "Chip_Red";
//   r->sortingLayer = "Chips";
//   SpriteLibrary::WritePng("Chip_Red", 64, 64, "/tmp/chip.png");  // for tools and tests
//
// Painters get a cleared ARGB32 surface of exactly `width` x `height` pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

typedef struct _cairo cairo_t;

namespace engine {

// A picture with straight (not premultiplied) alpha: bytes R, G, B, A per pixel,
// rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y counted from the top, as 0..1 values.
    Color At(int x, int y) const;
};

class SpritePainter {
  public:
    virtual ~SpritePainter() = default;
    virtual void Paint(cairo_t* cr, int width, int height) const = 0;
};

// A painter from a function, for content code that paints inline.
class FunctionPainter : public SpritePainter {
  public:
    using Function = std::function<void(cairo_t*, int width, int height)>;
    explicit FunctionPainter(Function f) : f_(std::move(f)) {}
    void Paint(cairo_t* cr, int width, int height) const override { f_(cr, width, height); }

  private:
    Function f_;
};

struct SpriteInfo {
    std::string name;
    std::shared_ptr<const SpritePainter> painter;
    Vec2 nativePixels{100, 100};
    float pixelsPerUnit = 100;
    uint32_t version = 0;  // grows when the sprite is registered again
    Vec2 worldSize() const { return nativePixels / pixelsPerUnit; }
};

class SpriteLibrary {
  public:
    // Registering a name again replaces the painter (cached pictures are dropped).
    static void Register(const std::string& name, std::shared_ptr<const SpritePainter> painter,
                         Vec2 nativePixels, float pixelsPerUnit = 100);
    static void Register(const std::string& name, FunctionPainter::Function paint,
                         Vec2 nativePixels, float pixelsPerUnit = 100);
    static bool Has(const std::string& name);
    static const SpriteInfo* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

    // The sprite painted at width x height pixels, from the cache when it was painted
    // at that size before; nullptr for an unknown name or an empty size.
    static std::shared_ptr<const Image> Get(const std::string& name, int width, int height);
    // Paints without the cache.
    static Image Paint(const std::string& name, int width, int height);
    static bool WritePng(const std::string& name, int width, int height, const std::string& path);
    static bool WritePng(const Image& image, const std::string& path);
    // The picture as the bytes of a PNG file ("" for an empty picture).
    static std::string EncodePng(const Image& image);

    // Texture size to ask for when the sprite covers `pixels` on screen: rounded up
    // to a ladder of four sizes per octave so scale animations reuse few textures.
    static Vec2 TextureSizeFor(Vec2 pixels);

    // Converts Cairo ARGB32 (premultiplied, native-endian words) to straight RGBA.
    static Image FromPremultipliedArgb(const uint8_t* data, int width, int height, int stride);

    // Number of pictures in the cache (tests, the developer overlay).
    static int CachedCount();
    static void SetCacheBudgetBytes(size_t bytes);
};

// Draws a sprite in the world at its object's position, rotation and scale.
class SpriteRenderer : public Renderer {
  public:
    std::string sprite;
    Vec2 size;  // world units; {0, 0}: the sprite's native world size
    bool flipX = false, flipY = false;

    // The drawn size in world units before the object's scale.
    Vec2 DrawSize() const;
    void BuildDraw(const WorldView& view, DrawList& out) const override;
};

}  // namespace engine
