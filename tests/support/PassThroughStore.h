#pragma once
// A settings store that passes every call on to another one and tells a subclass of
// each change before it is made: the tests that record, copy or cut short what the game
// writes derive from it and say only what they do with a change.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/SettingsStore.h"

namespace game_test {

class PassThroughStore : public engine::SettingsStore {
  public:
    enum class Change { Set, Delete, DeleteAll, Save };

    explicit PassThroughStore(
        std::shared_ptr<engine::SettingsStore> inner = engine::SettingsStore::CreateInMemory())
        : inner_(std::move(inner)) {}

    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    int GetInt(const std::string& k, int f) const override { return inner_->GetInt(k, f); }
    float GetFloat(const std::string& k, float f) const override { return inner_->GetFloat(k, f); }
    std::string GetString(const std::string& k, const std::string& f) const override {
        return inner_->GetString(k, f);
    }
    std::map<std::string, engine::SettingsValue> Entries() const override {
        return inner_->Entries();
    }
    void DeleteKey(const std::string& k) override {
        Before(Change::Delete, k);
        inner_->DeleteKey(k);
    }
    void DeleteAll() override {
        Before(Change::DeleteAll, "");
        inner_->DeleteAll();
    }
    void SetInt(const std::string& k, int v) override {
        Before(Change::Set, k);
        inner_->SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        Before(Change::Set, k);
        inner_->SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        Before(Change::Set, k);
        inner_->SetString(k, v);
    }
    bool Save() override {
        Before(Change::Save, "");
        const bool saved = inner_->Save();
        AfterSave();
        return saved;
    }

  protected:
    // `key` is the key set or deleted ("" for DeleteAll and Save).
    virtual void Before(Change change, const std::string& key) {
        (void)change;
        (void)key;
    }
    virtual void AfterSave() {}

  private:
    std::shared_ptr<engine::SettingsStore> inner_;
};

}  // namespace game_test
