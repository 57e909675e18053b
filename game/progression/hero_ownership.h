// What the player owns and uses among the characters and boards, kept sound: the saved lists and
// choices are the player's (or a hand-edited file's), the templates are the game's. Repairing
// drops codes no template has, repeated codes and a choice the player does not own, so nothing
// out of range is shown or used; the starting "001" is always owned. Nothing is saved here: the
// next purchase or choice saves the repaired values.
// Also the one purchase of a character or a board: coins, list and choice in one commit.
#pragma once

#include <string>
#include <vector>

namespace hero_ownership {

inline constexpr const char* kStarterCode = "001";

// `owned` keeps its order, without repeats, without codes outside `known` (when `known` is
// not empty), and with the starter first when it was missing.
void CleanOwned(std::vector<std::string>& owned, const std::vector<std::string>& known);
// `chosen` when owned, else the starter.
void CleanChoice(std::string& chosen, const std::vector<std::string>& owned);

// Repairs Modules' lists and choices against the registered templates (Modules::listHeroUse /
// listSkisUse); a sound save is left as it is, without allocating.
void Repair();

enum class BuyResult { bought, notEnough, alreadyOwned };
// Takes `price` coins, adds `code` to the owned list, makes it the choice, and saves the three
// as one commit. Owned already or too few coins: nothing changes.
BuyResult BuyHero(const std::string& code, int price);
BuyResult BuySkis(const std::string& code, int price);

bool Owns(const std::vector<std::string>& owned, const std::string& code);

}  // namespace hero_ownership
