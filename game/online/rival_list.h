// RivalList: the players the run's score-to-beat panel shows, kept in Modules as three lists of
// equal length (fbNameEnemy, fbHighScore, fbAvatarEnemy), best first; the run takes them from
// the end, nearest first, and drops each one it passes. Filled from the country's top list
// (LoadListEnemy) or, once there is a social network, from the friends' scores (FriendsRivals).
// Room for the most a list can bring is kept from the first fill on, so a fill before a run
// grows nothing after the first one, and the run only ever shrinks the lists.
#pragma once

#include <string>

namespace RivalList {

void Clear();
// Appends one rival to the three lists together.
void Add(std::string name, float score, std::string avatar);
// Whether `score` is one the player has to beat.
bool Ahead(float score);

}  // namespace RivalList
