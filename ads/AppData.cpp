/*
 * Checks and trims the text of promoted apps. IsAcceptable runs its checks in order and reports
 * the first that fails; the name checks rest on SequenceAt, which decodes one UTF-8 character at a
 * time and returns its byte length, so callers step through text by adding that length. Zero means
 * malformed and must end the caller's loop, or it would not advance.
 */
#include "ads/AppData.h"

#include <cstdint>

namespace AppRules {
namespace {

// The length of the UTF-8 sequence at `text[i]`, or 0 when it is malformed (overlong
// forms, surrogates and code points past U+10FFFF included). `codePoint` gets its value.
size_t SequenceAt(std::string_view text, size_t i, uint32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Written as a subtraction from the size, with i inside the text, so a sequence cut off at the
    // end is refused before its missing bytes are read.
    if (text.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsPrintableText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t length = SequenceAt(text, i, c);
        if (length == 0 || IsControl(c)) return false;
        i += length;
    }
    return true;
}

std::string CutToCharacters(std::string_view text, size_t characters) {
    size_t end = 0;
    for (size_t count = 0; end < text.size() && count < characters; ++count) {
        uint32_t c = 0;
        const size_t length = SequenceAt(text, end, c);
        // Malformed bytes end the cut here, and the well-formed part before them is kept.
        if (length == 0) break;
        end += length;
    }
    std::string_view cut = text.substr(0, end);
    while (!cut.empty() && cut.front() == ' ') cut.remove_prefix(1);
    while (!cut.empty() && cut.back() == ' ') cut.remove_suffix(1);
    return std::string(cut);
}

bool IsPackageName(std::string_view package) {
    if (package.empty() || package.size() > kMaxPackageBytes) return false;
    int parts = 0;
    bool partStart = true;
    for (const char c : package) {
        if (c == '.') {
            if (partStart) return false;  // an empty part
            partStart = true;
            continue;
        }
        if (partStart) {
            if (!IsAsciiLetter(c)) return false;
            partStart = false;
            ++parts;
        } else if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
            return false;
        }
    }
    // A trailing dot leaves partStart set, and a single part such as "game" is not enough.
    return !partStart && parts >= 2;
}

bool IsHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size() || address.size() > kMaxIconBytes) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    // Bytes from 0x80 up fail either way: negative where char is signed, above '~' where it is
    // not.
    for (const char c : address)
        if (c <= ' ' || c > '~') return false;
    // A host must follow the scheme.
    const char first = address[kScheme.size()];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool IsAcceptable(const App& app, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (app.name.empty()) return refuse("its name is empty");
    if (!IsPrintableText(app.name)) return refuse("its name is not printable UTF-8 text");
    // The cut differs when the name passes 20 code points or has a space at either end, so both
    // are refused here.
    if (CutToCharacters(app.name, kMaxNameCharacters) != app.name)
        return refuse("its name is longer than a tile shows");
    if (!IsPackageName(app.package)) return refuse("its package is not a store package name");
    if (app.icon.size() > kMaxIconBytes) return refuse("its icon address is too long");
    // Neither an empty icon nor a missing scheme is refused here; IsHttpsAddress is a separate
    // check.
    for (const char c : app.icon)
        if (c <= ' ' || c > '~') return refuse("its icon address holds spaces or non-ASCII bytes");
    return true;
}

}  // namespace AppRules
