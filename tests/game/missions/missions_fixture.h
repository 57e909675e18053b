// The missions tests' small scene: five mission item kinds and the letters V E X A D R O M, each
// with its own icon and model, the reward icons, and the run's three panels as the game reads
// them (the mission's icon and "TextMissions" label, the challenge's row of letter labels, the
// reward pop-up's picture, amount and title).
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "support/engine_test.h"

namespace missions {

inline engine::SpriteRef Sprite() {
  return engine::Sprite::Create(engine::Picture::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
}

class MissionsTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      Modules::listMissions.push_back({Sprite(), engine::CreateObject("MissionItem" + std::to_string(i))});
      Modules::listIconBonus.push_back(Sprite());
    }
    for (char c : std::string("VEXADROM")) {
      Modules::listChallenge.push_back({std::string(1, c), engine::CreateObject(std::string("Letter") + c)});
    }
    using engine::CreateObject;
    Modules::panelMissions = CreateObject("PanelMissions");
    missionIcon = CreateObject("IconMissions", Modules::panelMissions)->AddComponent<engine::Image>();
    missionText =
        CreateObject("TextMissions", CreateObject("TextMissions", Modules::panelMissions))->AddComponent<engine::Text>();
    Modules::panelChallenge = CreateObject("PanelChallenge");
    content = CreateObject("Content", Modules::panelChallenge);
    CreateObject("Text", content)->AddComponent<engine::Text>();
    Modules::panelBonus = CreateObject("PanelBonus");
    CreateObject("Glow", Modules::panelBonus);
    engine::Handle<engine::Object> body = CreateObject("Body", Modules::panelBonus);
    bonusIcon = CreateObject("Icon", body)->AddComponent<engine::Image>();
    bonusAmount = CreateObject("Amount", body)->AddComponent<engine::Text>();
    bonusTitle = CreateObject("Title", body)->AddComponent<engine::Text>();
    Modules::panelMissions->SetActive(false);
    Modules::panelChallenge->SetActive(false);
    Modules::panelBonus->SetActive(false);
  }

  // The letter labels on show, as "V+" (collected) or "E-".
  std::string Letters() const {
    std::string out;
    for (engine::Object* label : content->ChildrenView()) {
      if (!label->ActiveSelf()) continue;
      const auto* text = label->GetComponentPtr<engine::Text>();
      out += text->GetText() + (text->GetColor().g > 0.5f ? "+" : "-");
    }
    return out;
  }

  static std::string Stored(const std::string& key) { return SaveLoadData::LoadData(key, true); }

  engine::Image* missionIcon = nullptr;
  engine::Text* missionText = nullptr;
  engine::Handle<engine::Object> content;
  engine::Image* bonusIcon = nullptr;
  engine::Text* bonusAmount = nullptr;
  engine::Text* bonusTitle = nullptr;
};

}  // namespace missions
