// The leaderboard page's and race dialog's upload, waits, lists and avatars.
#include "game/online/score_boards.h"

#include "engine/device/device.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/online/avatar_picture.h"
#include "game/online/score_client.h"

namespace {

constexpr float kRetrySeconds = 1.0f;

const std::string& ListPath(ScoreBoards::Board b) {
  switch (b) {
    case ScoreBoards::Board::world: return Modules::linkGet;
    case ScoreBoards::Board::country: return Modules::linkGetCountry;
    case ScoreBoards::Board::multiplayer: break;
  }
  return Modules::linkGetDataMultiplayer;
}

engine::WebRequest::Fields ListFields(ScoreBoards::Board b) {
  engine::WebRequest::Fields fields = {{"table", ScoreClient::kTable}, {"limit", ScoreClient::kLimit}};
  if (b == ScoreBoards::Board::country) fields.emplace_back("country", ScoreClient::SavedCountry());
  return fields;
}

}  // namespace

void ScoreBoards::RegisterMethods(engine::MethodTable<ScoreBoards>& t) {
  t.Add("PostScore", &ScoreBoards::PostScore);
  t.Add("PostScoreWorld", &ScoreBoards::PostScoreWorld);
  t.Add("PostDataMultiplayer", &ScoreBoards::PostDataMultiplayer);
  t.Add("GetScore", &ScoreBoards::GetScore);
  t.Add("GetScoreCountry", &ScoreBoards::GetScoreCountry);
  t.Add("GetDataMultiplayer", &ScoreBoards::GetDataMultiplayer);
}

void ScoreBoards::PostScore() {
  StopRoutine(uploadRoutine_);
  // A device without an identifier cannot upload; its lists are fetched all the same.
  if (engine::Device::DeviceId() == "Null") {
    statusPost = true;
    upload = Upload::stored;
    return;
  }
  if (!ScoreClient::HasServer()) {
    statusPost = false;
    upload = Upload::failed;
    return;
  }
  upload = Upload::sending;
  uploadRoutine_ = StartRoutine(SendUpload());
}

engine::Routine ScoreBoards::SendUpload() {
  ScoreClient::Upload form = ScoreClient::MakeUpload();
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(Modules::linkPost), form.fields);
  co_await engine::WaitRequest(*request);
  statusPost = ScoreClient::TakeReply(*request, form.batch);
  upload = statusPost ? Upload::stored : Upload::failed;
}

bool ScoreBoards::UploadSettled(const char* method, std::initializer_list<Board> boards) {
  // The page opened twice while its upload was on its way waits once, not twice.
  CancelInvoke(method);
  if (statusPost) return true;
  if (upload == Upload::sending) {
    Invoke(method, kRetrySeconds);
    return false;
  }
  // Refused, failed, or never made: nothing will be stored by waiting longer.
  for (Board b : boards) Of(b).Fail();
  return false;
}

void ScoreBoards::PostScoreWorld() {
  if (!UploadSettled("PostScoreWorld", {Board::country, Board::multiplayer})) return;
  if (engine::Object* page = Modules::containAchievement.Get(); page && !page->ActiveInHierarchy()) return;
  GetScoreCountry();
  GetDataMultiplayer();
}

void ScoreBoards::PostDataMultiplayer() {
  if (!UploadSettled("PostDataMultiplayer", {Board::multiplayer})) return;
  GetDataMultiplayer();
}

void ScoreBoards::Fetch(Board b) {
  const auto slot = static_cast<size_t>(b);
  StopRoutine(listRoutines_[slot]);
  ScoreBoard& board = Of(b);
  board.Restart();
  if (!ScoreClient::HasServer()) {
    board.Fail();
    return;
  }
  listRoutines_[slot] = StartRoutine(FetchList(b, board.generation));
}

engine::Routine ScoreBoards::FetchList(Board b, uint64_t generation) {
  engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(ListPath(b)), ListFields(b));
  co_await engine::WaitRequest(*request);
  ScoreBoard& board = Of(b);
  if (board.generation != generation) co_return;
  if (!request->Error().empty()) {
    board.Fail();
    co_return;
  }
  board.rows = ScoreClient::ParseList(request->Text());
  request->Release();
  board.avatars.assign(board.rows.size(), nullptr);
  board.state = board.rows.empty() ? ScoreBoard::State::noList : ScoreBoard::State::shown;
  ++board.version;
  ++board.generation;
  if (!AvatarsWanted()) co_return;
  for (size_t i = 0; i < board.rows.size(); ++i) {
    if (AvatarPicture::Fetchable(board.rows[i].avatar)) {
      StartRoutine(FetchAvatar(b, board.rows[i].avatar, i, board.generation));
    }
  }
}

bool ScoreBoards::AvatarsWanted() const {
  const engine::Object* shown = avatarsWhileShown.Get();
  return !shown || shown->ActiveInHierarchy();
}

void ScoreBoards::LoadImage(Board b, const std::string& url, int index) {
  const ScoreBoard& board = Of(b);
  if (index < 0 || static_cast<size_t>(index) >= board.avatars.size() || !AvatarPicture::Fetchable(url)) return;
  StartRoutine(FetchAvatar(b, url, static_cast<size_t>(index), board.generation));
}

engine::Routine ScoreBoards::FetchAvatar(Board b, std::string url, size_t index, uint64_t generation) {
  engine::WebRequestRef request = engine::WebRequest::Get(url);
  co_await engine::WaitRequest(*request);
  ScoreBoard& board = Of(b);
  // A board fetched again since has other rows: this picture is no one's now.
  if (board.generation != generation || index >= board.avatars.size()) co_return;
  engine::SpriteRef sprite = AvatarPicture::FromReply(*request);
  if (!sprite) co_return;
  board.avatars[index] = std::move(sprite);
  ++board.version;
}
