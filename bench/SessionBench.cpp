// The match routine's two costs on a full board of ordinary chips: looking for
// matches everywhere (every pass, mostly finding none), and resolving what was found.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchBoards.h"
#include "engine/Object.h"

namespace {

constexpr const char* kLegend = R"({
    "R": {"chip": "SimpleChip", "color_id": 1}, "G": {"chip": "SimpleChip", "color_id": 2},
    "B": {"chip": "SimpleChip", "color_id": 3}, "Y": {"chip": "SimpleChip", "color_id": 4},
    "P": {"chip": "SimpleChip", "color_id": 5}, "O": {"chip": "SimpleChip", "color_id": 6}})";

// A size x size board. Without matches: a pattern in which no two neighbours share a
// colour. With matches: every third row starts with a row of three.
std::string BoardText(int size, bool withMatches) {
    const std::string colours = "RGBYPO";
    std::string rows;
    for (int r = 0; r < size; ++r) {
        std::string row;
        for (int x = 0; x < size; ++x) row += colours[(x + 2 * r) % 6];
        if (withMatches && r % 3 == 0) row[0] = row[1] = row[2];
        bench::AddRow(rows, row);
    }
    return std::string(R"({"rows": [)") + rows + R"(], "legend": )" + kLegend + "}";
}

struct Board : bench::BenchBoard {
    std::vector<int> colours;  // real colour of every cell, in registry order

    explicit Board(const std::string& json) : BenchBoard(json, 5) {
        // Only the calls measured here touch the board.
        SessionAssistant::main->StopAllRoutines();
        for (const auto& e : Slot::all) colours.push_back(e.second->chip()->id);
    }

    // Puts a fresh ordinary chip of the first colour wherever a match took one away.
    void Restore() {
        FieldAssistant& field = *FieldAssistant::main;
        int i = 0;
        for (const auto& e : Slot::all) {
            Slot* s = e.second.get();
            Chip* c = s->chip();
            if (!c || c->destroying || c->chipType != ChipKind::SimpleChip) {
                if (c) c->gameObject().Destroy();
                field.GetNewSimpleChip(s->coord, s->gameObject().position(), colours[i]);
            }
            ++i;
        }
        SessionAssistant::main->isPlaying = false;
        runtime->Step(1.0f / 60);
        Chip::busyList->clear();
    }
};

void BM_FindSolutions(benchmark::State& state) {
    Board board(BoardText(static_cast<int>(state.range(0)), false));
    for (auto _ : state) benchmark::DoNotOptimize(FindSolutions());
}
BENCHMARK(BM_FindSolutions)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_FindSolutionsWithMatches(benchmark::State& state) {
    Board board(BoardText(static_cast<int>(state.range(0)), true));
    size_t found = 0;
    for (auto _ : state) {
        auto s = FindSolutions();
        found = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["solutions"] = static_cast<double>(found);
}
BENCHMARK(BM_FindSolutionsWithMatches)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

// One pass of the match routine: sort, claim, score, destroy and create.
void BM_MatchSolutions(benchmark::State& state) {
    Board board(BoardText(static_cast<int>(state.range(0)), true));
    SessionAssistant& session = *SessionAssistant::main;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SessionAssistant::Solution> found = FindSolutions();
        session.isPlaying = true;
        state.ResumeTiming();
        session.MatchSolutions(found);
        state.PauseTiming();
        board.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchSolutions)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
