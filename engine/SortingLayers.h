#pragma once
// The fixed order of the world's sorting layers, back to front. A renderer names
// its layer in Graphic::sortingLayer; within a layer, higher sortingOrder draws on
// top, and equal orders keep tree order. An unknown name draws as "Default" (and
// is logged once).
//
//   0 "Background"  backdrops behind the board
//   1 "Default"     anything not placed elsewhere
//   2 "Board"       slots, walls, jelly, the board frame
//   3 "Chips"       chips and blockers on the board
//   4 "Effects"     bursts, lightning, score bubbles
//   5 "Foreground"  world things that must cover the rest of the world
//   6 "UI"          world things that cover the interface too: drawn after the
//                   canvases (a chip flying to its goal icon on the bar)
#include <string>
#include <vector>

namespace engine {

struct SortingLayers {
    static const std::vector<std::string>& Names();
    static int Index(const std::string& name);
    // The first layer drawn over the canvases ("UI").
    static int OverInterface();
};

}  // namespace engine
