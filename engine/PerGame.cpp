/*
 * Keeps one list of PerGame objects and makes each game's values from it. Constructors append to
 * the list, MakeAll creates one value per entry, and PointAll pairs value i with entry i. The list
 * must therefore not grow once MakeAll has run, which the constructor enforces by aborting.
 */
#include "engine/PerGame.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {
namespace {

std::vector<PerGameBase*>& All() {
    // Built on first use, so a PerGame constructed during another source file's static
    // initialisation finds the list ready.
    static std::vector<PerGameBase*> all;
    return all;
}

bool gMadeAny = false;

}  // namespace

PerGameBase::PerGameBase() {
    if (gMadeAny) {
        std::fputs(
            "a PerGame was declared after the first game was made; declare it at namespace "
            "or class scope\n",
            stderr);
        std::abort();
    }
    All().push_back(this);
}

PerGameValues PerGameBase::MakeAll() {
    gMadeAny = true;
    PerGameValues values;
    values.reserve(All().size());
    for (const PerGameBase* p : All()) values.push_back(p->Make());
    return values;
}

void PerGameBase::PointAll(PerGameValues* values) {
    std::vector<PerGameBase*>& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->current_ = values ? (*values)[i]->Address() : nullptr;
}

void NoGameRunning() {
    std::fputs("game state was read with no game running (no engine::Runtime exists)\n", stderr);
    std::abort();
}

}  // namespace engine::detail
