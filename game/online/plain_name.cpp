// Other players' names as plain text.
#include "game/online/plain_name.h"

#include "engine/ui/text.h"

namespace PlainName {

void Show(engine::Text* label, const std::string& name) {
  if (!label) return;
  label->richText = false;
  label->SetText(name);
}

}  // namespace PlainName
