/*
 * Turns image bytes into a cairo surface, choosing the decoder by the first bytes and not by a
 * name or type. Both decoders check the declared size before they reserve pixels. A PNG is rebuilt
 * from its picture chunks and read by cairo through a callback; a JPEG goes through libjpeg, whose
 * fatal errors arrive as a jump. Success gives a shared pointer that destroys the surface with its
 * last owner; failure gives null and a reason in `error`, which must not be null.
 */
#include "ads/IconImage.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdint>
#include <cstring>

namespace {

// The caller makes sure that four bytes exist at `at`. The bytes 00 00 02 00 give 512.
uint32_t BigEndian(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

std::string TooBig(unsigned width, unsigned height) {
    return "the icon is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than a tile shows";
}

// Compared as unsigned, so a declared side of 0x80000000 counts as huge and not as negative.
// `maxPixels` itself must not be negative.
bool SizeFits(unsigned width, unsigned height, int maxPixels) {
    return width > 0 && height > 0 && width <= static_cast<unsigned>(maxPixels) &&
           height <= static_cast<unsigned>(maxPixels);
}

// The stream cairo reads from. It refers to the string without copying it, so the string must
// outlive the reader.
struct PngReader {
    const std::string& bytes;
    size_t at = 0;
    static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<PngReader*>(closure);
        // `at` never passes the size, so the subtraction cannot wrap. A read past the end fails
        // whole instead of handing over part of the data.
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// The chunks that make the picture, in order: a chunk whose length runs past the end
// is refused (the decoder would reserve what it claims), and the rest (texts, colour
// profiles: compressed data a hostile file can blow up) are left out.
bool PictureChunks(const std::string& bytes, std::string* out) {
    static const char* const kKept[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
    // The eight signature bytes; DecodePng has already made sure that there are at least 24 bytes.
    out->assign(bytes, 0, 8);
    size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each. The length
    // test below keeps `at` within the string, so this subtraction cannot wrap either.
    while (bytes.size() - at >= 12) {
        const uint32_t length = BigEndian(bytes, at);
        // With 40 bytes left, a chunk may claim at most 28.
        if (length > bytes.size() - at - 12) return false;
        const std::string type = bytes.substr(at + 4, 4);
        // DecodePng took the width and height from fixed places in the first chunk, which holds
        // them only if it is IHDR.
        if (at == 8 && type != "IHDR") return false;
        for (const char* kept : kKept)
            if (type == kept) out->append(bytes, at, 12 + length);
        at += 12 + length;
        // Whatever follows IEND is dropped. A file that ends without one is refused below.
        if (type == "IEND") return true;
    }
    return false;
}

IconPicture DecodePng(const std::string& original, int maxPixels, std::string* error) {
    // 24 bytes reach to the end of the height: signature 8, chunk length 4, type 4 (at 12), width
    // 4 (at 16), height 4 (at 20).
    if (original.size() < 24 || original.compare(12, 4, "IHDR") != 0) {
        *error = "the icon is a damaged PNG image";
        return nullptr;
    }
    const uint32_t width = BigEndian(original, 16), height = BigEndian(original, 20);
    if (!SizeFits(width, height, maxPixels)) {
        *error = TooBig(width, height);
        return nullptr;
    }
    std::string bytes;
    if (!PictureChunks(original, &bytes)) {
        *error = "the icon is a damaged PNG image";
        return nullptr;
    }
    PngReader reader{bytes};
    // Cairo reads the whole stream within this call, so the reader and its string can be locals.
    cairo_surface_t* surface =
        cairo_image_surface_create_from_png_stream(&PngReader::Read, &reader);
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        *error = "the icon is a damaged PNG image";
        return nullptr;
    }
    return IconPicture(surface, cairo_surface_destroy);
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the decoder, whose frame holds nothing with a destructor.
struct JpegError {
    // Must stay the first member: JpegFatal turns the pointer to it back into a JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void JpegFatal(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    // The text is written into the JpegError, which belongs to the frame jumped to, so it is still
    // there after the jump.
    info->err->format_message(info, e->message);
    std::longjmp(e->back, 1);
}

// Silences libjpeg's traces and warnings. Damage that libjpeg only warns about does not stop the
// decoding.
void JpegQuiet(j_common_ptr, int) {}

// A 512 x 512 icon needs about a megabyte; a file that asks for far more is hostile.
constexpr long kMaxDecoderBytes = 16L << 20;

enum class JpegOutcome { Decoded, Damaged, TooBig };

// Decodes into `surface` (made here once the header is read); plain C inside, so the
// jump out of a libjpeg error skips no destructor.
JpegOutcome DecodeJpegInto(const std::string& bytes, int maxPixels, cairo_surface_t** surface,
                           unsigned* width, unsigned* height, char* message) {
    jpeg_decompress_struct info;
    // If creating the decoder fails, the error path still destroys `info`; zeroed, it shows that
    // there is no memory manager to free.
    std::memset(&info, 0, sizeof info);
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFatal;
    error.manager.emit_message = JpegQuiet;
    error.message[0] = '\0';
    *surface = nullptr;
    // Returns 0 when set and 1 when JpegFatal jumps here. It must come before the first libjpeg
    // call that can fail. The surface pointer lives in the caller's frame, so its latest value
    // survives the jump and a half-filled surface is freed.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        std::memcpy(message, error.message, JMSG_LENGTH_MAX);
        if (*surface) cairo_surface_destroy(*surface);
        *surface = nullptr;
        return JpegOutcome::Damaged;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxDecoderBytes;
    // libjpeg reads from `bytes` in place, so the string must last until the decoder is destroyed.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    *width = info.image_width;
    *height = info.image_height;
    // Checked between header and start, because jpeg_start_decompress reserves the working memory
    // for the picture.
    if (!SizeFits(info.image_width, info.image_height, maxPixels)) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::TooBig;
    }
    // Cairo's ARGB32 is BGRA in memory on the little-endian machines the game runs on.
    info.out_color_space = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK
                               ? JCS_CMYK
                           : (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) ? JCS_EXT_BGRA
                                                                         : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                          static_cast<int>(info.output_height));
    unsigned char* pixels = cairo_image_surface_get_data(*surface);
    const int stride = cairo_image_surface_get_stride(*surface);
    // The rows are written straight into the surface at four bytes a pixel, so another layout
    // would not fit them.
    if (!pixels || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "an unsupported colour layout");
        cairo_surface_destroy(*surface);
        *surface = nullptr;
        return JpegOutcome::Damaged;
    }
    const bool cmyk = info.out_color_space == JCS_CMYK;
    // jpeg_read_scanlines moves output_scanline on by the rows it delivered, which ends the loop.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = pixels + static_cast<size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            // Adobe's inverted CMYK, as JPEG files carry it, to BGRx.
            for (unsigned x = 0; x < info.output_width; ++x) {
                unsigned char* p = row + 4 * x;
                // Copied first because the pixel is overwritten in place. Inverted means 255 is no
                // ink: c 255, m 128, y 0 with k 255 gives red 255, green 128, blue 0, and k 0
                // gives black.
                const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
                p[0] = static_cast<unsigned char>(y * k / 255);
                p[1] = static_cast<unsigned char>(m * k / 255);
                p[2] = static_cast<unsigned char>(c * k / 255);
                p[3] = 255;
            }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tells cairo that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(*surface);
    return JpegOutcome::Decoded;
}

IconPicture DecodeJpeg(const std::string& bytes, int maxPixels, std::string* error) {
    cairo_surface_t* surface = nullptr;
    unsigned width = 0, height = 0;
    char message[JMSG_LENGTH_MAX] = "";
    // The strings and the shared pointer are made in this function, outside the frame that libjpeg
    // jumps back into.
    switch (DecodeJpegInto(bytes, maxPixels, &surface, &width, &height, message)) {
        case JpegOutcome::Decoded:
            return IconPicture(surface, cairo_surface_destroy);
        case JpegOutcome::TooBig:
            *error = TooBig(width, height);
            return nullptr;
        case JpegOutcome::Damaged:
            break;
    }
    *error = std::string("the icon is a damaged JPEG image (") + message + ")";
    return nullptr;
}

}  // namespace

IconPicture DecodeIcon(const std::string& bytes, int maxPixels, std::string* error) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // The length is given, so all eight bytes count, the line ends included.
    if (bytes.size() >= 8 && bytes.compare(0, 8, kPng, 8) == 0)
        return DecodePng(bytes, maxPixels, error);
    // A JPEG opens with FF D8 and the FF of its next marker. The casts matter: a signed char would
    // never equal 0xFF.
    if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
        static_cast<uint8_t>(bytes[1]) == 0xD8 && static_cast<uint8_t>(bytes[2]) == 0xFF)
        return DecodeJpeg(bytes, maxPixels, error);
    *error = "the icon is not a PNG or JPEG image";
    return nullptr;
}
