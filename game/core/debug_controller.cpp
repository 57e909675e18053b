// The debug text: an FPS line a second, trimmed to the last lines every three seconds.
#include "game/core/debug_controller.h"

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "game/core/modules.h"

void DebugController::Awake() { Modules::textDebug = textDebug; }

void DebugController::Start() {
  if (checkFPS) InvokeRepeating("ShowFPS", 1.0f, 1.0f);
  InvokeRepeating("ClearText", 3.0f, 3.0f);
}

void DebugController::ShowFPS() {
  engine::Text* text = textDebug.Get();
  if (!text) return;
  const float smooth = engine::Time::SmoothDeltaTime();
  // Rounded: a steady 60 Hz frame time is a hair over 1/60 in floats.
  const int fps = smooth > 0 ? engine::RoundToInt(1.0f / smooth) : 0;
  text->SetText(text->GetText() + "\nFPS:" + std::to_string(fps));
}

void DebugController::ClearText() {
  engine::Text* text = textDebug.Get();
  if (!text) return;
  const std::string& all = text->GetText();
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (true) {
    const size_t end = all.find('\n', at);
    lines.push_back(std::string_view(all).substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (static_cast<int>(lines.size()) <= kMaxLines) return;
  std::string kept;
  for (size_t i = lines.size() - kMaxLines; i < lines.size(); ++i) {
    if (i > lines.size() - kMaxLines) kept += '\n';
    kept += lines[i];
  }
  text->SetText(std::move(kept));
}
