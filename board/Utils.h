#pragma once
// Side arithmetic and the small helpers every room of the game uses: rotating
// directions, random picks, waiting for a settled board, the clock text.
#include <array>
#include <functional>
#include <iterator>
#include <string>

#include "board/Int2.h"
#include "board/Side.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "engine/Time.h"

struct Utils {
    // Clockwise from Top; loops that walk around a cell rely on this order.
    static constexpr std::array<Side, 8> allSides = {
        Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
        Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
    static constexpr std::array<Side, 4> straightSides = {Side::Top, Side::Bottom, Side::Right,
                                                          Side::Left};
    static constexpr std::array<Side, 4> slantedSides = {Side::TopLeft, Side::TopRight,
                                                         Side::BottomRight, Side::BottomLeft};

    static int2 SideOffset(Side side);
    static int SideOffsetX(Side side) { return SideOffset(side).x; }
    static int SideOffsetY(Side side) { return SideOffset(side).y; }
    static Side MirrorSide(Side side);
    static Side SideHorizontal(Side side);
    static Side SideVertical(Side side);
    static float SideToAngle(Side side);
    // The enumeration name: "Top", "BottomLeft", "Null".
    static const char* SideName(Side side);

    // `steps` places clockwise in allSides (negative: anticlockwise); Null stays Null.
    static Side RotateSide(Side side, int steps);

    // A uniformly chosen element, or the empty value for an empty collection.
    template <class C>
    static auto GetRandom(const C& collection) -> std::decay_t<decltype(*std::begin(collection))> {
        using T = std::decay_t<decltype(*std::begin(collection))>;
        const auto n =
            static_cast<int>(std::distance(std::begin(collection), std::end(collection)));
        if (n <= 0) return T{};
        auto it = std::begin(collection);
        std::advance(it, engine::Random::Range(0, n));
        return *it;
    }

    // Ends once `condition` has held on consecutive frames for more than `delay` seconds.
    static engine::WaitFor WaitFor(std::function<bool()> condition, float delay) {
        return engine::WaitFor(std::move(condition), delay);
    }

    // "mm:ss"; minutes grow past two digits (6000 s give "100:00").
    static std::string ToTimerFormat(float seconds);
    // A shared status line a live label can show ("WaitingStatus"); nothing sets it yet.
    static inline engine::PerGame<std::string> waitingStatus;

    static engine::Vec3 ScaleVector(engine::Vec3 v, float x, float y, float z) {
        return {v.x * x, v.y * y, v.z * z};
    }
    static engine::Vec2 Vector3to2(engine::Vec3 v) { return {v.x, v.y}; }
};
