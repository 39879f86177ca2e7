/*
 * Keeps named painters in one process-wide library, rasterises them with Cairo at the size asked
 * for, and caches the results as straight-alpha RGBA. Get looks in the cache first; on a miss it
 * goes through Paint and FromPremultipliedArgb, then trims the least recently used images to a
 * byte budget. Registering a name again discards its cached images, so a replaced painter never
 * shows old pixels. BuildDraw paints nothing: it culls the sprite and records its name, placement
 * and wanted texture size in the draw list.
 */
#include "engine/Sprite.h"

#include <cairo.h>

#include <cmath>
#include <list>
#include <map>
#include <tuple>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {
namespace {

// Carries its own name and size so that an eviction starting from the list can rebuild the key to
// erase from the index.
struct CacheEntry {
    std::string name;
    int width, height;
    std::shared_ptr<const Image> image;
};

// lru and index describe the same entries, and bytes is the sum of their pixel buffers; whatever
// adds or removes an entry must update all three together.
struct Library {
    std::map<std::string, SpriteInfo> sprites;
    uint32_t nextVersion = 1;
    std::list<CacheEntry> lru;  // most recent first
    std::map<std::tuple<std::string, int, int>, std::list<CacheEntry>::iterator> index;
    size_t bytes = 0;
    // 256 MiB: a 1024x1024 image takes 4 MiB, so 64 of them fit.
    size_t budget = size_t(256) << 20;

    // Walks the whole list because one name may be cached at many sizes, while the index finds
    // only an exact size.
    void Drop(const std::string& name) {
        for (auto it = lru.begin(); it != lru.end();) {
            if (it->name == name) {
                bytes -= it->image->rgba.size();
                index.erase({it->name, it->width, it->height});
                it = lru.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Evicts from the least recently used end. An image larger than the whole budget goes too,
    // even if it was just added; callers holding its shared_ptr keep it alive.
    void Trim() {
        while (bytes > budget && !lru.empty()) {
            auto& e = lru.back();
            bytes -= e.image->rgba.size();
            index.erase({e.name, e.width, e.height});
            lru.pop_back();
        }
    }
};

// Built on first use, so sprites can be registered from static initialisers in other files
// whatever order those run in.
Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

// Coordinates outside the image give Color::Clear() instead of reading past the buffer. In an
// image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void SpriteLibrary::Register(const std::string& name, std::shared_ptr<const SpritePainter> painter,
                             Vec2 nativePixels, float pixelsPerUnit) {
    Library& lib = Lib();
    lib.Drop(name);
    // An existing entry is overwritten in place, so a pointer from an earlier Find now shows the
    // new painter and version.
    SpriteInfo& info = lib.sprites[name];
    info.name = name;
    info.painter = std::move(painter);
    info.nativePixels = nativePixels;
    info.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    // The counter is shared by all names and Clear does not reset it, so a sprite registered again
    // gets a new version, even after a Clear.
    info.version = lib.nextVersion++;
}

void SpriteLibrary::Register(const std::string& name, FunctionPainter::Function paint,
                             Vec2 nativePixels, float pixelsPerUnit) {
    Register(name, std::make_shared<FunctionPainter>(std::move(paint)), nativePixels,
             pixelsPerUnit);
}

bool SpriteLibrary::Has(const std::string& name) {
    return Lib().sprites.count(name) > 0;
}

// The pointer leads into a map node: registering other sprites does not move it, but Clear leaves
// it dangling.
const SpriteInfo* SpriteLibrary::Find(const std::string& name) {
    auto it = Lib().sprites.find(name);
    return it == Lib().sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [n, i] : Lib().sprites) out.push_back(n);
    return out;
}

// The budget and the version counter are kept; images still held by callers live on through their
// shared_ptr.
void SpriteLibrary::Clear() {
    Library& lib = Lib();
    lib.sprites.clear();
    lib.lru.clear();
    lib.index.clear();
    lib.bytes = 0;
}

Image SpriteLibrary::FromPremultipliedArgb(const uint8_t* data, int width, int height, int stride) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, which may exceed width * 4. Each pixel is read as one native
        // 32-bit word with alpha in the top byte, so the shifts hold on either byte order.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = &img.rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Zero alpha has no colour to recover and would divide by zero; full alpha needs no
            // change.
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: 64 at alpha
                // 128 gives (16320 + 64) / 128 = 128. The clamp catches a channel stored larger
                // than its alpha.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            out[x * 4 + 0] = static_cast<uint8_t>(r);
            out[x * 4 + 1] = static_cast<uint8_t>(g);
            out[x * 4 + 2] = static_cast<uint8_t>(b);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return img;
}

// Paints afresh on each call, past the cache. An unknown name, a missing painter, a size not above
// zero or a failed surface gives an empty Image.
Image SpriteLibrary::Paint(const std::string& name, int width, int height) {
    const SpriteInfo* info = Find(name);
    if (!info || !info->painter || width <= 0 || height <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface, not a null pointer, and destroying that
        // one is allowed.
        cairo_surface_destroy(surface);
        Log::Error("Engine", "SpriteLibrary", "cannot make a surface for \"" + name + "\"");
        return {};
    }
    cairo_t* cr = cairo_create(surface);
    info->painter->Paint(cr, width, height);
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read directly. They are copied out, so the
    // surface can go right after.
    cairo_surface_flush(surface);
    Image img = FromPremultipliedArgb(cairo_image_surface_get_data(surface), width, height,
                                      cairo_image_surface_get_stride(surface));
    cairo_surface_destroy(surface);
    return img;
}

std::shared_ptr<const Image> SpriteLibrary::Get(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0 || !Has(name)) return nullptr;
    Library& lib = Lib();
    auto key = std::make_tuple(name, width, height);
    auto it = lib.index.find(key);
    if (it != lib.index.end()) {
        // splice moves the node to the front without invalidating iterators, so the one in the
        // index stays good.
        lib.lru.splice(lib.lru.begin(), lib.lru, it->second);
        return it->second->image;
    }
    auto img = std::make_shared<const Image>(Paint(name, width, height));
    lib.lru.push_front({name, width, height, img});
    lib.index[key] = lib.lru.begin();
    lib.bytes += img->rgba.size();
    // May evict the image just added; the local img keeps it valid for the return.
    lib.Trim();
    return img;
}

int SpriteLibrary::CachedCount() {
    return static_cast<int>(Lib().lru.size());
}
// Lowering the budget evicts at once, not at the next Get.
void SpriteLibrary::SetCacheBudgetBytes(size_t bytes) {
    Lib().budget = bytes;
    Lib().Trim();
}

namespace {

// The picture on a Cairo surface (premultiplied, as Cairo keeps it); the caller frees it.
cairo_surface_t* SurfaceOf(const Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const uint32_t a = p[3];
            // The reverse of FromPremultipliedArgb, rounded to nearest: 128 at alpha 128 gives
            // (16384 + 127) / 255 = 64.
            const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                           b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told that its pixels were changed directly, or it may go on using what it knew
    // before.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

bool SpriteLibrary::WritePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    cairo_surface_t* surface = SurfaceOf(image);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) Log::Error("Engine", "SpriteLibrary", "cannot write " + path);
    return ok;
}

// An empty image and a failed encode both give an empty string.
std::string SpriteLibrary::EncodePng(const Image& image) {
    if (image.empty()) return "";
    cairo_surface_t* surface = SurfaceOf(image);
    std::string bytes;
    // Cairo hands over the PNG in pieces; closure is the string they are appended to.
    const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const bool ok =
        cairo_surface_write_to_png_stream(surface, write, &bytes) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bytes : "";
}

bool SpriteLibrary::WritePng(const std::string& name, int width, int height,
                             const std::string& path) {
    return WritePng(Paint(name, width, height), path);
}

// Scales both sides by one factor so that the longer lands on a ladder rung, each doubling being
// split into four steps. For 100x50, base is 64 and step 16, so 100 rises to 112 and the result is
// 112x56.
Vec2 SpriteLibrary::TextureSizeFor(Vec2 pixels) {
    const float w = std::max(1.0f, std::fabs(pixels.x)), h = std::max(1.0f, std::fabs(pixels.y));
    const float longest = std::max(w, h);
    // Ladder 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, ... capped at 4096.
    float size = 8;
    if (longest > 8) {
        const float base = 8 * std::exp2(std::floor(std::log2(longest / 8)));
        const float step = base / 4;
        // The small subtraction absorbs float error, so a length already on a rung does not jump
        // to the next.
        size = base + std::ceil((longest - base) / step - 1e-4f) * step;
    }
    // Past the cap the factor drops below 1 and the texture is smaller than the drawn size:
    // 8192x4096 gives 4096x2048.
    size = std::min(size, 4096.0f);
    const float k = size / longest;
    return {std::max(1.0f, std::ceil(w * k)), std::max(1.0f, std::ceil(h * k))};
}

// --- SpriteRenderer

Vec2 SpriteRenderer::DrawSize() const {
    // One non-zero side is enough to override the sprite's own size; a side left at 0 then makes
    // BuildDraw skip the sprite as too small.
    if (size.x != 0 || size.y != 0) return size;
    if (const SpriteInfo* info = SpriteLibrary::Find(sprite)) return info->worldSize();
    return {1, 1};
}

void SpriteRenderer::BuildDraw(const WorldView& view, DrawList& out) const {
    if (sprite.empty() || color.a <= 0) return;
    const GameObject& o = gameObject();
    const Vec3 scale = o.lossyScale();
    const Vec2 world = DrawSize();
    // Only the magnitude of the scale counts here; its sign becomes a flip below.
    const Vec2 px{world.x * std::fabs(scale.x) * view.pixelsPerUnit,
                  world.y * std::fabs(scale.y) * view.pixelsPerUnit};
    if (px.x < 0.5f || px.y < 0.5f) return;
    const Vec2 center = view.ToScreen(o.position());
    // Half the diagonal reaches the corners at any rotation, so the screen test can ignore the
    // angle: 30x40 gives 25.
    const float radius = 0.5f * std::sqrt(px.x * px.x + px.y * px.y);
    if (center.x + radius < 0 || center.y + radius < 0 || center.x - radius > view.screenSize.x ||
        center.y - radius > view.screenSize.y)
        return;
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = sprite;
    item.color = color;
    item.center = center;
    item.size = px;
    item.angle = o.rotation();
    // A negative scale mirrors too, so together with flipX the two cancel out.
    item.flipX = flipX != (scale.x < 0);
    item.flipY = flipY != (scale.y < 0);
    // Painted at the size drawn while unscaled; a scale animation shares the ladder's
    // few sizes instead of painting one per frame.
    const bool atRest =
        std::fabs(std::fabs(scale.x) - 1) < 1e-4f && std::fabs(std::fabs(scale.y) - 1) < 1e-4f;
    // At rest 100.4 pixels asks for a texture of 100; under a scale animation the same length asks
    // for 112.
    const Vec2 tex = atRest
                         ? Vec2{std::max(1.0f, std::round(px.x)), std::max(1.0f, std::round(px.y))}
                         : SpriteLibrary::TextureSizeFor(px);
    item.texW = static_cast<int>(tex.x);
    item.texH = static_cast<int>(tex.y);
    out.items.push_back(std::move(item));
}

}  // namespace engine
