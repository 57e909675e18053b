// The --input parser and player.
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Turns script text into a time-ordered list of input events and plays that list against the frame
// clock. ParseInputScript checks each line and stops at the first bad one; Load or Append hands
// events to the player. Deliver, run from the frame's input hook, advances the gestures in
// progress and then passes each line that has come due to Start. Taps finish inside Start, while
// swipes and drags stay in a list that later frames work through. Points stay in reference pixels
// until the moment they are sent.
constexpr size_t kMaxTokens = 8;  // the longest line, a drag, has 7

// Frame times are sums of float dts: a gesture whose time is up within this much is finished,
// so a 0.1 s swipe at 1/60 s frames ends on its sixth frame, not a seventh.
constexpr double kTimeSlack = 1e-6;
// A line is due in the first frame whose unscaled time >= its own; this only absorbs rounding in
// the last digits, so 1.0 written in the file and 1.0 summed from frame times meet.
constexpr double kDueSlack = 1e-9;

// The items are views into the line passed to Split, so they are valid only while that text lives.
struct Tokens {
  std::string_view items[kMaxTokens];
  size_t count = 0;
  bool tooMany = false;
};

// A ninth token sets tooMany and ends the split, leaving the first eight in place. Counting '\r'
// as space lets files with CRLF line ends parse the same way.
Tokens Split(std::string_view line) {
  Tokens t;
  size_t i = 0;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < line.size()) {
    while (i < line.size() && space(line[i])) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && !space(line[j])) ++j;
    if (t.count == kMaxTokens) {
      t.tooMany = true;
      break;
    }
    t.items[t.count++] = line.substr(i, j - i);
    i = j;
  }
  return t;
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A non-negative finite number, the whole token; else the reason it is not.
bool ParseNumber(std::string_view token, double& out, std::string& why) {
  const char* end = token.data() + token.size();
  // from_chars ignores the C locale, so the decimal point is a dot on every machine. It stops at
  // the first character that does not fit, which is why p is compared with end: "1.5x" parses as
  // 1.5 but leaves the x over and is refused.
  auto [p, ec] = std::from_chars(token.data(), end, out);
  if (ec != std::errc() || p != end) {
    why = Quote(token) + " is not a number";
    return false;
  }
  // from_chars accepts "inf" and "nan" as numbers. NaN has to be caught here because the out < 0
  // test below is false for it.
  if (!std::isfinite(out)) {
    why = Quote(token) + " is not a finite number";
    return false;
  }
  if (out < 0) {
    why = Quote(token) + " is negative";
    return false;
  }
  return true;
}

struct VerbInfo {
  std::string_view name;
  InputVerb verb;
  size_t values;  // after the verb
  std::string_view usage;
};
constexpr VerbInfo kVerbs[] = {
    {"tap", InputVerb::Tap, 2, "X Y"},
    {"swipe", InputVerb::Swipe, 1, "left|right|up|down"},
    {"drag", InputVerb::Drag, 5, "X1 Y1 X2 Y2 SECONDS"},
    {"down", InputVerb::Down, 2, "X Y"},
    {"move", InputVerb::Move, 2, "X Y"},
    {"up", InputVerb::Up, 2, "X Y"},
    {"key", InputVerb::Key, 1, "back|left|right|up|down|space"},
};

// Where the comment starts: the first '#' outside a quoted label.
size_t CommentStart(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return i;
  }
  return line.size();
}

constexpr std::string_view kPressUsage = "press takes NAME or \"LABEL\"";

// The rest of a press line after the verb: one bare object name, or one quoted label that may
// hold spaces. False with the reason when it is neither.
bool ParsePressTarget(std::string_view rest, InputEvent& e, std::string& why) {
  rest = Trim(rest);
  if (rest.empty()) {
    why = std::string(kPressUsage) + ", got nothing";
    return false;
  }
  if (rest.front() == '"') {
    const size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      why = "the label " + std::string(rest) + " has no closing quote";
      return false;
    }
    if (close == 1) {
      why = "an empty label \"\" matches nothing";
      return false;
    }
    if (!Trim(rest.substr(close + 1)).empty()) {
      why = std::string(kPressUsage) + ", got more after the label";
      return false;
    }
    e.target = std::string(rest.substr(1, close - 1));
    e.byLabel = true;
    return true;
  }
  if (rest.find('"') != std::string_view::npos) {
    why = "a quote inside the name " + Quote(rest) + " (a label goes wholly in quotes)";
    return false;
  }
  if (rest.find_first_of(" \t\v\f\r") != std::string_view::npos) {
    why = std::string(kPressUsage) + ", got more than one name (a label with spaces goes in quotes)";
    return false;
  }
  e.target = std::string(rest);
  e.byLabel = false;
  return true;
}

std::string FormatTime(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", t);
  return buf;
}

}  // namespace

Vector2 ReferenceToScreen(Vector2 reference, int screenWidth, int screenHeight) {
  // Scale comes from the height alone, and x is measured from the screen's centre. On a 720 x 1280
  // screen k is 1.6, so (240, 400) lands on (360, 640), while the reference corner (0, 0) gets x =
  // 360 - 384 = -24, outside the screen.
  const float k = static_cast<float>(screenHeight) / 800.0f;
  return {static_cast<float>(screenWidth) / 2 + (reference.x - 240.0f) * k, (800.0f - reference.y) * k};
}

Vector2 ScreenToReference(Vector2 screen, int screenWidth, int screenHeight) {
  const float k = static_cast<float>(screenHeight) / 800.0f;
  return {240.0f + (screen.x - static_cast<float>(screenWidth) * 0.5f) / k, 800.0f - screen.y / k};
}

ReferenceRect ScreenRectToReference(const UiRect& screen, int screenWidth, int screenHeight) {
  // Screen y grows upwards: the rectangle's top edge is its yMax.
  const Vector2 topLeft = ScreenToReference({screen.xMin, screen.yMax}, screenWidth, screenHeight);
  const Vector2 bottomRight = ScreenToReference({screen.xMax, screen.yMin}, screenWidth, screenHeight);
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

InputScriptParse ParseInputScript(std::string_view text, std::string_view fileName) {
  InputScriptParse r;
  double lastTime = 0;
  int downLine = 0;  // the line of an open "down", or 0
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    std::string_view content = raw.substr(0, CommentStart(raw));
    const Tokens t = Split(content);
    if (t.count == 0) continue;

    auto fail = [&](const std::string& what) {
      r.events.clear();
      r.error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what +
                " (line: " + std::string(Trim(content)) + ")";
      return r;
    };

    InputEvent e;
    e.line = lineNo;
    std::string why;
    if (!ParseNumber(t.items[0], e.time, why)) return fail("the time " + why);
    if (e.time < lastTime) {
      return fail("time " + FormatTime(e.time) + " is before the previous line's " + FormatTime(lastTime) +
                  " (lines go in time order)");
    }
    if (t.count < 2) return fail("no event after the time");
    if (t.items[1] == "press") {
      // Not split into values: a label may hold spaces.
      const std::string_view rest = content.substr(static_cast<size_t>(t.items[1].data() - content.data()) + 5);
      if (!ParsePressTarget(rest, e, why)) return fail(why);
      e.verb = InputVerb::Press;
      lastTime = e.time;
      r.events.push_back(std::move(e));
      continue;
    }
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : kVerbs) {
      if (v.name == t.items[1]) info = &v;
    }
    if (!info) return fail("unknown event " + Quote(t.items[1]));
    const size_t given = t.tooMany ? kMaxTokens : t.count - 2;
    if (given != info->values || t.tooMany) {
      return fail(std::string(info->name) + " takes " + std::string(info->usage) + ", got " +
                  (t.tooMany ? std::string("too many values") : std::to_string(given) + " value(s)"));
    }
    e.verb = info->verb;

    double v[5] = {};
    if (e.verb != InputVerb::Swipe && e.verb != InputVerb::Key) {
      for (size_t i = 0; i < info->values; ++i) {
        if (!ParseNumber(t.items[2 + i], v[i], why)) return fail(why);
      }
    }
    switch (e.verb) {
      case InputVerb::Tap:
      case InputVerb::Down:
      case InputVerb::Move:
      case InputVerb::Up: e.from = e.to = {static_cast<float>(v[0]), static_cast<float>(v[1])}; break;
      case InputVerb::Drag:
        e.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        e.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        e.seconds = v[4];
        if (e.seconds <= 0) return fail("a drag needs a duration above 0 s, got " + Quote(t.items[6]));
        break;
      case InputVerb::Swipe: {
        const std::string_view dir = t.items[2];
        Vector2 step{0, 0};  // reference px, y down
        if (dir == "left") {
          step = {-kSwipeReferencePixels, 0};
        } else if (dir == "right") {
          step = {kSwipeReferencePixels, 0};
        } else if (dir == "up") {
          step = {0, -kSwipeReferencePixels};
        } else if (dir == "down") {
          step = {0, kSwipeReferencePixels};
        } else {
          return fail("unknown swipe direction " + Quote(dir) + " (left, right, up or down)");
        }
        e.from = {kSwipeStartX, kSwipeStartY};
        e.to = e.from + step;
        e.seconds = kSwipeSeconds;
        break;
      }
      case InputVerb::Press: break;  // parsed above
      case InputVerb::Key:
      case InputVerb::Back: {
        const std::string_view name = t.items[2];
        if (name == "back") {
          e.verb = InputVerb::Back;
        } else if (!KeyFromName(name, e.key)) {
          return fail("unknown key " + Quote(name) + " (back, left, right, up, down or space)");
        }
        break;
      }
    }
    // A held finger is one line pair: catch the pair broken here rather than send the UI a
    // move for a touch that never began.
    if (e.verb == InputVerb::Down) {
      if (downLine)
        return fail("down while the finger put down on line " + std::to_string(downLine) + " is still down");
      downLine = lineNo;
    } else if (e.verb == InputVerb::Move || e.verb == InputVerb::Up) {
      if (!downLine) return fail(std::string(info->name) + " with no finger down (a down line comes first)");
      if (e.verb == InputVerb::Up) downLine = 0;
    }
    lastTime = e.time;
    r.events.push_back(e);
  }
  return r;
}

// The events must already be in time order, as ParseInputScript leaves them; nothing here sorts
// them.
void InputScript::Load(std::vector<InputEvent> events) {
  events_ = std::move(events);
  next_ = 0;
  heldFinger_ = -1;
  gestures_.clear();
  // Every gesture line could be in progress at once; reserve for that so playing never grows.
  size_t gestures = 0;
  for (const InputEvent& e : events_) gestures += e.verb == InputVerb::Swipe || e.verb == InputVerb::Drag;
  gestures_.reserve(gestures);
}

void InputScript::Reserve(size_t events, size_t gestures) {
  events_.reserve(events_.size() + events);
  // Adds to the capacity, not the size: right after Load the list is empty, and its capacity is
  // the room set aside for the script's own gestures.
  gestures_.reserve(gestures_.capacity() + gestures);
}

bool InputScript::Append(const InputEvent& e) {
  if (next_ > 0) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));  // keeps the capacity
    next_ = 0;
  }
  // Refusing at full capacity means the insert below never reallocates.
  if (events_.size() == events_.capacity()) return false;
  // A gesture needs its room in the list of those in progress as well.
  const bool gesture = e.verb == InputVerb::Swipe || e.verb == InputVerb::Drag;
  if (gesture) {
    // Counts gestures in progress, those still queued and this one. With room for 2, one running
    // and one queued make this the third, so it is refused.
    size_t queuedGestures = gestures_.size() + 1;
    for (const InputEvent& q : events_) queuedGestures += q.verb == InputVerb::Swipe || q.verb == InputVerb::Drag;
    if (queuedGestures > gestures_.capacity()) return false;
  }
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](double t, const InputEvent& q) { return t < q.time; });
  events_.insert(at, e);
  return true;
}

// Returns the lowest number used by neither the held finger nor a gesture: with 0 held and 1
// dragging, it gives 2. The loop ends because only finitely many fingers are in use.
int InputScript::FreeFinger() const {
  for (int f = 0;; ++f) {
    bool used = f == heldFinger_;
    for (const Gesture& g : gestures_) used = used || g.finger == f;
    if (!used) return f;
  }
}

void InputScript::TapAt(Vector2 screen) {
  const int f = FreeFinger();
  Ui::Pointer(PointerPhase::Down, screen.x, screen.y, f);
  Ui::Pointer(PointerPhase::Up, screen.x, screen.y, f);
}

void InputScript::Press(const InputEvent& e) {
  Ui::ShownInteractables(shown_);
  for (const ShownElement& s : shown_) {
    if (e.byLabel ? s.text == e.target : s.object->Name() == e.target) {
      TapAt({(s.screen.xMin + s.screen.xMax) * 0.5f, (s.screen.yMin + s.screen.yMax) * 0.5f});
      return;
    }
  }
  const std::string what = e.byLabel ? Quote(e.target) : e.target;
  Log("INPUT",
      "press " + what + " (line " + std::to_string(e.line) + ", " + FormatTime(e.time) + " s): nothing shown " +
          (e.byLabel ? "with that label" : "by that name") + ", the script goes on",
      LogLevel::Warn);
}

void InputScript::Start(const InputEvent& e, double now, int w, int h) {
  const Vector2 p = ReferenceToScreen(e.from, w, h);
  switch (e.verb) {
    case InputVerb::Tap: TapAt(p); break;
    case InputVerb::Press: Press(e); break;
    case InputVerb::Swipe:
    case InputVerb::Drag: {
      const int f = FreeFinger();
      Ui::Pointer(PointerPhase::Down, p.x, p.y, f);
      gestures_.push_back({e.from, e.to, now, e.seconds, f});
      break;
    }
    case InputVerb::Down:
      heldFinger_ = FreeFinger();
      Ui::Pointer(PointerPhase::Down, p.x, p.y, heldFinger_);
      break;
    case InputVerb::Move:
      if (heldFinger_ >= 0) Ui::Pointer(PointerPhase::Move, p.x, p.y, heldFinger_);
      break;
    case InputVerb::Up:
      if (heldFinger_ >= 0) Ui::Pointer(PointerPhase::Up, p.x, p.y, heldFinger_);
      heldFinger_ = -1;
      break;
    case InputVerb::Key: Input::QueueKey(e.key); break;
    case InputVerb::Back: Frame::QueueBackPress(); break;
  }
}

void InputScript::Deliver() {
  const double now = Time::UnscaledTimeSinceStart();
  // Read on every call. Gestures keep reference points, so one in progress follows a change of
  // screen size.
  const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
  // Gestures begun in earlier frames first: one that ends now lifts its finger before this
  // frame's new lines look for a free one.
  for (size_t i = 0; i < gestures_.size();) {
    Gesture& g = gestures_[i];
    const double elapsed = now - g.start;
    if (elapsed + kTimeSlack >= g.seconds) {
      const Vector2 end = ReferenceToScreen(g.to, w, h);
      // The last move goes to the exact end point, so the gesture covers its full distance even if
      // a slow frame skipped the steps between.
      Ui::Pointer(PointerPhase::Move, end.x, end.y, g.finger);
      Ui::Pointer(PointerPhase::Up, end.x, end.y, g.finger);
      gestures_.erase(gestures_.begin() + static_cast<std::ptrdiff_t>(i));  // keeps the capacity
      // The erase shifts the next gesture into slot i, so i must not advance, and g no longer
      // refers to the finished one.
      continue;
    }
    // Always below 1, since the branch above took every gesture whose time is up. Halfway through
    // a left swipe a is 0.5 and x is 240 - 75 = 165.
    const float a = static_cast<float>(elapsed / g.seconds);
    const Vector2 p = ReferenceToScreen(g.from + (g.to - g.from) * a, w, h);
    Ui::Pointer(PointerPhase::Move, p.x, p.y, g.finger);
    ++i;
  }
  // Runs after the gesture loop, so a gesture begun here sends its first move in the next frame.
  while (next_ < events_.size() && events_[next_].time <= now + kDueSlack) {
    Start(events_[next_], now, w, h);
    ++next_;
  }
}

void InputScript::InstallFrameHook() {
  Frame::Hooks().scriptedInput = [this] { Deliver(); };
}

void InputScript::UninstallFrameHook() { Frame::Hooks().scriptedInput = nullptr; }

bool InputScript::Done() const { return next_ == events_.size() && gestures_.empty() && heldFinger_ < 0; }

}  // namespace engine
