// Which units may act in a phase, who may pick them up on this computer, and
// what a major power's limits still allow.

#include <gtest/gtest.h>

#include <memory>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "relations_fixture.h"
#include "stack_fixture.h"
#include "support/land_combats.h"
#include "standins/rule_not_built.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/unit_selection.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using enum TPhase;
using enum TAirSubPhase;

class UnitPhaseEligibilityTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    GermanyActsForThePhasingAxis();
  }
  TKROVGame& game() { return *session().Game(); }
  TMajorCountry* germany() { return major(TMajorCountries::mcGermany); }
  TNavalUnit* ShipAtSea(TUnitType type, TSectionRange section = 1) {
    TNavalUnit* ship = Ship(type);
    Place(*ship, kSea);
    ship->SetSection(section);
    return ship;
  }
};

TEST_F(UnitPhaseEligibilityTest, TheOrganisationGateDigressionsAndPhaseTable) {
  TLandUnit* infantry = Infantry();
  SetPhase(pLandMovement);
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone)) << "off the map";

  // A relocation decides alone: the relocate stack, without an undo record.
  Place(*infantry, kLand);
  game().DigressionInProgress = true;
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone));
  stacks().RelocateStack.Add(infantry);
  EXPECT_TRUE(infantry->CanMoveInPhase(AspNone));
  infantry->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(infantry->ID));
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone));
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digFixOverstacking);
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone));
  game().DigressionInProgress = false;

  // A disrupted ship at sea passes the gate where staying at sea is decided.
  TNavalUnit* cruiser = ShipAtSea(utCruiser);
  cruiser->SetDisrupted(true);
  cruiser->SetStayingAtSea(true);
  SetPhase(pStayAtSeaA);
  EXPECT_TRUE(cruiser->CanMoveInPhase(AspNone));
  SetPhase(pStayAtSeaD);
  EXPECT_FALSE(cruiser->CanMoveInPhase(AspNone)) << "the initiative side stays in its own phase";
  // In the rail phase nothing disrupted moves, before any rail rule is asked.
  infantry->SetDisrupted(true);
  SetPhase(pRailMovement);
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone));

  // Vichy France sets up in its own subphase only.
  SetPhase(pVichy);
  infantry->SetDisrupted(false);
  for (TVichySubPhase sp : {TVichySubPhase::vspBegin, TVichySubPhase::vspMoveFrenchAtSea}) {
    game().VichySubPhase = sp;
    EXPECT_FALSE(infantry->CanMoveInPhase(AspNone));
  }
  SetPhase(pNavalRepair);
  cruiser->SetDisrupted(false);
  EXPECT_FALSE(cruiser->CanMoveInPhase(AspNone));
  cruiser->SetDamaged(true);
  EXPECT_TRUE(cruiser->CanMoveInPhase(AspNone));
}

TEST_F(UnitPhaseEligibilityTest, ASubmarineLeavesItsStartingHexWithoutANavalMove) {
  TNavalUnit* sub = ShipAtSea(utSubmarine);
  SetPhase(pNavalMovement);
  EXPECT_TRUE(sub->CanMoveInPhase(AspNone));
  germany()->SetCurrLimits({5, 0, 5, 5, 5});
  EXPECT_FALSE(sub->CanMoveInPhase(AspNone));
  game().SubStartingHexes[static_cast<std::size_t>(TMajorCountries::mcGermany)].Add(kSea.x, kSea.y);
  EXPECT_TRUE(sub->CanMoveInPhase(AspNone));
  TNavalUnit* cruiser = ShipAtSea(utCruiser);
  EXPECT_FALSE(cruiser->CanMoveInPhase(AspNone));
  // The other side does not move in the phasing side's phase.
  game().FPhasingSide = TSides::sdAllied;
  EXPECT_FALSE(sub->CanMoveInPhase(AspNone));
}

TEST_F(UnitPhaseEligibilityTest, AirMissionPhasesRefuseCheaplyFirst) {
  TNavalUnit* carrier = ShipAtSea(utCarrier);
  SetPhase(pPortAttack);
  SetOption(TOptionalRule::CarrierPlanes, true);
  EXPECT_FALSE(carrier->CanMoveInPhase(AspFlyA)) << "its planes fly instead";

  auto* fighter = new TAirUnit("Fighter", 1941, utFighter, fixture::UnitedKingdom);
  Place(*fighter, kLand);
  fighter->SetSupplyStatus(TSupplyStatus::ussInSupply);
  major(TMajorCountries::mcCommonwealth)->CAP.set(static_cast<std::size_t>(pPortAttack));
  for (std::uint8_t mode : {2, 4}) {
    session().GRL().GameMode = mode;
    EXPECT_FALSE(fighter->CanMoveInPhase(AspCAP)) << int(mode);
  }
  session().GRL().GameMode = 0;
  EXPECT_FALSE(fighter->CanMoveInPhase(AspCAP)) << "not among the phase's patrol candidates";
  AirMissions(session()).CAPUnits.Add(fighter);
  EXPECT_TRUE(fighter->CanMoveInPhase(AspCAP)) << "a patrol candidate";
  AirMissions(session()).CAPUnits.Clear();
  // The phasing side flies no combat air patrol, whatever the candidates.
  auto* german = new TAirUnit("", 1941, utFighter, fixture::Germany);
  Place(*german, kLand);
  EXPECT_FALSE(german->CanMoveInPhase(AspCAP));
}

TEST_F(UnitPhaseEligibilityTest, HasActionsFollowsTheLimitsOfThePhase) {
  TMajorCountry& power = *germany();
  TLandUnit* infantry = Infantry();
  struct Case {
    TPhase phase;
    TLimits limits;
    TMPAction action;
    bool has;
  };
  const Case cases[] = {
      {pNavalAir, {0, 5, 5, 5, 5}, TMPAction::aCombined, false},
      {pNavalAir, {1, 0, 0, 0, 0}, TMPAction::aCombined, true},
      {pNavalMovement, {5, 0, 5, 5, 5}, TMPAction::aCombined, false},
      {pRailMovement, {5, 5, 0, 5, 5}, TMPAction::aCombined, false},
      {pInvasion, {5, 5, 5, 0, 5}, TMPAction::aCombined, false},
      {pUnloadLandUnits, {0, 0, 0, 1, 0}, TMPAction::aCombined, true},
      {pTRSSupply, {0, 0, 0, 0, 0}, TMPAction::aPass, false},
      {pTRSSupply, {0, 0, 0, 0, 0}, TMPAction::aNaval, true},
      {pLandMovement, {0, 0, 0, 0, 0}, TMPAction::aPass, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    SetPhase(c.phase);
    power.SetCurrLimits(c.limits);
    power.Action_Choice = c.action;
    EXPECT_EQ(power.HasActions(*infantry), c.has);
  }
  // An air transport needs a land move for each power whose unit it carries.
  SetPhase(pAirTransport);
  power.SetCurrLimits({1, 0, 0, 0, 0});
  auto* transport = new TAirUnit("", 1941, utAirTransport, fixture::Germany);
  EXPECT_TRUE(power.HasActions(*transport));
  transport->SetTransType(TTransType::trtyIng1);
  transport->SetTransLink(1, infantry);
  EXPECT_FALSE(power.HasActions(*transport));
  power.SetCurrLimits({1, 0, 0, 1, 0});
  EXPECT_TRUE(power.HasActions(*transport));
}

TEST_F(UnitPhaseEligibilityTest, NeutralNavalMoves) {
  EXPECT_FALSE(germany()->NeutralNavalMoves());
  TMajorCountry* vichy = major(TMajorCountries::mcVichyFrance);
  EXPECT_TRUE(vichy->NeutralNavalMoves());
  game().VichyHostileTo = MajorSetOf(TMajorCountries::mcCommonwealth);
  EXPECT_FALSE(vichy->NeutralNavalMoves());
}

TEST_F(UnitPhaseEligibilityTest, OnlyTheLocalPowersUnitsAreSelectableAndListedWhereStepped) {
  TNavalUnit* cruiser = ShipAtSea(utCruiser);
  cruiser->SetStayingAtSea(true);
  auto* british = new TNavalUnit("", fixture::UnitedKingdom, utCruiser, 1940);
  Place(*british, kSea);
  british->SetSection(1);
  british->SetStayingAtSea(true);
  SetPhase(pStayAtSeaA);
  ComputeUnitSelectable(*cruiser, TSides::sdNone);
  ComputeUnitSelectable(*british, TSides::sdNone);
  EXPECT_TRUE(cruiser->Selectable());
  EXPECT_FALSE(british->Selectable());
  EXPECT_EQ(stacks().SelectableUnits.Count(), 0) << "the staying phases list nobody";
  // Asked for a side, the side decides.
  game().FInitiativeSide = TSides::sdAllied;
  ComputeUnitSelectable(*british, TSides::sdAllied);
  EXPECT_TRUE(british->Selectable());

  // Collapsing Vichy France leaves the mark as it was; fixing overstacking
  // clears it.
  game().DigressionInProgress = true;
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digCollapseVichy);
  ComputeUnitSelectable(*british, TSides::sdNone);
  EXPECT_TRUE(british->Selectable());
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digFixOverstacking);
  ComputeUnitSelectable(*british, TSides::sdNone);
  EXPECT_FALSE(british->Selectable());
  game().DigressionInProgress = false;

  SetPhase(pNavalRepair);
  cruiser->SetDamaged(true);
  cruiser->CheckSelectable();
  EXPECT_TRUE(cruiser->Selectable());
  EXPECT_EQ(stacks().SelectableUnits.Count(), 0);
}

// Germany and Italy at war with the Commonwealth, the Axis phasing.
class UnitPhaseEligibilityAtWarTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TKROVGame& g = *session().Game();
    g.FPhasingSide = TSides::sdAxis;
    g.FNonPhasingSide = TSides::sdAllied;
    g.FLocalMajorPower = major(MC::mcGermany);
    for (MC mc : {MC::mcGermany, MC::mcCommonwealth}) {
      major(mc)->SetCurrLimits({5, 5, 5, 5, 5});
      major(mc)->Action_Choice = TMPAction::aCombined;
    }
  }
};

// Artillery strikes the ground only beside an enemy it may strike across an
// open hexside.
TEST_F(UnitPhaseEligibilityAtWarTest, ArtilleryStrikesTheGroundBesideAnEnemy) {
  TLandUnit* artillery = Land(fixture::Germany, utArtillery);
  artillery->SetCombat(3);
  artillery->SetOutOfSupply(false);
  Place(*artillery, kLand);
  SetPhase(pGroundStrike);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyA)) << "no enemy beside it";
  TLandUnit* british = Land(fixture::UnitedKingdom);
  Place(*british, kOtherLand);
  EXPECT_TRUE(artillery->CanMoveInPhase(AspFlyA));
  british->SetDisrupted(true);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyA)) << "a disrupted enemy exerts no zone";
  british->SetDisrupted(false);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyD)) << "the phasing side flies the attack";
}

// Artillery supports a land combat declared beside it: on the attackers'
// side it stands with the attackers against an enemy there, on the
// defenders' side it needs defenders it stands with, not surprised.
TEST_F(UnitPhaseEligibilityAtWarTest, ArtillerySupportsACombatDeclaredBesideIt) {
  SetPhase(pGroundSupport);
  TLandUnit* artillery = Land(fixture::Germany, utArtillery);
  TLandUnit* guns = Land(fixture::UnitedKingdom, utArtillery);
  TLandUnit* attacker = Land(fixture::Germany);
  TLandUnit* british = Land(fixture::UnitedKingdom);
  for (TLandUnit* u : {artillery, guns, attacker, british}) u->SetOutOfSupply(false);
  for (TLandUnit* u : {artillery, guns}) u->SetCombat(3);
  // The British guns stand beside the attacked hex too.
  for (TLandUnit* u : {artillery, guns, attacker}) Place(*u, kLand);
  Place(*british, kOtherLand);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyA)) << "no combat declared";
  EXPECT_FALSE(guns->CanMoveInPhase(AspFlyD)) << "no combat declared";

  DeclareLandCombat(session(), kOtherLand, {attacker});
  EXPECT_TRUE(artillery->CanMoveInPhase(AspFlyA));
  EXPECT_TRUE(guns->CanMoveInPhase(AspFlyD));
  TCountrySet& surprisedBy = british->CountryObject()->HomeCountry()->SurprisedBy;
  surprisedBy.set(fixture::Germany);
  EXPECT_FALSE(guns->CanMoveInPhase(AspFlyD)) << "the defenders were surprised";
  EXPECT_TRUE(artillery->CanMoveInPhase(AspFlyA));
  surprisedBy.reset();

  session().map->SetHexsideTerrain(kLand.x, kLand.y, TowardsOtherLand(),
                                   THexsideTerrainTypes::hsAlpine, true);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyA)) << "across an alpine hexside";
  session().map->SetHexsideTerrain(kLand.x, kLand.y, TowardsOtherLand(),
                                   THexsideTerrainTypes::hsAlpine, false);
  DeclareLandCombat(session(), kLand);
  EXPECT_FALSE(artillery->CanMoveInPhase(AspFlyA)) << "its own hex is attacked";
}

// Without land attacks left a corps aboard a transport invades only to join
// a combat declared on a hex beside its sea area.
TEST_F(UnitPhaseEligibilityAtWarTest, WithoutLandAttacksAnInvasionJoinsACombatBesideTheSeaArea) {
  SetPhase(pInvasion);
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(kOtherLand);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  Place(*Land(fixture::UnitedKingdom), kOtherLand);
  TLandUnit* corps = CorpsAboard(utNavalTransport);
  corps->GetTransLink(1)->SetSection(1);
  ASSERT_TRUE(corps->CanMoveInPhase(AspNone));
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 0});
  EXPECT_FALSE(corps->CanMoveInPhase(AspNone));
  DeclareLandCombat(session(), kLand, {Land(fixture::Germany)});
  EXPECT_FALSE(corps->CanMoveInPhase(AspNone)) << "a combat off the coast it may land on";
  DeclareLandCombat(session(), kOtherLand, {Land(fixture::Germany)});
  EXPECT_TRUE(corps->CanMoveInPhase(AspNone));
}

// A headquarters gives each kind of support to one combat: once it is a
// combat's supporting HQ it has nothing left to give in that phase.
TEST_F(UnitPhaseEligibilityAtWarTest, AnHQAlreadySupportingACombatMayNotActAgain) {
  TLandUnit* german = Land(fixture::Germany);
  TLandUnit* british = Land(fixture::UnitedKingdom);
  TLandUnit* defending = Land(fixture::UnitedKingdom, utInfantryHQ);
  TLandUnit* attacking = Land(fixture::Germany, utInfantryHQ);
  for (TLandUnit* u : {german, british, defending, attacking}) u->SetOutOfSupply(false);
  Place(*german, kLand);
  Place(*attacking, kLand);
  Place(*british, kOtherLand);
  Place(*defending, kOtherLand);
  attacking->SetActiveUnit(true);

  SetPhase(pHQSupportD);
  EXPECT_FALSE(defending->CanMoveInPhase(AspNone)) << "no combat to support";
  TLandCombatHex& combat = DeclareLandCombat(session(), kOtherLand, {german, attacking});
  EXPECT_TRUE(defending->CanMoveInPhase(AspNone));
  combat.HQD = defending;
  EXPECT_FALSE(defending->CanMoveInPhase(AspNone));

  SetPhase(pHQSupportA);
  EXPECT_TRUE(attacking->CanMoveInPhase(AspNone));
  combat.HQA = attacking;
  EXPECT_FALSE(attacking->CanMoveInPhase(AspNone));
}

// Emergency HQ supply asks the supply tracing only for an organised HQ of
// the non-phasing side whose home country nobody surprised; with nobody
// tracing to it and no invasion, it has nothing to do.
TEST_F(UnitPhaseEligibilityAtWarTest, EmergencyHQSupplyAsksTheTracingLast) {
  SetPhase(pEmergencyHQSupply);
  TLandUnit* infantry = Land(fixture::UnitedKingdom);
  TLandUnit* hq = Land(fixture::UnitedKingdom, utInfantryHQ);
  TLandUnit* german = Land(fixture::Germany, utInfantryHQ);
  for (TLandUnit* u : {infantry, hq, german}) Place(*u, kOtherLand);
  EXPECT_FALSE(infantry->CanMoveInPhase(AspNone)) << "not an HQ";
  EXPECT_FALSE(german->CanMoveInPhase(AspNone)) << "the phasing side";
  hq->SetDisrupted(true);
  EXPECT_FALSE(hq->CanMoveInPhase(AspNone));
  hq->SetDisrupted(false);
  EXPECT_FALSE(hq->CanMoveInPhase(AspNone)) << "nobody traces to it and nothing is invaded";
  EXPECT_TRUE(hq->OnMap);
}

}  // namespace
}  // namespace veltrana::testing
