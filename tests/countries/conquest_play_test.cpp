// A country conquered during play: its units' fates, its ships' dice (drawn
// on one computer only) and the conquest on two computers alike.

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "countries/conquest_play.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_end_of_turn.h"
#include "phases/turn_fixture.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {
namespace conquest_play_test {

using MC = TMajorCountries;

class ConquestInPlay : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    X = AddCountry<TMinorCountry>("Testland");
    X->SetControllingMajorPower(major(MC::mcCommonwealth));
    X->HasHexes = true;
  }
  void Conquer(bool complete) {
    major(MC::mcGermany)->ConquerCountry(*X, complete, false, false, false);
  }
  template <class U, class... A>
  U* Pooled(TUnitPlacement place, A&&... args) {
    U* unit = new U(std::forward<A>(args)...);
    unit->MoveInto(Pool(place), false);
    return unit;
  }

  TMinorCountry* X = nullptr;
};

// Each kind of unit of a completely conquered country meets its own fate:
// most leave the game as conquered, forts are removed, a warlord goes back
// to its force pool, partisans stay, saved points go to the conqueror.
TEST_F(ConquestInPlay, EachKindOfUnitMeetsItsFateWhenTheCountryFalls) {
  const TCountryID x = X->ID;
  auto* infantry = Pooled<TLandUnit>(TUnitPlacement::upForcePool, "Inf", false, x,
                                     TUnitType::utInfantry, 1940);
  auto* warlord = Pooled<TLandUnit>(TUnitPlacement::upReserve, "Warlord", false, x,
                                    TUnitType::utWarlord, 1940);
  auto* partisan = Pooled<TLandUnit>(TUnitPlacement::upForcePool, "Partisan", false, x,
                                     TUnitType::utPartisan, 1940);
  auto* fort = Pooled<TSpecialUnit>(TUnitPlacement::upForcePool, x, 1940, TUnitType::utFort);
  auto* points = Pooled<TSpecialUnit>(TUnitPlacement::upForcePool, x, 1940, TUnitType::utOilPoints);
  Conquer(true);
  EXPECT_EQ(X->Conqueror, major(MC::mcGermany));
  EXPECT_TRUE(X->CompletelyConquered);
  EXPECT_TRUE(infantry->BeenConquered);
  EXPECT_TRUE(warlord->InForcePool);
  EXPECT_TRUE(partisan->InForcePool);
  EXPECT_FALSE(partisan->BeenConquered || partisan->BeenRemoved);
  EXPECT_TRUE(fort->BeenRemoved);
  EXPECT_EQ(points->Country(), major(MC::mcGermany)->ID);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().front().text, "Testland was completely conquered by Germany.");
}

// The ships of a fallen minor go to its controlling power: the Commonwealth
// keeps a convoy, any other ship goes to the United Kingdom, or to Canada
// while the United Kingdom is conquered.
TEST_F(ConquestInPlay, ShipsGoToTheUnitedKingdomOrCanadaAndConvoysToTheCommonwealth) {
  TGovernedArea* canada = AddCountry<TMinorCountry>("Canada");
  for (bool ukConquered : {false, true}) {
    SCOPED_TRACE(ukConquered ? "the United Kingdom conquered" : "the United Kingdom holds");
    X->CompletelyConquered = false;
    X->Conqueror = nullptr;
    country(fixture::UnitedKingdom)->Conqueror = ukConquered ? major(MC::mcGermany) : nullptr;
    TNavalUnit* convoy = Ship(TUnitType::utConvoy, X->ID);
    TNavalUnit* cruiser = Ship(TUnitType::utCruiser, X->ID);
    Place(*convoy, kSea);
    Place(*cruiser, kSea);
    Conquer(true);
    EXPECT_EQ(convoy->Country(), major(MC::mcCommonwealth)->ID);
    EXPECT_EQ(cruiser->Country(), ukConquered ? canada->ID : fixture::UnitedKingdom);
  }
}

// A country that falls but not completely is asked for a new home; with
// none to offer the answer (255) still travels and ends the wait, and the
// country keeps no new home.
TEST_F(ConquestInPlay, ANewHomeWithNoneToOfferEndsTheWait) {
  session().control.NewHomeChosen = false;
  Conquer(false);
  EXPECT_TRUE(session().control.NewHomeChosen);
  EXPECT_EQ(X->NewHomeCountry, nullptr);
  EXPECT_EQ(X->Conqueror, major(MC::mcGermany));
  EXPECT_FALSE(X->CompletelyConquered);
  EXPECT_TRUE(X->ConqueredThisTurn);
}

// A ship being built for a country that falls is rolled for: 1-2 give it
// to its controller's side and 6+ to the conqueror's, whose powers choose
// the new owner (553, dialog 33, 374: closed at once, the first eligible
// power of the side keeps it); 3-5 sink it.
TEST_F(ConquestInPlay, AShipInProductionIsRolledFor) {
  for (int roll : {1, 4, 7}) {
    SCOPED_TRACE(roll);
    X->CompletelyConquered = false;
    X->Conqueror = nullptr;
    X->ConqueredThisTurn = false;
    auto* ship = Pooled<TNavalUnit>(TUnitPlacement::upProduction, "Ship", X->ID,
                                    TUnitType::utCruiser, 1940);
    ship->InProduction = true;
    session().view.options.PickDice = true;
    messages().ExpectNumber("dice.number", roll);
    int shown = 0;
    shell().dialogFakes[33] = [&] {
      ++shown;
      return 1;
    };
    Conquer(false);
    EXPECT_TRUE(session().control.NewOwnersAlliedDone && session().control.NewOwnersAxisDone);
    if (roll == 4) {
      EXPECT_EQ(shown, 0);
      EXPECT_TRUE(UnitStacks(session()).DestroyedStack->UnitInStack(ship) || ship->Destroyed());
    } else {
      EXPECT_EQ(shown, 1);
      EXPECT_FALSE(ship->Destroyed());
      const TMajorCountry* owner = ship->ControllingMajorPower();
      ASSERT_NE(owner, nullptr);
      EXPECT_EQ(owner->Side(), roll == 1 ? TSides::sdAllied : TSides::sdAxis);
    }
    ship->InProduction = false;
    ship->MoveToConqueredPool();
    ship->BeenConquered = true;
  }
}

// The parts of the state in which the two computers differ.
std::string PartedDigests(TwoComputers& net) {
  const auto pa = StateDigestParts(net.a.session, TDigestScope::SharedByComputers);
  const auto pb = StateDigestParts(net.b.session, TDigestScope::SharedByComputers);
  std::string parted;
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    if (pa[i] != pb[i]) parted += pa[i].first + " ";
  }
  return parted;
}

// Record 362 with a conquest: both computers conquer Spain from the record,
// each acknowledging it with its own 117 (what both make alike never
// travels), so neither waits inside the record's effect for a line: the
// harness steps no computer from within its own wait. Spain's units leave
// the game alike.
TEST(ConquestOnTwoComputers, AMinorConqueredFromARecordEndsAlike) {
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, 2, local);
    StandAfterSetup(c.session);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    c.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(c.session);
    auto* corps = new TLandUnit("Inf", false, fixture::Spain, TUnitType::utInfantry, 1940);
    corps->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
  }
  net.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TRL_LegC record;
    record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
    record.Value = false;
    record.CNum = fixture::Spain;
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TGovernedArea* spain = c.session.countries->AllCountries.GetItem(fixture::Spain);
    EXPECT_EQ(spain->Conqueror, c.session.countries->Major(MC::mcGermany));
    EXPECT_TRUE(c.session.control.ConquestAcknowledged);
    EXPECT_TRUE(c.session.gameUnits->GetItem(0)->BeenConquered);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  for (Computer* c : {&net.a, &net.b}) {
    for (const std::string& line : c->transport().sent) EXPECT_NE(line.rfind("117,", 0), 0u) << line;
  }
}

// A Spanish ship being built when Germany takes Spain (the record made on
// the master, Ben's computer, which draws the ship's die: 7, the
// conqueror's side chooses) and sends 553;
// Germany's computer (Anna's) opens the new-owner dialog, whose 84 and 374
// travel; both computers end alike with the ship German.
TEST(ConquestOnTwoComputers, AConqueredShipsNewOwnerIsChosenOnTheDecidersComputer) {
  TwoComputers net;
  TCountryID germany = 0;
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, 2, local);
    StandAfterSetup(c.session);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    c.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(c.session);
    auto* ship = new TNavalUnit("Ship", fixture::Spain, TUnitType::utCruiser, 1940);
    ship->MoveInto({TUnitPlacement::upProduction, 0, 0, TTurn::tJanFeb}, false);
    ship->InProduction = true;
    germany = c.session.countries->Major(MC::mcGermany)->ID;
  }
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    c->events().AddPump([c] {
      if (TwoComputers::Waiting(*c) <= 0) return false;
      TwoComputers::Step(*c);
      return true;
    });
  }
  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 7);
  int shownOnA = 0;
  int shownOnB = 0;
  net.a.shell().dialogFakes[33] = [&] {
    ++shownOnA;
    return 1;
  };
  net.b.shell().dialogFakes[33] = [&] {
    ++shownOnB;
    return 1;
  };
  {
    SessionScope scope(net.b.session);
    TRL_LegC record;
    record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
    record.Value = false;
    record.CNum = fixture::Spain;
    MakeGRLRecord(net.b.session, record, TGRLTransaction::New, false);
  }
  net.Settle();
  EXPECT_EQ(shownOnA, 1);
  EXPECT_EQ(shownOnB, 0);
  net.OnBoth([&](Computer& c) {
    const TUnit* ship = c.session.gameUnits->GetItem(0);
    EXPECT_EQ(ship->Country(), germany);
    EXPECT_TRUE(c.session.control.NewOwnersAlliedDone && c.session.control.NewOwnersAxisDone);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "553"), 1);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "553"), 0);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "84"), 1);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "374"), 1);
}

// A disrupted British cruiser in a Spanish port when Germany takes Spain
// (record 362) is overrun inside the conquest every computer makes: the
// master (Ben's computer) draws its fate, 3, and its dice record travels;
// Anna's computer waits for that roll and sinks the ship itself. Alike
// whichever computer made the record.
class ConquestOverrunOnTwoComputers : public ::testing::TestWithParam<bool> {};

TEST_P(ConquestOverrunOnTwoComputers, AnOverrunShipsFateDrawnOnTheMasterTravels) {
  const bool madeOnMaster = GetParam();
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    BuildTwoPlayerGame(c, 2, local);
    StandAfterSetup(c.session);
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    c.session.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(c.session);
    TMap& map = *c.session.map;
    map.SetTerrain(kLand.x, kLand.y, TTerrainTypes::teClear);
    map.SetHexCountryID(kLand.x, kLand.y, fixture::Spain);
    map.SetHexControlID(kLand.x, kLand.y, fixture::Spain);
    map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
    auto* cruiser = new TNavalUnit("Cruiser", c.session.countries->Major(MC::mcCommonwealth)->ID,
                                   TUnitType::utCruiser, 1940);
    cruiser->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    cruiser->SetDisrupted(true);
  }
  net.GoOnline();
  for (Computer* c : {&net.a, &net.b}) {
    c->events().AddPump([c] {
      if (TwoComputers::Waiting(*c) <= 0) return false;
      TwoComputers::Step(*c);
      return true;
    });
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 3);
  {
    Computer& maker = madeOnMaster ? net.b : net.a;
    SessionScope scope(maker.session);
    TRL_LegC record;
    record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
    record.Value = false;
    record.CNum = fixture::Spain;
    MakeGRLRecord(maker.session, record, TGRLTransaction::New, false);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TUnit* cruiser = c.session.gameUnits->GetItem(0);
    EXPECT_FALSE(cruiser->OnMap);
    EXPECT_TRUE(cruiser->Destroyed());
    EXPECT_TRUE(c.session.control.OverrunShipRolls.empty());
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << PartedDigests(net);
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  // The roll and the note that it was set by hand.
  EXPECT_GE(std::count(fromB.begin(), fromB.end(), "548"), 1);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "548"), 0);
}

INSTANTIATE_TEST_SUITE_P(WhoMakesTheRecord, ConquestOverrunOnTwoComputers, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Master" : "Other"); });

}  // namespace conquest_play_test
}  // namespace veltrana::testing
