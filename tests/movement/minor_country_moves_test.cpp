// A minor country keeps enough of its units at home, and the units of a
// country that is not a major power enter another friendly country only
// within their foreign troop commitment. Spain, aligned with Germany, holds
// the columns 10 to 14 of the small world; Hungary the columns 35 to 40.

#include <gtest/gtest.h>

#include "countries/minor_country.h"
#include "move_search_fixture.h"
#include "units/move_results.h"
#include "standins/rule_not_built.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {
namespace {

using R = TMoveResult;

class MinorCountryMovesTest : public MoveSearchTest {
 protected:
  static constexpr TSmallPoint kSpain{12, 20};
  static constexpr TSmallPoint kGermany{20, 20};
  static constexpr TSmallPoint kHungary{37, 20};
  static constexpr TSmallPoint kSea{12, 5};

  void SetUp() override {
    MoveSearchTest::SetUp();
    hungary = AddCountry<TMinorCountry>("Hungary");
    rumania = AddCountry<TMinorCountry>("Rumania");
    session().setup.legalCountries.set();
    for (std::int32_t r = 10; r <= 30; ++r) {
      for (std::int32_t c = 10; c <= 14; ++c) Own(c, r, fixture::Spain);
      for (std::int32_t c = 35; c <= 40; ++c) Own(c, r, hungary->ID);
    }
    for (TMinorCountry* m : {minor(fixture::Spain), hungary, rumania}) Align(*m);
  }
  void Align(TMinorCountry& M) {
    TMajorCountry* germany = major(TMajorCountries::mcGermany);
    germany->SetRelations(M.ID, TRelations::crAligned);
    M.SetControllingMajorPower(germany);
  }
  TMinorCountry& spain() { return *minor(fixture::Spain); }
  TLandUnit* Spanish(TUnitType Type = TUnitType::utInfantry, TSmallPoint At = kSpain) {
    return Unit(Type, At.x, At.y, fixture::Spain);
  }
  // The counts of a minor country, set after its units were placed.
  static void Counts(TMinorCountry& M, std::uint8_t OnMap, std::uint8_t AtHome) {
    M.UnitsOnMap = OnMap;
    M.UnitsInCountry = AtHome;
  }
  bool Minor(TMovingStack& S, TSmallPoint To, bool& CantLeave, bool CheckMovingStack = false) {
    CantLeave = false;
    return S.CanMoveMinor(To.x, To.y, CheckMovingStack, CantLeave);
  }

  TMinorCountry* hungary = nullptr;
  TMinorCountry* rumania = nullptr;
};

TEST_F(MinorCountryMovesTest, HalfTheMinorCountrysUnitsOnTheMapStayAtHome) {
  struct Case {
    const char* what;
    TPhase phase;
    std::uint8_t onMap, atHome;
    TSmallPoint to;
    bool passes;
  };
  const Case cases[] = {
      // 2 x 1 + 2 = 4 is below 4 + 1.
      {"4 on the map, 1 at home, one leaves", TPhase::pLandMovement, 4, 1, kGermany, false},
      {"4 on the map, 2 at home", TPhase::pLandMovement, 4, 2, kGermany, true},
      {"3 on the map, 1 at home", TPhase::pLandMovement, 3, 1, kGermany, true},
      {"to sea only the units on the map count", TPhase::pNavalMovement, 4, 1, kSea, true},
      {"to sea with too few at home", TPhase::pNavalMovement, 5, 1, kSea, false},
      {"staying in the country", TPhase::pLandMovement, 9, 0, Next(kSpain, 0), true},
      {"air missions count no moving units", TPhase::pGroundStrike, 9, 0, kGermany, true},
      {"phases without movement do not hold", TPhase::pProduction, 9, 0, kGermany, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game().BypassPhase(c.phase);
    TMovingStack stack(true);
    stack.PickUpPoint = MapLocationFull(kSpain);
    stack.Add(Spanish());
    Counts(spain(), c.onMap, c.atHome);
    bool cantLeave = false;
    EXPECT_EQ(Minor(stack, c.to, cantLeave), c.passes);
    EXPECT_TRUE(cantLeave);
    EXPECT_EQ(stack.ErrorCountry, c.passes ? nullptr : &spain());
  }
}

TEST_F(MinorCountryMovesTest, TheLegalityCheckNamesTheMinorCountryThatCannotLetItsUnitsGo) {
  PickUp({Spanish()}, kSpain);
  Counts(spain(), 4, 1);
  // Spain's units may enter Germany within their commitment.
  spain().SetCommitmentMax(fixture::Germany, 10);
  bool disrupt = false;
  EXPECT_EQ(moving().CanMoveTo(MapLocationFull(kGermany), disrupt, false, {}), R::mvMinorLimit);
  TMoveMessageFacts facts;
  facts.ErrorCountryName = moving().ErrorCountry->Name();
  EXPECT_EQ(MoveResultMessage(R::mvMinorLimit, facts),
            "There will not be enough minor country units left in Spain");
}

TEST_F(MinorCountryMovesTest, ANeutralMinorCountryLetsNoUnitLeave) {
  major(TMajorCountries::mcGermany)->SetRelations(fixture::Spain, TRelations::crNeutral);
  ASSERT_TRUE(spain().Neutral());
  TMovingStack stack(true);
  stack.PickUpPoint = MapLocationFull(kSpain);
  stack.Add(Spanish());
  Counts(spain(), 1, 1);
  bool cantLeave = false;
  EXPECT_FALSE(Minor(stack, kGermany, cantLeave));
  EXPECT_TRUE(cantLeave);
  // A partisan is never held.
  TMovingStack partisan(true);
  partisan.PickUpPoint = MapLocationFull(kSpain);
  partisan.Add(Spanish(TUnitType::utPartisan));
  EXPECT_TRUE(Minor(partisan, kGermany, cantLeave));
}

TEST_F(MinorCountryMovesTest, TheUnitsInTheSessionsMovingStackCountWhenAsked) {
  moving().PickUpPoint = MapLocationFull(kSpain);
  moving().Add(Spanish());
  TMovingStack stack(true);
  stack.PickUpPoint = MapLocationFull(kSpain);
  stack.Add(Spanish());
  Counts(spain(), 3, 1);
  bool cantLeave = false;
  EXPECT_TRUE(Minor(stack, kGermany, cantLeave, false));   // 4 < 3 + 1 fails
  EXPECT_FALSE(Minor(stack, kGermany, cantLeave, true));  // 4 < 3 + 2
}

// In land movement every hex of the path found is tested: a path that
// leaves the country and comes back is held like one that stays out.
TEST_F(MinorCountryMovesTest, InLandMovementThePathBackToThePickUpPointIsTested) {
  TLandUnit* unit = Spanish();
  // Spain's hexes from column 10 to 14; the path leaves it at column 15.
  const TSmallPoint from{14, 20};
  const TSmallPoint out{15, 20};
  const TSmallPoint back{14, 21};
  TMovingStack stack(true);
  stack.PickUpPoint = MapLocationFull(from);
  stack.Add(unit);
  auto record = [](TSmallPoint Hex, TSmallPoint Last) {
    TLandHexRecord r;
    r.X = static_cast<std::uint16_t>(Hex.x);
    r.Y = static_cast<std::uint16_t>(Hex.y);
    r.Last = Last;
    r.UnitMP = {1};
    return r;
  };
  stack.LandHexList()->Add(record(out, from));
  stack.LandHexList()->Add(record(back, out));
  Counts(spain(), 4, 1);
  bool cantLeave = false;
  EXPECT_FALSE(Minor(stack, back, cantLeave));
  EXPECT_TRUE(cantLeave);
  // A hex the values do not hold is tested alone.
  EXPECT_TRUE(Minor(stack, {13, 21}, cantLeave));
  // With enough at home the whole path passes.
  Counts(spain(), 4, 2);
  EXPECT_TRUE(Minor(stack, back, cantLeave));
}

TEST_F(MinorCountryMovesTest, AfterTheClaimsOnRumaniaHungaryKeepsAllButOneAtHome) {
  game().BessarabiaClaimState = 1;          // allowed
  game().HungaryBulgariaClaimState = 2;     // denied
  const TSmallPoint inHungary{38, 20};
  TMovingStack hungarian(true);
  hungarian.PickUpPoint = MapLocationFull(inHungary);
  hungarian.Add(Unit(TUnitType::utInfantry, inHungary.x, inHungary.y, hungary->ID));
  bool cantLeave = false;
  Counts(*hungary, 2, 2);  // 2 + 1 - 2 = 1: one may be out
  EXPECT_TRUE(Minor(hungarian, kGermany, cantLeave));
  Counts(*hungary, 3, 2);  // 3 + 1 - 2 = 2; the half rule alone would pass
  EXPECT_FALSE(Minor(hungarian, kGermany, cantLeave));
  EXPECT_EQ(hungarian.ErrorCountry, hungary);

  // Rumania is no longer held by the half rule.
  for (std::int32_t c = 31; c <= 33; ++c) Own(c, 25, rumania->ID);
  const TSmallPoint inRumania{32, 25};
  TMovingStack rumanian(true);
  rumanian.PickUpPoint = MapLocationFull(inRumania);
  rumanian.Add(Unit(TUnitType::utInfantry, inRumania.x, inRumania.y, rumania->ID));
  Counts(*rumania, 9, 0);
  EXPECT_TRUE(Minor(rumanian, kGermany, cantLeave));
  game().HungaryBulgariaClaimState = 0;
  EXPECT_FALSE(Minor(rumanian, kGermany, cantLeave));
}

// --- The foreign troop commitment ------------------------------------------------------

TEST_F(MinorCountryMovesTest, UnitsEnterAFriendlyCountryWithinTheirCommitment) {
  Counts(spain(), 1, 9);
  TLandUnit* corps = Spanish();
  TLandUnit* hq = Spanish(TUnitType::utInfantryHQ);
  hq->SetReorg(1);
  const auto enters = [&](std::vector<TUnit*> Units, TSmallPoint From = kSpain) {
    TMovingStack stack(true);
    stack.PickUpPoint = MapLocationFull(From);
    for (TUnit* u : Units) stack.Add(u);
    const bool ok = stack.CanMoveToCountry(hungary);
    return std::make_pair(ok, stack.ErrorCountry);
  };
  spain().SetCommitmentMax(hungary->ID, 1);
  EXPECT_EQ(enters({corps}), std::make_pair(true, static_cast<const TGovernedArea*>(nullptr)));
  spain().SetCommitmentTotal(hungary->ID, 1);
  EXPECT_EQ(enters({corps}), std::make_pair(false, static_cast<const TGovernedArea*>(&spain())));
  // The headquarters' reorganisation value widens the allowance, and it
  // does not count itself.
  EXPECT_TRUE(enters({corps, hq}).first);
  // A single headquarters always may.
  spain().SetCommitmentMax(hungary->ID, 0);
  EXPECT_TRUE(enters({hq}).first);
  EXPECT_FALSE(enters({corps, hq}).first);
  // A stack already in the country may move on in it.
  EXPECT_TRUE(enters({corps}, kHungary).first);
  // Nothing to move, or nowhere to go.
  TMovingStack empty(true);
  EXPECT_FALSE(empty.CanMoveToCountry(hungary));
  TMovingStack stack(true);
  stack.Add(corps);
  EXPECT_FALSE(stack.CanMoveToCountry(nullptr));
}

TEST_F(MinorCountryMovesTest, AMinorCountrysUnitOverItsCommitmentIsRefusedWithItsCountry) {
  Counts(spain(), 1, 9);
  PickUp({Spanish()}, kSpain);
  spain().SetCommitmentMax(hungary->ID, 0);
  bool cantLeave = true;
  EXPECT_FALSE(Minor(moving(), kHungary, cantLeave));
  EXPECT_FALSE(cantLeave);
  EXPECT_EQ(moving().ErrorCountry, &spain());
  TMoveMessageFacts facts;
  facts.ErrorCountryName = "Spain";
  EXPECT_EQ(MoveResultMessage(R::mvForeignCommitment, facts),
            "The foreign troop commitment limit for Spain will not be satisfied.");
  // A hex without a home country is refused too.
  const TSmallPoint nowhere{25, 25};
  map().SetHexCountryID(nowhere.x, nowhere.y, kNoCountryID);
  EXPECT_FALSE(Minor(moving(), nowhere, cantLeave));
  EXPECT_FALSE(cantLeave);
  // Within the commitment the hex is open.
  spain().SetCommitmentMax(hungary->ID, 1);
  EXPECT_TRUE(Minor(moving(), kHungary, cantLeave));
}

TEST_F(MinorCountryMovesTest, OnlyVichyFrancesControllerEntersItsColonies) {
  // Hungary stands for a colony of Vichy France.
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  hungary->SetControllingMajorPower(major(TMajorCountries::mcVichyFrance));
  germany->SetCommitmentMax(hungary->ID, 10);
  TMovingStack stack(true);
  stack.PickUpPoint = MapLocationFull(kGermany);
  stack.Add(Unit(TUnitType::utInfantry, kGermany.x, kGermany.y, fixture::Germany));
  // Installed by Italy: a German unit may not enter.
  game().VichyFranceController = major(TMajorCountries::mcItaly);
  EXPECT_FALSE(stack.CanMoveToCountry(hungary));
  EXPECT_EQ(stack.ErrorCountry, hungary);
  game().VichyFranceController = germany;
  EXPECT_TRUE(stack.CanMoveToCountry(hungary));
}

// While Vichy France is hostile to nobody, a unit of its controller's side
// retreats into one of its colonies only within the commitment of the
// unit's country there.
TEST_F(MinorCountryMovesTest, ARetreatIntoAVichyColonyKeepsToTheCommitment) {
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  TMajorCountry* vichy = major(TMajorCountries::mcVichyFrance);
  TMajorCountry* ussr = major(TMajorCountries::mcUSSR);
  vichy->SetRelations(ussr->ID, TRelations::crWar);
  ussr->SetRelations(vichy->ID, TRelations::crWar);
  game().VichyFranceController = germany;
  // Hungary stands for the colony, the only hex beside the German one.
  hungary->SetControllingMajorPower(vichy);
  const TSmallPoint colony = Next(kGermany, 0);
  Own(colony.x, colony.y, hungary->ID);
  OnlyLand({kGermany, colony});
  TLandUnit* spanish = Spanish(TUnitType::utInfantry, kGermany);
  enum class TRetreat { kNowhere, kIntoTheColony };
  const auto retreat = [&]() {
    return spanish->FindRetreatHexes() ? TRetreat::kIntoTheColony : TRetreat::kNowhere;
  };
  struct Case {
    const char* what;
    std::uint8_t commitment;
    TMajorCountrySet hostileTo;
    TMajorCountries controller;
    TRetreat answer;
  };
  const Case cases[] = {
      {"over the commitment", 0, 0, TMajorCountries::mcGermany, TRetreat::kNowhere},
      {"within the commitment", 1, 0, TMajorCountries::mcGermany, TRetreat::kIntoTheColony},
      {"Vichy France hostile to someone", 0, 1, TMajorCountries::mcGermany,
       TRetreat::kIntoTheColony},
      {"not the controller's unit", 1, 0, TMajorCountries::mcItaly, TRetreat::kNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spain().SetCommitmentMax(hungary->ID, c.commitment);
    game().VichyHostileTo = c.hostileTo;
    game().VichyFranceController = major(c.controller);
    EXPECT_EQ(retreat(), c.answer);
    EXPECT_EQ(UnitStacks(session()).TestMovingStacks[1]->Count(), 0);
  }
  // A unit in the colony already retreats on within it, whatever the
  // commitment.
  const TSmallPoint deeper = Next(colony, 0);
  Own(deeper.x, deeper.y, hungary->ID);
  OnlyLand({colony, deeper});
  spanish->MoveInto({TUnitPlacement::upOnMap, colony.x, colony.y, TTurn::tJanFeb}, false);
  spain().SetCommitmentMax(hungary->ID, 0);
  game().VichyFranceController = germany;
  EXPECT_EQ(retreat(), TRetreat::kIntoTheColony);
}

}  // namespace
}  // namespace veltrana::testing
