// The bidding for three major-power groups among three players at one
// computer: each step goes through its record, as it does on every computer
// of an online game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../countries/country_fixture.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_toggles.h"
#include "setup/bid_form_model.h"

namespace veltrana {
namespace bid_form_model_test {

using namespace testing;
using MC = TMajorCountries;

class BidFormTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    session().players = std::make_unique<TPlayerTable>();
    for (const char* name : {"Ann", "Bob", "Cy"}) session().players->Add(new TPlayer(name, false, false));
    session().view.bidForm = std::make_shared<TBidForm>(
        session(), std::vector<TMajorPowerGroup>{{MajorSetOf(MC::mcGermany, MC::mcItaly)},
                                                 {MajorSetOf(MC::mcJapan)},
                                                 {MajorSetOf(MC::mcUSSR)}});
  }
  TBidForm& form() { return *session().view.bidForm; }
  TPlayer& player(int i) { return *session().players->GetItem(i); }
  void Bid(std::uint8_t who, std::int32_t amount) {
    TRL_Bid record;
    record.Player = who;
    record.Bid = amount;
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  }
  void Stop(std::uint8_t who) {
    TRL_BidS record;
    record.Player = who;
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(BidFormTest, ThreePlayersEachGetAGroupInTurn) {
  Bid(0, 5);
  Bid(1, 3);  // lower: only noted
  EXPECT_EQ(form().HighBidPlayer(), 0);
  EXPECT_EQ(form().HighBid(), 5);
  // The last one to stop closes the round; Ann picks the second group.
  messages().ExpectChoice(bid_form_ids::kPickGroup, 1);
  for (std::uint8_t p : {0, 1, 2}) Stop(p);
  EXPECT_EQ(player(0).CountrySet(), MajorSetOf(MC::mcJapan));
  EXPECT_EQ(player(0).FBid, 5);
  ASSERT_EQ(form().Groups().size(), 2u);
  EXPECT_EQ(form().HighBidPlayer(), -1) << "the others bid again";

  Bid(1, 2);
  messages().ExpectChoice(bid_form_ids::kPickGroup, 0);
  for (std::uint8_t p : {1, 2}) Stop(p);
  EXPECT_EQ(player(1).CountrySet(), MajorSetOf(MC::mcGermany, MC::mcItaly));
  // Cy is left with the last group, bidding what the others paid.
  EXPECT_EQ(player(2).CountrySet(), MajorSetOf(MC::mcUSSR));
  EXPECT_EQ(player(2).FBid, -7);
  EXPECT_TRUE(form().BiddingEnded());
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Ann won the bidding with a bid of 5.",
                         "Bob won the bidding with a bid of 2.",
                         "Cy is the last player and gets the remaining group for a bid of -7.",
                     }));
}

// Nobody bids: the last to stop is given a bid of -20 and wins.
TEST_F(BidFormTest, WhenNobodyBidsTheLastToStopTakesABidOfMinusTwenty) {
  messages().ExpectChoice(bid_form_ids::kPickGroup, 2);
  for (std::uint8_t p : {0, 2, 1}) Stop(p);
  EXPECT_EQ(player(1).CountrySet(), MajorSetOf(MC::mcUSSR));
  EXPECT_EQ(player(1).FBid, -20);
}

// Without the form the bid records change nothing.
TEST_F(BidFormTest, WithNoFormOpenTheRecordsChangeNothing) {
  session().view.bidForm.reset();
  Bid(0, 5);
  Stop(0);
  TRL_BidD done;
  done.Group = 0;
  MakeGRLRecord(session(), done, TGRLTransaction::New, false);
  EXPECT_EQ(player(0).CountrySet(), 0);
  EXPECT_TRUE(messages().Shown().empty());
}

// The main window's bidding: shown only while a game is there, freed when
// it closes, and true only once the bidding has ended.
TEST_F(BidFormTest, TheMainWindowShowsTheBiddingUntilItEndsOrIsClosed) {
  session().view.bidForm.reset();
  EXPECT_FALSE(veltrana::Bid(session())) << "no game: nothing is shown";
  EXPECT_EQ(messages().bidFormsShown, 0);

  session().CreateGame();
  messages().bidScript = [this](TBidForm& shown) {
    EXPECT_EQ(session().view.bidForm.get(), &shown) << "the records find the open form";
    return false;  // the player closes it
  };
  EXPECT_FALSE(veltrana::Bid(session()));
  EXPECT_EQ(messages().bidFormsShown, 1);
  EXPECT_EQ(session().view.bidForm, nullptr);

  // Each player stops in turn: the first to be asked picks a group and the
  // others follow until every group is taken.
  std::size_t groups = 0;
  messages().bidScript = [this, &groups](TBidForm& shown) {
    groups = shown.Groups().size();
    for (int guard = 0; guard < 20 && !shown.BiddingEnded(); ++guard) {
      messages().ExpectChoice(bid_form_ids::kPickGroup, 0);
      for (std::uint8_t p = 0; p < 3; ++p) {
        if (shown.PlayerDone(p) || player(p).CountrySet() != 0) continue;
        Stop(p);
      }
    }
    return shown.BiddingEnded();
  };
  EXPECT_TRUE(veltrana::Bid(session()));
  ASSERT_GT(groups, 0u);
  std::size_t holding = 0;
  for (int p = 0; p < 3; ++p) holding += player(p).CountrySet() != 0 ? 1 : 0;
  EXPECT_EQ(holding, groups) << "every group of the scenario went to a player";
  EXPECT_EQ(session().view.bidForm, nullptr);
}

}  // namespace bid_form_model_test
}  // namespace veltrana
