/*
 * Turns bytes into Base64 text and back, and passes an image through PNG encoding on its way to
 * text. Both directions work on groups of three bytes and four characters, packed into one integer
 * with the first byte highest. The way back yields the PNG bytes, not a decoded image.
 */
#include "engine/Utilities.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Utilities::EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t chunk = 0;
        for (size_t k = 0; k < 3; ++k)
            chunk = chunk << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        // n bytes fill n + 1 characters, the rest is padding: "Ma" gives n = 2 and chunk 0x4D6100,
        // hence "TWE=".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(chunk >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> Utilities::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t chunk = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only as the last one or two characters of the text.
            if (c == '=' && last && k >= 2) {
                ++padding;
                chunk <<= 6;
                continue;
            }
            const int v = ValueOf(c);
            if (v < 0 || padding > 0) return std::nullopt;  // "=A" is no ending
            chunk = chunk << 6 | static_cast<uint32_t>(v);
        }
        // Each padding character drops one byte: "TWE=" has one, so two bytes come out.
        for (int k = 0; k < 3 - padding; ++k)
            out += static_cast<char>((chunk >> (16 - 8 * k)) & 0xff);
    }
    return out;
}

std::string Utilities::texture2dToBase64(const engine::Image& texture) {
    return EncodeBase64(engine::SpriteLibrary::EncodePng(texture));
}

std::optional<std::string> Utilities::base64ToTexture2D(std::string_view text) {
    return DecodeBase64(text);
}
