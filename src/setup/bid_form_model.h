#pragma once
// The bidding for the major-power groups at the start of a game. The form is
// open on every computer and each of its steps is a record, so every
// computer's form goes through the same steps: a bid (7) that beats the high
// bid becomes the high bid (271); a player who stops (272) is done; when all
// have stopped the high bidder wins (266) and takes a group (267), and the
// players left bid again for the groups left. While no form is open the bid
// records change nothing.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "countries/major_power_groups.h"

namespace veltrana {

class Session;
class TPlayer;

namespace bid_form_ids {
inline constexpr const char* kBidWon = "bid.won";
inline constexpr const char* kPickGroup = "bid.pick_group";
}  // namespace bid_form_ids

class TBidForm {
 public:
  TBidForm(Session& session, std::vector<TMajorPowerGroup> Groups);

  // --- What the player does at this computer
  // "Submit Bid": record 7 with the local player's bid.
  void BSubmitClick(std::int32_t Bid);
  // "Stop Bidding": both buttons go grey and record 272 is made.
  void BNoMoreBidsClick();

  // --- What the records do (every computer alike)
  // Record 7: a bid that beats the high bid (or an automatic one) becomes
  // the high bid through record 271; a lower one is only noted.
  void SetBid(std::uint8_t Player, std::int32_t Bid, bool Auto);
  // Record 271.
  void SetBidHigh(std::uint8_t Player, std::int32_t Bid);
  // Record 272.
  void SetBidNoMore(std::uint8_t Player);
  // Record 266: the high bidder picks a group.
  void SetBidWon(bool AutoIn);
  // Record 267: the high bidder takes the group.
  void SetBidDone(bool AutoIn, std::uint16_t Group);

  // --- What the form shows
  const std::vector<TMajorPowerGroup>& Groups() const { return FGroups; }
  std::int32_t HighBid() const { return FHighBid; }
  // -1 while nobody has bid.
  std::int32_t HighBidPlayer() const { return FHighBidPlayer; }
  bool BidReceived() const { return FBidReceived; }
  bool PlayerDone(std::size_t Player) const {
    return Player < FDone.size() && FDone[Player];
  }
  bool SubmitEnabled() const { return FSubmitEnabled; }
  bool StopEnabled() const { return FStopEnabled; }
  bool BiddingEnded() const { return FBiddingEnded; }
  // The lines of the player list: name, then its bid or "Done".
  std::vector<std::string> PlayerLines() const;
  // The high bid as the form shows it; empty while nobody has bid.
  std::string HighBidText() const;
  // Called whenever what the form shows has changed (a window showing it
  // draws it anew).
  std::function<void()> OnChange;

 private:
  // The players still bidding: not watching and without a group.
  bool Bidding(const TPlayer& Player) const;
  std::int32_t PlayerCount() const;
  TPlayer* PlayerAt(std::int32_t Index) const;
  // This computer started the game: it counts and closes the rounds.
  bool Originator() const;
  void StartRound();
  void RecordBid(std::uint8_t Player, std::int32_t Bid, bool Auto);
  void Changed() const {
    if (OnChange) OnChange();
  }

  Session& session_;
  std::vector<TMajorPowerGroup> FGroups;
  std::int32_t FHighBid = std::numeric_limits<std::int32_t>::min();
  std::int32_t FHighBidPlayer = -1;
  bool FBidReceived = false;
  std::vector<bool> FDone;
  std::int32_t NoBidTotal = 0;
  bool FSubmitEnabled = true;
  bool FStopEnabled = true;
  bool FBiddingEnded = false;
};

// Opens the form on this computer with the scenario's groups.
TBidForm& OpenBidForm(Session& session);

// The main window's bidding: nothing while the game is busy; otherwise the
// form, opened with the scenario's groups, is shown until it closes, then
// freed. False when it was not shown or was closed before the bidding
// ended: the caller then gives up what it was doing, without a word.
bool Bid(Session& session);

}  // namespace veltrana
