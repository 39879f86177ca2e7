#pragma once
// Pictures as text, for a store that keeps only text (the promoted apps' icons): a
// picture as PNG then Base64, and Base64 text back to its bytes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

struct Utilities {
    static std::string texture2dToBase64(const engine::Image& texture);
    // The bytes the text holds; nullopt when it is not Base64 (a character outside the
    // alphabet, a length that is not a multiple of four, padding in the middle).
    static std::optional<std::string> base64ToTexture2D(std::string_view text);

    static std::string EncodeBase64(std::string_view bytes);
    static std::optional<std::string> DecodeBase64(std::string_view text);
};
