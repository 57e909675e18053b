// The rivals loader: upload, wait, country list; or the friends' scores.
#include "game/online/load_list_enemy.h"

#include "engine/core/object.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/online/friends_rivals.h"
#include "game/online/rival_list.h"
#include "game/online/score_client.h"

namespace {

constexpr float kRetrySeconds = 1.0f;

}  // namespace

void LoadListEnemy::RegisterMethods(engine::MethodTable<LoadListEnemy>& t) {
  t.Add("CallStart", &LoadListEnemy::CallStart);
  t.Add("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
  t.Add("PostScoreFBNew", &LoadListEnemy::PostScoreFBNew);
  t.Add("GetScoreFBNew", &LoadListEnemy::GetScoreFBNew);
}

LoadListEnemy* LoadListEnemy::Find() {
  engine::Object* holder = Modules::listResources.Get();
  return holder ? holder->GetComponentPtr<LoadListEnemy>() : nullptr;
}

void LoadListEnemy::CallStart() {
  // A start before the last one's upload was stored would otherwise leave two waits running,
  // each filling the lists once the upload is stored: every rival twice.
  CancelInvoke();
  StopAllRoutines();
  statusPost = false;
  uploading = false;
  RivalList::Clear();
  if (Modules::countryEnemy == 1) {
    StartRoutine(PostScore());
    PostScoreWorld();
    return;
  }
  if (FriendsRivals* social = FriendsRivals::Installed()) {
    social->ClearPostDone();
    PostScoreFBNew();
    GetScoreFBNew();
  }
}

void LoadListEnemy::PostScoreWorld() {
  if (!statusPost) {
    if (uploading) Invoke("PostScoreWorld", kRetrySeconds);
    return;
  }
  StartRoutine(GetScoreCountry());
}

void LoadListEnemy::PostScoreFBNew() {
  FriendsRivals* social = FriendsRivals::Installed();
  if (!social) return;
  if (!social->LoggedIn()) {
    Invoke("PostScoreFBNew", kRetrySeconds);
    return;
  }
  social->PostScore();
}

void LoadListEnemy::GetScoreFBNew() {
  FriendsRivals* social = FriendsRivals::Installed();
  if (!social) return;
  if (!social->PostDone()) {
    Invoke("GetScoreFBNew", kRetrySeconds);
    return;
  }
  social->GetScores();
  social->ClearPostDone();
}

engine::Routine LoadListEnemy::PostScore() {
  // A device without an identifier cannot upload; its rivals are fetched all the same.
  if (engine::Device::DeviceId() == "Null") {
    statusPost = true;
    co_return;
  }
  if (!ScoreClient::HasServer()) co_return;
  uploading = true;
  ScoreClient::Upload upload = ScoreClient::MakeUpload();
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(Modules::linkPost), upload.fields);
  co_await engine::WaitRequest(*request);
  statusPost = ScoreClient::TakeReply(*request, upload.batch);
  uploading = false;
}

engine::Routine LoadListEnemy::GetScoreCountry() {
  if (!ScoreClient::HasServer()) co_return;
  const engine::WebRequest::Fields fields = {{"table", ScoreClient::kTable},
                                             {"limit", ScoreClient::kLimit},
                                             {"country", ScoreClient::SavedCountry()}};
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(Modules::linkGetCountry), fields);
  const engine::FlagWhileRunning mark(listing);
  co_await engine::WaitRequest(*request);
  if (!request->Error().empty()) co_return;
  for (ScoreClient::ListLine& row : ScoreClient::ParseList(request->Text())) {
    const auto score = static_cast<float>(row.score);
    if (RivalList::Ahead(score)) RivalList::Add(std::move(row.name), score, std::move(row.avatar));
  }
}
