// The move search asks every special chip what it would destroy, chain reactions
// included; these are the worst boards for that prediction: every cell a bomb.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchBoards.h"

namespace {

// A size x size board of bombs in a repeating pattern, with `centre` in the middle.
std::string BombBoard(int size, char centre) {
    const std::string pattern = "SXHVC";
    std::string rows;
    for (int r = 0; r < size; ++r) {
        std::string row;
        for (int x = 0; x < size; ++x)
            row += (r == size / 2 && x == size / 2) ? centre : pattern[(x + 2 * r) % 5];
        bench::AddRow(rows, row);
    }
    return R"({"rows": [)" + rows + R"(], "legend": {
        "S": {"chip": "SimpleBomb"}, "X": {"chip": "CrossBomb"}, "H": {"chip": "HLineBomb"},
        "V": {"chip": "VLineBomb"}, "C": {"chip": "ColorBomb"}, "R": {"chip": "RainbowHeart"}}})";
}

struct Board : bench::BenchBoard {
    explicit Board(const std::string& json) : BenchBoard(json, 3) {
        SessionAssistant::main->isPlaying = false;
    }
};

void Predict(benchmark::State& state, char centre) {
    const int size = static_cast<int>(state.range(0));
    Board board(BombBoard(size, centre));
    Chip* chip = Slot::GetSlot(size / 2, size - 1 - size / 2)->chip();
    if (!chip) {
        state.SkipWithError("no chip in the middle");
        return;
    }
    size_t count = 0;
    for (auto _ : state) {
        std::vector<Chip*> stack;
        count = chip->GetDangeredChips(stack).size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["chips"] = static_cast<double>(count);
}

void BM_GetDangeredChipsCrossBomb(benchmark::State& state) {
    Predict(state, 'X');
}
void BM_GetDangeredChipsRainbowHeart(benchmark::State& state) {
    Predict(state, 'R');
}
BENCHMARK(BM_GetDangeredChipsCrossBomb)->Arg(9)->Arg(12);
BENCHMARK(BM_GetDangeredChipsRainbowHeart)->Arg(9)->Arg(12);

}  // namespace
