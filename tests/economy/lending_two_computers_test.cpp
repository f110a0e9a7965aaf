// The lending phase, its dialog and its records on two computers of an online game: the
// phase played out by every power's close; an agreement made
// on one computer reaches the other's open lending dialog, listed again in
// its four columns; and the new-game, selectability, rename, first-cycle and
// notional-supply records change both computers alike.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "economy/lending_form.h"
#include "countries/trade_agreement.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_units.h"
#include "support/game_fixture.h"
#include "support/lending_player.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace lending_two_computers_test {

using namespace testing;
using MC = TMajorCountries;

// Anna (the Axis) at the first computer, Ben (the Allies) at the second,
// in the turn's reinforcement phase; Germany and Italy at war with the
// Commonwealth, so that they may lend to each other.
void BuildLendingGame(Computer& c, std::int32_t localPlayer) {
  BuildTwoPlayerGame(c, 2, localPlayer);
  CountryState& cs = *c.session.countries;
  for (MC power : {MC::mcGermany, MC::mcItaly}) {
    cs.Major(power)->SetRelations(cs.Major(MC::mcCommonwealth)->ID, TRelations::crWar);
    cs.Major(MC::mcCommonwealth)->SetRelations(cs.Major(power)->ID, TRelations::crWar);
  }
  c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  c.session.Game()->BypassPhase(TPhase::pReinforcement);
}

TEST(LendingOnTwoComputers, AnAgreementMadeOnOneComputerRelistsTheOthersOpenDialog) {
  TwoComputers net;
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    BuildLendingGame(*c, c == &net.a ? 0 : 1);
    c->session.Game()->BypassPhase(TPhase::pLending);
    c->session.Game()->NeedToDecideMajorPowers = kAnnasPowers | kBensPowers;
  }
  // Ben looks at the agreements; Anna's dialog makes one.
  std::shared_ptr<TLendingForm> bens;
  {
    SessionScope scope(net.b.session);
    bens = std::make_shared<TLendingForm>(net.b.session);
    net.b.session.view.lendingForm = bens;
    bens->ListCurrentTrades();
    bens->FormShow();
  }
  ASSERT_EQ(bens->TradeList().size(), 1u);
  int changes = 0;
  bens->Changed = [&changes] { ++changes; };
  {
    SessionScope scope(net.a.session);
    auto annas = std::make_shared<TLendingForm>(net.a.session);
    net.a.session.view.lendingForm = annas;
    annas->ListCurrentTrades();
    net.a.shell().dialogFakes[TNewTradeForm::kDialogNumber] = [&net] {
      TNewTradeForm& f = *net.a.session.view.newTradeForm;
      f.EBuildPointsChange(3);
      f.OKClick();
      return 1;
    };
    annas->NewButClick();
  }
  net.Settle();
  EXPECT_GT(changes, 0);
  ASSERT_EQ(bens->TradeList().size(), 2u);
  EXPECT_EQ(bens->TradeList()[0], (std::array<std::string, 4>{"Lender", "Recipient", "Status", "Resources"}));
  EXPECT_EQ(bens->TradeList()[1][2], "Temporary");
  EXPECT_EQ(bens->TradeList()[1][3], "3 build points");
  EXPECT_EQ(bens->Curr_T_A, net.b.session.tradeAgreements->GetItem(0));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Listing the agreement's entries on Ben's computer alone changes nothing
  // the two share.
  {
    SessionScope scope(net.b.session);
    bens->FormShow();
  }
  EXPECT_EQ(bens->Curr_T_A->Trade_Res_Count, 3);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The lending phase played out on two computers: Ben's computer, the
// master, sets it; each computer opens the lending dialog for its powers in
// turn at a control step, never inside an effect. Anna's player makes one
// agreement (the seed's first choice is to make one), every dialog closes
// with "OK - Done" (a power with nothing to do is done unshown), and when
// the last power's 14 is in both computers stand in the initiative with the
// agreement, alike.
TEST(LendingOnTwoComputers, EveryPowersCloseEndsThePhaseAlikeOnBothComputers) {
  TwoComputers net;
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    BuildLendingGame(*c, c == &net.a ? 0 : 1);
  }
  const std::shared_ptr<LendingPlay> annas = PlayLendingDialogs(net.a, 3u);
  const std::shared_ptr<LendingPlay> bens = PlayLendingDialogs(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(IsMasterComputer(net.b.session));
    net.b.session.Game()->SetPendingPhase(TPhase::pLending);
  }
  const auto movedOn = [&net] {
    return net.a.session.Game()->Phase() == TPhase::pInitiative &&
           net.b.session.Game()->Phase() == TPhase::pInitiative &&
           TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) == 0;
  };
  bool lendingEntered = false;
  for (int i = 0; i < 200 && !movedOn(); ++i) {
    TwoComputers::Step(net.b);
    TwoComputers::Step(net.a);
    lendingEntered = lendingEntered || net.a.session.Game()->Phase() == TPhase::pLending;
  }
  ASSERT_TRUE(movedOn());
  EXPECT_TRUE(lendingEntered);
  EXPECT_GE(annas->shown, 1);
  EXPECT_EQ(annas->agreementsMade, 1);
  EXPECT_EQ(bens->agreementsMade, 0);
  net.OnBoth([](Computer& c) {
    const TTradeAgreementTable& table = *c.session.tradeAgreements;
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetItem(0)->CountrySource, c.session.countries->Major(MC::mcGermany));
    EXPECT_EQ(c.session.Game()->NeedToDecideMajorPowers & (kAnnasPowers | kBensPowers), 0) << "every 14 came";
    EXPECT_EQ(c.session.view.lendingForm, nullptr);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A German corps at kLand (unit 0) and a German cruiser in production
// (unit 1) on both computers, and one land combat: the corps attacks
// kOtherLand.
void BuildRecordsGame(Computer& c) {
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalCountries.set();
  c.session.setup.legalMajorCountries = 0x1FF;
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pInitiative);
  c.session.Game()->BypassDate(TDate(TTurn::tJanFeb, 1941));
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  c.session.map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  c.session.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1939);
  corps->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  auto* cruiser = new TNavalUnit("Cruiser", fixture::Germany, TUnitType::utCruiser, 1939);
  cruiser->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tJanFeb);
}

struct RecordCase {
  const char* name;
  std::function<void(Computer&)> before;  // on both computers
  std::function<void(Computer&)> make;    // on computer A
  std::function<void(Computer&)> check;   // on both computers
};

template <class R>
void Make(Computer& c, R record) {
  SessionScope scope(c.session);
  MakeGRLRecord(c.session, record, TGRLTransaction::New, false);
}

TEST(RecordsOnTwoComputers, EachRecordChangesBothComputersAlike) {
  const RecordCase cases[] = {
      {"549 gives the new game's set-up its choice", nullptr,
       [](Computer& c) {
         TRL_BoCh r;
         r.BidOrChoose = true;
         Make(c, r);
       },
       [](Computer& c) { EXPECT_TRUE(c.session.setup.BidOrChoose); }},
      {"552 works out the selectable units again",
       [](Computer& c) { c.session.gameUnits->GetItem(0)->SetSelectable(true); },
       [](Computer& c) { Make(c, TRL_ChSl{}); },
       [](Computer& c) {
         EXPECT_FALSE(c.session.gameUnits->GetItem(0)->Selectable()) << "nobody moves in the initiative";
       }},
      {"556 renames the unit", nullptr,
       [](Computer& c) {
         TRL_URen r;
         r.CUnitID = 0;
         r.NewName = "Afrika Korps";
         Make(c, r);
       },
       [](Computer& c) { EXPECT_EQ(c.session.gameUnits->GetItem(0)->Name(), "Afrika Korps"); }},
      {"558 starts the ship's first cycle", nullptr,
       [](Computer& c) {
         TRL_FrCy r;
         r.UNum = 1;
         r.InFirstCycle = true;
         Make(c, r);
       },
       [](Computer& c) {
         EXPECT_TRUE(dynamic_cast<TNavalUnit&>(*c.session.gameUnits->GetItem(1)).FirstCycle());
       }},
      {"563 supplies the combat's notional defender",
       [](Computer& c) {
         const TSendGRLScope quiet(c.session, false);
         c.session.landCombats->AddLAUnit(
             c.session, dynamic_cast<TLandUnit&>(*c.session.gameUnits->GetItem(0)), kOtherLand);
       },
       [](Computer& c) {
         TRL_LCSn r;
         r.CombatIndex = 0;
         Make(c, r);
       },
       [](Computer& c) {
         ASSERT_EQ(c.session.landCombats->Count(), 1);
         EXPECT_TRUE(c.session.landCombats->GetItem(0)->NotionalSupplied);
       }},
  };
  for (const RecordCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    TwoComputers net;
    net.SameGame([&](Computer& c) {
      BuildRecordsGame(c);
      if (rc.before) rc.before(c);
      return 0;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    rc.make(net.a);
    net.Settle();
    net.OnBoth(rc.check);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

}  // namespace lending_two_computers_test
}  // namespace veltrana
