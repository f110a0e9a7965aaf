// The legality of a move of the moving stack: the checks run in their order
// and the first that fails decides; the pick-up hex lets the stack stay; the
// keys held come in as arguments; and a factory that cannot be placed is
// lost through the records of the deciding computer, once, alike on both.
// Two German hexes side by side with a sea area below; Germany and Italy at
// war with the Commonwealth.

#include "movement/move_legality.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../countries/country_fixture.h"
#include "../units/relations_fixture.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session_check.h"
#include "game/state_digest.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "world/named_places.h"
#include "standins/rule_not_built.h"
#include "support/two_computers.h"
#include "units/special_unit.h"

namespace veltrana::testing {
namespace {

using R = TMoveResult;
using namespace fixture;

class MoveLegalityTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    SetPhase(TPhase::pLandMovement);
  }

  // A British corps picked up at From.
  void PickUpBritish(TSmallPoint From) {
    stack.Add(Land(UnitedKingdom));
    stack.PickUpPoint = MapLocationFull(From);
  }
  R MoveTo(TSmallPoint To, TMoveKeys Keys = {}) {
    bool disrupt = true;
    const R res = stack.CanMoveTo(MapLocationFull(To), disrupt, false, Keys);
    EXPECT_FALSE(disrupt);
    return res;
  }
  void Digress(TDigression D) {
    session().Game()->DigressionInProgress = true;
    session().Game()->CurrentDigression = static_cast<std::uint8_t>(D);
  }
  void VichySubPhase(TVichySubPhase SP) {
    SetPhase(TPhase::pVichy);
    session().Game()->VichySubPhase = SP;
  }

  TMovingStack stack{true};
};

TEST_F(MoveLegalityTest, NothingEntersTheQattaraDepressionNotEvenTheHexItCameFrom) {
  session().map->SetTerrain(kOtherLand.x, kOtherLand.y, TTerrainTypes::teQattaraDepression);
  struct Case {
    const char* what;
    std::function<void()> set;
    TSmallPoint from;
  };
  const Case cases[] = {
      {"moving in", [] {}, kLand},
      {"staying on the pick-up hex", [] {}, kOtherLand},
      {"relocating", [this] { Digress(TDigression::digRelocate); }, kLand},
      {"setting up", [this] { SetPhase(TPhase::pSetup); }, kOtherLand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stack.Clear();
    c.set();
    PickUpBritish(c.from);
    EXPECT_EQ(MoveTo(kOtherLand), R::mvQattara);
  }
}

TEST_F(MoveLegalityTest, ThePickUpHexLetsTheStackStayEvenInAnEnemyZoneOfControl) {
  TLandUnit* german = Land(Germany);
  Place(*german, kLand);
  PickUpBritish(kOtherLand);
  ASSERT_TRUE(stack.GetItem(0)->Enemy_ZOC(kOtherLand, true));
  const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
  EXPECT_EQ(MoveTo(kOtherLand), R::mvOK);
  EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), before);
}

// A destination that fails two checks answers the earlier one; the later
// check (here often a rule that is not built yet) is never asked.
TEST_F(MoveLegalityTest, TheFirstCheckThatFailsDecides) {
  struct Case {
    const char* what;
    std::function<void()> set;
    TSmallPoint to;
    R res;
  };
  const Case cases[] = {
      {"the Qattara Depression of a country not in the game",
       [this] {
         session().map->SetTerrain(kOtherLand.x, kOtherLand.y, TTerrainTypes::teQattaraDepression);
         session().setup.legalCountries.reset(Germany);
       },
       kOtherLand, R::mvQattara},
      {"a country not in the game, not held by the French",
       [this] {
         VichySubPhase(TVichySubPhase::vspMoveFrenchAtSea);
         session().setup.legalCountries.reset(Germany);
       },
       kOtherLand, R::mvIllegalCountry},
      {"not held by the French, before the French places are sought",
       [this] { VichySubPhase(TVichySubPhase::vspMoveFrenchAtSea); }, kOtherLand, R::mvFranceOnly},
      {"setting up on enemy units, before the set-up zones",
       [this] {
         SetPhase(TPhase::pSetup);
         Place(*Land(Germany), kOtherLand);
       },
       kOtherLand, R::mvHexControl},
      {"land movement into a sea hex", [] {}, kSea, R::mvNoLandMove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPhase(TPhase::pLandMovement);
    session().setup.legalCountries.set();
    session().map->SetTerrain(kOtherLand.x, kOtherLand.y, TTerrainTypes::teClear);
    stack.Clear();
    c.set();
    PickUpBritish(kLand);
    const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
    EXPECT_EQ(MoveTo(c.to), c.res);
    EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), before);
    for (std::int32_t i = stack.Count() - 1; i >= 0; --i) stack.DeleteUnitObject(stack.GetItem(i));
  }
}

// Before the United States lifts them, Honolulu bars US warships and the
// Philippines bar Allied land units from elsewhere; while setting up, a unit
// whose set-up group is located at that very city is set up there by its
// list and passes, any other unit is still barred.
TEST_F(MoveLegalityTest, SettingUpACityRestrictionSparesTheUnitsItsListPutsThere) {
  TakeSides();
  session().setup.scenario = TScenarioType::scGlobalWar;
  SetPhase(TPhase::pSetup);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, UnitedStates);
  TGovernedArea* philippines = AddNamedCountry<TMinorCountry>(countries(), "Philippines");
  auto& groups = SetupGroups(session()).SetupLocationTable;
  const auto groupAt = [&](const char* City) {
    TSetupLocation loc;
    loc.LType = TSetupLocationType::lCountryCity;
    loc.CityName = City;
    groups.push_back(loc);
    return static_cast<std::uint16_t>(groups.size());
  };
  const std::uint16_t honolulu = groupAt("Honolulu");
  const std::uint16_t manila = groupAt("Manila");
  const std::uint16_t elsewhere = groupAt("San Diego");
  struct Case {
    const char* what;
    const char* place;
    TCountryID country;
    bool warship;
    std::uint16_t group;
    bool barred;
    R res;
  };
  const Case cases[] = {
      {"a warship of the Honolulu group", "Honolulu", UnitedStates, true, honolulu, false,
       R::mvUSPearlHarbor},
      {"a warship of another group", "Honolulu", UnitedStates, true, elsewhere, true,
       R::mvUSPearlHarbor},
      {"a corps of the Manila group", "Manila", philippines->ID, false, manila, false,
       R::mvUSPhilippines},
      {"a corps of another group", "Manila", philippines->ID, false, elsewhere, true,
       R::mvUSPhilippines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session().map->NamedPlaces = std::make_unique<TNamedPlaces>();
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == c.place) session().map->NamedPlaces->Hexes[i] = kOtherLand;
    }
    session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, c.country);
    stack.Clear();
    TUnit* unit = c.warship ? static_cast<TUnit*>(Ship(TUnitType::utBattleship, UnitedStates))
                            : Land(UnitedStates);
    unit->SetSetupGroupIndex(c.group);
    stack.Add(unit);
    stack.PickUpPoint = MapLocationFull(kLand);
    const R res = MoveTo(kOtherLand);
    if (c.barred) {
      EXPECT_EQ(res, c.res);
    } else {
      EXPECT_NE(res, c.res);
    }
    stack.DeleteUnitObject(unit);
  }
}

// Before the United States lifts them, the Netherlands East Indies bar
// Allied land and air units from elsewhere; while setting up, a unit whose
// set-up group names the Netherlands East Indies among its countries is set
// up there by its list and passes, a unit of another group is still barred.
TEST_F(MoveLegalityTest, SettingUpTheNEIRestrictionSparesTheUnitsOfAGroupNamingIt) {
  TakeSides();
  session().setup.scenario = TScenarioType::scDayOfInfamy;
  SetPhase(TPhase::pSetup);
  TGovernedArea* nei = AddNamedCountry<TMinorCountry>(countries(), "Netherlands East Indies");
  session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, nei->ID);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, UnitedKingdom);
  auto& groups = SetupGroups(session()).SetupLocationTable;
  const auto groupIn = [&](TCountryID Country) {
    TSetupLocation loc;
    loc.LType = TSetupLocationType::lCountryCity;
    loc.CountryCount = 1;
    loc.CountryInfo.push_back({Country, true, true});
    groups.push_back(loc);
    return static_cast<std::uint16_t>(groups.size());
  };
  const std::uint16_t inNEI = groupIn(nei->ID);
  const std::uint16_t elsewhere = groupIn(UnitedKingdom);
  for (const auto& [group, barred] : {std::pair{inNEI, false}, std::pair{elsewhere, true}}) {
    SCOPED_TRACE(barred ? "a corps of another group" : "a corps of the group in the NEI");
    stack.Clear();
    TUnit* unit = Land(UnitedKingdom);
    unit->SetSetupGroupIndex(group);
    stack.Add(unit);
    stack.PickUpPoint = MapLocationFull(kLand);
    const R res = MoveTo(kOtherLand);
    if (barred) {
      EXPECT_EQ(res, R::mvCWNEI);
    } else {
      EXPECT_NE(res, R::mvCWNEI);
    }
    stack.DeleteUnitObject(unit);
  }
  // Outside the set-up the group does not matter.
  SetPhase(TPhase::pLandMovement);
  stack.Clear();
  TUnit* unit = Land(UnitedKingdom);
  unit->SetSetupGroupIndex(inNEI);
  stack.Add(unit);
  stack.PickUpPoint = MapLocationFull(kLand);
  EXPECT_EQ(MoveTo(kOtherLand), R::mvCWNEI);
  stack.DeleteUnitObject(unit);
}

// Naval movement reads the naval values of the destination's sea box.
TEST_F(MoveLegalityTest, NavalMovementChecksTheStackThenTheNavalValues) {
  SetPhase(TPhase::pNavalMovement);
  const TUnitLocationFull sea = MapLocationFull(kSea);
  TNavalHexRecord record;
  record.X = static_cast<std::uint16_t>(sea.RefCol);
  record.Y = static_cast<std::uint16_t>(sea.RefRow);
  record.HexFull = sea;
  struct Case {
    const char* what;
    std::vector<TUnitType> ships;
    bool withRecord;
    bool validMove;
    R res;
    bool legalArea = true;
  };
  using enum TUnitType;
  const Case cases[] = {
      {"surface ships with submarines", {utCruiser, utSubmarine}, true, true, R::mvSurfaceSubs},
      {"a sea box the naval values do not hold", {utCruiser}, false, true, R::mvMP},
      {"nor in a sea area of the scenario", {utCruiser}, false, true, R::mvIllegalSeaArea, false},
      {"a sea box reached only through interception",
       {utCruiser},
       true,
       false,
       R::mvMoveThroughEnemySeaArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stack.Clear();
    for (TUnitType type : c.ships) stack.Add(Ship(type, UnitedKingdom));
    stack.PickUpPoint = MapLocationFull(kLand);
    record.ValidMove = c.validMove;
    session().seaAreas->GetItem(kSeaArea)->LegalSeaArea = c.legalArea;
    if (c.withRecord) stack.NavalHexList()->Add(record);
    bool disrupt = false;
    EXPECT_EQ(stack.CanMoveTo(sea, disrupt, true, {}), c.res);
  }
}

TEST_F(MoveLegalityTest, WhileUnitsAreSetUpAsPartisansEnemyHexesGoOnToTheSetupZones) {
  SetPhase(TPhase::pSetup);
  Place(*Land(Germany), kOtherLand);
  PickUpBritish(kLand);
  session().Game()->FSetupSubPhase = 2;  // the partisans
  // The zones refuse a British unit a German hex.
  EXPECT_EQ(MoveTo(kOtherLand), R::mvSetupControl);
}

// Digressions end without the neutrality pact check of the phases.
TEST_F(MoveLegalityTest, ADigressionThatAllowsEverythingAnswersLegal) {
  PickUpBritish(kLand);
  for (TDigression d : {TDigression::digFixOverstacking, TDigression::digCollapseVichy,
                        TDigression::digNavalInterception}) {
    Digress(d);
    EXPECT_EQ(MoveTo(kOtherLand), R::mvOK) << static_cast<int>(d);
  }
}

TEST_F(MoveLegalityTest, AnEmptyStackCannotMove) {
  stack.PickUpPoint = MapLocationFull(kLand);
  EXPECT_EQ(MoveTo(kOtherLand), R::mvMP);
}

// The messages name what the game, the stack and the destination hold.
TEST_F(MoveLegalityTest, TheMessageFactsComeFromTheGameAndTheStack) {
  PickUpBritish(kLand);
  const auto message = [this](R Res, TSmallPoint To) {
    return MoveResultMessage(Res, MoveMessageFactsFor(session(), stack, MapLocationFull(To), Res));
  };
  EXPECT_EQ(message(R::mvOutOfRange, kOtherLand), "Out of range from [21, 54]");
  EXPECT_EQ(message(R::mvMoveThroughEnemySeaArea, kSea),
            "Insufficient MPs or the unit(s) must move through at least 1 enemy occupied sea area "
            "before moving to this sea area");
  stack.ErrorCountry = country(Spain);
  EXPECT_EQ(message(R::mvMinorLimit, kOtherLand),
            "There will not be enough minor country units left in " + country(Spain)->Name());
  stack.PickUpPoint = MapLocationFull(kSea);
  EXPECT_EQ(message(R::mvNoCarrier, kOtherLand),
            "Out of range from Sea 3 or no carrier to rebase to");
  VichySubPhase(TVichySubPhase::vspMoveFrenchAtSea);
  EXPECT_EQ(message(R::mvOutOfRange, kOtherLand),
            "Units must return to the nearest hex/port controlled by Vichy/Free France.");
  // No relocation search has found a hex.
  EXPECT_EQ(message(R::mvNotClosest, kOtherLand), "There is no legal hex to which this unit can move.");
}

TEST(MoveKeysTest, CtrlCountsOnlyWhenTheKeysAreReadAndTheOptionSwapsItOnALeftClick) {
  constexpr std::uint8_t ctrl = TMoveKeys::kCtrl;
  constexpr std::uint8_t left = TMoveKeys::kLeftButton;
  const struct {
    TMoveKeys keys;
    bool held;
  } cases[] = {
      {{false, ctrl, false}, false},      {{true, ctrl, false}, true},
      {{true, 0, false}, false},          {{true, ctrl | left, false}, true},
      {{true, ctrl | left, true}, false}, {{true, left, true}, true},
      {{true, ctrl, true}, true},         {{true, TMoveKeys::kShift, true}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.keys.CtrlHeld(), c.held)
        << int(c.keys.CheckShift) << " " << int(c.keys.ShiftState) << " " << c.keys.MoveCtrlKey;
  }
}

// --- The factory that has nowhere to go ------------------------------------------------

TUnit* BuildFactoryGame(Computer& c) {
  StartStackWorldGame(c.session);
  new TLandUnit("Inf", false, Germany, TUnitType::utInfantry, 1941);
  return new TMovingFactoryUnit(Germany, 1, 1941, false);
}

TEST(UnplaceableFactory, IsLostOnceByTheDecidingComputerAndAlikeOnBoth) {
  TwoComputers net;
  TUnit* factory = net.SameGame(BuildFactoryGame);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TMovingStack stack(true);
    stack.Add(factory);
    LoseUnplaceableFactory(net.a.session, stack, *factory);
    EXPECT_EQ(stack.Count(), 0);
    // Asked again, nothing more is lost or recorded.
    const std::size_t sent = net.a.transport().sent.size();
    LoseUnplaceableFactory(net.a.session, stack, *factory);
    EXPECT_EQ(net.a.transport().sent.size(), sent);
  }
  const auto& shown = net.a.messages().Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().text,
            "There is no place available for the factory to be set up.  It has been destroyed.");
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([&](Computer& c) {
    const TUnit* lost = c.session.gameUnits->GetItem(factory->ID);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->UnitPlace(), TUnitPlacement::upRemoved);
  });
  // The other computer only applies: it shows no message of its own.
  for (const ShownMessage& m : net.b.messages().Shown()) {
    EXPECT_NE(m.id, "FactoryNoSetupPlace");
  }
}

}  // namespace
}  // namespace veltrana::testing
