// ClipPlayer: plays clips by name on its object (the hero's and chaser's moves, menu copies):
// one clip at a time, no blending, on game time, with per-clip speed and wrap mode.
// Owns its list of clips (shared assets), each one's speed, wrap mode, playhead and binding. It
// does not own the objects its tracks move. Lifetime: a component; a copy gets the clips,
// speeds and wrap modes, nothing playing.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_binding.h"

namespace engine {

class ClipPlayer : public ComponentT<ClipPlayer, anim_detail::Animated> {
 public:
  ClipPlayer() = default;
  ClipPlayer(const ClipPlayer& other);
  const char* TypeName() const override { return "ClipPlayer"; }

  // A clip with the name of one already added replaces it (and stops it).
  void AddClip(ClipRef clip);
  bool HasClip(std::string_view name) const;
  // Seconds at speed 1; unknown: 0.
  float Length(std::string_view name) const;
  // s >= 0 (negative asserts, and plays as 0).
  void SetSpeed(std::string_view name, float speed);
  void SetWrapMode(std::string_view name, WrapMode mode);
  // Back to time 0; a playing clip goes on from there, its time-0 events firing again.
  void Rewind(std::string_view name);

  // A once clip that ended in this frame still reads playing until the frame ends.
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Stops every clip; the pose stays.
  void Stop();
  // Stops every other clip. Not playing: starts at time 0. Playing: goes on.
  void Play(std::string_view name);
  // The clip's playhead in seconds (unknown: 0).
  float ClipTime(std::string_view name) const;

  void Advance() override;
  void VisitHandles(HandleVisitor& v) override;

 protected:
  void OnAnimEnable() override;

 private:
  struct Entry {
    ClipRef clip;
    float speed = 1;
    WrapMode wrap = WrapMode::Loop;
    // Run-time state.
    anim_detail::Playhead head;
    anim_detail::ClipBinding binding;
    bool playing = false;
    int64_t endedFrame = -1;  // the frame a once clip reached its end in
  };
  Entry* Find(std::string_view name, const char* operation);
  const Entry* Find(std::string_view name, const char* operation) const;
  static bool Playing(const Entry& e);

  // A deque: an event may add a clip while the list is being advanced.
  PooledDeque<Entry> entries_;  // from the block pool: a copy takes the room of one freed
};

}  // namespace engine
