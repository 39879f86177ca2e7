#pragma once
// The typed key-value map behind every settings store: each key holds one value of
// one type, and a read of a missing key or of another type gives the fallback.
#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingsValue = std::variant<int, float, std::string>;

class SettingsValues {
  public:
    bool Has(const std::string& key) const { return values_.count(key) != 0; }

    template <class T>
    T Get(const std::string& key, const T& fallback) const {
        const auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : fallback;
    }

    void Set(const std::string& key, SettingsValue value) { values_[key] = std::move(value); }
    void Erase(const std::string& key) { values_.erase(key); }
    void Clear() { values_.clear(); }

    const std::map<std::string, SettingsValue>& All() const { return values_; }

  private:
    std::map<std::string, SettingsValue> values_;
};

}  // namespace engine
