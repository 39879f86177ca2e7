/*
 * Builds one play's board data from a level: it copies the cells, draws the open colours and then
 * renumbers the colours through a random mask. The order matters, since NewColor compares ids that
 * still count from 1, while the mask is indexed from 0.
 */
#include "board/Field.h"

#include "board/Utils.h"
#include "engine/Time.h"

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    for (const SlotSettings& s : profile.slots) {
        if (index_.count(s.position)) continue;  // the first cell at a position wins
        index_[s.position] = slots.size();
        slots.emplace_back(s.position, s.GetClone());
    }
    wall_horizontal = profile.wall_horizontal;
    wall_vertical = profile.wall_vertical;

    // An id of 0 asks for a random colour. An id of 3 becomes 2 and then colorMask[2]; negative
    // ids pass through unchanged.
    for (auto& [c, s] : slots)
        if (s.color_id == 0) s.color_id = NewColor(c);
    for (auto& [c, s] : slots)
        if (s.color_id > 0) s.color_id -= 1;
    colorMask = MakeColorMask();
    for (auto& [c, s] : slots)
        if (s.color_id >= 0 && s.color_id < 6) s.color_id = colorMask[s.color_id];
}

SlotSettings* Field::GetSlot(int2 position) {
    auto it = index_.find(position);
    return it == index_.end() ? nullptr : &slots[it->second].second;
}

int Field::NewColor(int2 c) {
    std::vector<int> choices;
    for (int i = 1; i <= colorCount; ++i) choices.push_back(i);
    for (Side side : Utils::straightSides) {
        // A neighbour still waiting for its colour holds 0 and rules nothing out.
        if (const SlotSettings* n = GetSlot(c + side)) std::erase(choices, n->color_id);
    }
    // When the neighbours use up the colours, one is repeated: with three colours and neighbours
    // 1, 2 and 3 the result is 3.
    if (choices.empty()) return colorCount;
    return Utils::GetRandom(choices);
}

std::array<int, 6> Field::MakeColorMask() {
    std::array<int, 6> mask = {0, 1, 2, 3, 4, 5};
    for (int i = 5; i >= 1; --i) std::swap(mask[i], mask[engine::Random::Range(0, i)]);
    return mask;
}
