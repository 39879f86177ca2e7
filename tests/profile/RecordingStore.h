#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/SettingsStore.h"

// Passes every call on to an in-memory store and notes the writes and the flushes.
class RecordingStore : public engine::SettingsStore {
  public:
    std::vector<std::string> calls;

    int Saves() const {
        int n = 0;
        for (const std::string& c : calls) n += c == "Save";
        return n;
    }

    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    int GetInt(const std::string& k, int f) const override { return inner_->GetInt(k, f); }
    float GetFloat(const std::string& k, float f) const override { return inner_->GetFloat(k, f); }
    std::string GetString(const std::string& k, const std::string& f) const override {
        return inner_->GetString(k, f);
    }
    std::map<std::string, engine::SettingsValue> Entries() const override {
        return inner_->Entries();
    }
    void SetInt(const std::string& k, int v) override {
        calls.push_back(k);
        inner_->SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        calls.push_back(k);
        inner_->SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        calls.push_back(k);
        inner_->SetString(k, v);
    }
    bool Save() override {
        calls.push_back("Save");
        return inner_->Save();
    }

  private:
    std::shared_ptr<engine::SettingsStore> inner_ = engine::SettingsStore::CreateInMemory();
};
