// FacebookController: the game's one door to the social network. It starts the engine's social
// service, logs the player in and pays the one-time coin bonus of the first login, fetches the
// player's first name, picture and id into Modules, posts the best score, reads the friends'
// scores into a list (FriendScores) and a board built from the friends-board template, and, when
// asked, fills the rival lists of the run's score-to-beat panel from the friends above the best.
// Owns the last score list and the board it built; the service owns the login.
// Lifetime: one for the whole game, on an object kept across scene switches; registered in
// Modules::facebookController.
//
// The score exchange the leaderboard and the rivals' loader drive (both poll the flags):
//   PostScore(true) → own score read → post of the better of it and the local best → isPostDone
//   → GetScores() → friends list and board (rivals too when getEnemy) → isGetDone.
// A failed step sets isRequestFailed and leaves the flags false, so a poller can stop waiting.
// The rivals' loader drives the same exchange through the game's FriendsRivals
// (social_service.h), which the controller installs while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/social/social_service.h"
#include "game/online/friends_rivals.h"
#include "game/services/social_replies.h"

class FacebookController;

// The rivals loader's view of the controller: the exchange above, with the friends' read filling
// the rival list.
class FacebookRivals final : public FriendsRivals {
 public:
  explicit FacebookRivals(FacebookController& controller) : controller_(controller) {}
  bool LoggedIn() const override;
  void PostScore() override;
  bool PostDone() const override;
  void ClearPostDone() override;
  void GetScores() override;

 private:
  FacebookController& controller_;
};

class FacebookController : public engine::ComponentT<FacebookController> {
 public:
  const char* TypeName() const override { return "FacebookController"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(panelListFriend);
    v(panelGetInfo);
  }

  // The live controller, or null (a test without it, or before it was made).
  static FacebookController* Instance();

  void Awake() override;  // becomes Instance and Modules::facebookController
  void Start() override;  // starts the service, then SetInit
  void OnApplicationResume() override;
  void OnDestroy() override;

  void SetInit();
  // Logged in: asks for the first name and the picture, and takes the id.
  void DealWithFBMenus(bool isLoggedIn);
  // The login button: read permissions "user_friends", "public_profile", "email".
  void FBlogin();
  void LoginReadCallback(const engine::SocialResult& result);
  bool IsLoggedIn() const;

  // check: read the own stored score first, then post the better one; else post now.
  void PostScore(bool check);
  // Reads the own score (while checkScore) or the friends' top list.
  void GetScores();
  // The last friends' list read (not the own-score read): first names, ids, scores, in reply
  // order, the player's own entry included.
  const std::vector<FriendScore>& FriendScores() const { return scoresList; }

  // Placeholders the scene may bind; nothing in the game calls them.
  void ShareWithFriends();
  void InviteFriends();

  // "/" + id + "/picture", with "?g&width=…&height=…&type=…" for what is given (0 / "" = not).
  static std::string GetPictureURL(const std::string& facebookID, int width, int height, const std::string& type);
  // The address another device can fetch a user's picture from; "Null" for an id we do not use.
  std::string PictureAddress(const std::string& facebookID) const;

  // Set by the scene.
  engine::Handle<engine::Object> panelListFriend;  // the friends board's template
  std::string linkGraphHost = "https://graph.facebook.com/";

  engine::Handle<engine::Object> panelGetInfo;  // the board built last
  bool isPostDone = false;
  bool isGetDone = false;
  bool getEnemy = true;
  bool checkScore = true;
  int oldScore = 0;
  bool postNewScore = true;
  bool isRequestFailed = false;
  std::vector<FriendScore> scoresList;

 private:
  void DisplayUsername(const engine::SocialResult& result);
  void DisplayProfilePic(const engine::SocialResult& result);
  void OnPostScore(const engine::SocialResult& result);
  void OnGetScore(const engine::SocialResult& result, bool ownScore);
  void BuildBoard(const std::vector<FriendScore>& list);
  // A completion that reaches this controller only while it lives.
  template <class Step>
  engine::SocialDone Call(Step step);
  FacebookRivals rivals_{*this};
};
