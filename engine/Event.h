#pragma once
// A list of callbacks raised together: the game's notifications ("a page was shown",
// "the screen was resized"). A subscriber keeps the id that Add returns and removes
// itself with it when it goes away. A callback may add or remove subscribers while
// the event is raised: ones added then wait for the next raise, ones removed are
// not called any more.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        const int id = ++lastId_;
        entries_.push_back({id, std::move(callback)});
        return id;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        std::vector<int> ids;
        ids.reserve(entries_.size());
        for (const Entry& e : entries_) ids.push_back(e.id);
        for (const int id : ids) {
            Callback callback;
            for (const Entry& e : entries_)
                if (e.id == id) callback = e.callback;
            if (callback) callback(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace engine
