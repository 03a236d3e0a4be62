#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

// An event of an SDK object, raised on the SDK's thread with the object as its sender.
// Handlers are called while the event holds its lock, so Unsubscribe, from any other thread,
// returns only once a call under way has ended: after it, the handler's object may go. A
// handler must not subscribe or unsubscribe on its own event.
template <class Sender, class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Sender& sender, const Args& args)>;
  using Subscription = unsigned;

  Subscription Subscribe(Handler handler) {
    std::lock_guard lock(mutex);
    handlers.emplace_back(next, std::move(handler));
    return next++;
  }

  void Unsubscribe(Subscription subscription) {
    std::lock_guard lock(mutex);
    std::erase_if(handlers, [subscription](const auto& entry) { return entry.first == subscription; });
  }

 private:
  friend Sender;

  void Raise(const Sender& sender, const Args& args) {
    std::lock_guard lock(mutex);
    for (const auto& [subscription, handler] : handlers) handler(sender, args);
  }

  std::mutex mutex;
  std::vector<std::pair<Subscription, Handler>> handlers;
  Subscription next = 1;
};

}  // namespace ads
