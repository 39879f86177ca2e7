// The volume sliders show what the store holds each time their page opens, and
// opening the page never writes a value back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UISlider.h"
#include "screens/SliderValueFromMemory.h"

using namespace engine;

namespace {

class SliderValueFromMemoryTest : public ::testing::Test {
  protected:
    // The page is switched off before its child gets any components, so a test decides when the
    // slider is first opened. The store is made current before any object that could read it
    // exists.
    void SetUp() override {
        store = SettingsStore::CreateInMemory();
        SettingsStore::SetCurrent(store);
        runtime = std::make_unique<Runtime>();
        page = runtime->CreateObject("Page");
        page->SetActive(false);
        GameObject* o = runtime->CreateObject("MusicVolume", page);
        slider = o->AddComponent<UISlider>();
        o->AddComponent<SliderValueFromMemory>()->key = "Music Volume";
        slider->onValueChanged.Add([this](float) { ++changes; });
    }
    // The runtime and its objects go before the store is replaced. Leaving a fresh in-memory store
    // current keeps values saved here out of later tests.
    void TearDown() override {
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    std::shared_ptr<SettingsStore> store;
    std::unique_ptr<Runtime> runtime;
    GameObject* page = nullptr;
    UISlider* slider = nullptr;
    int changes = 0;
};

TEST_F(SliderValueFromMemoryTest, EachOpeningShowsTheStoredValueWithoutRaisingAChange) {
    struct Case {
        const char* name;
        std::optional<float> stored;  // nothing: the key is missing
        float shown;
    };
    const Case cases[] = {
        {"missing key shows 0", std::nullopt, 0.0f},
        {"stored value", 0.3f, 0.3f},
        {"changed while the page was closed", 0.8f, 0.8f},
        {"beyond the range is clamped", 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first makes the later SetActive(true) a real opening for each case, as the cases
        // share one page.
        page->SetActive(false);
        // 0.5 is none of the expected values, so a slider that skipped reading the store would
        // fail every case.
        slider->SetValueWithoutNotify(0.5f);
        if (c.stored)
            store->SetFloat("Music Volume", *c.stored);
        else
            store->DeleteKey("Music Volume");
        changes = 0;
        page->SetActive(true);
        EXPECT_FLOAT_EQ(slider->value(), c.shown);
        EXPECT_EQ(changes, 0);
        // For the missing key this proves that reading creates no entry; for the others, that the
        // key survives.
        EXPECT_EQ(store->HasKey("Music Volume"), c.stored.has_value()) << "nothing written back";
    }
}

}  // namespace
