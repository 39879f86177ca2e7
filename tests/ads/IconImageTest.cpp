// Icons come from an untrusted server: a PNG or a JPEG of a tile's size decodes to its
// picture; anything else, too many pixels by the header, or damaged data is refused
// with a reason, and nothing larger than the limit is ever decoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/IconImage.h"
#include "tests/ads/TestJpeg.h"

namespace {

// The red, green and blue of the pixel at the centre of a decoded icon.
std::vector<int> CentreColour(const IconPicture& picture) {
    cairo_surface_t* s = picture.get();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const auto pixel = *reinterpret_cast<const uint32_t*>(
        data + static_cast<size_t>(h / 2) * cairo_image_surface_get_stride(s) + 4 * (w / 2));
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
}

// The frame header's size fields of a JPEG, rewritten to claim other dimensions.
std::string ClaimSize(std::string jpeg, int width, int height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
            (static_cast<unsigned char>(jpeg[i + 1]) == 0xC0 ||
             static_cast<unsigned char>(jpeg[i + 1]) == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xff);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xff);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(IconImage, JpegIconsOfATilesSizeDecodeToTheirPicture) {
    const struct {
        const char* name;
        std::string bytes;
        int width, height;
        std::vector<int> colour;
    } cases[] = {
        {"colour", ads_test::Jpeg(64, 48), 64, 48, {230, 120, 20}},
        {"progressive", ads_test::Jpeg(96, 96, false, true), 96, 96, {230, 120, 20}},
        {"grey", ads_test::Jpeg(32, 32, true), 32, 32, {200, 200, 200}},
        {"the largest allowed", ads_test::Jpeg(512, 512), 512, 512, {230, 120, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const IconPicture picture = DecodeIcon(c.bytes, 512, &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(cairo_image_surface_get_width(picture.get()), c.width);
        EXPECT_EQ(cairo_image_surface_get_height(picture.get()), c.height);
        const std::vector<int> got = CentreColour(picture);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.colour[i], 4) << "channel " << i;
    }
}

TEST(IconImage, WhatIsNotASmallPngOrJpegIsRefusedWithAReason) {
    const std::string good = ads_test::Jpeg(64, 64);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a GIF", "GIF89a......................", "not a PNG or JPEG"},
        {"a web page", "<html>not an image</html>", "not a PNG or JPEG"},
        {"nothing", "", "not a PNG or JPEG"},
        {"a JPEG wider than a tile", ads_test::Jpeg(600, 20), "600x20 pixels"},
        // Refused from the header alone: decoding it would need gigabytes.
        {"a header claiming 60000 x 60000", ClaimSize(good, 60000, 60000), "60000x60000 pixels"},
        {"a header claiming no pixels", ClaimSize(good, 0, 64), "JPEG"},
        {"only the start of a JPEG", good.substr(0, 3), "damaged JPEG"},
        {"a JPEG's start and noise", good.substr(0, 2) + std::string(200, '\xFF'), "damaged JPEG"},
        {"a PNG header without its picture",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24), "damaged PNG"},
        // A text chunk that claims 800 MB in a file of a few hundred bytes.
        {"a PNG chunk longer than the file",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x01\x03\0\0\0"
                     "\x25\x3d\x6d\x22\x2f\x7f\xff\xa9tEXtdate",
                     45),
         "damaged PNG"},
        {"a PNG header claiming 100000 x 100000",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 24),
         "100000x100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeIcon(c.bytes, 512, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
