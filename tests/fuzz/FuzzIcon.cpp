// A promoted app's icon as a hostile server may send it. Decoding refuses with a
// reason, or gives a picture of at most a tile's pixels a side.
#include <string>

#include "ads/IconImage.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(icon) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const IconPicture picture = DecodeIcon(bytes, 512, &error);
    if (!picture) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const int w = cairo_image_surface_get_width(picture.get());
    const int h = cairo_image_surface_get_height(picture.get());
    FUZZ_CHECK(w > 0 && h > 0 && w <= 512 && h <= 512);
    return 0;
}
