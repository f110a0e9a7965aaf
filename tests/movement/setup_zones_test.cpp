// Where units may be set up or arrive: the location of their set-up group,
// the rules of factories, control and militia, the sea areas of the set-up
// naval values, and off-city arrival. The query never moves or loses a
// unit: postponing the units that have no off-city hex left is a step of its
// own. Germany holds the columns 10 to 40 of the small world.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "game/session_check.h"
#include "game/state_digest.h"
#include "move_search_fixture.h"
#include "movement/move_legality.h"
#include "units/move_results.h"
#include "movement/setup_zones.h"
#include "game/setup_groups.h"
#include "support/scripted_platform.h"
#include "support/two_computers.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using R = TMoveResult;
using L = TSetupLocationType;

class SetupZonesTest : public MoveSearchTest {
 protected:
  static constexpr TSmallPoint kHere{20, 20};
  static constexpr TSmallPoint kThere{25, 22};
  static constexpr TSmallPoint kSea{20, 5};

  void SetUp() override {
    MoveSearchTest::SetUp();
    game().BypassPhase(TPhase::pSetup);
    country(fixture::Germany)->Europe = true;
  }
  // Group n (from 1) set up at Loc.
  std::uint16_t Group(const TSetupLocation& Loc) {
    auto& table = SetupGroups(session()).SetupLocationTable;
    table.push_back(Loc);
    return static_cast<std::uint16_t>(table.size());
  }
  static TSetupLocation Where(L Type) {
    TSetupLocation loc;
    loc.LType = Type;
    return loc;
  }
  // A German unit of the group, in hand.
  TUnit* InHand(TUnit* U, std::uint16_t GroupIndex = 0) {
    U->SetSetupGroupIndex(GroupIndex);
    moving().PickUpPoint = MapLocationFull(U->Hex());
    moving().Add(U);
    return U;
  }
  TUnit* Infantry(std::uint16_t GroupIndex = 0, TUnitType Type = TUnitType::utInfantry) {
    return InHand(Unit(Type, 30, 30, fixture::Germany), GroupIndex);
  }
  R At(TSmallPoint Hex) { return moving().CanSetup(Hex.x, Hex.y); }
};

TEST_F(SetupZonesTest, EachUnitGoesWhereItsGroupsLocationAllows) {
  City(kHere.x, kHere.y, "Berlin");
  struct Case {
    const char* what;
    TSetupLocation loc;
    TSmallPoint hex;
    R res;
  };
  TSetupLocation listed = Where(L::lCountryCity);
  listed.CountryCount = 1;
  listed.CountryInfo = {{fixture::Germany, true, true}};
  TSetupLocation otherCountry = listed;
  otherCountry.CountryInfo = {{fixture::Spain, true, true}};
  TSetupLocation city = Where(L::lCountryCity);
  city.CityName = "Berlin";
  city.CityCountry = fixture::Germany;
  TSetupLocation specific = Where(L::lSpecificHex);
  specific.SpecificColumn = kHere.x;
  specific.SpecificRow = kHere.y;
  const Case cases[] = {
      {"anywhere", Where(L::lAny), kThere, R::mvOK},
      {"a pool group anywhere", Where(L::lConstructionPool), kThere, R::mvOK},
      {"Europe", Where(L::lEurope), kThere, R::mvOK},
      {"Europe or Asia", Where(L::lEuropeAsia), kThere, R::mvOK},
      {"the Pacific", Where(L::lPacific), kThere, R::mvSetupPacific},
      {"Africa", Where(L::lAfrica), kThere, R::mvSetupAfrica},
      {"the Americas", Where(L::lAmerica), kThere, R::mvSetupAmerica},
      {"the United States' west coast", Where(L::lUSAWestCoast), kThere, R::mvSetupUSAWestCoast},
      {"a listed country", listed, kThere, R::mvOK},
      {"a country not listed", otherCountry, kThere, R::mvSetupCountryCity},
      {"the named city", city, kHere, R::mvOK},
      {"not the named city", city, kThere, R::mvSetupCountryCity},
      {"the specific hex", specific, kHere, R::mvOK},
      {"another hex", specific, kThere, R::mvSpecificHex},
      {"controlled, no enemy zone", Where(L::lAnyControlledNotEnemyZOC), kThere, R::mvOK},
      {"Communist China's hexes", Where(L::lCommunist), kThere, R::mvSetupCommunist},
  };
  TUnit* unit = Infantry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unit->SetSetupGroupIndex(Group(c.loc));
    EXPECT_EQ(At(c.hex), c.res);
  }
  game().BypassPhase(TPhase::pSetup);
  // Without its group a unit sets up anywhere in the set-up phase, and as a
  // partisan outside it.
  unit->SetSetupGroupIndex(0);
  EXPECT_EQ(At(kThere), R::mvOK);
  game().BypassPhase(TPhase::pPartisan);
  EXPECT_EQ(At(kThere), R::mvSetupPartisan);
}

// "Germany/aligned countries", the group of a convoy point that arrives
// with Germany's reinforcements: the minor countries Germany has aligned or
// holds the force pool of, and (a major power is a minor country too, and
// holds its own force pool) Germany's own home; not a minor country Germany
// conquered, nor another major power's home. The group's country does not
// decide it: a saved game keeps none for such a group, and a tray restored
// in the middle of the reinforcements takes the convoy where it did.
TEST_F(SetupZonesTest, AnAlignedGroupTakesThePowersHomeAndItsAlignedMinors) {
  game().BypassPhase(TPhase::pDeclareWar);
  game().FLocalMajorPower = major(TMajorCountries::mcGermany);
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  const TSmallPoint spanish{12, 12};
  const TSmallPoint polish{13, 12};
  const TSmallPoint italian{14, 12};
  Own(spanish.x, spanish.y, fixture::Spain);
  Own(polish.x, polish.y, fixture::Poland);
  map().SetHexControlID(polish.x, polish.y, fixture::Germany);
  country(fixture::Poland)->Conqueror = germany;
  germany->SetRelations(fixture::Poland, TRelations::crWar);
  Own(italian.x, italian.y, fixture::Italy);
  major(TMajorCountries::mcItaly)->SetSide(TSides::sdAxis);
  TSetupLocation built = Where(L::lAligned);
  built.CountryCount = 1;
  built.CountryInfo = {{fixture::Germany, true, true}};
  const TSetupLocation restored = Where(L::lAligned);
  auto* convoy = new TNavalUnit("Convoy", fixture::Germany, TUnitType::utConvoy, 1940);
  InHand(convoy);
  struct Case {
    const char* what;
    TSmallPoint hex;
    TRelations spain;
    R res;
  };
  const Case cases[] = {
      {"Germany's own home", kThere, TRelations::crNeutral, R::mvOK},
      {"a neutral minor country", spanish, TRelations::crNeutral, R::mvSetupAligned},
      {"an aligned minor country", spanish, TRelations::crAligned, R::mvOK},
      {"a minor country in Germany's force pool", spanish, TRelations::crForcePool, R::mvOK},
      {"a conquered minor country Germany holds", polish, TRelations::crAligned, R::mvSetupAligned},
      {"another major power of Germany's side", italian, TRelations::crAligned, R::mvSetupAligned},
  };
  for (const TSetupLocation& loc : {built, restored}) {
    SCOPED_TRACE(loc.CountryInfo.empty() ? "restored" : "built");
    convoy->SetSetupGroupIndex(Group(loc));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      germany->SetRelations(fixture::Spain, c.spain);
      minor(fixture::Spain)->SetControllingMajorPower(c.spain == TRelations::crNeutral ? nullptr : germany);
      EXPECT_EQ(At(c.hex), c.res);
    }
  }
}

// A listed country that was conquered is held by its conqueror: Germany's
// units set up in the Poland it conquered, whose exiled units the
// Commonwealth keeps; a Poland conquered by the USSR takes none of them.
TEST_F(SetupZonesTest, AConqueredListedCountryIsHeldByItsConqueror) {
  const TSmallPoint polish{12, 12};
  Own(polish.x, polish.y, fixture::Poland);
  map().SetHexControlID(polish.x, polish.y, fixture::Germany);
  TSetupLocation listed = Where(L::lCountryCity);
  listed.CountryCount = 1;
  listed.CountryInfo = {{fixture::Poland, true, true}};
  Infantry(Group(listed));
  TGovernedArea* poland = country(fixture::Poland);
  poland->SetControllingMajorPower(major(TMajorCountries::mcCommonwealth));
  poland->Conqueror = major(TMajorCountries::mcGermany);
  EXPECT_EQ(At(polish), R::mvOK);
  poland->Conqueror = major(TMajorCountries::mcUSSR);
  map().SetHexControlID(polish.x, polish.y, fixture::USSR);
  EXPECT_EQ(At(polish), R::mvSetupCountryCity);
}

// A listed country its own side holds still takes a unit in the hexes the
// unit's side holds there: Germany sets up in the Soviet land it took, not
// in the land the USSR still holds.
TEST_F(SetupZonesTest, AListedCountryOfTheOtherSideTakesUnitsWhereTheirSideHoldsTheHex) {
  const TSmallPoint taken{12, 12};
  const TSmallPoint held{13, 12};
  Own(taken.x, taken.y, fixture::USSR);
  Own(held.x, held.y, fixture::USSR);
  map().SetHexControlID(taken.x, taken.y, fixture::Germany);
  map().SetHexControlID(held.x, held.y, fixture::USSR);
  TSetupLocation listed = Where(L::lCountryCity);
  listed.CountryCount = 1;
  listed.CountryInfo = {{fixture::USSR, true, true}};
  Infantry(Group(listed));
  EXPECT_EQ(At(taken), R::mvOK);
  EXPECT_EQ(At(held), R::mvSetupCountryCity);
}

TEST_F(SetupZonesTest, ControlAndEnemiesOfTheHex) {
  Infantry(Group(Where(L::lAny)));
  const TSmallPoint soviet{15, 15};
  map().SetHexControlID(soviet.x, soviet.y, fixture::USSR);
  EXPECT_EQ(At(soviet), R::mvSetupControl);
  Unit(TUnitType::utInfantry, kThere.x, kThere.y, fixture::USSR);
  EXPECT_EQ(At(kThere), R::mvSetupEnemyUnit);
  // A sea hex or a lake is no place for a land unit.
  session().seaAreas->GetItem(0)->LegalSeaArea = true;
  EXPECT_EQ(At(kSea), R::mvSetupSeaArea);
  map().SetTerrain(kHere.x, kHere.y, TTerrainTypes::teLake);
  EXPECT_EQ(At(kHere), R::mvSetupLakeHex);
  map().SetTerrain(kHere.x, kHere.y, TTerrainTypes::teQattaraDepression);
  EXPECT_EQ(At(kHere), R::mvQattara);
}

// Germany's own units set up in the hexes of an Axis power Germany does not
// cooperate with (Vichy France), and so do the German SS, a country of
// Germany's without hexes; a minor country of Germany's side does not.
TEST_F(SetupZonesTest, TheGermanSSSetUpWhereGermanysOwnUnitsMay) {
  TMajorCountry* vichy = major(TMajorCountries::mcVichyFrance);
  vichy->SetSide(TSides::sdAxis);
  map().SetHexControlID(kThere.x, kThere.y, fixture::VichyFrance);
  TSubCountry* ss = AddCountry<TSubCountry>("German SS", country(fixture::Germany));
  ss->HasHexes = false;
  ss->SetControllingMajorPower(major(TMajorCountries::mcGermany));
  const std::uint16_t group = Group(Where(L::lAny));
  struct Case {
    const char* what;
    TCountryID country;
    R res;
  };
  for (const Case c : {Case{"Germany", fixture::Germany, R::mvOK}, Case{"German SS", ss->ID, R::mvOK},
                       Case{"Spain", fixture::Spain, R::mvSetupControl}}) {
    SCOPED_TRACE(c.what);
    country(c.country)->SetControllingMajorPower(major(TMajorCountries::mcGermany));
    InHand(Unit(TUnitType::utInfantry, 30, 30, c.country), group);
    EXPECT_EQ(At(kThere), c.res);
    moving().Clear();
  }
}

// The Communists set up within 9 hexes of a Communist city: in the hexes
// Communist China holds and, but for its cities, in those China holds.
TEST_F(SetupZonesTest, CommunistsSetUpAroundTheirCityAlsoWhereChinaHolds) {
  session().setup.legalCountries.set(fixture::China);
  const TSmallPoint lanchow{20, 20};
  const TSmallPoint near{22, 20};
  const TSmallPoint chineseCity{24, 20};
  const TSmallPoint far{34, 20};
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == "Lanchow") map().NamedPlaces->Hexes[i] = lanchow;
  }
  for (const TSmallPoint hex : {lanchow, near, chineseCity, far}) {
    map().SetHexCountryID(hex.x, hex.y, fixture::China);
    map().SetHexControlID(hex.x, hex.y, fixture::China);
  }
  map().SetHexControlID(lanchow.x, lanchow.y, fixture::CommunistChina);
  City(chineseCity.x, chineseCity.y, "Sian");
  InHand(Unit(TUnitType::utInfantry, 30, 30, fixture::CommunistChina), Group(Where(L::lCommunist)));
  EXPECT_EQ(At(lanchow), R::mvOK);
  EXPECT_EQ(At(near), R::mvOK);
  EXPECT_EQ(At(chineseCity), R::mvSetupCommunist);
  EXPECT_EQ(At(far), R::mvSetupCommunist);
}

TEST_F(SetupZonesTest, AtSeaOnlyTheSeaAreasOfTheSetupNavalValues) {
  TNavalUnit* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1940);
  ship->SetSetupGroupIndex(Group(Where(L::lAny)));
  moving().Add(ship);
  session().seaAreas->GetItem(0)->LegalSeaArea = false;
  EXPECT_EQ(At(kSea), R::mvIllegalSeaArea);
  session().seaAreas->GetItem(0)->LegalSeaArea = true;
  ASSERT_TRUE(ship->CanSetupAtSea());
  EXPECT_EQ(At(kSea), R::mvSetupThisSeaArea);
  const TSmallPoint box = session().seaAreas->SeaAreaHex(0, 0, ship->Side());
  TNavalHexRecord record;
  record.X = static_cast<std::uint16_t>(box.x);
  record.Y = static_cast<std::uint16_t>(box.y);
  moving().NavalHexList()->Add(record);
  EXPECT_EQ(At(kSea), R::mvOK);
}

TEST_F(SetupZonesTest, AFactoryNeedsARoomyCityAtHomeAndComesAlone) {
  City(kHere.x, kHere.y, "Berlin");
  const std::uint16_t anywhere = Group(Where(L::lAny));
  TUnit* factory = InHand(new TMovingFactoryUnit(fixture::Germany, 1, 1941, false), anywhere);
  EXPECT_EQ(At(kThere), R::mvFactoryNeedsCity);
  EXPECT_EQ(At(kHere), R::mvOK);
  // A city of another home country.
  Own(kThere.x, kThere.y, fixture::Spain);
  major(TMajorCountries::mcGermany)->SetRelations(fixture::Spain, TRelations::crAligned);
  minor(fixture::Spain)->SetControllingMajorPower(major(TMajorCountries::mcGermany));
  City(kThere.x, kThere.y, "Madrid");
  EXPECT_EQ(At(kThere), R::mvNoHomeCity);
  InHand(new TMovingFactoryUnit(fixture::Germany, 1, 1941, false), anywhere);
  EXPECT_EQ(At(kHere), R::mvOneFactoryOnly);
  EXPECT_TRUE(moving().UnitInStack(factory));
}

// Asking where a factory may go never loses it, even when no hex takes it:
// the loss is the deciding computer's step (CheckFactorySetupPlaces).
TEST_F(SetupZonesTest, AFactoryWithNoPlaceLeavesTheGameUnchanged) {
  TUnit* factory =
      InHand(new TMovingFactoryUnit(fixture::Germany, 1, 1941, false), Group(Where(L::lAny)));
  const TUnitPlacement place = factory->UnitPlace();
  const std::uint64_t digest = StateDigest(session());
  EXPECT_FALSE(FactoryHasSetupPlace(moving()));
  bool disrupt = false;
  EXPECT_EQ(moving().CanMoveTo(MapLocationFull(kThere), disrupt, false, {}),
            R::mvFactoryNeedsCity);
  EXPECT_EQ(StateDigest(session()), digest);
  EXPECT_TRUE(moving().UnitInStack(factory));
  EXPECT_EQ(factory->UnitPlace(), place);
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(SetupZonesTest, LandUnitsWaitForTheMilitiaOfTheirCity) {
  const std::uint16_t anywhere = Group(Where(L::lAny));
  SetupGroups(session()).MilitiaCityHexes = std::vector<TSmallPoint>{kHere};
  TUnit* infantry = Infantry(anywhere);
  EXPECT_EQ(At(kHere), R::mvReinforcementMilitia);
  EXPECT_EQ(At(kThere), R::mvOK);
  moving().DeleteUnitObject(infantry);
  Infantry(anywhere, TUnitType::utMilitia);
  EXPECT_EQ(At(kHere), R::mvOK);
}

class OffCityTest : public SetupZonesTest {
 protected:
  static constexpr TSmallPoint kFirst{21, 20};
  static constexpr TSmallPoint kSecond{21, 21};

  void SetUp() override {
    SetupZonesTest::SetUp();
    // Reserves arrive in the declaration of war, for the local power.
    game().BypassPhase(TPhase::pDeclareWar);
    game().FLocalMajorPower = major(TMajorCountries::mcGermany);
    session().setup.OffCityInEffect[kGermany] = true;
    group = Group(Where(L::lAny));
    auto& offCity = SetupGroups(session()).OffCity[kGermany];
    offCity.emplace(group);
    offCity->back() = {kFirst, kSecond};
    unit = Infantry(group);
  }
  std::vector<TSmallPoint>& Used() { return SetupGroups(session()).OffCityUsed[kGermany]; }
  std::string Message(TSmallPoint Hex) {
    const R res = At(Hex);
    return MoveResultMessage(res, MoveMessageFactsFor(session(), moving(), MapLocationFull(Hex), res));
  }

  static constexpr std::size_t kGermany = 0;
  std::uint16_t group = 0;
  TUnit* unit = nullptr;
};

TEST_F(OffCityTest, OneUnitToAnOffCityHexNotYetTaken) {
  EXPECT_EQ(At(kFirst), R::mvOK);
  EXPECT_EQ(At(kThere), R::mvReinforcementOffCity);
  EXPECT_EQ(Message(kThere), "You can only place units (possibly just divisions) in off-city "
                             "hexes (e.g., " + HexLocationText(kFirst) + ").");
  Used().push_back(kFirst);
  EXPECT_EQ(At(kFirst), R::mvReinforcementOffCity);
  EXPECT_EQ(At(kSecond), R::mvOK);
  EXPECT_EQ(OffCityExampleHex(session(), moving()), kSecond);
  // Two units are too many for one hex.
  Infantry(group);
  EXPECT_EQ(At(kSecond), R::mvReinforcementOffCity);
  // While the arrival check collects the hexes the group's own location
  // answers.
  SetupGroups(session()).CollectingOffCity = true;
  EXPECT_EQ(At(kThere), R::mvOK);
}

TEST_F(OffCityTest, WithNoOffCityHexLeftTheDecidingComputerPostponesTheUnitsOnce) {
  Used() = {kFirst, kSecond};
  const std::uint64_t digest = StateDigest(session());
  EXPECT_EQ(Message(kThere), "You can only place one unit in a hex adjacent to a reinforcement city.");
  EXPECT_EQ(At(kFirst), R::mvReinforcementOffCity);
  EXPECT_FALSE(OffCityPlacesLeft(session(), moving()));
  // Asking moved nothing.
  EXPECT_EQ(StateDigest(session()), digest);
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_TRUE(moving().UnitInStack(unit));

  EXPECT_TRUE(PostponeUnitsWithoutOffCityPlace(session(), moving()));
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_EQ(unit->UnitPlace(), TUnitPlacement::upProduction);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown().front().text,
            "There is no place available for the units remaining to be set up.  They will try "
            "to arrive next turn.");
  EXPECT_FALSE(PostponeUnitsWithoutOffCityPlace(session(), moving()));
  EXPECT_EQ(messages().Shown().size(), 1u);
}

TEST_F(OffCityTest, UnitsWithHexesLeftAreNotPostponed) {
  EXPECT_TRUE(OffCityPlacesLeft(session(), moving()));
  EXPECT_FALSE(PostponeUnitsWithoutOffCityPlace(session(), moving()));
  EXPECT_TRUE(moving().UnitInStack(unit));
}

// --- Postponed on the deciding computer, alike on both -------------------------------

TUnit* BuildReinforcementGame(Computer& c) {
  StartStackWorldGame(c.session);
  auto* unit = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941);
  unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  unit->SetSetupGroupIndex(1);
  // Reserves arrive in the declaration of war; the one off-city hex of
  // their group is taken.
  Session& s = c.session;
  s.Game()->BypassPhase(TPhase::pDeclareWar);
  s.Game()->FLocalMajorPower = s.countries->Major(TMajorCountries::mcGermany);
  s.setup.OffCityInEffect[0] = true;
  TSetupGroups& groups = SetupGroups(s);
  groups.SetupLocationTable.push_back(TSetupLocation{});
  groups.OffCity[0].emplace(1);
  groups.OffCity[0]->front() = {kOtherLand};
  groups.OffCityUsed[0] = {kOtherLand};
  return unit;
}

TEST(OffCityPostponement, MovesTheUnitsOnceThroughTheRecordsAlikeOnBoth) {
  TwoComputers net;
  TUnit* unit = net.SameGame(BuildReinforcementGame);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    Session& s = net.a.session;
    TMovingStack stack(true);
    stack.Add(unit);
    EXPECT_EQ(stack.CanSetup(kLand.x, kLand.y), TMoveResult::mvReinforcementOffCity);
    EXPECT_TRUE(net.a.transport().sent.empty()) << "asking sends nothing";
    EXPECT_TRUE(PostponeUnitsWithoutOffCityPlace(s, stack));
    const std::size_t sent = net.a.transport().sent.size();
    EXPECT_GT(sent, 0u);
    EXPECT_FALSE(PostponeUnitsWithoutOffCityPlace(s, stack));
    EXPECT_EQ(net.a.transport().sent.size(), sent);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([&](Computer& c) {
    const TUnit* moved = c.session.gameUnits->GetItem(unit->ID);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->UnitPlace(), TUnitPlacement::upProduction);
  });
  for (const ShownMessage& m : net.b.messages().Shown()) EXPECT_NE(m.id, "OffCityNoPlace");
}

}  // namespace
}  // namespace veltrana::testing
