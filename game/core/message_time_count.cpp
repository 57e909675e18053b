// The resume count-down dialog.
#include "game/core/message_time_count.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/update_count_time.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void MessageTimeCount::StartCount() {
  lang::SetLabel(textStartIn, AllLanguages::playStartIn);
  if (effectTimeShow.IsNull()) {
    // Without its number nothing would ever restart the game's time.
    engine::Log("GAME", "count-down: no number effect, resuming at once");
    engine::Time::SetTimeScale(1.0f);
    GetObject().SetActive(false);
    return;
  }
  engine::Handle<engine::Object> effect = engine::Instantiate(effectTimeShow, GetObject().Self());
  effect->SetLocalPosition(pointShow);
  effect->SetLocalRotation({1, 0, 0, 0});
  if (auto* count = effect->GetComponentPtr<UpdateCountTime>()) {
    count->parentMe = GetObject().Self();
    count->timeBegin = numberBegin;
    count->ShowNumber();
  }
}
