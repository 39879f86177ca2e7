/*
 * Answers questions about sides from one constant table and formats the clock text. The int2
 * operators and the side getters go through Row, so a side's offset, mirror, parts, angle and name
 * are defined in one place; rotation uses the ring order of allSides instead.
 */
#include "board/Utils.h"

#include <array>
#include <cmath>

namespace {

struct SideRow {
    int2 offset;
    Side mirror;
    Side horizontal;
    Side vertical;
    // Degrees counterclockwise from Right, the opposite sense to the clockwise allSides.
    float angle;
    const char* name;
};

// Indexed by the enumeration value.
constexpr SideRow kSides[kSideCount] = {
    {{0, 0}, Side::Null, Side::Null, Side::Null, 0, "Null"},
    {{0, 1}, Side::Bottom, Side::Null, Side::Top, 90, "Top"},
    {{0, -1}, Side::Top, Side::Null, Side::Bottom, 270, "Bottom"},
    {{1, 0}, Side::Left, Side::Right, Side::Null, 0, "Right"},
    {{-1, 0}, Side::Right, Side::Left, Side::Null, 180, "Left"},
    {{1, 1}, Side::BottomLeft, Side::Right, Side::Top, 45, "TopRight"},
    {{-1, 1}, Side::BottomRight, Side::Left, Side::Top, 135, "TopLeft"},
    {{1, -1}, Side::TopLeft, Side::Right, Side::Bottom, 315, "BottomRight"},
    {{-1, -1}, Side::TopRight, Side::Left, Side::Bottom, 225, "BottomLeft"},
};

// An index outside the table gets row 0, so an unknown side behaves like Null, with a zero offset
// and Null as its mirror.
const SideRow& Row(Side s) {
    const int i = SideIndex(s);
    return kSides[(i >= 0 && i < kSideCount) ? i : 0];
}

std::string TwoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

int2 int2::operator+(Side s) const {
    return *this + Utils::SideOffset(s);
}
int2 int2::operator-(Side s) const {
    return *this - Utils::SideOffset(s);
}
std::string int2::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int2 Utils::SideOffset(Side side) {
    return Row(side).offset;
}
Side Utils::MirrorSide(Side side) {
    return Row(side).mirror;
}
Side Utils::SideHorizontal(Side side) {
    return Row(side).horizontal;
}
Side Utils::SideVertical(Side side) {
    return Row(side).vertical;
}
float Utils::SideToAngle(Side side) {
    return Row(side).angle;
}
const char* Utils::SideName(Side side) {
    return Row(side).name;
}

Side Utils::RotateSide(Side side, int steps) {
    // Gravity asks this of every slot every frame: the place of each side on the ring,
    // looked up instead of searched.
    static constexpr auto place = [] {
        std::array<int, kSideCount> p{};
        // -1 marks a side that is not on the ring; Null keeps it and is returned unrotated.
        for (int s = 0; s < kSideCount; ++s) p[s] = -1;
        for (int i = 0; i < 8; ++i) p[SideIndex(allSides[i])] = i;
        return p;
    }();
    const int s = SideIndex(side);
    const int i = s >= 0 && s < kSideCount ? place[s] : -1;
    if (i < 0) return side;
    // The second % 8 brings negative sums back into 0..7: Top is place 0, so one step back is (-1
    // + 8) % 8 = 7, TopLeft.
    return allSides[((i + steps) % 8 + 8) % 8];
}

std::string Utils::ToTimerFormat(float seconds) {
    // Both parts round down: 125.7 s is 2 minutes and 5 seconds, "02:05".
    const double minutes = std::floor(seconds / 60.0);
    const double rest = std::floor(seconds - minutes * 60.0);
    return TwoDigits(static_cast<long long>(minutes)) + ":" +
           TwoDigits(static_cast<long long>(rest));
}
