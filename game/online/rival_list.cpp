// The run's rivals, three lists kept in step.
#include "game/online/rival_list.h"

#include "game/core/modules.h"
#include "game/online/score_client.h"

namespace RivalList {

void Clear() {
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
  Modules::fbAvatarEnemy.clear();
  Modules::fbNameEnemy.reserve(ScoreClient::kMaxRows);
  Modules::fbHighScore.reserve(ScoreClient::kMaxRows);
  Modules::fbAvatarEnemy.reserve(ScoreClient::kMaxRows);
}

void Add(std::string name, float score, std::string avatar) {
  Modules::fbNameEnemy.push_back(std::move(name));
  Modules::fbHighScore.push_back(score);
  Modules::fbAvatarEnemy.push_back(std::move(avatar));
}

bool Ahead(float score) { return score >= Modules::totalScore; }

}  // namespace RivalList
