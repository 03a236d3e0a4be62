#pragma once

namespace testing_support {

// Empties a framework class's hook slots for the scope's lifetime and puts back what the game
// filled in afterwards, so a test runs the framework alone or with recording doubles:
//   EmptyHooks<fps::PlayerVitals> none;  fps::PlayerVitals::hooks().damaged = record;
template <class T>
class EmptyHooks {
 public:
  EmptyHooks() : saved(T::hooks()) { T::hooks() = {}; }
  ~EmptyHooks() { T::hooks() = saved; }
  EmptyHooks(const EmptyHooks&) = delete;
  EmptyHooks& operator=(const EmptyHooks&) = delete;

 private:
  typename T::Hooks saved;
};

}  // namespace testing_support
