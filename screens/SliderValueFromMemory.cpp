/*
 * Finds its slider on waking if none was assigned, then reloads the value at every enable; without
 * a slider or key it does nothing.
 */
#include "screens/SliderValueFromMemory.h"

#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UISlider.h"

void SliderValueFromMemory::Awake() {
    if (!slider) slider = gameObject().GetComponent<engine::UISlider>();
}

void SliderValueFromMemory::OnEnable() {
    engine::UISlider* s = slider.get();
    if (!s || key.empty()) return;
    const engine::SettingsStore& store = engine::SettingsStore::Current();
    s->SetValueWithoutNotify(store.HasKey(key) ? store.GetFloat(key) : 0.0f);
}
