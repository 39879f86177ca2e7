/*
 * Keeps the choice as 1 or 0; any stored number but 1 reads as off.
 */
#include "services/ReduceFlashing.h"

#include "engine/SettingsStore.h"

bool ReduceFlashing::On() {
    return engine::SettingsStore::Current().GetInt(kKey, 0) == 1;
}

void ReduceFlashing::Set(bool on) {
    auto& store = engine::SettingsStore::Current();
    store.SetInt(kKey, on ? 1 : 0);
    store.Save();
}
