// The set-up groups on the shipped world: captions of the locations, the
// numbering of kept groups, where a group's units go, the designators and
// the scenario lists.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/dice.h"
#include "game/state_digest.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "setup/scenario_setup.h"
#include "setup/unit_designators.h"
#include "shipped_setup_fixture.h"
#include "standins/rule_not_built.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;
using Texts = std::vector<std::string>;

class SetupGroupsTest : public ShippedSetupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadScenario(TScenarioType::scBarbarossa));
    SettingUp(MC::mcGermany);
  }
  TCountryID Id(const char* name) { return session().countries->AllCountries.FindData(name)->ID; }
  // The units a group holds of a type.
  static int Holds(const TSetupStack& stack, TUnitType type) {
    int n = 0;
    for (std::int32_t i = 0; i < stack.Count(); ++i) n += stack.GetItem(i)->UnitType() == type;
    return n;
  }
  // One map group of Germany with these designators; null when dropped.
  TSetupStack* MapGroup(const Texts& units) {
    const std::string germany[] = {"Germany"};
    AddCountrySetupGroup(session(), germany, units);
    return Groups().SetupStackTable.empty() ? nullptr : Groups().SetupStackTable.back().get();
  }
  std::int32_t InForcePool(TUnitType type) {
    std::int32_t n = 0;
    const TCountryUnitList& units = Power(MC::mcGermany).CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      n += units.GetItem(i)->UnitType() == type && units.GetItem(i)->InForcePool;
    }
    return n;
  }
};

TEST_F(SetupGroupsTest, CaptionsOfCountryAndCityLists) {
  struct Case {
    Texts Countries;
    std::string City;
    std::string Caption;
  };
  const Case cases[] = {
      {{"Germany", "Austria", "NOT East Prussia"}, "", "Germany or Austria, but NOT East Prussia"},
      // An excluded country beside a city: the list and the city first.
      {{"Germany", "Austria", "NOT East Prussia"},
       "Warsaw",
       "Germany, Austria or Warsaw, but NOT East Prussia"},
      // Rumania brings its border lands along (Bessarabia, Transylvania,
      // South Dobruja): more than four entries in all shorten its name.
      {{"Hungary", "Rumania", "Bulgaria"}, "", "Hungary, Rum. or Bulgaria"},
      {{"Hungary", "Rumania", "Bulgaria"}, "Warsaw", "Hungary, Rum., Bulgaria or Warsaw"},
      {{"Hungary", "Austria", "Bulgaria"}, "", "Hungary, Austria or Bulgaria"},
      {{""}, "Warsaw", "Warsaw"},
      // More than four entries shorten the Baltic states.
      {{"Lithuania", "Poland", "Latvia", "Estonia", "Finland"},
       "",
       "Lith., Pol., Lat., Est. or Finland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    SettingUp(MC::mcGermany);
    const std::string units[] = {"IN 1"};
    AddCountryCitySetupGroup(session(), c.Countries, c.City, "", units);
    ASSERT_EQ(Groups().SetupGroupCaptions.size(), 1u);
    EXPECT_EQ(Groups().SetupGroupCaptions[0], c.Caption);
  }
  // After the caption only the allowed countries remain, the named ones with
  // their border lands (Eastern Poland, the Finnish Borderlands); a
  // city alone keeps its hex's country in the first entry with no entry in use.
  const TSetupLocation& excluded = Groups().SetupLocationTable.back();
  EXPECT_EQ(excluded.CountryCount, 7);
  SettingUp(MC::mcGermany);
  const std::string units[] = {"IN 1"};
  AddCitySetupGroup(session(), "Warsaw", "", units);
  const TSetupLocation& city = Groups().SetupStackTable.at(0)->Loc;
  EXPECT_EQ(city.CountryCount, 0);
  ASSERT_FALSE(city.CountryInfo.empty());
  EXPECT_EQ(city.CountryInfo[0].Country, Id("Poland"));
  SettingUp(MC::mcGermany);
  AddCountrySetupGroup(session(), Texts{"Germany", "Austria", "NOT East Prussia"}, units);
  const TSetupLocation& list = Groups().SetupLocationTable.at(0);
  EXPECT_TRUE(
      std::none_of(list.CountryInfo.begin(), list.CountryInfo.begin() + list.CountryCount,
                   [&](const TSetupCountryInfo& e) { return e.Country == Id("East Prussia"); }));
}

TEST_F(SetupGroupsTest, CaptionsOfTheOtherKinds) {
  struct Case {
    TSetupLocationType Kind;
    std::string Caption;
  };
  const Case cases[] = {
      {TSetupLocationType::lEurope, "Europe"},  // Barbarossa
      {TSetupLocationType::lFascistTide, "Suez or Cape Town"},
      {TSetupLocationType::lPacificUSAChina, "Pacific, USA, or China"},
      {TSetupLocationType::lProduction, ""},
      {TSetupLocationType::lReplacement, "Naval Replacement"},
  };
  for (const Case& c : cases) {
    TSetupLocation loc;
    loc.LType = c.Kind;
    EXPECT_EQ(SetupLocationText(session(), loc), c.Caption);
  }
  TSetupLocation ports;
  ports.LType = TSetupLocationType::lPorts;
  ports.SeaAreaID = static_cast<std::uint8_t>(session().seaAreas->FindSAID("Baltic Sea"));
  EXPECT_EQ(SetupLocationText(session(), ports), "Baltic Sea ports");
  TSetupLocation warlord;
  warlord.LType = TSetupLocationType::lWarlordHex;
  warlord.SpecificColumn = 250;
  warlord.SpecificRow = 80;
  EXPECT_EQ(SetupLocationText(session(), warlord), "Within 6 hexes of (80, 250)");
  // Elsewhere than in Barbarossa the wider area.
  session().setup.scenario = TScenarioType::scGlobalWar;
  TSetupLocation europe;
  europe.LType = TSetupLocationType::lEurope;
  EXPECT_EQ(SetupLocationText(session(), europe), "Europe, Mid-East, Africa");
}

TEST_F(SetupGroupsTest, KeptGroupsAreNumberedInOrderAndPoolsTakeTheirUnitsAtOnce) {
  const std::string infantry[] = {"IN 1"};
  const std::string nothing[] = {"[Div]", "AR 1"};  // no division without the rule
  AddProductionSetupGroup(session(), TTurn::tSepOct, 1941, false, infantry);
  AddCountrySetupGroup(session(), Texts{"Germany"}, nothing);
  AddCountrySetupGroup(session(), Texts{"Germany"}, infantry);
  AddConstructionPoolGroup(session(), Texts{"SU 1"});
  AddCountrySetupGroup(session(), Texts{"Rumania"}, infantry);
  ASSERT_EQ(Groups().SetupStackTable.size(), 2u);
  EXPECT_EQ(Groups().SetupStackTable[0]->GroupID, 1);
  EXPECT_EQ(Groups().SetupStackTable[1]->GroupID, 2);
  EXPECT_EQ(Groups().SetupGroupCount, 2);
  EXPECT_EQ(Groups().SetupGroupCaptions, (Texts{"Germany", "Rumania"}));
  // The production group's infantry is in production for its turn and year
  // (Germany's pick may draw an infantry corps of the German SS: count all).
  const TUnitTable& units = *session().gameUnits;
  int produced = 0, building = 0;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* u = units.GetItem(i);
    if (u == nullptr) continue;
    if (u->InProduction) {
      ++produced;
      EXPECT_EQ(u->ProductionTurn, TTurn::tSepOct);
      EXPECT_EQ(u->YearArrives(), 1941);
      EXPECT_EQ(u->SetupGroupIndex(), 0);
    }
    building += u->InConstruction;
  }
  EXPECT_EQ(produced, 1);
  EXPECT_EQ(building, 1);
  TUnit* another = Groups().SetupStackTable[0]->GetItem(0);
  EXPECT_EQ(Groups().SetupStackTable[0]->Add(another, 1), 0);
  TSetupLocation production;
  production.LType = TSetupLocationType::lProduction;
  production.Turn = TTurn::tNovDec;
  production.ArrivalYear = 1941;
  TSetupStack stack(production, 3);
  EXPECT_EQ(stack.Add(another, 3), -1);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_TRUE(another->InProduction);
}

TEST_F(SetupGroupsTest, BeforeTheScrapDialogUnitsOnlyGoToSetUpAndNoGroupIsShown) {
  SettingUp(MC::mcGermany, false);
  AddCountrySetupGroup(session(), Texts{"Germany"}, Texts{"IN 2", "CN 3"});
  EXPECT_TRUE(Groups().SetupStackTable.empty());
  EXPECT_EQ(Groups().SetupLocationTable.size(), 0u);  // the stack stayed empty
  // The picks may take units of Germany's parts as well as its own.
  int inSetup = 0;
  const TUnitTable& units = *session().gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (const TUnit* u = units.GetItem(i)) inSetup += u->InSetupTray;
  }
  EXPECT_EQ(inSetup, 2);
}

TEST_F(SetupGroupsTest, DesignatorsYieldTheirUnits) {
  // Fighters of cost 2: a + b join, a are to be chosen; all chosen when b is 0.
  SetOption(TOptionalRule::Divisions, false);
  TSetupStack* group = MapGroup({"F2 3/2"});
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Holds(*group, utFighter), 5);
  EXPECT_EQ(group->AirUnitType[static_cast<int>(TSetupAirUnitType::aF2)], 3);
  for (std::int32_t i = 0; i < group->Count(); ++i) EXPECT_FALSE(group->GetItem(i)->Picked());
  group = MapGroup({"F2 1"});
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->GetItem(0)->Picked());

  // "[Div]" then "AR 1" needs the rule Divisions; artillery does not.
  EXPECT_EQ(MapGroup({"[Div]", "AR 1"}), group);  // dropped: nothing joined
  SetOption(TOptionalRule::Artillery, true);
  group = MapGroup({"[Div]", "AT 1"});
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(InRange(group->GetItem(0)->UnitType(), utArtillery, utMotorizedHeavyAntiAir));

  // An offensive in a map group is a chit, no unit.
  SetOption(TOptionalRule::Offensive, true);
  const std::uint8_t chits = Power(MC::mcGermany).Offensives;
  const std::size_t shown = Groups().SetupStackTable.size();
  MapGroup({"OF 1"});
  EXPECT_EQ(Power(MC::mcGermany).Offensives, chits + 1);
  EXPECT_EQ(Groups().SetupStackTable.size(), shown);

  // A qualifier naming no country ends the list; what came before stays.
  group = MapGroup({"IN 1", "[Atlantis]", "IN 1"});
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 1);
  EXPECT_TRUE(Groups().SetupErrors);
  EXPECT_EQ(trace().lines.back(), "Country Atlantis not found.");
  EXPECT_TRUE(messages().Shown().empty());

  // An unknown code is an error box; the list goes on.
  Groups().SetupErrors = false;
  group = MapGroup({"ZZ 1", "IN 1"});
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Count(), 1);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Unknown unit type ZZ.");
  // A strength that is no number ends the group and gives its number back.
  const std::uint16_t count = Groups().SetupGroupCount;
  EXPECT_THROW(MapGroup({"IN x"}), std::invalid_argument);
  EXPECT_EQ(Groups().SetupGroupCount, count);
}

TEST_F(SetupGroupsTest, AnAirUnitWithNothingToChooseGoesToTheReserveOrStaysWithPilots) {
  for (const bool pilots : {true, false}) {
    SCOPED_TRACE(pilots);
    SetOption(TOptionalRule::Pilots, pilots);
    const std::int32_t before = InForcePool(utFighter);
    EXPECT_EQ(MapGroup({"F2 0/1"}), nullptr);
    EXPECT_EQ(InForcePool(utFighter), pilots ? before - 1 : before);
  }
}

TEST_F(SetupGroupsTest, ConvoysAreOneUnitOfTheirPoints) {
  TSetupStack* group = MapGroup({"CN 82"});
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Count(), 1);
  const auto* convoy = dynamic_cast<const TNavalUnit*>(group->GetItem(0));
  ASSERT_NE(convoy, nullptr);
  EXPECT_EQ(convoy->UnitType(), utConvoy);
  EXPECT_EQ(convoy->Convoy(), 82);
  EXPECT_TRUE(messages().Shown().empty());
  // Points beyond a byte are a fault of the list, not 82 points modulo 256.
  MapGroup({"CN 338"});
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Convoy strength 338 out of range.");
  EXPECT_TRUE(Groups().SetupErrors);
}

TEST_F(SetupGroupsTest, ARepairGroupsShipsGoToRepairDamaged) {
  const TCountryUnitList& units = Power(MC::mcGermany).CUnits();
  TNavalUnit* ship = nullptr;
  for (std::int32_t i = 0; i < units.Count() && ship == nullptr; ++i) {
    auto* naval = dynamic_cast<TNavalUnit*>(units.GetItem(i));
    if (naval != nullptr && naval->UnitType() == utBattleship && naval->InForcePool) ship = naval;
  }
  ASSERT_NE(ship, nullptr);
  AddRepairPoolGroup(session(), Texts{"CS " + ship->Name()});
  EXPECT_TRUE(ship->NeedsRepair);
  EXPECT_TRUE(ship->Damaged());
  EXPECT_TRUE(Groups().SetupStackTable.empty());
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(SetupGroupsTest, UpAndDownTurnProductionGroupsOnly) {
  AddProductionSetupGroup(session(), TTurn::tNovDec, 1941, true, Texts{"SU 1", "[Up]", "SU 1"});
  std::multiset<bool> firstCycle;
  const TCountryUnitList& units = Power(MC::mcGermany).CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(units.GetItem(i));
    if (ship != nullptr && ship->InProduction) firstCycle.insert(ship->FirstCycle());
  }
  EXPECT_EQ(firstCycle, (std::multiset<bool>{false, true}));
  // In a map group "[Down]" changes nothing.
  TSetupStack* group = MapGroup({"[Down]", "IN 1"});
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->Loc.FaceDown);
}

TEST_F(SetupGroupsTest, LibyanArtilleryIsNeverARailwayGunEvenWhenOnlyRailwayGunsAreLeft) {
  ASSERT_TRUE(LoadScenario(TScenarioType::scMissedTheBus));
  SettingUp(MC::mcItaly);
  SetOption(TOptionalRule::Artillery, true);
  // Leave only railway guns in Italy's force pool.
  const TCountryUnitList& units = Power(MC::mcItaly).CUnits();
  int guns = 0;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    if (!InRange(u->UnitType(), utArtillery, utMotorizedHeavyAntiAir)) continue;
    if (u->UnitType() == utRailwayGun) {
      u->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
      ++guns;
    } else {
      u->MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
    }
  }
  ASSERT_GT(guns, 0) << "the test needs an Italian railway gun";
  AddCountrySetupGroup(session(), Texts{"Libya"}, Texts{"[Div]", "AT 2"});
  EXPECT_TRUE(Groups().SetupStackTable.empty());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Field Artillery unit not available.");
  // Elsewhere a railway gun serves.
  AddCountrySetupGroup(session(), Texts{"Italy"}, Texts{"AT 1"});
  ASSERT_EQ(Groups().SetupStackTable.size(), 1u);
  EXPECT_EQ(Groups().SetupStackTable[0]->GetItem(0)->UnitType(), utRailwayGun);
}

TEST_F(SetupGroupsTest, ALocationTakesAnyNumberOfCountriesAndATrayAnyNumberOfGroups) {
  // Every country of the world with units in one list, and 120 groups.
  Texts countries;
  const TCountryTable& all = session().countries->AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    if (area != nullptr && area->AsSubCountry() != nullptr) countries.push_back(area->Name());
  }
  ASSERT_GT(countries.size(), 30u);
  AddCountrySetupGroup(session(), countries, Texts{"GA 1"});
  ASSERT_EQ(Groups().SetupLocationTable.size(), 1u);
  EXPECT_GE(Groups().SetupLocationTable[0].CountryInfo.size(), countries.size());
  for (int i = 1; i < 120; ++i) AddCountrySetupGroup(session(), Texts{"Germany"}, Texts{"CN 1"});
  EXPECT_EQ(Groups().SetupGroupCount, 120);
  ASSERT_EQ(Groups().SetupGroupCaptions.size(), 120u);
  EXPECT_EQ(Groups().SetupGroupCaptions[119], "Germany");
  EXPECT_EQ(Groups().SetupStackTable[119]->GroupID, 120);
}

TEST_F(SetupGroupsTest, UnknownPlacesMakeNoGroupAndAreReported) {
  AddCountrySetupGroup(session(), Texts{"Germany", "Atlantis"}, Texts{"IN 1"});
  AddPortsSetupGroup(session(), "Sea of Tranquility", Texts{"IN 1"});
  AddCitySetupGroup(session(), "El Dorado", "", Texts{"IN 1"});
  EXPECT_EQ(Groups().SetupGroupCount, 0);
  EXPECT_EQ(trace().lines.size(), 3u);
  EXPECT_EQ(trace().lines.back(), "City El Dorado not found.");
}

TEST_F(SetupGroupsTest, TheSovietBarbarossaListMakesItsSevenGroups) {
  SettingUp(MC::mcUSSR);
  ScenarioSetup(session());
  EXPECT_EQ(Groups().SetupGroupCaptions, (Texts{"Europe", "Baltic Sea ports", "Black Sea ports"}));
  EXPECT_FALSE(Groups().SetupErrors);
  // The pool and production groups were made too, their units placed.
  std::set<std::pair<TTurn, int>> production;
  int building = 0;
  const TCountryUnitList& units = Power(MC::mcUSSR).CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* u = units.GetItem(i);
    if (u->InProduction) production.insert({u->ProductionTurn, u->YearArrives()});
    building += u->InConstruction;
  }
  EXPECT_GT(building, 0);
  EXPECT_EQ(production,
            (std::set<std::pair<TTurn, int>>{
                {TTurn::tJulAug, 1941}, {TTurn::tSepOct, 1941}, {TTurn::tNovDec, 1941}}));
}

TEST_F(SetupGroupsTest, ChinaMakesOneBranchPerRunAndPartisansOnlyTheirGroup) {
  ASSERT_TRUE(LoadScenario(TScenarioType::scBruteForce));
  SettingUp(MC::mcChina);
  ScenarioSetup(session());
  EXPECT_EQ(Groups().SetupGroupCaptions, (Texts{"China", "Burma"}));
  session().setup.SettingUpCommunistChina = true;
  SettingUp(MC::mcChina);
  ScenarioSetup(session());
  EXPECT_EQ(Groups().SetupGroupCaptions, (Texts{"China, within 9 hexes of a Communist city."}));
  session().setup.SettingUpCommunistChina = false;
  // The Soviet partisans sub-phase makes only "PT 1": with no room for a
  // partisan on this map, no group.
  SetOption(TOptionalRule::Partisans, true);
  SettingUp(MC::mcUSSR);
  session().Game()->FSetupSubPhase = 2;
  session().Game()->FDeciderMP = MC::mcUSSR;
  ScenarioSetup(session());
  EXPECT_EQ(Groups().SetupGroupCount, 0);
  SetOption(TOptionalRule::Partisans, false);
  SettingUp(MC::mcUSSR);
  ScenarioSetup(session());
  EXPECT_GT(Groups().SetupGroupCount, 3);
}

TEST(SetupOnTwoComputers, AListRunOnTheDecidingComputerLeavesBothAlike) {
  // The Soviet list of Barbarossa with every rule on but the partisans':
  // units picked, sent to pools and production, convoys, oil and an
  // offensive chit created.
  TwoComputers computers;
  for (Computer* c : {&computers.a, &computers.b}) {
    SessionScope scope(c->session);
    ASSERT_TRUE(LoadShippedScenario(*c, TScenarioType::scBarbarossa));
    for (int rule = 0; rule < kOptionalRuleCount; ++rule) {
      SetOption(static_cast<TOptionalRule>(rule), rule != static_cast<int>(TOptionalRule::Partisans));
    }
    SettingUp(c->session, MC::mcUSSR);
    c->session.control.NoGameActive = false;
  }
  computers.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(computers.a), TwoComputers::Digest(computers.b));
  {
    SessionScope scope(computers.a.session);
    ScenarioSetup(computers.a.session);
    EXPECT_GT(SetupGroups(computers.a.session).SetupGroupCount, 0);
  }
  ASSERT_GT(TwoComputers::Waiting(computers.b), 0);  // the moves travel as records
  for (int i = 0; i < 10000 && TwoComputers::Waiting(computers.b) > 0; ++i) {
    TwoComputers::Step(computers.b);
  }
  EXPECT_EQ(TwoComputers::Digest(computers.a), TwoComputers::Digest(computers.b));
}

// Germany's lists of Global War, run before the scrap dialog and then for the
// tray, on the setting-up computer: the ships of the repair-pool group are
// damaged on both computers alike, and none is damaged on one of them only.
TEST(SetupOnTwoComputers, RepairPoolShipsAreDamagedAlikeBeforeAndAfterTheScrapDialog) {
  TwoComputers computers;
  for (Computer* c : {&computers.a, &computers.b}) {
    SessionScope scope(c->session);
    ASSERT_TRUE(LoadShippedScenario(*c, TScenarioType::scGlobalWar));
    SettingUp(c->session, MC::mcGermany, false);
    c->session.control.NoGameActive = false;
  }
  computers.GoOnline();
  const auto damaged = [](Computer& c) {
    std::vector<std::int32_t> ids;
    const TCountryUnitList& units = c.session.countries->Major(MC::mcGermany)->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(units.GetItem(i));
      if (ship != nullptr && ship->Damaged()) ids.push_back(ship->ID);
    }
    return ids;
  };
  for (const bool scrapOffered : {false, true}) {
    SCOPED_TRACE(scrapOffered);
    for (Computer* c : {&computers.a, &computers.b}) {
      SessionScope scope(c->session);
      SettingUp(c->session, MC::mcGermany, scrapOffered);
    }
    {
      SessionScope scope(computers.a.session);
      ScenarioSetup(computers.a.session);
    }
    computers.Settle();
    EXPECT_EQ(damaged(computers.a), damaged(computers.b));
    EXPECT_EQ(TwoComputers::Digest(computers.a), TwoComputers::Digest(computers.b));
  }
  EXPECT_FALSE(damaged(computers.b).empty());
}

// The Soviet units of Barbarossa go to the set-up tray on both computers in
// the order of the lists' groups. Units taken in hand from the tray and put
// back go back to their places there, so the tray reads alike on both.
TEST(SetupOnTwoComputers, UnitsTakenFromTheTrayAndPutBackKeepTheirPlaces) {
  TwoComputers computers;
  for (Computer* c : {&computers.a, &computers.b}) {
    SessionScope scope(c->session);
    ASSERT_TRUE(LoadShippedScenario(*c, TScenarioType::scBarbarossa));
    SetOption(TOptionalRule::Partisans, false);
    SettingUp(c->session, MC::mcUSSR, false);
    c->session.control.NoGameActive = false;
    CreateMovingStacks(c->session);
  }
  computers.GoOnline();
  {
    SessionScope scope(computers.a.session);
    ScenarioSetup(computers.a.session);
  }
  computers.Settle();
  const TUnitStack& tray = *UnitStacks(computers.a.session).SetupTrayStack;
  ASSERT_GT(tray.Count(), 10);
  ASSERT_EQ(TwoComputers::Digest(computers.a), TwoComputers::Digest(computers.b));
  {
    SessionScope scope(computers.a.session);
    TMovingStack& moving = *UnitStacks(computers.a.session).MovingStack;
    TUnit& fifth = *tray.GetItem(4);
    TUnit& second = *tray.GetItem(1);
    moving.PickUpPoint = GetUnitLocationFull(fifth);
    fifth.MoveToMovingStack(false);
    second.MoveToMovingStack(false);
    CancelStackMove(computers.a.session);
    EXPECT_EQ(tray.GetItem(1), &second);
    EXPECT_EQ(tray.GetItem(4), &fifth);
  }
  computers.Settle();
  EXPECT_EQ(computers.a.session.GRL().GRLEntryNum, computers.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(computers.a), TwoComputers::Digest(computers.b));
}

}  // namespace
}  // namespace veltrana::testing
