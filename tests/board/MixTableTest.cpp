#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MixTable.h"

namespace {

const std::string kPath = std::string(MATCH3_SOURCE_DIR) + "/data/tables/mixes.json";

struct Expected {
    const char* a;
    const char* b;
    const char* function;
};

// The pairs designers agreed on: target kind first.
const std::vector<Expected> kExpected = {
    {"UltraColorBomb", "UltraColorBomb", "UltraColorMix"},
    {"UltraColorBomb", "SimpleChip", "UltraColorMix"},
    {"UltraColorBomb", "SimpleBomb", "UltraColorMix"},
    {"UltraColorBomb", "CrossBomb", "UltraColorMix"},
    {"UltraColorBomb", "HLineBomb", "UltraColorMix"},
    {"UltraColorBomb", "VLineBomb", "UltraColorMix"},
    {"UltraColorBomb", "ColorBomb", "UltraColorMix"},
    {"UltraColorBomb", "RainbowHeart", "UltraColorMix"},
    {"UltraColorBomb", "Ladybird", "UltraColorMix"},
    {"UltraColorBomb", "BigBomb", "UltraColorMix"},
    {"ColorBomb", "ColorBomb", "ColorMix"},
    {"ColorBomb", "SimpleBomb", "ColorMix"},
    {"ColorBomb", "CrossBomb", "ColorMix"},
    {"ColorBomb", "HLineBomb", "ColorMix"},
    {"ColorBomb", "VLineBomb", "ColorMix"},
    {"ColorBomb", "Ladybird", "ColorMix"},
    {"RainbowHeart", "RainbowHeart", "RainbowMix"},
    {"RainbowHeart", "SimpleBomb", "RainbowMix"},
    {"RainbowHeart", "CrossBomb", "RainbowMix"},
    {"RainbowHeart", "HLineBomb", "RainbowMix"},
    {"RainbowHeart", "VLineBomb", "RainbowMix"},
    {"RainbowHeart", "ColorBomb", "RainbowMix"},
    {"Ladybird", "Ladybird", "LadybirdsMix"},
    {"Ladybird", "SimpleBomb", "LadybirdsMix"},
    {"Ladybird", "CrossBomb", "LadybirdsMix"},
    {"Ladybird", "HLineBomb", "LadybirdsMix"},
    {"Ladybird", "VLineBomb", "LadybirdsMix"},
    {"Ladybird", "RainbowHeart", "LadybirdsMix"},
    {"CrossBomb", "CrossBomb", "CrossMix"},
    {"CrossBomb", "HLineBomb", "CrossMix"},
    {"CrossBomb", "VLineBomb", "CrossMix"},
    {"HLineBomb", "HLineBomb", "LineMix"},
    {"VLineBomb", "VLineBomb", "LineMix"},
    {"HLineBomb", "VLineBomb", "LineMix"},
    {"CrossBomb", "SimpleBomb", "CrossSimpleMix"},
    {"HLineBomb", "SimpleBomb", "CrossSimpleMix"},
    {"VLineBomb", "SimpleBomb", "CrossSimpleMix"},
    {"SimpleBomb", "SimpleBomb", "SimpleMix"},
    {"BigBomb", "BigBomb", "UltraColorMix"},
    {"BigBomb", "SimpleBomb", "UltraColorMix"},
    {"BigBomb", "CrossBomb", "UltraColorMix"},
    {"BigBomb", "HLineBomb", "UltraColorMix"},
    {"BigBomb", "VLineBomb", "UltraColorMix"},
    {"BigBomb", "ColorBomb", "UltraColorMix"},
    {"BigBomb", "RainbowHeart", "UltraColorMix"},
    {"BigBomb", "Ladybird", "UltraColorMix"},
};

const std::vector<std::string> kSpecials = {"SimpleBomb",   "CrossBomb", "HLineBomb",
                                            "VLineBomb",    "ColorBomb", "UltraColorBomb",
                                            "RainbowHeart", "BigBomb",   "Ladybird"};

std::vector<Mix> LoadShipped() {
    std::string error;
    auto rows = MixTable::Load(kPath, &error);
    EXPECT_TRUE(rows) << error;
    return rows ? *rows : std::vector<Mix>{};
}

TEST(MixTable, ShippedTableHasEveryAgreedRowOnceWithItsTargetFirst) {
    const auto rows = LoadShipped();
    ASSERT_EQ(rows.size(), kExpected.size());
    for (const Expected& e : kExpected) {
        int count = 0;
        for (const Mix& r : rows)
            if (r.Compare(e.a, e.b)) {
                ++count;
                EXPECT_EQ(r.pair.a, e.a) << "target of (" << e.a << ", " << e.b << ")";
                EXPECT_EQ(r.function, e.function) << e.a << " + " << e.b;
            }
        EXPECT_EQ(count, 1) << "(" << e.a << ", " << e.b << ")";
    }
}

TEST(MixTable, EveryTwoSpecialChipsMergeAndFindWorksInEitherOrder) {
    const auto rows = LoadShipped();
    for (size_t i = 0; i < kSpecials.size(); ++i)
        for (size_t j = i; j < kSpecials.size(); ++j) {
            const Mix* ab = MixTable::Find(rows, kSpecials[i], kSpecials[j]);
            const Mix* ba = MixTable::Find(rows, kSpecials[j], kSpecials[i]);
            ASSERT_NE(ab, nullptr) << kSpecials[i] << " + " << kSpecials[j];
            EXPECT_EQ(ab, ba);
        }
    // An ordinary chip merges only with the ultra colour bomb.
    EXPECT_NE(MixTable::Find(rows, "SimpleChip", "UltraColorBomb"), nullptr);
    EXPECT_EQ(MixTable::Find(rows, "SimpleChip", "ColorBomb"), nullptr);
    EXPECT_EQ(MixTable::Find(rows, "SimpleChip", "SimpleChip"), nullptr);
}

struct BadCase {
    const char* name;
    const char* text;
    const char* mustMention;
};

class MixTableErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(MixTableErrors, NameTheRowAndTheFix) {
    std::string error;
    const auto rows = MixTable::Parse(GetParam().text, "mixes.json", &error);
    EXPECT_FALSE(rows);
    EXPECT_NE(error.find("mixes.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mustMention), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixTableErrors,
    ::testing::Values(
        BadCase{"NotJson", "{", "not valid JSON"}, BadCase{"NoList", "{\"rows\": []}", "\"mixes\""},
        BadCase{"OneKind", R"({"mixes": [{"pair": ["SimpleBomb"], "function": "SimpleMix"}]})",
                "row 1"},
        BadCase{"UnknownKind",
                R"({"mixes": [{"pair": ["SimpleBomb", "Rocket"], "function": "SimpleMix"}]})",
                "Rocket"},
        BadCase{"TargetLacksEntryPoint",
                R"({"mixes": [{"pair": ["SimpleBomb", "CrossBomb"], "function": "CrossMix"}]})",
                "offers SimpleMix"},
        BadCase{"OrdinaryChipAsTarget",
                R"({"mixes": [{"pair": ["SimpleChip", "SimpleBomb"], "function": "SimpleMix"}]})",
                "cannot be a mix target"},
        BadCase{"SamePairTwiceReversed",
                R"({"mixes": [{"pair": ["CrossBomb", "HLineBomb"], "function": "CrossMix"},
                              {"pair": ["HLineBomb", "CrossBomb"], "function": "LineMix"}]})",
                "row 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixTable, MissingFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(MixTable::Load("/nonexistent/mixes.json", &error));
    EXPECT_NE(error.find("/nonexistent/mixes.json"), std::string::npos);
}

}  // namespace
