// Every fuzz harness runs over its seed corpus in every build: the real files and the
// hand-made edge cases (and what a fuzz run once found) must all be read or refused
// without a crash, a hang or a broken promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

namespace {

TEST(FuzzCorpus, EveryHarnessReadsItsSeeds) {
    ASSERT_FALSE(fuzztest::Harnesses().empty());
    for (const auto& [name, harness] : fuzztest::Harnesses()) {
        std::string folder = name;
        std::replace(folder.begin(), folder.end(), '_', '-');
        const std::filesystem::path dir =
            std::filesystem::path(MATCH3_SOURCE_DIR) / "tests" / "fuzz" / folder;
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << ": every harness has seeds";
        std::vector<std::filesystem::path> seeds;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) seeds.push_back(entry.path());
        EXPECT_FALSE(seeds.empty()) << dir;
        std::sort(seeds.begin(), seeds.end());
        for (const auto& seed : seeds) {
            SCOPED_TRACE(seed.string());
            std::ifstream in(seed, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EQ(harness(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }
}

}  // namespace
