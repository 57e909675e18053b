// FacebookController: the service's start, the login with its one-time bonus, the profile, the
// score post and the friends' list, board and rivals (facebook_controller.h).
#include "game/services/facebook_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/rival_list.h"

using engine::GraphMethod;
using engine::Handle;
using engine::Object;
using engine::SocialResult;

namespace {

Handle<FacebookController>& InstanceHandle() {
  static Handle<FacebookController> instance;
  return instance;
}

void Note(const std::string& text) { engine::Log("SOCIAL", text, engine::LogLevel::Debug); }
void Warn(const std::string& text) { engine::Log("SOCIAL", text); }

// The first object named `name` at or below `root`, depth first.
Handle<Object> FindBelow(Handle<Object> root, std::string_view name) {
  Object* o = root.Get();
  if (!o) return {};
  if (o->Name() == name) return root;
  for (Object* child : o->ChildrenView()) {
    if (Handle<Object> found = FindBelow(child->Self(), name)) return found;
  }
  return {};
}

// A row's label, drawn as typed: names come from other players.
void SetPlainText(Handle<Object> row, const char* child, const std::string& text) {
  Object* o = row.Get();
  if (!o) return;
  if (Object* c = o->FindChild(child).Get()) {
    if (auto* label = c->GetComponentPtr<engine::Text>()) {
      label->richText = false;
      label->SetText(text);
    }
  }
}

// A square sprite of the picture's lower-left 128 × 128 (clipped to a smaller picture).
engine::SpriteRef AvatarSprite(const engine::PictureRef& picture, engine::Vector2 pivot) {
  if (!picture) return nullptr;
  const float w = static_cast<float>(std::min(picture->Width(), 128));
  const float h = static_cast<float>(std::min(picture->Height(), 128));
  return engine::Sprite::Create(picture, {0, 0, w, h}, pivot);
}

const std::vector<std::string>& ReadPermissions() {
  static const std::vector<std::string> permissions = {"user_friends", "public_profile", "email"};
  return permissions;
}

}  // namespace

FacebookController* FacebookController::Instance() { return InstanceHandle().Get(); }

template <class Step>
engine::SocialDone FacebookController::Call(Step step) {
  return [self = engine::HandleOf(this), step](const SocialResult& result) {
    if (FacebookController* c = self.Get()) step(*c, result);
  };
}

void FacebookController::Awake() {
  InstanceHandle() = engine::HandleOf(this);
  Modules::facebookController = OwnerHandle();
  FriendsRivals::Install(&rivals_);
}

void FacebookController::Start() {
  engine::SocialService& service = engine::SocialService::Get();
  if (service.IsInitialized()) {
    service.ActivateApp();
    SetInit();
    return;
  }
  service.Init([self = engine::HandleOf(this)] {
    engine::SocialService::Get().ActivateApp();
    if (FacebookController* c = self.Get()) c->SetInit();
  });
}

void FacebookController::OnApplicationResume() {
  engine::SocialService& service = engine::SocialService::Get();
  if (service.IsInitialized()) {
    service.ActivateApp();
  } else {
    service.Init([] { engine::SocialService::Get().ActivateApp(); });
  }
}

void FacebookController::OnDestroy() {
  if (InstanceHandle().Get() == this) InstanceHandle() = {};
  if (Modules::facebookController == OwnerHandle()) Modules::facebookController = {};
  if (FriendsRivals::Installed() == &rivals_) FriendsRivals::Install(nullptr);
}

bool FacebookController::IsLoggedIn() const { return engine::SocialService::Get().IsLoggedIn(); }

void FacebookController::SetInit() { DealWithFBMenus(IsLoggedIn()); }

void FacebookController::DealWithFBMenus(bool isLoggedIn) {
  if (!isLoggedIn) return;
  engine::SocialService& service = engine::SocialService::Get();
  service.Graph("/me?fields=first_name", GraphMethod::Get, {},
                Call([](FacebookController& c, const SocialResult& r) { c.DisplayUsername(r); }));
  service.Graph("/me/picture?type=square&height=128&width=128", GraphMethod::Get, {},
                Call([](FacebookController& c, const SocialResult& r) { c.DisplayProfilePic(r); }));
  Modules::fbID = service.UserId();
}

void FacebookController::DisplayUsername(const SocialResult& result) {
  if (!result.error.empty()) {
    Warn("profile name: " + result.error);
    return;
  }
  const auto name = result.json.is_object() ? result.json.find("first_name") : result.json.end();
  if (result.json.is_object() && name != result.json.end() && name->is_string()) {
    Modules::fbName = social_replies::CutUtf8(name->get<std::string>(), social_replies::kMaxNameBytes);
  }
}

void FacebookController::DisplayProfilePic(const SocialResult& result) {
  if (!result.error.empty()) {
    Warn("profile picture: " + result.error);
    return;
  }
  if (!result.picture) return;
  Modules::fbMyAvatar = AvatarSprite(result.picture, {0.5f, 0.5f});
  Modules::fbLinkAvatar = PictureAddress(Modules::fbID);
  Note("profile picture at " + Modules::fbLinkAvatar);
}

void FacebookController::FBlogin() {
  engine::SocialService::Get().LogInRead(ReadPermissions(), Call([](FacebookController& c, const SocialResult& r) {
                                           c.LoginReadCallback(r);
                                         }));
}

void FacebookController::LoginReadCallback(const SocialResult& result) {
  if (!result.error.empty()) {
    Warn("login failed: " + result.error);
    return;
  }
  if (IsLoggedIn()) {
    Note("FB is logged in");
    engine::SocialService::Get().LogInPublish({"publish_actions"}, {});
    // The first login's bonus, once per installation: the coins and the mark go in one commit,
    // so a game killed here has either both or neither.
    if (Modules::bonusFacebook == "No") {
      SaveLoadData::Batch batch;
      Modules::totalCoin += 10000;
      Modules::SaveCoin();
      Modules::bonusFacebook = "Yes";
      Modules::SaveBonusFacebook();
    }
  } else {
    Note(result.cancelled ? "FB login cancelled" : "FB is not logged in");
  }
  DealWithFBMenus(IsLoggedIn());
}

// ---- Scores ---------------------------------------------------------------------------------

void FacebookController::PostScore(bool check) {
  checkScore = check;
  isRequestFailed = false;
  if (check) {
    GetScores();  // the post follows from the own score's reply
    return;
  }
  const int value = postNewScore ? engine::RoundToInt(std::max(0.0f, Modules::totalScore)) : oldScore;
  engine::SocialService::Get().Graph("/me/scores", GraphMethod::Post, {{"score", std::to_string(value)}},
                                     Call([](FacebookController& c, const SocialResult& r) { c.OnPostScore(r); }));
}

void FacebookController::OnPostScore(const SocialResult& result) {
  if (!result.error.empty()) {
    Warn("score post failed: " + result.error);
    isRequestFailed = true;
    return;
  }
  Note("Post score " + result.raw);
  isPostDone = true;
}

void FacebookController::GetScores() {
  // Which read this is goes with the request: a leaderboard read and the rivals' read may
  // overlap, and each reply must be taken as what it was asked for.
  const bool own = checkScore;
  isRequestFailed = false;
  if (own && !IsLoggedIn()) {
    Warn("own score: not logged in");
    isRequestFailed = true;
    return;
  }
  const std::string path = own ? "/" + engine::SocialService::Get().UserId() + "/scores"
                               : std::string("/app/scores?fields=score,user.limit(30)");
  engine::SocialService::Get().Graph(
      path, GraphMethod::Get, {}, Call([own](FacebookController& c, const SocialResult& r) { c.OnGetScore(r, own); }));
}

void FacebookController::OnGetScore(const SocialResult& result, bool ownScore) {
  if (!result.error.empty()) {
    Warn(std::string(ownScore ? "own score: " : "friends' scores: ") + result.error);
    isRequestFailed = true;
    return;
  }
  std::vector<FriendScore> list = social_replies::DeserializeScores(result.json);
  if (ownScore) {
    // The network's stored score for the player; none stored reads 0.
    oldScore = 0;
    const std::string& me = engine::SocialService::Get().UserId();
    for (const FriendScore& f : list) {
      if (f.id == me || list.size() == 1) oldScore = f.score;
    }
    postNewScore = oldScore < Modules::totalScore;
    PostScore(false);
    return;
  }
  if (getEnemy && Modules::countryEnemy != 1) {
    // The friends at or above the best, in reply order (best first); never the player.
    RivalList::Clear();
    for (const FriendScore& f : list) {
      if (f.id.empty() || f.id == Modules::fbID) continue;
      if (!RivalList::Ahead(static_cast<float>(f.score))) continue;
      RivalList::Add(f.firstName, static_cast<float>(f.score), PictureAddress(f.id));
    }
  }
  scoresList = std::move(list);
  BuildBoard(scoresList);
  isGetDone = true;
}

void FacebookController::BuildBoard(const std::vector<FriendScore>& list) {
  if (Object* old = panelGetInfo.Get()) engine::Destroy(old->Self());
  panelGetInfo = {};
  if (panelListFriend.IsNull()) return;
  panelGetInfo = engine::Instantiate(panelListFriend, engine::Vector3{0, 0, 0});
  const Handle<Object> content = FindBelow(panelGetInfo, "Content");
  const Handle<Object> item = content ? content->FindChild("Item") : Handle<Object>();
  if (!item) return;
  item->SetActive(!list.empty());
  for (size_t i = 0; i < list.size(); ++i) {
    const FriendScore& f = list[i];
    const Handle<Object> row = i == 0 ? item : engine::Instantiate(item, content);
    if (i % 2 == 1) {
      if (auto* back = row->GetComponentPtr<engine::Image>()) back->SetColor(Modules::colorListLine);
    }
    SetPlainText(row, "Name", f.firstName);
    SetPlainText(row, "Score", std::to_string(f.score));
    SetPlainText(row, "Index", std::to_string(i + 1));
    if (f.id.empty()) continue;  // no picture for an id we do not use
    Handle<engine::Image> avatar;
    if (Object* a = row->FindChild("Avatar").Get()) avatar = engine::HandleOf(a->GetComponentPtr<engine::Image>());
    // A picture that comes after its row went is dropped.
    engine::SocialService::Get().Graph(GetPictureURL(f.id, 128, 128, ""), GraphMethod::Get, {},
                                       [avatar](const SocialResult& r) {
                                         if (!r.error.empty()) {
                                           Warn("friend's picture: " + r.error);
                                           return;
                                         }
                                         if (engine::Image* image = avatar.Get()) {
                                           if (engine::SpriteRef s = AvatarSprite(r.picture, {0, 0}))
                                             image->SetSprite(s);
                                         }
                                       });
  }
}

std::string FacebookController::GetPictureURL(const std::string& facebookID, int width, int height,
                                              const std::string& type) {
  std::string url = "/" + facebookID + "/picture";
  if (width > 0 || height > 0 || !type.empty()) {
    url += "?g";
    if (width > 0) url += "&width=" + std::to_string(width);
    if (height > 0) url += "&height=" + std::to_string(height);
    if (!type.empty()) url += "&type=" + type;
  }
  return url;
}

std::string FacebookController::PictureAddress(const std::string& facebookID) const {
  if (!social_replies::IsSocialId(facebookID)) return "Null";
  return linkGraphHost + facebookID + "/picture?g&width=128&height=128";
}

// ---- The rivals loader's view ----------------------------------------------------------------

bool FacebookRivals::LoggedIn() const { return controller_.IsLoggedIn(); }

void FacebookRivals::PostScore() {
  controller_.isPostDone = false;
  controller_.PostScore(true);
}

bool FacebookRivals::PostDone() const { return controller_.isPostDone; }

void FacebookRivals::ClearPostDone() { controller_.isPostDone = false; }

void FacebookRivals::GetScores() {
  controller_.getEnemy = true;
  controller_.checkScore = false;
  controller_.isGetDone = false;
  controller_.GetScores();
}

// ---- Placeholders ---------------------------------------------------------------------------

void FacebookController::ShareWithFriends() { engine::SocialService::Get().FeedShare("", "Name", "CAP", "DES", ""); }

void FacebookController::InviteFriends() {
  engine::SocialService::Get().AppRequest("This game is awesome, join me. now.", 0, "",
                                          "Invite your friends to join you", {});
}
