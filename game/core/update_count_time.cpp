// One number of the resume count-down.
#include "game/core/update_count_time.h"

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"

void UpdateCountTime::RegisterMethods(engine::MethodTable<UpdateCountTime>& t) {
  t.Add("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
}

void UpdateCountTime::Awake() {
  // A text that was already set is kept; the search covers only this object's own components.
  if (myText.IsNull()) {
    if (auto* text = GetObject().GetComponentPtr<engine::Text>()) myText = engine::HandleOf(text);
  }
  ShowNumber();
}

void UpdateCountTime::ShowNumber() {
  if (engine::Text* text = myText.Get()) text->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
  timeBegin -= 1;
  ShowNumber();
  // From 3, the calls show 2, 1 and 0, and the third goes on to resume. A start of 0 or less
  // resumes at the first call.
  if (timeBegin > 0) return;
  engine::Time::SetTimeScale(1.0f);
  if (engine::Object* dialog = parentMe.Get()) dialog->SetActive(false);
  engine::Destroy(GetObject().Self());
}
