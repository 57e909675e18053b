// Layer masks for queries: a bit per layer, built from the layer names content gives. Owns
// nothing and keeps nothing: each call reads the World's layer names as they are then.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Bits of the named layers; an unknown name adds nothing and logs one PHYS: line.
uint32_t LayerMaskOf(std::initializer_list<std::string_view> names);

template <class... Names>
uint32_t LayerMask(const Names&... names) {
  return LayerMaskOf({std::string_view(names)...});
}

inline constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (1u << static_cast<uint32_t>(layer)) : 0u;
}

}  // namespace engine
