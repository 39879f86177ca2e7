#pragma once
// Counts under keys, kept in the order the keys were first added: the save lists
// them in that order, so a profile written twice gives the same text.
#include <utility>
#include <vector>

template <class Key>
class OrderedCounts {
  public:
    using Entry = std::pair<Key, int>;

    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    // nullptr when the key is absent.
    const int* Find(const Key& key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    int* Find(const Key& key) {
        return const_cast<int*>(static_cast<const OrderedCounts&>(*this).Find(key));
    }
    int Get(const Key& key, int fallback = 0) const {
        const int* value = Find(key);
        return value ? *value : fallback;
    }
    // Replaces the count, or adds the key at the end.
    void Set(const Key& key, int value) {
        if (int* existing = Find(key))
            *existing = value;
        else
            entries_.emplace_back(key, value);
    }

    // Adds a key the caller knows is absent, without searching: a long list read from
    // the save loads in linear time.
    void Append(const Key& key, int value) { entries_.emplace_back(key, value); }

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    friend bool operator==(const OrderedCounts&, const OrderedCounts&) = default;

  private:
    std::vector<Entry> entries_;
};
