// The rivals loader: upload, wait, country list.
#include "game/online/load_list_enemy.h"

#include "engine/core/object.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/online/score_client.h"

void LoadListEnemy::RegisterMethods(engine::MethodTable<LoadListEnemy>& t) {
  t.Add("CallStart", &LoadListEnemy::CallStart);
  t.Add("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
}

LoadListEnemy* LoadListEnemy::Find() {
  engine::Object* holder = Modules::listResources.Get();
  return holder ? holder->GetComponentPtr<LoadListEnemy>() : nullptr;
}

void LoadListEnemy::CallStart() {
  // A start before the last one's upload was stored would otherwise leave two waits running,
  // each filling the lists once the upload is stored: every rival twice.
  CancelInvoke("PostScoreWorld");
  StopAllRoutines();
  statusPost = false;
  Modules::fbNameEnemy.clear();
  Modules::fbAvatarEnemy.clear();
  Modules::fbHighScore.clear();
  if (Modules::countryEnemy != 1) return;
  StartRoutine(PostScore());
  PostScoreWorld();
}

void LoadListEnemy::PostScoreWorld() {
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  StartRoutine(GetScoreCountry());
}

engine::Routine LoadListEnemy::PostScore() {
  // A device without an identifier cannot upload; its rivals are fetched all the same.
  if (engine::Device::DeviceId() == "Null") {
    statusPost = true;
    co_return;
  }
  if (!ScoreClient::HasServer()) co_return;
  ScoreClient::Upload upload = ScoreClient::MakeUpload();
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(Modules::linkPost), upload.fields);
  co_await engine::WaitRequest(*request);
  statusPost = ScoreClient::TakeReply(*request, upload.batch);
}

engine::Routine LoadListEnemy::GetScoreCountry() {
  if (!ScoreClient::HasServer()) co_return;
  const engine::WebRequest::Fields fields = {{"table", ScoreClient::kTable},
                                             {"limit", ScoreClient::kLimit},
                                             {"country", ScoreClient::SavedCountry()}};
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(Modules::linkGetCountry), fields);
  co_await engine::WaitRequest(*request);
  if (!request->Error().empty()) co_return;
  for (ScoreClient::ListLine& row : ScoreClient::ParseList(request->Text())) {
    const std::optional<int64_t> score = ScoreClient::ParseFigure(row.figure);
    if (!score || static_cast<float>(*score) < Modules::totalScore) continue;
    Modules::fbNameEnemy.push_back(std::move(row.name));
    Modules::fbHighScore.push_back(static_cast<float>(*score));
    Modules::fbAvatarEnemy.push_back(std::move(row.avatar));
  }
}
