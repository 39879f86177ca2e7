#pragma once
// One board cell: its coordinate, the links to its eight neighbours (cut by walls),
// its walls, the chip it holds and the blocker, jelly and jam on it. Slot::all is the
// registry of the current board's cells.
#include <array>
#include <unordered_map>
#include <vector>

#include "board/Int2.h"
#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
}

class Chip;
class IBlock;
class Jam;
class Jelly;
class SlotGravity;
class SlotTeleport;

class Slot;

// The cells of the board by coordinate, iterated in the order they were added. Entries
// of a removed board stay until the next build; their handles read empty.
class SlotRegistry {
  public:
    struct Entry {
        int2 first;                   // the coordinate
        engine::Handle<Slot> second;  // the slot (empty once removed)
    };

    // Inline: the match and move searches ask this for every cell they walk over.
    Slot* Get(int2 coord) const {
        const int i = Find(coord);
        return i < 0 ? nullptr : entries_[i].second.get();
    }
    bool ContainsKey(int2 coord) const { return Find(coord) >= 0; }
    // Keeps the first slot added under a coordinate.
    void Add(int2 coord, Slot* slot);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    // The living slots, in registry order.
    std::vector<Slot*> Values() const;

  private:
    static constexpr int kGrid = 16;  // coordinates 0..15 are looked up directly
    static constexpr size_t kGridCells = static_cast<size_t>(kGrid) * kGrid;
    int Find(int2 coord) const {
        if (coord.x >= 0 && coord.x < kGrid && coord.y >= 0 && coord.y < kGrid)
            return grid_[coord.y * kGrid + coord.x];
        return FindOutside(coord);
    }
    int FindOutside(int2 coord) const;
    std::vector<Entry> entries_;
    std::array<int, kGridCells> grid_ = MakeEmptyGrid();
    std::unordered_map<int2, int> outside_;
    static std::array<int, kGridCells> MakeEmptyGrid() {
        std::array<int, kGridCells> g;
        g.fill(-1);
        return g;
    }
};

class Slot : public engine::Component {
  public:
    static engine::PerGame<SlotRegistry> all;
    // The container of the board's objects ("Slots").
    static engine::PerGamePtr<engine::Handle<engine::GameObject>> folder;

    bool generator = false;
    bool teleportTarget = false;
    engine::Handle<Jelly> jelly;
    engine::Handle<Jam> jam;
    engine::Handle<IBlock> block;
    int2 coord;
    // Indexed by Side; Null is always empty.
    std::array<engine::Handle<Slot>, kSideCount> nearSlot;
    // Indexed by Side; only the straight sides are used.
    std::array<bool, kSideCount> wallMask{};
    engine::Handle<SlotGravity> slotGravity;
    engine::Handle<SlotTeleport> slotTeleport;
    bool sugarDropSlot = false;

    static Slot* GetSlot(int2 position) { return all->Get(position); }
    static Slot* GetSlot(int x, int y, int z = 0) {
        (void)z;
        return all->Get({x, y});
    }
    // The neighbour in `side`, or nullptr where there is none or a wall cuts the link.
    Slot* operator[](Side side) const { return nearSlot[SideIndex(side)].get(); }
    Slot* Near(Side side) const { return nearSlot[SideIndex(side)].get(); }
    int x() const { return coord.x; }
    int y() const { return coord.y; }

    Chip* chip() const { return _chip.get(); }
    // Makes `c` this slot's chip: it moves under this slot (keeping its world position)
    // and leaves the slot it was in. nullptr empties the slot; the old chip is kept.
    void SetChip(Chip* c);
    // Exchanges the chips of `a` and `b` in the model only: the objects keep their
    // parents and positions. For trial exchanges that are undone before anything draws.
    static void TrialExchange(Slot& a, Slot& b);

    // Links every slot of the board to its neighbours once all exist.
    static void Initialize();
    void SetWall(Side side);
    // True when no generator can fill this cell by falling.
    bool GetShadow() const;
    // True when a chip upstream will still fall into this cell.
    bool GetChipShadow() const;
    // Adds RoundToInt(scoreC x s) to the score and shows a score bubble here.
    void SetScore(float s);

  protected:
    void Awake() override;

  private:
    engine::Handle<Chip> _chip;
};
