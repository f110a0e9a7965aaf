// The bidding for three major-power groups on two computers of an online
// game: Ann sits at computer A, which started the game, Bob at computer B,
// and Cy's steps reach both as B's lines. Each click is a record; after
// each the two computers hold the same game.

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
#include "support/two_computers.h"
#include "units/unit_table.h"

namespace veltrana {
namespace bid_two_computers_test {

using namespace testing;
using MC = TMajorCountries;

void BuildBidding(Computer& c, std::int32_t local) {
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalCountries.set();
  c.session.setup.legalMajorCountries = 0x1FF;
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame();
  c.session.control.NoGameActive = false;
  c.session.players = std::make_unique<TPlayerTable>();
  for (const char* name : {"Ann", "Bob", "Cy"}) {
    auto* player = new TPlayer(name, false, false);
    player->FID = c.session.players->Count();
    c.session.players->Add(player);
  }
  c.session.players->GetItem(0)->FGameOriginator = true;
  c.session.view.localPlayerIndex = local;
  c.session.view.bidForm = std::make_shared<TBidForm>(
      c.session, std::vector<TMajorPowerGroup>{{MajorSetOf(MC::mcGermany, MC::mcItaly)},
                                               {MajorSetOf(MC::mcJapan)},
                                               {MajorSetOf(MC::mcUSSR)}});
}

TBidForm& FormOf(Computer& c) { return *c.session.view.bidForm; }
TPlayer& PlayerOf(Computer& c, int i) { return *c.session.players->GetItem(i); }

class BiddingOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([](Computer& c) {
      BuildBidding(c, 0);
      return 0;
    });
    net.b.session.view.localPlayerIndex = 1;
    // A new game starts in solitaire mode: the two are online again.
    net.GoOnline();
  }
  // Work done on one computer, then every line settled: both computers
  // must hold the same game.
  template <class Work>
  void On(Computer& c, Work&& work) {
    {
      SessionScope scope(c.session);
      work(c);
    }
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // Cy's step, which reaches the others as one of B's lines.
  void CyStops() {
    On(net.b, [](Computer& c) {
      TRL_BidS record;
      record.Player = 2;
      MakeGRLRecord(c.session, record, TGRLTransaction::New, true);
    });
  }
  TwoComputers net;
};

TEST_F(BiddingOnTwoComputers, EachPlayerGetsItsGroupAlikeOnBothComputers) {
  On(net.a, [](Computer& c) { FormOf(c).BSubmitClick(5); });
  On(net.b, [](Computer& c) { FormOf(c).BSubmitClick(3); });
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(FormOf(c).HighBidPlayer(), 0);
    EXPECT_EQ(FormOf(c).HighBid(), 5);
    return 0;
  });
  // Ann wins the round at A and picks there; B is never asked.
  net.a.messages().ExpectChoice(bid_form_ids::kPickGroup, 1);
  On(net.b, [](Computer& c) { FormOf(c).BNoMoreBidsClick(); });
  On(net.a, [](Computer& c) { FormOf(c).BNoMoreBidsClick(); });
  CyStops();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(PlayerOf(c, 0).CountrySet(), MajorSetOf(MC::mcJapan));
    EXPECT_EQ(PlayerOf(c, 0).FBid, 5);
    EXPECT_EQ(FormOf(c).Groups().size(), 2u);
    return 0;
  });
  // Bob and Cy bid again; Bob, at B, picks; Cy is left the last group.
  On(net.b, [](Computer& c) { FormOf(c).BSubmitClick(2); });
  net.b.messages().ExpectChoice(bid_form_ids::kPickGroup, 0);
  On(net.b, [](Computer& c) { FormOf(c).BNoMoreBidsClick(); });
  CyStops();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(PlayerOf(c, 1).CountrySet(), MajorSetOf(MC::mcGermany, MC::mcItaly));
    EXPECT_EQ(PlayerOf(c, 2).CountrySet(), MajorSetOf(MC::mcUSSR));
    EXPECT_EQ(PlayerOf(c, 2).FBid, -7);
    EXPECT_TRUE(FormOf(c).BiddingEnded());
    std::vector<std::string> texts;
    for (const auto& m : c.messages().Shown()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Ann won the bidding with a bid of 5.",
                         "Bob won the bidding with a bid of 2.",
                         "Cy is the last player and gets the remaining group for a bid of -7.",
                     }));
    return 0;
  });
}

}  // namespace bid_two_computers_test
}  // namespace veltrana
