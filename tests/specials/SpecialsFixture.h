#pragma once
// A headless board with the special chips' templates, for level literals in which
// bombs go off, and helpers that tell which cells lost their chips.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Chip.h"
#include "board/ContentAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "content/SpecialTemplates.h"
#include "engine/Handle.h"
#include "session/SessionAssistant.h"
#include "specials/Ladybird.h"
#include "tests/board/BoardFixture.h"

namespace specialstest {

using Cells = std::set<std::pair<int, int>>;

struct SpecialsFixture : boardtest::BoardFixture {
    std::map<std::pair<int, int>, engine::Handle<Chip>> before;

    // Builds a still board: the session does not play, so nothing falls into the
    // cells that bombs empty.
    void BuildStill(const std::string& json) {
        Build(json, false);
        Remember();
    }

    // Notes the chip of every cell, to compare with later.
    void Remember() {
        before.clear();
        for (const auto& e : Slot::all)
            if (const Slot* s = e.second.get())
                if (Chip* c = s->chip()) before[{s->coord.x, s->coord.y}] = c;
    }

    // The cells whose remembered chip is gone or being destroyed.
    Cells Lost() const {
        Cells out;
        for (const auto& [cell, chip] : before)
            if (!chip || chip->destroying) out.insert(cell);
        return out;
    }

    Chip* Remembered(int x, int y) {
        auto it = before.find({x, y});
        return it == before.end() ? nullptr : it->second.get();
    }

    // Steps until nothing is busy and no bolt or bomb routine is left (at most `limit`).
    void RunOut(int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            Step();
            if (i > 5 && Chip::busyList->empty() && Chip::gravityBlockers->empty() && QuietFor(i))
                break;
        }
    }

    // Sets chip colours by rows (top row first): digits 0..5 are colour ids, other
    // characters leave the chip as it is.
    void Paint(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < static_cast<int>(rows[r].size()); ++x) {
                const char ch = rows[r][x];
                if (ch < '0' || ch > '5') continue;
                if (Chip* c = ChipAt(x, h - 1 - r)) c->id = ch - '0';
            }
    }

    void NextEvent() { session().EventCounter(); }

    static Cells Rect(int x0, int y0, int x1, int y1) {
        Cells s;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) s.insert({x, y});
        return s;
    }

    // The cells of chips that sit in slots, as a prediction's result is compared.
    static Cells CellsOf(const std::vector<Chip*>& chips) {
        Cells s;
        for (const Chip* c : chips) s.insert({c->slot->coord.x, c->slot->coord.y});
        return s;
    }

  private:
    int quietSince_ = -1;
    size_t lastObjects_ = 0;
    bool QuietFor(int frame) {
        const size_t n = static_cast<size_t>(runtime->objectCount());
        if (n != lastObjects_) {
            lastObjects_ = n;
            quietSince_ = frame;
        }
        return frame - quietSince_ > 90;
    }
};

}  // namespace specialstest
