// AvatarPicture: another player's picture as the boards and the score-to-beat panel show it.
// The address comes from the server's lists, so from other players: only plain web addresses are
// fetched, and a reply is decoded only when it is small (256 KiB) and its header names at most
// 1024 pixels a side, which keeps a picture built to be huge once decoded out of memory. What is
// shown is the picture's lower-left corner of at most 128 x 128 pixels, cut, never scaled.
// Anything that fails gives no sprite: the row or panel keeps its template picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {
class Picture;
class WebRequest;
}  // namespace engine

namespace AvatarPicture {

inline constexpr int kShownSide = 128;
inline constexpr int kMaxSide = 1024;
inline constexpr size_t kMaxBytes = 256u * 1024u;

struct Size {
  int width = 0, height = 0;
};

// Whether `url` is worth a request: "http://" or "https://" and something after it ("Null", the
// lists' word for no picture, is not).
bool Fetchable(std::string_view url);
// The size a PNG or JPEG file says it has, read from its header without decoding it.
std::optional<Size> HeaderSize(const std::vector<uint8_t>& bytes);
// The picture in a finished request's reply, or null: a transport error, a reply too big, a
// picture too large a side, or one that does not decode.
std::shared_ptr<engine::Picture> Decode(const engine::WebRequest& request);
// The shown corner of `picture`, pivot at its lower left.
engine::SpriteRef Corner(std::shared_ptr<engine::Picture> picture);
// Decode, then Corner; null when there is nothing to show.
engine::SpriteRef FromReply(const engine::WebRequest& request);

}  // namespace AvatarPicture
