#pragma once
// Picture helpers for the interface's round pictures (the player's avatar).
#include "engine/Sprite.h"

struct Funstion {
    // A new picture of h rows of w pixels: pixel i (row i / w, column i % w) keeps pixel
    // i of `source` when it lies within r of (cx, cy) - column cx, row cy - and is
    // transparent otherwise. Pixels `source` does not have are transparent.
    static engine::Image CornerRadiusTexture(int h, int w, float r, float cx, float cy,
                                             const engine::Image& source);
};
