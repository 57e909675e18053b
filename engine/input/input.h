// Keys as the game reads them: KeyPressed(key) is true during the one frame whose input phase
// delivered the press. Owns the queue of key presses (from SDL and the --input script) and this
// frame's pressed set, both fixed-size, so a running game never allocates for keys. Does not own
// touches (engine/ui/ui.h routes them) or the back key (Frame::QueueBackPress).
// Lifetime: process-wide state, main thread only; Reset() clears it between tests.
// Key delivery has its own slot in phase 2 (FrameHooks::keyDelivery), after the platform's
// events and the --input script, so what either queued is readable in this frame's Update.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key { Left, Right, Up, Down, Space };
inline constexpr int kKeyCount = 5;

class Input {
 public:
  // Pressed during this frame: from this frame's key delivery until the next one.
  static bool KeyPressed(Key key);
  // A press to deliver at the next key delivery. Two presses of one key before a delivery are
  // two presses: the second is delivered a frame later, as the back key's are.
  static void QueueKey(Key key);
  // Phase 2: clears last frame's presses and delivers one queued press of each key.
  static void DeliverKeys();
  // Sets / clears the frame's key-delivery slot.
  static void InstallFrameHook();
  static void UninstallFrameHook();

  static void Reset();
};

// "left" -> Key::Left, ...; false for anything else (back is not a Key: it has its own route).
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key key);

}  // namespace engine
