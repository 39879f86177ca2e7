#include "engine/SettingsStore.h"

#include "engine/PerGame.h"
#include "engine/Runtime.h"
#include "engine/SettingsValues.h"
#include "engine/SqliteSettingsStore.h"

namespace engine {
namespace {

// Keeps everything in memory; Save has nothing to write.
class InMemorySettingsStore final : public SettingsStore {
  public:
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    void DeleteKey(const std::string& key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }

    int GetInt(const std::string& key, int fallback) const override {
        return values_.Get(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback) const override {
        return values_.Get(key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return values_.Get(key, fallback);
    }
    void SetInt(const std::string& key, int value) override { values_.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { values_.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
    }
    std::map<std::string, SettingsValue> Entries() const override { return values_.All(); }

    bool Save() override { return true; }

  private:
    SettingsValues values_;
};

// The store games take when they first ask, and the one read with no game running.
std::shared_ptr<SettingsStore>& DefaultStore() {
    static std::shared_ptr<SettingsStore> store;
    return store;
}

// The store of each game: the player's save belongs to one game.
PerGame<std::shared_ptr<SettingsStore>> gGameStore;

std::shared_ptr<SettingsStore>& CurrentStore() {
    if (!Runtime::HasCurrent()) return DefaultStore();
    std::shared_ptr<SettingsStore>& store = *gGameStore;
    if (!store) store = DefaultStore();
    return store;
}

}  // namespace

SettingsStore& SettingsStore::Current() {
    // Code that runs before the app has chosen a store still gets a working one.
    auto& store = CurrentStore();
    if (!store) store = CreateInMemory();
    return *store;
}

void SettingsStore::SetCurrent(std::shared_ptr<SettingsStore> store) {
    if (Runtime::HasCurrent())
        *gGameStore = std::move(store);
    else
        DefaultStore() = std::move(store);
}

std::shared_ptr<SettingsStore> SettingsStore::CreateInMemory() {
    return std::make_shared<InMemorySettingsStore>();
}

std::shared_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& directory) {
    return SqliteSettingsStore::Open(directory);
}

}  // namespace engine
