// Forward declarations of the engine's assets and widgets, so that records of references (the
// game's global record above all) can name them before their modules are included.
// Assets (sprites, fonts, clips) are shared and held by shared pointer; widgets and sources are
// components, held by handle.
#pragma once

#include <memory>

namespace engine {

class Sprite;
class Font;
class AudioClip;
class Text;
class Image;
class AudioSource;

using SpriteRef = std::shared_ptr<Sprite>;
using FontRef = std::shared_ptr<Font>;
using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
