/*
 * Runs the bidding in which players without a country set compete for the major power groups. The
 * form mostly reports by making records, and its state advances in the Set methods: SetBid
 * compares a bid, SetBidHigh stores it, SetBidNoMore counts the players who stop, SetBidWon
 * announces the winner and has a group chosen, and SetBidDone hands the group over and starts the
 * next round. Bid puts the form in the session, shows it and reports whether the bidding came to
 * its end.
 */
#include "setup/bid_form_model.h"

#include <algorithm>
#include <memory>

#include "game/player.h"
#include "game/session.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_toggles.h"
#include "ui/main_form.h"

namespace veltrana {

namespace {

// Made by one computer, for all: always sent.
template <class R>
void MakeSentBidRecord(Session& session, const R& record) {
  // The scope object lasts to the end of the function, so the record is made while sending is
  // switched on.
  const TSendGRLScope sending(session, true);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Made by every computer alike: kept, never sent.
template <class R>
void MakeKeptBidRecord(Session& session, const R& record) {
  const TSendGRLScope kept(session, false);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

constexpr std::int32_t kNoBidAtAll = -20;

}  // namespace

TBidForm::TBidForm(Session& session, std::vector<TMajorPowerGroup> Groups)
    : session_(session), FGroups(std::move(Groups)) {
  FDone.assign(static_cast<std::size_t>(PlayerCount()), false);
}

std::int32_t TBidForm::PlayerCount() const {
  return session_.players ? session_.players->Count() : 0;
}

TPlayer* TBidForm::PlayerAt(std::int32_t Index) const {
  // An index outside the list gives null, which the Set methods use as their validity test; a high
  // bidder of -1 thus reads as no bidder.
  return Index >= 0 && Index < PlayerCount() ? session_.players->GetItem(Index) : nullptr;
}

bool TBidForm::Bidding(const TPlayer& Player) const {
  return !Player.Watch() && Player.CountrySet() == 0;
}

bool TBidForm::Originator() const { return session_.GRL().LocalPlayerIsOriginator; }

void TBidForm::RecordBid(std::uint8_t Player, std::int32_t Bid, bool Auto) {
  TRL_Bid record;
  record.Player = Player;
  record.Bid = Bid;
  record.Auto = Auto;
  MakeSentBidRecord(session_, record);
}

void TBidForm::BSubmitClick(std::int32_t Bid) {
  const TPlayer* local = GetLocalPlayer(session_);
  const std::int32_t index = local != nullptr ? session_.players->IndexOfPlayer(local) : -1;
  if (index < 0) return;
  TRL_Bid record;
  record.Player = static_cast<std::uint8_t>(index);
  record.Bid = Bid;
  MakeGRLRecord(session_, record, TGRLTransaction::New, false);
}

void TBidForm::BNoMoreBidsClick() {
  // Both buttons go off before the record is made, so the player cannot bid again or stop twice in
  // this round.
  FStopEnabled = false;
  FSubmitEnabled = false;
  Changed();
  const TPlayer* local = GetLocalPlayer(session_);
  const std::int32_t index = local != nullptr ? session_.players->IndexOfPlayer(local) : -1;
  if (index < 0) return;
  TRL_BidS record;
  record.By = session_.GRL().GRLBy;
  record.Player = static_cast<std::uint8_t>(index);
  MakeGRLRecord(session_, record, TGRLTransaction::New, false);
}

void TBidForm::SetBid(std::uint8_t Player, std::int32_t Bid, bool Auto) {
  if (PlayerAt(Player) == nullptr) return;
  // The first bid of a round is taken whatever its size, later ones only if strictly higher:
  // against a high bid of 5, another 5 changes nothing but FBidReceived. An automatic bid skips
  // the comparison.
  if (Auto || FHighBidPlayer < 0 || Bid > FHighBid) {
    TRL_BidH record;
    record.By = session_.GRL().GRLBy;
    record.Player = Player;
    record.Bid = Bid;
    record.Auto = Auto;
    MakeKeptBidRecord(session_, record);
  } else {
    FBidReceived = true;
    Changed();
  }
}

void TBidForm::SetBidHigh(std::uint8_t Player, std::int32_t Bid) {
  if (PlayerAt(Player) == nullptr) return;
  FHighBidPlayer = Player;
  FHighBid = Bid;
  FBidReceived = true;
  Changed();
}

void TBidForm::SetBidNoMore(std::uint8_t Player) {
  // A repeated stop is ignored, so NoBidTotal counts each player once per round.
  if (PlayerAt(Player) == nullptr || FDone[Player]) return;
  FDone[Player] = true;
  ++NoBidTotal;
  Changed();
  // From here on only the originator acts, so the records that close the round are made by one
  // computer.
  if (!Originator()) return;
  std::int32_t listed = 0;
  for (std::int32_t i = 0; i < PlayerCount(); ++i) {
    if (Bidding(*PlayerAt(i))) ++listed;
  }
  // With three players still bidding, two stops are not enough; the third closes the round.
  if (NoBidTotal < listed) return;
  // Nobody has bid, so the last player to stop is entered with a fixed bid, which gives SetBidWon
  // a winner to work with.
  if (FHighBidPlayer < 0) RecordBid(Player, kNoBidAtAll, false);
  TRL_BidW won;
  won.AutoIn = false;
  MakeSentBidRecord(session_, won);
}

void TBidForm::SetBidWon(bool AutoIn) {
  TPlayer* winner = PlayerAt(FHighBidPlayer);
  if (winner == nullptr || FGroups.empty()) return;
  const std::string text =
      AutoIn ? winner->Name() + " is the last player and gets the remaining group for a bid of " +
                   std::to_string(FHighBid) + "."
             : winner->Name() + " won the bidding with a bid of " + std::to_string(FHighBid) + ".";
  session_.Messages().Show(platform::MessageKind::Information, bid_form_ids::kBidWon, text);
  // The winner's computer chooses, and only it makes the choice's record;
  // the one group left needs no choice and is taken where 266 was made.
  std::int32_t chosen = 0;
  if (FGroups.size() == 1) {
    if (session_.GRL().ReceivedGRLDepth != 0) return;
  } else {
    if (!winner->Local()) return;
    platform::Messages::ListRequest request;
    request.caption = winner->Name() + ", pick a Major Power group to play (objectives):";
    request.prompt = request.caption;
    request.canCancel = false;
    for (const TMajorPowerGroup& group : FGroups) request.items.push_back(group.Caption(session_));
    const std::optional<int> answer =
        session_.Messages().ChooseFromList(bid_form_ids::kPickGroup, request);
    // No answer counts as the first group, and the clamp keeps the index inside FGroups.
    chosen = std::clamp(answer.value_or(0), 0, static_cast<int>(FGroups.size()) - 1);
  }
  TRL_BidD done;
  done.AutoIn = AutoIn;
  done.Group = static_cast<std::uint16_t>(chosen);
  MakeSentBidRecord(session_, done);
}

void TBidForm::SetBidDone(bool /*AutoIn*/, std::uint16_t Group) {
  TPlayer* winner = PlayerAt(FHighBidPlayer);
  if (winner == nullptr || Group >= FGroups.size()) return;
  // With a country set the winner no longer counts as Bidding and drops out of later rounds.
  winner->FCountrySet = FGroups[Group].Countries;
  // FBid is 8 bits wide, so the bid is limited before the cast; a bid of 200 is stored as 127.
  winner->FBid = static_cast<std::int8_t>(std::clamp<std::int32_t>(FHighBid, -127, 127));
  FGroups.erase(FGroups.begin() + Group);
  if (FGroups.empty()) {
    FBiddingEnded = true;
    Changed();
    return;
  }
  std::int32_t withoutGroup = 0;
  std::int32_t lastWithout = -1;
  std::int32_t bidsOfOthers = 0;
  for (std::int32_t i = 0; i < PlayerCount(); ++i) {
    const TPlayer& player = *PlayerAt(i);
    if (player.Watch()) continue;
    if (player.CountrySet() == 0) {
      ++withoutGroup;
      lastWithout = i;
    } else {
      bidsOfOthers += player.FBid;
    }
  }
  if (withoutGroup == 0) {
    Changed();
    return;
  }
  // Clears the high bid before the last player's bid is recorded below, so that bid is not
  // measured against the previous round's.
  StartRound();
  Changed();
  if (FGroups.size() == 1 && withoutGroup == 1 && Originator()) {
    // The last player gets the negative sum of the others' bids, so the bids add up to zero: 7 and
    // -3 give -4.
    RecordBid(static_cast<std::uint8_t>(lastWithout), -bidsOfOthers, false);
    TRL_BidW won;
    won.AutoIn = true;
    MakeSentBidRecord(session_, won);
  }
}

void TBidForm::StartRound() {
  FHighBid = std::numeric_limits<std::int32_t>::min();
  FHighBidPlayer = -1;
  FBidReceived = false;
  FDone.assign(static_cast<std::size_t>(PlayerCount()), false);
  NoBidTotal = 0;
  const TPlayer* local = GetLocalPlayer(session_);
  // A computer without a local player keeps both buttons enabled.
  const bool stillBidding = local == nullptr || Bidding(*local);
  FSubmitEnabled = stillBidding;
  FStopEnabled = stillBidding;
}

std::vector<std::string> TBidForm::PlayerLines() const {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < PlayerCount(); ++i) {
    const TPlayer& player = *PlayerAt(i);
    if (!Bidding(player)) continue;
    std::string line = player.Name();
    if (FDone[static_cast<std::size_t>(i)]) line += " (Done)";
    if (i == FHighBidPlayer) line += " - high bid " + std::to_string(FHighBid);
    lines.push_back(line);
  }
  return lines;
}

std::string TBidForm::HighBidText() const {
  const TPlayer* bidder = PlayerAt(FHighBidPlayer);
  if (bidder == nullptr) return {};
  return bidder->Name() + ": " + std::to_string(FHighBid);
}

bool Bid(Session& session) {
  if (GameBusy(session)) return false;
  // Kept alive here: the records of the bidding find it in the session.
  const std::shared_ptr<TBidForm> form =
      std::make_shared<TBidForm>(session, CreateMajorPowerGroups(session));
  session.view.bidForm = form;
  const bool closed = session.Messages().ShowBidForm(*form);
  // The session lets go of the form, but the local pointer keeps it alive for the BiddingEnded
  // call below.
  session.view.bidForm.reset();
  return closed && form->BiddingEnded();
}

TBidForm& OpenBidForm(Session& session) {
  // Makes the form without showing it. It stays in the session, which owns it, so the returned
  // reference holds only until bidForm is reset or replaced.
  session.view.bidForm = std::make_shared<TBidForm>(session, CreateMajorPowerGroups(session));
  return *session.view.bidForm;
}

}  // namespace veltrana
