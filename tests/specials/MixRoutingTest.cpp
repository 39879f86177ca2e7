#include <gtest/gtest.h>

#include <string>

#include "board/Chip.h"
#include "board/MixTable.h"
#include "content/SpecialTemplates.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace {

std::string TemplateOf(ChipKind kind) {
    if (kind == ChipKind::UltraColorBomb || kind == ChipKind::RainbowHeart)
        return ChipKindName(kind);
    if (kind == ChipKind::SimpleChip) return "";
    return ChipKindName(kind) + "Red";
}

// Every row of the shipped table names a target kind whose template answers the row's
// entry point, so a merge never calls into nothing.
TEST(MixRouting, EveryRowReachesAnEntryPointOfItsTarget) {
    std::string error;
    std::string path = MATCH3_SOURCE_DIR;
    path += "/data/tables/mixes.json";
    const auto rows = MixTable::Load(path, &error);
    ASSERT_TRUE(rows) << error;
    engine::Runtime runtime(nullptr, 5);
    content::RegisterSpecialTemplates();
    for (const Mix& row : *rows) {
        const std::string name = TemplateOf(row.pair.a);
        ASSERT_FALSE(name.empty()) << row.pair.a;
        engine::GameObject* target = runtime.Instantiate(name);
        ASSERT_NE(target, nullptr) << name;
        bool answers = false;
        for (const auto& c : target->components()) answers = answers || c->HasMessage(row.function);
        EXPECT_TRUE(answers) << row.pair.a << " + " << row.pair.b << " -> " << row.function;
        Chip* chip = target->GetComponent<Chip>();
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->chipType, row.pair.a);
        target->Destroy();
    }
    runtime.Step(1.0f / 60);
}

}  // namespace

namespace {

// The uncoloured specials carry -1, except the heart: it is matchable and so takes the
// universal colour that matches every colour.
TEST(SpecialTemplates, UncolouredKindsCarryTheirColourId) {
    engine::Runtime runtime(nullptr, 5);
    content::RegisterSpecialTemplates();
    const struct {
        const char* kind;
        int id;
    } cases[] = {{"UltraColorBomb", Chip::uncoloredId}, {"RainbowHeart", Chip::universalColorId}};
    for (const auto& c : cases) {
        engine::GameObject* o = runtime.Instantiate(c.kind);
        ASSERT_NE(o, nullptr) << c.kind;
        ASSERT_NE(o->GetComponent<Chip>(), nullptr) << c.kind;
        EXPECT_EQ(o->GetComponent<Chip>()->id, c.id) << c.kind;
        o->Destroy();
    }
    runtime.Step(1.0f / 60);
}

}  // namespace
