// The key queue: counts per key, delivered one press a frame.
#include "engine/input/input.h"

#include <utility>

#include "engine/core/frame.h"

namespace engine {
namespace {
// Keeps one count of waiting presses and one pressed flag per key in a single process-wide state.
// QueueKey raises a count, DeliverKeys turns at most one waiting press of each key into this
// frame's flag, and KeyPressed reads only that flag.
struct KeyState {
  std::array<int, kKeyCount> queued{};
  std::array<bool, kKeyCount> pressed{};
};
KeyState& S() {
  static KeyState s;
  return s;
}
constexpr const char* kNames[kKeyCount] = {"left", "right", "up", "down", "space"};
size_t Index(Key key) { return static_cast<size_t>(key); }
}  // namespace

bool Input::KeyPressed(Key key) { return S().pressed[Index(key)]; }

void Input::QueueKey(Key key) { ++S().queued[Index(key)]; }

void Input::DeliverKeys() {
  KeyState& s = S();
  for (size_t i = 0; i < s.pressed.size(); ++i) {
    // Assigned for every key, so a flag from the last delivery clears here. With two presses
    // queued, two deliveries set it and the third clears it.
    s.pressed[i] = s.queued[i] > 0;
    if (s.pressed[i]) --s.queued[i];
  }
}

void Input::InstallFrameHook() {
  Frame::Hooks().keyDelivery = [] { DeliverKeys(); };
}

void Input::UninstallFrameHook() { Frame::Hooks().keyDelivery = nullptr; }

void Input::Reset() { S() = KeyState{}; }

bool KeyFromName(std::string_view name, Key& out) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

const char* KeyName(Key key) { return kNames[Index(key)]; }

}  // namespace engine
