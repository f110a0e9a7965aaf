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

}  // namespace bid_form_model_test
}  // namespace veltrana
