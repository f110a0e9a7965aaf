// A major power liberates Poland (record 484, decided on this computer):
// half of each type of Poland's conquered units, rounded up, come back to
// the force pool by 487s, one transaction per type; an Axis plane left in a
// hex the liberation hands back to the Allies goes to the rebase stack. On
// two computers only the liberator's draws and sends the 487s. Italy's
// player, China's two halves, a Commonwealth member bringing the
// Commonwealth back, and a holder's answer (575) on one computer.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/minor_country.h"
#include "game/player.h"
#include "phases/impulse_fixture.h"
#include "support/logged_lines.h"
#include "support/shared_game_text.h"
#include "support/two_computers.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_liberation_claims.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace liberation_test {

using MC = TMajorCountries;

class Liberation : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    poland()->Conqueror = major(MC::mcGermany);
    poland()->SetControllingMajorPower(major(MC::mcGermany));
  }
  TMinorCountry* poland() {
    return session().countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
  }
  TUnit* Conquered(TUnitType Type) {
    auto* unit = new TLandUnit("Pol", false, fixture::Poland, Type, 1939);
    unit->MoveToConqueredPool();
    return unit;
  }
  void Liberate(TCountryID Liberator = fixture::USSR, TCountryID Country = fixture::Poland) {
    TRL_Libr record;
    record.Liberate = true;
    record.Liberator = Liberator;
    record.CNum = Country;
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  }
  TGovernedArea* area(TCountryID id) { return session().countries->AllCountries.GetItem(id); }
  // A land hex of the country, held by the holder, with no unit in it.
  void Held(TSmallPoint Hex, TCountryID Country, TCountryID Holder) {
    session().map->SetTerrain(Hex.x, Hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(Hex.x, Hex.y, Country);
    session().map->SetHexControlID(Hex.x, Hex.y, Holder);
  }
  // The transaction numbers of the 487s logged, one per line.
  std::vector<std::string> ReturnTransactions() {
    std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
    std::vector<std::string> transactions;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("487,", 0) != 0) continue;
      const std::size_t entry = line.find(',') + 1;
      const std::size_t trans = line.find(',', entry) + 1;
      transactions.push_back(line.substr(trans, line.find(',', trans) - trans));
    }
    return transactions;
  }
  std::int32_t InForcePool(TUnitType Type) {
    std::int32_t n = 0;
    const TCountryUnitList& units = poland()->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* U = units.GetItem(i);
      n += U->UnitType() == Type && U->UnitPlace() == TUnitPlacement::upForcePool;
    }
    return n;
  }
};

struct Returned {
  int infantry;  // conquered
  int armour;
  int infantryBack;
  int armourBack;
  std::size_t transactions;
};

class LiberationReturns : public Liberation, public ::testing::WithParamInterface<Returned> {};

TEST_P(LiberationReturns, HalfOfEachTypeComesBackRoundedUpInATransactionPerType) {
  const Returned& c = GetParam();
  for (int i = 0; i < c.infantry; ++i) Conquered(TUnitType::utInfantry);
  for (int i = 0; i < c.armour; ++i) Conquered(TUnitType::utArmor);
  Liberate();
  EXPECT_EQ(InForcePool(TUnitType::utInfantry), c.infantryBack);
  EXPECT_EQ(InForcePool(TUnitType::utArmor), c.armourBack);
  const std::vector<std::string> transactions = ReturnTransactions();
  EXPECT_EQ(transactions.size(), static_cast<std::size_t>(c.infantryBack + c.armourBack));
  EXPECT_EQ(std::set<std::string>(transactions.begin(), transactions.end()).size(), c.transactions);
  EXPECT_EQ(poland()->Liberator, major(MC::mcUSSR));
  EXPECT_EQ(poland()->Conqueror, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Counts, LiberationReturns,
                         ::testing::Values(Returned{1, 0, 1, 0, 1}, Returned{4, 0, 2, 0, 1},
                                           Returned{5, 0, 3, 0, 1}, Returned{3, 1, 2, 1, 2}));

// Poland's land held by Germany goes back to Poland; the German plane
// there is stranded in an Allied hex and must rebase. Germany's own
// infantry stays where it is (land units are not rebased).
TEST_F(Liberation, AnAxisPlaneLeftInALiberatedHexMustRebase) {
  session().map->SetHexCountryID(kLand.x, kLand.y, fixture::Poland);
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  Conquered(TUnitType::utInfantry);
  TAirUnit* plane = Plane(TUnitType::utFighter, fixture::Germany, kLand);
  Liberate();
  EXPECT_EQ(session().map->HexControlID(kLand.x, kLand.y), fixture::Poland);
  const TUnitStacks& s = stacks();
  bool rebasing = false;
  for (std::int32_t i = 0; i < s.RebaseStack.Count(); ++i) rebasing |= s.RebaseStack.GetItem(i) == plane;
  EXPECT_TRUE(rebasing || game().DigressionInProgress) << "the plane is sent away";
}

// Italy, with no player of its own, first takes Germany's (Ben's), then
// passes to its liberator's (Anna's).
TEST_F(Liberation, ItalyWithoutAPlayerTakesGermanysThenPassesToTheLiberators) {
  TPlayer* anna = session().players->GetItem(0);
  TPlayer* ben = session().players->GetItem(1);
  TMajorCountry* italy = major(MC::mcItaly);
  italy->Player = nullptr;
  anna->FCountrySet &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcItaly, MC::mcGermany));
  major(MC::mcGermany)->Player = ben;
  ben->FCountrySet |= MajorSetOf(MC::mcGermany);
  italy->Conqueror = major(MC::mcCommonwealth);
  Liberate(fixture::Japan, fixture::Italy);
  EXPECT_EQ(italy->Player, anna);
  EXPECT_TRUE(InMajorSet(anna->FCountrySet, MC::mcItaly));
  EXPECT_FALSE(InMajorSet(ben->FCountrySet, MC::mcItaly));
  EXPECT_EQ(italy->Conqueror, nullptr);
}

// A liberated Chinese hex at Sian goes to Communist China, one elsewhere
// (Chungking) to Nationalist China.
TEST_F(Liberation, ChinasHexesGoToItsTwoHalves) {
  constexpr TSmallPoint kSian{60, 30}, kChungking{62, 30};
  session().map->NamedPlaces = std::make_unique<TNamedPlaces>();
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == "Sian") session().map->NamedPlaces->Hexes[i] = kSian;
  }
  Held(kSian, fixture::China, fixture::Japan);
  Held(kChungking, fixture::China, fixture::Japan);
  area(fixture::China)->Conqueror = major(MC::mcJapan);
  Liberate(fixture::UnitedStates, fixture::China);
  EXPECT_EQ(session().map->HexControlID(kSian.x, kSian.y), fixture::CommunistChina);
  EXPECT_EQ(session().map->HexControlID(kChungking.x, kChungking.y), fixture::NationalistChina);
}

// A Commonwealth member liberated while the Commonwealth is conquered
// frees the Commonwealth as well.
TEST_F(Liberation, AMembersLiberationLiberatesTheCommonwealth) {
  auto* member = AddNamedCountry<TMinorCountry>(*session().countries, "New Zealand");
  session().countries->CommonwealthMembers.set(member->ID);
  member->Conqueror = major(MC::mcJapan);
  major(MC::mcCommonwealth)->Conqueror = major(MC::mcGermany);
  Liberate(fixture::UnitedStates, member->ID);
  EXPECT_EQ(member->Conqueror, nullptr);
  EXPECT_EQ(major(MC::mcCommonwealth)->Conqueror, nullptr);
}

// A Polish hex the Commonwealth holds, empty, is returned only as the
// Commonwealth's player answers; the answer is record 575.
TEST_F(Liberation, AHolderOfTheLiberatorsSideIsAskedAndItsAnswerIsRecorded) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Held(kOtherLand, fixture::Poland, fixture::Commonwealth);
    area(fixture::Poland)->Conqueror = major(MC::mcGermany);
    messages().questionTexts.clear();
    messages().ExpectYesNo("liberation.return_territory", yes);
    const std::int32_t answers = Count("575");
    Liberate();
    EXPECT_EQ(messages().PendingAnswers(), 0u);
    ASSERT_FALSE(messages().questionTexts.empty());
    EXPECT_EQ(messages().questionTexts.back(), "Return territory to Poland (Commonwealth)?");
    EXPECT_EQ(Count("575"), answers + 1);
    EXPECT_EQ(session().map->HexControlID(kOtherLand.x, kOtherLand.y),
              yes ? fixture::Poland : fixture::Commonwealth);
  }
}

// The USSR (Ben's) liberates Poland: Ben's computer builds 484, draws
// three of Poland's five conquered infantry and sends their 487s; Anna's
// computer draws nothing and takes the same three from those lines.
TEST(LiberationOnTwoComputers, OnlyTheLiberatorsComputerDrawsTheReturningUnits) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    TGovernedArea* poland = c.session.countries->AllCountries.GetItem(fixture::Poland);
    poland->Conqueror = c.session.countries->Major(MC::mcGermany);
    poland->SetControllingMajorPower(c.session.countries->Major(MC::mcGermany));
    for (int i = 0; i < 5; ++i) {
      (new TLandUnit("Pol", false, fixture::Poland, TUnitType::utInfantry, 1939))->MoveToConqueredPool();
    }
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    TRL_Libr record;
    record.Liberate = true;
    record.Liberator = fixture::USSR;
    record.CNum = fixture::Poland;
    MakeGRLRecord(net.b.session, record, TGRLTransaction::New, true);
  }
  net.Settle();
  std::vector<std::set<std::int32_t>> back;
  net.OnBoth([&back](Computer& c) {
    std::set<std::int32_t> ids;
    const TCountryUnitList& units =
        c.session.countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry()->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      if (units.GetItem(i)->UnitPlace() == TUnitPlacement::upForcePool) ids.insert(units.GetItem(i)->ID);
    }
    back.push_back(ids);
  });
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].size(), 3u);
  EXPECT_EQ(back[0], back[1]);
  const std::vector<std::string> fromB = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(fromB.begin(), fromB.end(), "487"), 3);
  const std::vector<std::string> fromA = SentKinds(net.a, 0);
  EXPECT_EQ(std::count(fromA.begin(), fromA.end(), "487"), 0);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
}

}  // namespace liberation_test
}  // namespace veltrana::testing
