#include "platform/fps/Noise.h"

#include <utility>
#include <vector>

namespace fps {
namespace {

struct Entry {
  int id;
  Noise::Listener listener;
};

std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}

}  // namespace

void Noise::Emit(const Event& event) {
  // A copy: a listener may start or stop listening while it hears.
  const std::vector<Entry> now = Listeners();
  for (const Entry& entry : now) entry.listener(event);
}

int Noise::Listen(Listener listener) {
  static int next = 0;
  Listeners().push_back({++next, std::move(listener)});
  return next;
}

void Noise::StopListening(int id) {
  std::erase_if(Listeners(), [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace fps
