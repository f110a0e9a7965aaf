// The bidding window shows the bid model and passes its two buttons on: a
// bid made at this computer becomes the high bid, and stopping greys both
// buttons and marks the player done; a bid recorded elsewhere shows at
// once.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "../../countries/country_fixture.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "setup/bid_form_model.h"
#include "setup/forms/bid_form_view.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

class BidFormViewTest : public CountryTest {};

TEST_F(BidFormViewTest, TheWindowShowsTheBiddingAndPassesBidAndStopOn) {
  session().players = std::make_unique<TPlayerTable>();
  for (const char* name : {"Ann", "Bob", "Cy"}) session().players->Add(new TPlayer(name, false, false));
  session().view.localPlayerIndex = 0;
  session().view.bidForm = std::make_shared<TBidForm>(
      session(), std::vector<TMajorPowerGroup>{{MajorSetOf(MC::mcGermany, MC::mcItaly)},
                                               {MajorSetOf(MC::mcJapan)},
                                               {MajorSetOf(MC::mcUSSR)}});
  TBidForm& model = *session().view.bidForm;

  BidFormView view{session(), model};
  view.show();
  EXPECT_TRUE(view.isVisible());
  auto* groups = view.findChild<QListWidget*>(QStringLiteral("BidGroups"));
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->count(), 3);
  EXPECT_EQ(groups->item(1)->text().toStdString(), model.Groups()[1].Caption(session()));
  auto* players = view.findChild<QListWidget*>(QStringLiteral("BidPlayers"));
  ASSERT_EQ(players->count(), 3);
  EXPECT_EQ(players->item(0)->text().toStdString(), "Ann");
  auto* high = view.findChild<QLabel*>(QStringLiteral("HighBid"));
  EXPECT_EQ(high->text().toStdString(), "No bid yet");

  auto* submit = view.findChild<QPushButton*>(QStringLiteral("BSubmit"));
  auto* stop = view.findChild<QPushButton*>(QStringLiteral("BNoMoreBids"));
  EXPECT_EQ(submit->text().toStdString(), "Submit Bid");
  EXPECT_EQ(stop->text().toStdString(), "Stop Bidding");
  view.findChild<QSpinBox*>(QStringLiteral("BidAmount"))->setValue(4);
  submit->click();
  EXPECT_EQ(model.HighBidPlayer(), 0);
  EXPECT_EQ(high->text().toStdString(), "High bid: Ann: 4");
  EXPECT_EQ(players->item(0)->text().toStdString(), "Ann - high bid 4");

  stop->click();
  EXPECT_FALSE(submit->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_EQ(players->item(0)->text().toStdString(), "Ann (Done) - high bid 4");
  // A higher bid from another computer shows at once.
  TRL_Bid other;
  other.Player = 1;
  other.Bid = 6;
  MakeGRLRecord(session(), other, TGRLTransaction::New, false);
  EXPECT_EQ(high->text().toStdString(), "High bid: Bob: 6");
}

}  // namespace
}  // namespace veltrana::testing
