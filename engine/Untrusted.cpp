/*
 * Reads a file under a size limit and parses JSON under a depth limit, and words each refusal so
 * that it can be shown to whoever edits the file. ReadUntrustedFile returns the bytes, and
 * ParseUntrustedJson feeds text to the library's event parser, with StrictBuilder assembling the
 * document and stopping at the first fault. The fault it leaves behind is then turned into a
 * message with a line and column where one is known. Both return nothing on failure and write the
 * error only if the caller passed a place for it.
 */
#include "engine/Untrusted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Uses a larger unit only when it divides evenly, so the limit is never rounded: 2048 gives "2
// KB", 1536 stays "1536 bytes".
std::string SizeText(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// Line and column (both from 1) of the byte at `at`, as an editor shows them.
std::string Where(std::string_view text, size_t at) {
    at = std::min(at, text.size());
    const size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    const size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the bracket that opens nesting level `depth`, outside strings.
size_t OffsetOfDepth(std::string_view text, int depth) {
    // The builder's events carry no position, so the text is walked again to find the bracket. In
    // "[[1],[[2]]]" level 3 opens at offset 6. Brackets inside strings do not count, and an
    // escaped quote does not end a string.
    int level = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++level >= depth) return i;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return text.size();
}

// Builds the document from the parser's events, refusing what the library would let
// pass: nesting without end (a deep value is copied and freed by recursion later) and
// a key given twice (the library keeps the last one silently).
class StrictBuilder {
  public:
    enum class Fault { None, Syntax, TooLarge, Depth, DuplicateKey };

    // Each event returns true to go on; false makes the parser stop, with the reason left in
    // fault. stack_ holds the containers still open, outermost first.
    StrictBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    Fault fault = Fault::None;
    size_t position = 0;
    std::string duplicate;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(Json(v)); }
    bool string(Json::string_t& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(size_t) { return Open(Json::object()); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        // A key only comes directly inside an object, so the innermost open container is that
        // object.
        Json& object = *stack_.back();
        if (object.contains(k)) {
            fault = Fault::DuplicateKey;
            duplicate = k;
            return false;
        }
        // Creates the member as null and remembers it; the next value event fills it. A nested
        // object may then reuse slot_, because its own value was placed before its keys arrive.
        slot_ = &object[k];
        return true;
    }
    bool parse_error(size_t at, const std::string&, const nlohmann::detail::exception& e) {
        // 406 is the library's "number overflow"; everything else is a fault of syntax.
        fault = e.id == 406 ? Fault::TooLarge : Fault::Syntax;
        position = at;
        return false;
    }

  private:
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            // Growing the array can move its elements, but no pointer to one is left on the stack
            // by then: an element that was a container has been closed before the next one comes.
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Add(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& empty) {
        // Tested before the container is added, so exactly maxDepth levels may be open: with a
        // limit of 2, "[[1]]" passes and a third bracket is refused.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            fault = Fault::Depth;
            return false;
        }
        stack_.push_back(Place(std::move(empty)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    const int maxDepth_;
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
};

}  // namespace

std::optional<std::string> ReadUntrustedFile(const std::string& path, size_t maxBytes,
                                             std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the type and size belong to the very
    // file that is read below.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail("cannot be read");
    }
    // Comes before the size check, since only a regular file has a size that tells how much can be
    // read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        return fail("is larger than " + SizeText(maxBytes) + "; no file of the game is that big");
    };
    // A file of exactly maxBytes is still accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<nlohmann::json> ParseUntrustedJson(std::string_view text, std::string* error,
                                                 int maxDepth) {
    Json doc;
    StrictBuilder builder(doc, maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        // The parser reports its faults through the builder; this is a safety net.
        if (error) *error = std::string("cannot be read as JSON (") + e.what() + ")";
        return std::nullopt;
    }
    // The parser also requires the text to end after the document, so trailing content counts as a
    // syntax fault.
    if (ok) return doc;
    if (!error) return std::nullopt;
    // Where an editor shows it: the line and column of the byte the reader stopped at.
    const size_t at = builder.position > 0 ? builder.position - 1 : 0;
    switch (builder.fault) {
        case StrictBuilder::Fault::TooLarge:
            *error = "holds a number too large to read " + Where(text, at);
            break;
        // The refused bracket is the one that opens the level after the last allowed one, hence
        // the + 1.
        case StrictBuilder::Fault::Depth:
            *error = "nests lists or objects deeper than " + std::to_string(maxDepth) + " levels " +
                     Where(text, OffsetOfDepth(text, maxDepth + 1));
            break;
        // The key goes through Excerpt because it may be very long or hold control characters that
        // would spoil the message.
        case StrictBuilder::Fault::DuplicateKey:
            *error = "gives the key \"" + Excerpt(builder.duplicate) +
                     "\" twice in one object; keep one";
            break;
        default:
            *error = "is not valid JSON " + Where(text, at) +
                     ": look for a missing comma, quote or bracket there or just before";
            break;
    }
    return std::nullopt;
}

// Shows at most max bytes of the text, with control characters written as codes such as \x0a, so
// the result can be longer than max. A shortened text is followed by its full length in bytes.
std::string Excerpt(std::string_view text, size_t max) {
    std::string out;
    size_t shown = std::min(text.size(), max);
    // Never cut a character of several bytes in two.
    while (shown < text.size() && shown > 0 &&
           (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80)
        --shown;
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            // Four characters and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
