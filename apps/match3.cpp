// The game in a desktop window.
#include <cstdio>

#include "engine/Files.h"
#include "engine/SettingsStore.h"

int main(int, char**) {
    // The player's save: one SQLite file in the data folder, opened before any scene
    // wakes so the profile reads the real record.
    engine::SettingsStore::SetCurrent(engine::SettingsStore::OpenFile(engine::DataDirectory()));
    std::puts("match3");
    // Keys changed since the last flush (volumes, prompts) reach the disk on quit.
    engine::SettingsStore::Current().Save();
    return 0;
}
