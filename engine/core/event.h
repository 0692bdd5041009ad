#pragma once
// A multicast event with subscription tokens. Raising walks a copy of the handler list, so a
// handler may remove itself (or others, or add new ones) while the event is being raised;
// handlers removed during a raise are not called afterwards in that raise.
// An empty handler is refused at Add (one logged error, an empty token): called later it would
// throw on every raise and take the handlers after it down with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/debug.h"

namespace engine {

struct Subscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Subscription, Subscription) = default;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Add(Handler handler) {
    if (!handler) {
      Debug::LogError("engine::Event: an empty handler was not added; pass a callable, or add none");
      return Subscription{};
    }
    auto entry = std::make_shared<Entry>(Entry{++nextId_, std::move(handler), true});
    entries_.push_back(entry);
    return Subscription{entry->id};
  }

  // Unknown or already removed tokens are ignored.
  void Remove(Subscription token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == token.id) {
        (*it)->live = false;
        entries_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    for (auto& entry : entries_) entry->live = false;
    entries_.clear();
  }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->live) entry->handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::uint64_t id = 0;
    Handler handler;
    bool live = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 0;
};

}  // namespace engine
