// The move search, run by every hint, every shuffle attempt and every turn of the duel
// opponent: full boards of ordinary chips, and a board where many chips are bombs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchBoards.h"

namespace {

// A size x size board of random ordinary chips (no two neighbours alike, as levels
// start); with `bombs`, every third cell holds a special chip of a random colour.
std::string BoardText(int size, bool bombs) {
    const char* kinds = "shvc";
    std::string rows;
    for (int r = 0; r < size; ++r) {
        std::string row;
        for (int x = 0; x < size; ++x)
            row += bombs && (x + r * size) % 3 == 0 ? kinds[(x + r) % 4] : 'x';
        bench::AddRow(rows, row);
    }
    return std::string(R"({"rows": [)") + rows + R"(], "colorCount": 6, "legend": {
        "x": {"chip": "SimpleChip"}, "s": {"chip": "SimpleBomb"}, "h": {"chip": "HLineBomb"},
        "v": {"chip": "VLineBomb"}, "c": {"chip": "CrossBomb"}}})";
}

struct Board : bench::BenchBoard {
    explicit Board(const std::string& json) : BenchBoard(json, 11) {
        // Nothing but the search touches the board.
        SessionAssistant::main->StopAllRoutines();
        SessionAssistant::main->isPlaying = false;
    }
};

void FindMoves(benchmark::State& state, int size, bool bombs) {
    Board board(BoardText(size, bombs));
    SessionAssistant& session = *SessionAssistant::main;
    size_t moves = 0;
    for (auto _ : state) {
        auto list = session.FindMoves();
        moves = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_FindMoves_9x9(benchmark::State& state) {
    FindMoves(state, 9, false);
}
void BM_FindMoves_12x12(benchmark::State& state) {
    FindMoves(state, 12, false);
}
void BM_FindMoves_9x9_Bombs(benchmark::State& state) {
    FindMoves(state, 9, true);
}

}  // namespace

BENCHMARK(BM_FindMoves_9x9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMoves_12x12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMoves_9x9_Bombs)->Unit(benchmark::kMicrosecond);
