/*
 * Opens DejaVu Sans through SDL_ttf and measures text with it. The measuring provider takes its
 * fonts from OpenFont, which serves them from one process-wide table keyed by pixel size and
 * weight, and starts SDL_ttf when needed. InstallTtfFonts replaces the provider in Fonts only
 * after SDL_ttf runs and both weights are found, so an early return leaves the previous one in
 * place.
 */
#include "engine/platform/SdlFonts.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/Fonts.h"
#include "engine/Log.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Fonts of the sizes used last stay open (each holds a face and a glyph cache); the
// rest close when the program ends.
constexpr size_t kOpenFonts = 16;

struct OpenedFont {
    TTF_Font* font = nullptr;
    // The table's clock at the last request; the smallest value marks the entry to evict.
    uint64_t used = 0;
};

struct FontTable {
    std::map<std::pair<int, bool>, OpenedFont> fonts;
    uint64_t clock = 0;
    // Fonts must be closed before TTF_Quit, which shuts down the library their faces belong to.
    ~FontTable() {
        for (auto& [key, f] : fonts)
            if (f.font) TTF_CloseFont(f.font);
        fonts.clear();
        if (TTF_WasInit()) TTF_Quit();
    }
};

FontTable& Opened() {
    static FontTable table;
    return table;
}

class TtfProvider : public FontProvider {
  public:
    Vec2 Measure(std::string_view text, int px, bool bold) override {
        TTF_Font* f = OpenFont(px, bold);
        if (!f) return {};
        int w = 0, h = 0;
        // A string_view need not end in a zero byte, and SDL_ttf needs one, hence the copy. Empty
        // text keeps width 0 but still gets the full font height.
        const std::string s(text);
        if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(f))};
    }
    float LineHeight(int px, bool bold) override {
        TTF_Font* f = OpenFont(px, bold);
        return f ? static_cast<float>(TTF_FontHeight(f)) : 0;
    }
};

}  // namespace

std::string FindFontFile(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"};
    for (const char* d : dirs)
        if (Exists(std::string(d) + file)) return std::string(d) + file;
    return {};
}

TTF_Font* OpenFont(int px, bool bold) {
    // Clamped before the key is made, so sizes 0 and -5 share the entry for 1, and 2000 shares the
    // one for 1024.
    if (px < 1) px = 1;
    if (px > 1024) px = 1024;
    FontTable& table = Opened();
    auto key = std::make_pair(px, bold);
    auto it = table.fonts.find(key);
    if (it != table.fonts.end()) {
        // The entry may hold nullptr: a failed open is remembered too, and the disk is not
        // searched again until that entry is evicted.
        it->second.used = ++table.clock;
        return it->second.font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    if (table.fonts.size() >= kOpenFonts) {
        // A request for a 17th size and weight closes the entry with the lowest stamp, which
        // invalidates pointers handed out for it earlier.
        auto oldest = table.fonts.begin();
        for (auto i = table.fonts.begin(); i != table.fonts.end(); ++i)
            if (i->second.used < oldest->second.used) oldest = i;
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        table.fonts.erase(oldest);
    }
    const std::string path = FindFontFile(bold);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
    table.fonts[key] = {f, ++table.clock};
    return f;
}

bool InstallTtfFonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning("Engine", "Fonts", std::string("SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    if (FindFontFile(false).empty() || FindFontFile(true).empty()) {
        Log::Warning("Engine", "Fonts",
                     "DejaVu Sans not found in /usr/share/fonts/truetype/dejavu (install "
                     "fonts-dejavu-core); text sizes are estimated");
        return false;
    }
    Fonts::SetProvider(std::make_unique<TtfProvider>());
    return true;
}

}  // namespace engine
