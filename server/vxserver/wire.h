// The few game facts the server must agree with: how many mission item kinds the game can show,
// which letters a challenge word may use, and the social network's picture host the avatar
// field is built from. The game's scene data must offer at least these kinds and letters.
#pragma once

#include <string_view>

namespace vxserver::wire {

inline constexpr int kMissionKindCount = 5;
inline constexpr std::string_view kChallengeLetters = "VEXADROM";
inline constexpr std::string_view kGraphHost = "https://graph.facebook.com/";
inline constexpr std::string_view kAvatarTail = "/picture?g&width=128&height=128";

// The characters the game's save store keeps; a record holding any other is lost at a restart.
inline constexpr std::string_view kCipherAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz;-.,/";

inline constexpr std::string_view kScoreTable = "useVexadrome";
inline constexpr std::string_view kMissionTable = "MissionsQuab";
inline constexpr std::string_view kChallengeTable = "ChallengeQuab";

}  // namespace vxserver::wire
