// The cycling dots of a "Loading" label.
#include "game/core/text_loading.h"

#include "game/core/modules.h"
#include "game/ui/all_languages.h"

void TextLoading::CallStart() {
  const size_t lang = static_cast<size_t>(Modules::indexLanguage);
  if (lang < AllLanguages::topLoading.size()) originText = AllLanguages::topLoading[lang];
  // UpdateText re-arms itself, so without this a second CallStart would leave two chains running
  // and the dots would change too often.
  CancelInvoke("UpdateText");
  numDots = 0;
  Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
  numDots += 1;
  if (numDots > 3) numDots = 0;
  if (engine::Text* text = textLoading.Get())
    text->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke("UpdateText", 1.0f);
}
