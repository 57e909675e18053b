// Scripted input from a text file (`--input FILE`): one timed event a line, in reference pixels
// of the 480 x 800 canvas with the origin at the top left and y growing downwards, e.g.
//   8.0   tap 240 400          13.0  swipe left          13.5  drag 240 400 190 400 0.2
//   14.0  down 240 400         14.1  move 200 400        14.2  up 200 400      15.0  key back
//   16.0  press ButtonShop     16.5  press "SHOP"
// `press NAME` taps the centre of the topmost shown element that takes touches with that object
// name, `press "LABEL"` of the one whose label reads LABEL exactly (as drawn, in the current
// language; no quote inside a label). Which element is looked up when the line is due; when none
// is shown the player logs one "INPUT:" line naming it and goes on. The tap goes where a finger
// would go: a disabled button takes it and does nothing, something drawn over the centre takes it.
// `#` starts a comment (not inside a quoted label); blank lines are fine. Times are unscaled seconds since the process
// started and may not go backwards (an earlier time than the line before is an error, not a
// silent delay).
//
// ParseInputScript turns the text into events or one error line naming the file and line.
// InputScript plays them through the same path as a player's touches and keys: Ui::Pointer in
// screen pixels, Input::QueueKey, Frame::QueueBackPress. Scripted touches use finger 0 (the
// desktop mouse is -1); a gesture that starts while another is still in progress is delivered
// on the next free finger, so the UI ignores it as it ignores a second finger on a phone, and
// the first gesture goes on undisturbed.
// Owns its events and the gestures in progress (capacity reserved when loaded, so playing does
// not allocate; a press line looks the interface over, which does). Does not own the UI's touch state or the key queue.
// Lifetime: a player outlives the frame hook it installs (game_app keeps it for the process).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace engine {

enum class InputVerb { Tap, Swipe, Drag, Down, Move, Up, Key, Back, Press };

struct InputEvent {
  double time = 0;  // unscaled seconds since start
  InputVerb verb = InputVerb::Tap;
  Vector2 from{0, 0};   // reference px: tap/down/move/up point, gesture start
  Vector2 to{0, 0};     // reference px: gesture end
  double seconds = 0;   // gesture duration (a swipe: 0.1)
  Key key = Key::Left;  // InputVerb::Key
  std::string target;   // InputVerb::Press: the object name, or the label when byLabel
  bool byLabel = false;
  int line = 0;  // 1-based line in the file
  bool operator==(const InputEvent&) const = default;
};

struct InputScriptParse {
  std::vector<InputEvent> events;
  std::string error;  // "" when every line parsed; else "FILE:LINE: what is wrong (line: ...)"
};

// `fileName` only names the file in the error.
InputScriptParse ParseInputScript(std::string_view text, std::string_view fileName = "input");

// Reference px (480 x 800, origin top left, y down) to screen px of a W x H screen (origin lower
// left, y up): x = W/2 + (rx - 240)·k, y = (800 - ry)·k, k = H/800.
Vector2 ReferenceToScreen(Vector2 reference, int screenWidth, int screenHeight);
// Its inverse: rx = 240 + (x - W/2) / k, ry = 800 - y / k.
Vector2 ScreenToReference(Vector2 screen, int screenWidth, int screenHeight);
// A screen-px rectangle (Ui::ShownInteractables) as {x, y, w, h} in reference px, top left first.
struct ReferenceRect {
  float x = 0, y = 0, w = 0, h = 0;
};
ReferenceRect ScreenRectToReference(const UiRect& screen, int screenWidth, int screenHeight);

inline constexpr float kSwipeReferencePixels = 150;
inline constexpr double kSwipeSeconds = 0.1;
inline constexpr float kSwipeStartX = 240, kSwipeStartY = 400;

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<InputEvent> events) { Load(std::move(events)); }
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // Replaces the script and starts it from its first line.
  void Load(std::vector<InputEvent> events);
  // Room for `events` more lines queued at once and `gestures` more in progress at once, beyond
  // what the loaded script needs, so a player that appends while the game runs (the autoplay
  // bot) never allocates. Call after Load.
  void Reserve(size_t events, size_t gestures);
  // Queues one line while playing: delivered lines are dropped first to reuse their room, then
  // `e` goes after every queued line with a time <= its own, so file order holds for equal
  // times. A time earlier than now is delivered in the next frame. False, and nothing queued,
  // when the reserved room is full.
  bool Append(const InputEvent& e);
  // Phase 2: moves the gestures begun in earlier frames (a finished one lifts its finger), then
  // delivers every line whose time <= this frame's unscaled time, in file order, at the current
  // screen size.
  void Deliver();
  // Sets / clears the frame's scripted-input slot (this player delivers there).
  void InstallFrameHook();
  static void UninstallFrameHook();

  // Every line delivered and no finger of the script still down.
  bool Done() const;

 private:
  struct Gesture {
    Vector2 from{0, 0}, to{0, 0};
    double start = 0, seconds = 0;
    int finger = 0;
  };
  int FreeFinger() const;
  void Start(const InputEvent& e, double now, int w, int h);
  void Press(const InputEvent& e);
  void TapAt(Vector2 screen);

  std::vector<InputEvent> events_;
  size_t next_ = 0;
  std::vector<Gesture> gestures_;    // in progress, in the order they began
  int heldFinger_ = -1;              // the finger of an open down ... up line pair, or -1
  std::vector<ShownElement> shown_;  // reused by press lines
};

}  // namespace engine
