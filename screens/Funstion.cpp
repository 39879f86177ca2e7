/*
 * Cuts a disc out of a picture by copying the pixels inside a circle onto a transparent one.
 */
#include "screens/Funstion.h"

#include <algorithm>

engine::Image Funstion::CornerRadiusTexture(int h, int w, float r, float cx, float cy,
                                            const engine::Image& source) {
    engine::Image out;
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    out.rgba.assign(count * 4, 0);  // transparent black
    const size_t available = source.rgba.size() / 4;
    // Pixels are matched by running index, not by position, so a source of another width comes out
    // sheared. A zero width makes `count` 0, and the divisions below are never reached.
    for (size_t i = 0; i < count && i < available; ++i) {
        const float row = static_cast<float>(i / static_cast<size_t>(out.width));
        const float column = static_cast<float>(i % static_cast<size_t>(out.width));
        // Compares squares to spare a root; a pixel exactly r away is kept.
        if ((row - cy) * (row - cy) + (column - cx) * (column - cx) > r * r) continue;
        std::copy_n(&source.rgba[i * 4], 4, &out.rgba[i * 4]);
    }
    return out;
}
