// Fewer flashes: the effects that sweep the whole board leave out their beams and
// waves once the player asked for it; with the switch off they keep them.
#include <gtest/gtest.h>

#include <memory>

#include "content/Content.h"
#include "content/SpecialTemplates.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "services/ReduceFlashing.h"

namespace {

TEST(ReduceFlashing, TheBoardWideBeamsAndWavesGoWhenTheSwitchIsOn) {
    auto store = engine::SettingsStore::CreateInMemory();
    engine::SettingsStore::SetCurrent(store);
    content::RegisterContent();
    content::RegisterSpecialTemplates();
    engine::Runtime runtime(std::make_unique<engine::HeadlessBackend>());
    struct Case {
        const char* effect;
        const char* piece;
    };
    const Case cases[] = {{"CrossMixEffect", "Ray0"}, {"SimpleCrossMixEffect", "WaveTop"}};
    for (const bool on : {false, true}) {
        ReduceFlashing::Set(on);
        EXPECT_EQ(store->GetInt(ReduceFlashing::kKey, -1), on ? 1 : 0);
        EXPECT_EQ(ReduceFlashing::On(), on);
        for (const Case& c : cases) {
            engine::GameObject* o = runtime.Instantiate(c.effect);
            ASSERT_NE(o, nullptr) << c.effect;
            engine::GameObject* piece = o->FindChild(c.piece);
            const bool drawn = piece && piece->GetComponent<engine::SpriteRenderer>();
            EXPECT_EQ(drawn, !on) << c.effect << (on ? " with" : " without") << " the switch";
            o->Destroy();
        }
    }
    engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
