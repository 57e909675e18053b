// Names other players typed, drawn as they typed them. The server's lists carry names from
// every player, and a label with rich text on would take "<color=…>" in one for a colour tag:
// a player could paint their name, or leave the rest of a row coloured. A label given a name
// through here draws it as plain text, tags and all. A name is given a label of its own, never
// put into a rich-text label's words: the engine's rich text has no way to quote a tag.
#pragma once

#include <string>

namespace engine {
class Text;
}

namespace PlainName {

// Turns rich text off on `label` and shows `name` on it unchanged. A null label is skipped.
void Show(engine::Text* label, const std::string& name);

}  // namespace PlainName
