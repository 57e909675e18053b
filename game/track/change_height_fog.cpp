// The balloon flight's fog (change_height_fog.h).
#include "game/track/change_height_fog.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/render_settings.h"
#include "game/core/modules.h"

void ChangeHeightFog::FixedUpdate() {
  const engine::Object* hero = Modules::mainCharacter.Get();
  if (!hero || Modules::statusGame != StatusGame::flyScene) return;
  const float ratio = maxHeight > 0 ? hero->Position().y / maxHeight : 1.0f;
  const float start = std::max(fogOrigin.x * (1 - ratio), fogMinValue.x);
  const float end = std::max(fogOrigin.y * (1 - ratio), fogMinValue.y);
  engine::RenderSettings::SetFog(engine::RenderSettings::FogColor(), start, end);
  if (matBGFakeCity) {
    engine::Color c = colorOrigin;
    c.a = std::max(0.0f, 1 - ratio);
    matBGFakeCity->SetColor(c);
  }
}

void ChangeHeightFog::ResetValue() {
  engine::RenderSettings::SetFog(engine::RenderSettings::FogColor(), fogOrigin.x, fogOrigin.y);
  if (matBGFakeCity) matBGFakeCity->SetColor(colorOrigin);
}
