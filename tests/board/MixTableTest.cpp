/*
 * Checks the table that says which two chips merge when combined and which function carries it
 * out. The shipped file is loaded through MixTable::Load and compared with the list agreed here,
 * then searched with MixTable::Find for each pair of special chips. Broken tables are given to
 * MixTable::Parse as text, one parameterised test for each, and must fail with a message that
 * names the file and the fault. The order inside a pair matters in the table, where the target
 * comes first, but not when searching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MixTable.h"

namespace {

const std::string kPath = std::string(MATCH3_SOURCE_DIR) + "/data/tables/mixes.json";

// One agreed row: a is the target, the kind that must offer the function, and b is its partner.
struct Expected {
    ChipKind a;
    ChipKind b;
    const char* function;
};

// The pairs designers agreed on: target kind first.
const std::vector<Expected> kExpected = {
    {ChipKind::UltraColorBomb, ChipKind::UltraColorBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::SimpleChip, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::SimpleBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::CrossBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::HLineBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::VLineBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::ColorBomb, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::RainbowHeart, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::Ladybird, "UltraColorMix"},
    {ChipKind::UltraColorBomb, ChipKind::BigBomb, "UltraColorMix"},
    {ChipKind::ColorBomb, ChipKind::ColorBomb, "ColorMix"},
    {ChipKind::ColorBomb, ChipKind::SimpleBomb, "ColorMix"},
    {ChipKind::ColorBomb, ChipKind::CrossBomb, "ColorMix"},
    {ChipKind::ColorBomb, ChipKind::HLineBomb, "ColorMix"},
    {ChipKind::ColorBomb, ChipKind::VLineBomb, "ColorMix"},
    {ChipKind::ColorBomb, ChipKind::Ladybird, "ColorMix"},
    {ChipKind::RainbowHeart, ChipKind::RainbowHeart, "RainbowMix"},
    {ChipKind::RainbowHeart, ChipKind::SimpleBomb, "RainbowMix"},
    {ChipKind::RainbowHeart, ChipKind::CrossBomb, "RainbowMix"},
    {ChipKind::RainbowHeart, ChipKind::HLineBomb, "RainbowMix"},
    {ChipKind::RainbowHeart, ChipKind::VLineBomb, "RainbowMix"},
    {ChipKind::RainbowHeart, ChipKind::ColorBomb, "RainbowMix"},
    {ChipKind::Ladybird, ChipKind::Ladybird, "LadybirdsMix"},
    {ChipKind::Ladybird, ChipKind::SimpleBomb, "LadybirdsMix"},
    {ChipKind::Ladybird, ChipKind::CrossBomb, "LadybirdsMix"},
    {ChipKind::Ladybird, ChipKind::HLineBomb, "LadybirdsMix"},
    {ChipKind::Ladybird, ChipKind::VLineBomb, "LadybirdsMix"},
    {ChipKind::Ladybird, ChipKind::RainbowHeart, "LadybirdsMix"},
    {ChipKind::CrossBomb, ChipKind::CrossBomb, "CrossMix"},
    {ChipKind::CrossBomb, ChipKind::HLineBomb, "CrossMix"},
    {ChipKind::CrossBomb, ChipKind::VLineBomb, "CrossMix"},
    {ChipKind::HLineBomb, ChipKind::HLineBomb, "LineMix"},
    {ChipKind::VLineBomb, ChipKind::VLineBomb, "LineMix"},
    {ChipKind::HLineBomb, ChipKind::VLineBomb, "LineMix"},
    {ChipKind::CrossBomb, ChipKind::SimpleBomb, "CrossSimpleMix"},
    {ChipKind::HLineBomb, ChipKind::SimpleBomb, "CrossSimpleMix"},
    {ChipKind::VLineBomb, ChipKind::SimpleBomb, "CrossSimpleMix"},
    {ChipKind::SimpleBomb, ChipKind::SimpleBomb, "SimpleMix"},
    {ChipKind::BigBomb, ChipKind::BigBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::SimpleBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::CrossBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::HLineBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::VLineBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::ColorBomb, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::RainbowHeart, "UltraColorMix"},
    {ChipKind::BigBomb, ChipKind::Ladybird, "UltraColorMix"},
};

// The nine kinds that must all merge with one another. SimpleChip is left out because it merges
// with only one of them.
const std::vector<ChipKind> kSpecials = {
    ChipKind::SimpleBomb,   ChipKind::CrossBomb, ChipKind::HLineBomb,
    ChipKind::VLineBomb,    ChipKind::ColorBomb, ChipKind::UltraColorBomb,
    ChipKind::RainbowHeart, ChipKind::BigBomb,   ChipKind::Ladybird};

// A failed load is recorded with its reason and gives an empty table, so the caller carries on to
// its own check and fails there without reading through a null result.
std::vector<Mix> LoadShipped() {
    std::string error;
    auto rows = MixTable::Load(kPath, &error);
    EXPECT_TRUE(rows) << error;
    return rows ? *rows : std::vector<Mix>{};
}

// Equal sizes, together with each agreed pair being found exactly once, leave no room for an extra
// row. The 46 rows are the 45 pairs that nine special kinds can form, each kind with itself
// included, plus the ordinary chip with the ultra colour bomb.
TEST(MixTable, ShippedTableHasEveryAgreedRowOnceWithItsTargetFirst) {
    const auto rows = LoadShipped();
    ASSERT_EQ(rows.size(), kExpected.size());
    for (const Expected& e : kExpected) {
        int count = 0;
        for (const Mix& r : rows)
            if (r.Compare(e.a, e.b)) {
                // Goes through the whole table and counts, because stopping at the first match
                // would hide a pair that is listed twice.
                ++count;
                // The match alone does not settle which kind is the target, so the side is checked
                // separately. A row written the wrong way round fails here.
                EXPECT_EQ(r.pair.a, e.a) << "target of (" << e.a << ", " << e.b << ")";
                EXPECT_EQ(r.function, e.function) << e.a << " + " << e.b;
            }
        EXPECT_EQ(count, 1) << "(" << e.a << ", " << e.b << ")";
    }
}

TEST(MixTable, EveryTwoSpecialChipsMergeAndFindWorksInEitherOrder) {
    const auto rows = LoadShipped();
    // The second index starts at the first, so a kind is also paired with itself and each pair is
    // visited once: 9 + 8 + ... + 1 = 45.
    for (size_t i = 0; i < kSpecials.size(); ++i)
        for (size_t j = i; j < kSpecials.size(); ++j) {
            const Mix* ab = MixTable::Find(rows, kSpecials[i], kSpecials[j]);
            const Mix* ba = MixTable::Find(rows, kSpecials[j], kSpecials[i]);
            // Stops the test if there is no row. Two null results would compare equal below and
            // pass for agreement.
            ASSERT_NE(ab, nullptr) << kSpecials[i] << " + " << kSpecials[j];
            // Compares addresses: both orders must lead to the same row of rows, not to two rows
            // that look alike.
            EXPECT_EQ(ab, ba);
        }
    // An ordinary chip merges only with the ultra colour bomb.
    EXPECT_NE(MixTable::Find(rows, ChipKind::SimpleChip, ChipKind::UltraColorBomb), nullptr);
    // A pair that is not in the table gives null, which is an ordinary answer and not an error.
    EXPECT_EQ(MixTable::Find(rows, ChipKind::SimpleChip, ChipKind::ColorBomb), nullptr);
    EXPECT_EQ(MixTable::Find(rows, ChipKind::SimpleChip, ChipKind::SimpleChip), nullptr);
}

// A table with one fault. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores; mustMention is a piece of the message that tells this fault
// from the others.
struct BadCase {
    const char* name;
    const char* text;
    const char* mustMention;
};

// Adds nothing to the base, which supplies GetParam. It exists so that the cases below have a
// suite to attach to.
class MixTableErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(MixTableErrors, NameTheRowAndTheFix) {
    std::string error;
    // No file is opened here: "mixes.json" is only the name that the message has to repeat.
    const auto rows = MixTable::Parse(GetParam().text, "mixes.json", &error);
    EXPECT_FALSE(rows);
    EXPECT_NE(error.find("mixes.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mustMention), std::string::npos) << error;
}

// Rows are counted from 1 in messages. A row's function must be one its first kind offers, so
// SimpleBomb with CrossMix is refused although CrossBomb, its partner, would allow it. In the last
// case each row would do by itself, as CrossBomb offers CrossMix and HLineBomb offers LineMix; the
// fault is that both describe the same pair, and the second row is blamed. The final lambda names
// each test after its case instead of its index.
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

// A file that cannot be read must come back as a failed load with its full path in the message,
// not as an empty table, which would look like a game without mixes.
TEST(MixTable, MissingFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(MixTable::Load("/nonexistent/mixes.json", &error));
    EXPECT_NE(error.find("/nonexistent/mixes.json"), std::string::npos);
}

}  // namespace
