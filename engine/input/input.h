// Keys as the game reads them: KeyPressed(key) is true during the one frame whose input phase
// delivered the press. Owns the queue of key presses (from SDL and the --input script) and this
// frame's pressed set, both fixed-size, so a running game never allocates for keys. Does not own
// touches (engine/ui/ui.h routes them) or the back key (Frame::QueueBackPress).
// Lifetime: process-wide state, main thread only; Reset() clears it between tests.
//
// The input hook chain of phase 2, in the order it runs, and why:
//   1. SDL pump (SdlLoop): platform events; keys go into the queue, touches to Ui::Pointer;
//   2. the --input script (InputScript): its touches and keys for this frame;
//   3. key delivery (this file): one press of each queued key becomes "pressed this frame",
//      after both sources above, so what they queued is readable in phase 4 Update;
//   4. Ui::Tick: held callbacks, after every touch of the frame;
// then the frame delivers one back press. game_app.cpp installs 2 and 3 just before the UI's
// hook (which appends 4), and SdlLoop puts 1 in front of everything when it is made.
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
  // Chains DeliverKeys onto the end of the frame's input hook as it stands now.
  static void InstallFrameHook();

  static void Reset();
};

// "left" -> Key::Left, ...; false for anything else (back is not a Key: it has its own route).
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key key);

}  // namespace engine
