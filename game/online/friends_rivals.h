// FriendsRivals: what the game asks of the social network for the run's rivals among the
// player's friends. FacebookController implements it (FacebookRivals, facebook_controller.h)
// and installs it while it lives; with none installed friends mode leaves the rivals empty and
// sends nothing. The rivals loader waits for the login, posts the best, waits for the post, and
// has the friends' scores put into the rival list (RivalList::Add), best first. Not to be
// confused with engine::SocialService, the engine's door to the network itself.
// Lifetime: owned by whoever installs it, which uninstalls it before it goes. Main thread only.
#pragma once

class FriendsRivals {
 public:
  virtual ~FriendsRivals() = default;

  virtual bool LoggedIn() const = 0;
  // Posts the player's best to the network; PostDone() turns true once it has gone.
  virtual void PostScore() = 0;
  virtual bool PostDone() const = 0;
  virtual void ClearPostDone() = 0;
  // Asks for the friends' scores and, when they come, adds each friend at or above the player's
  // best to the rival list.
  virtual void GetScores() = 0;

  // The installed service, or null.
  static FriendsRivals* Installed() { return installed_; }
  static void Install(FriendsRivals* service) { installed_ = service; }

 private:
  static inline FriendsRivals* installed_ = nullptr;
};
