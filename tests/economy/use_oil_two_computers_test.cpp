// The use-oil ledger on two computers of an online game: Germany (Anna, the
// first computer) draws less than half a point from a well and closes its
// dialog; the draw travels as record 595, so Italy (Ben's here, the second
// computer) is offered only what is left of the shared well, and both
// computers hold the same state. A line a correct peer could not send is
// refused and changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/oil_ledger.h"
#include "economy/use_oil_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_oil_ledger.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "two_player_stack_game.h"
#include "units/land_unit.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace use_oil_two_computers_test {

using namespace testing;
using MC = TMajorCountries;

// Anna plays Germany and Japan, Ben Italy and the Allies; Germany and Italy
// fight the Commonwealth, so they cooperate. A German well in kLand; at sea
// two disorganised German armoured corps and one Italian.
void BuildOilGame(Computer& c, std::int32_t localPlayer) {
  BuildTwoPlayerStackGame(c, localPlayer, TPhase::pUseOil);
  Session& s = c.session;
  s.players->GetItem(0)->FCountrySet = MajorSetOf(MC::mcGermany, MC::mcJapan);
  s.players->GetItem(1)->FCountrySet = static_cast<TMajorCountrySet>(kBensPowers | MajorSetOf(MC::mcItaly));
  s.countries->LinkPlayersToMPs(s.players.get());
  CountryState& cs = *s.countries;
  for (MC power : {MC::mcGermany, MC::mcItaly}) {
    cs.Major(power)->SetRelations(cs.Major(MC::mcCommonwealth)->ID, TRelations::crWar);
    cs.Major(MC::mcCommonwealth)->SetRelations(cs.Major(power)->ID, TRelations::crWar);
  }
  if (localPlayer == 1) s.Game()->FLocalMajorPower = cs.Major(MC::mcItaly);
  SetOption(TOptionalRule::OilRules, true);
  AddOilWells(*s.map, kLand, 1, cs.Major(MC::mcGermany));
  for (TCountryID country : {fixture::Germany, fixture::Germany, fixture::Italy}) {
    auto* u = new TLandUnit("Panzer", false, country, TUnitType::utArmor, 1939);
    u->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    u->AtSea = true;
    u->SetDisrupted(true);
  }
  s.Game()->NeedToDecideMajorPowers = static_cast<TMajorCountrySet>(kAnnasPowers | kBensPowers);
  CreateOrEmptyOilLedger(s);
}

class UseOilOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.GoOnline();
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      BuildOilGame(*c, c == &net.a ? 0 : 1);
    }
  }
  TwoComputers net;
};

TEST_F(UseOilOnTwoComputers, WhatGermanyLeavesInAWellIsOfferedToItalyOnTheOtherComputer) {
  {
    SessionScope scope(net.a.session);
    auto form = std::make_shared<TUseOilForm>(net.a.session);
    *UseOilFormSlot(net.a.session) = form;
    form->InitializeTables();
    form->FormShow();
    ASSERT_EQ(form->UnitsToOil.size(), 2u) << "Germany's own units";
    form->ReorgAllButClick();
    ASSERT_EQ(form->OilLocations[0].OilUsed, TCurrency::FromRaw(4000));
    EXPECT_TRUE(form->OKEnabled) << "0.4 rounds to no point to expend";
    form->OKButClick();
    FreeUseOilForm(net.a.session);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.b.session);
  Session& b = net.b.session;
  ASSERT_NE(PhaseOilLedger(b), nullptr);
  ASSERT_EQ(PhaseOilLedger(b)->Entries().size(), 1u);
  EXPECT_EQ(PhaseOilLedger(b)->Entries()[0].OilUsed, TCurrency::FromRaw(4000));
  EXPECT_NE(LedgerSite(b, 0)->Curr_Action(), TResourceAction::raUsed) << "less than half: not expended";
  TUseOilForm italy(b);
  italy.InitializeTables();
  EXPECT_TRUE(italy.NoUseableOil) << "the well is Germany's";
  italy.CoopOilClick(true);
  ASSERT_EQ(italy.UnitsToOil.size(), 1u);
  ASSERT_EQ(italy.OilGrid().size(), 2u);
  EXPECT_EQ(italy.OilGrid()[1][2], ".6");
  EXPECT_EQ(italy.LOilAvailable, ".6");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "a dialog's look changes nothing";
}

TEST_F(UseOilOnTwoComputers, ALedgerLineNoCorrectPeerSendsIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    std::uint8_t type;
    std::int32_t index;
    TSmallPoint hex;
    std::int32_t used;
  };
  const Case cases[] = {
      {"an unknown type", 4, 0, kLand, 100},
      {"no such site", 0, 7, kLand, 100},
      {"the site elsewhere", 0, 0, kOtherLand, 100},
      {"a site of another type", 1, 0, kLand, 100},
      {"more than a point", 0, 0, kLand, 10001},
      {"a unit that is no headquarters' place", 3, 0, kLand, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SessionScope scope(net.a.session);
      TRL_OilL record;
      record.OilType = c.type;
      record.Index = c.index;
      record.Hex = c.hex;
      record.OilUsed = c.used;
      MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false);
    }
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    EXPECT_TRUE(PhaseOilLedger(net.a.session)->Entries().empty());
    EXPECT_TRUE(PhaseOilLedger(net.b.session)->Entries().empty());
  }
}

}  // namespace use_oil_two_computers_test
}  // namespace veltrana
