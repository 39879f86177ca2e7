#pragma once
// Real text measuring and glyphs with SDL_ttf and the DejaVu Sans fonts
// (/usr/share/fonts/truetype/dejavu). Needs no window: headless runs may install it
// so their layouts match the window's.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Installs the SDL_ttf font provider in Fonts; false (and a log line) when the
// fonts or SDL_ttf are missing, and the estimate stays.
bool InstallTtfFonts();
// Path of the regular or bold DejaVu Sans file, empty when not found.
std::string FindFontFile(bool bold);
// The font at a pixel size, kept open among the sizes used last; nullptr without
// fonts. Use it at once: a later call may close it.
TTF_Font* OpenFont(int px, bool bold);

}  // namespace engine
