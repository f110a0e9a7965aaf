// The air steps of a naval combat round on one computer: German units in
// sea area 3's Axis boxes, British ones in the Allied boxes, the Axis
// initiating. Which aircraft the air-to-air combat takes and where, what
// happens when it takes none, which bombers the anti-aircraft fire and the
// air attack count, and the naval combat's unit filters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "air_fliers.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "units/air_role.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace naval_air_round_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;
using namespace ufilter;
constexpr TSides kAxis = TSides::sdAxis;
constexpr TSides kAllied = TSides::sdAllied;

constexpr TSmallPoint AxisBox(int Section) { return {static_cast<std::int16_t>(38 + Section), 61}; }
constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}

class NavalAirRound : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    if (TPhaseObj* object = game().PhaseObject(TPhase::pNavalCombatA)) object->Initialized = true;
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(session(), &area(), false, 0));
    game().CurrNavalCombatID = 0;
    combat().IncludedSections = {0x1F, 0x1F};
    combat().CombatType = TNavalCombatType::ncAir;
    combat().AttLeader = major(MC::mcGermany);
    combat().DefLeader = major(MC::mcCommonwealth);
    NavalCombatSteps(session()).NavalCombatUnderWay = true;
    germanShip = Ship(utCruiser, fixture::Germany, AxisBox(0));
    britishShip = Ship(utCruiser, fixture::UnitedKingdom, AlliedBox(0));
    britishShip->SetAntiAir(3);
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  TNavalCombatHex& combat() { return *CurrNavalCombat(session()); }
  TAirUnit* Flier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirSea = 0) {
    TAirUnit* plane = AirFlier(Type, Country, At, 3);
    plane->SetAirSea(AirSea);
    return plane;
  }
  TAirUnit* Bomber(TCountryID Country, TSmallPoint At, std::uint8_t AirSea) {
    TAirUnit* plane = Flier(utNavalAir, Country, At, AirSea);
    plane->SetRole(TAirRole::rBomber);
    return plane;
  }
  void At(TNavalCombatSubPhase Sub) {
    game().FNCSubPhase = static_cast<std::uint8_t>(Sub);
    game().NavalCombatStepReady = true;
  }
  bool Shown(const std::string& Text) {
    for (const auto& m : messages().Shown()) {
      if (m.text == Text) return true;
    }
    return false;
  }

  TNavalUnit* germanShip = nullptr;
  TNavalUnit* britishShip = nullptr;
};

// The air-to-air combat over a naval combat is one day combat at the sea
// area's Axis box 0 (where its surprise is kept), of the aircraft the naval
// combat includes: a British fighter outside the included sections and a
// German fighter on a night mission stay out.
TEST_F(NavalAirRound, TheAirToAirCombatTakesTheIncludedAircraftByDayAtTheAreasPlace) {
  TAirUnit* fighter = Flier(utFighter, fixture::Germany, AxisBox(0));
  TAirUnit* bomber = Flier(utNavalAir, fixture::Germany, AxisBox(0), 4);
  TAirUnit* night = Flier(utFighter, fixture::Germany, AxisBox(0));
  night->SetNightMission(true);
  TAirUnit* defender = Flier(utFighter, fixture::UnitedKingdom, AlliedBox(0));
  TAirUnit* outside = Flier(utFighter, fixture::UnitedKingdom, AlliedBox(3));
  combat().IncludedSections = {0x1F, 0x01};
  At(NCspAirAir);
  NavalCombatStep(session());
  ASSERT_NE(session().airToAir, nullptr);
  const TAirToAirStep& step = *session().airToAir;
  EXPECT_EQ(step.AttackingSide, kAxis) << "no stack moves: the phasing side attacks";
  ASSERT_EQ(step.AirCombatData.size(), 1u);
  const TAirCombatData& air = *step.AirCombatData[0];
  EXPECT_EQ(air.Hex, area().AxisBoxZero());
  EXPECT_FALSE(air.Night);
  EXPECT_EQ(air.AFighter->Count(), 1);
  EXPECT_TRUE(air.AFighter->UnitInStack(fighter));
  EXPECT_TRUE(air.ABomber->UnitInStack(bomber));
  EXPECT_EQ(air.DFighter->Count(), 1);
  EXPECT_TRUE(air.DFighter->UnitInStack(defender));
  EXPECT_FALSE(air.DFighter->UnitInStack(outside));
  EXPECT_FALSE(air.AFighter->UnitInStack(night));
}

// Fighters on both sides pass the air-to-air test, but none of the
// aircraft may be taken into the combat (none intercepts): the round goes
// to its end at once, and the German bombers, present, make no attack.
TEST_F(NavalAirRound, WhenTheAirCombatTakesNoAircraftTheRoundEndsWithItsBombersUnused) {
  for (TAirUnit* plane : {Flier(utFighter, fixture::Germany, AxisBox(0)),
                          Flier(utNavalAir, fixture::Germany, AxisBox(0), 4),
                          Flier(utFighter, fixture::UnitedKingdom, AlliedBox(0))}) {
    plane->SetNoIntercept(true);
  }
  At(NCspAirAir);
  NavalCombatStep(session());
  EXPECT_EQ(session().airToAir, nullptr);
  EXPECT_TRUE(Shown("There are no units capable of bombing naval units in the attack."));
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspEndRound));
  EXPECT_TRUE(combat().AnyBombers(session(), kAxis)) << "bombers are present at this point";
}

// The factor of an air attack: the included flying bombers with the bomber
// role of the side not under attack, by their air-to-sea factors.
TEST_F(NavalAirRound, TheAirAttackFactorCountsTheIncludedBombersOfTheFiringSide) {
  Bomber(fixture::Germany, AxisBox(0), 3);
  Bomber(fixture::Germany, AxisBox(2), 2);
  Flier(utNavalAir, fixture::Germany, AxisBox(0), 5)->SetRole(TAirRole::rFighter);
  Bomber(fixture::Germany, AxisBox(3), 7);
  Bomber(fixture::UnitedKingdom, AlliedBox(0), 6);
  combat().IncludedSections = {0x07, 0x1F};
  const TUnitStack& stack = *combat().NCHStack();
  EXPECT_DOUBLE_EQ(NavalCombatStackTotal(session(), kAllied, stack), 5.0)
      << "sections 0 and 2, bomber role only";
  EXPECT_DOUBLE_EQ(NavalCombatStackTotal(session(), kAxis, stack), 6.0);
  combat().NCHSeaArea = nullptr;
  game().CurrNavalCombatID = -1;
  EXPECT_DOUBLE_EQ(NavalCombatStackTotal(session(), kAllied, stack), 0.0) << "no combat, no attack";
}

// The anti-aircraft fire of a naval combat: the non-initiating side fires
// first at the initiating side's bombers still in the combat, whose leader
// takes the losses; then the other way round.
TEST_F(NavalAirRound, TheAntiAircraftFireTakesItsSidesFromTheSubphase) {
  TAirUnit* german = Bomber(fixture::Germany, AxisBox(0), 3);
  TAirUnit* aborted = Bomber(fixture::Germany, AxisBox(0), 3);
  aborted->SetAborting(true);
  Flier(utFighter, fixture::Germany, AxisBox(0));
  TAirUnit* british = Bomber(fixture::UnitedKingdom, AlliedBox(0), 2);
  combat().SubsCommitted = {true, false};
  struct Case {
    TNavalCombatSubPhase sub;
    TSides firing;
    TUnit* underFire;
    MC decider;
    bool subs;
  };
  for (const Case& k : {Case{NCspAntiAirD, kAllied, german, MC::mcGermany, false},
                        Case{NCspAntiAirA, kAxis, british, MC::mcCommonwealth, true}}) {
    SCOPED_TRACE(static_cast<int>(k.sub));
    At(k.sub);
    session().antiAirCombat.reset();
    StartNavalAntiAir(session());
    ASSERT_NE(session().antiAirCombat, nullptr);
    const TAntiAirCombat& aa = *session().antiAirCombat;
    EXPECT_EQ(aa.AAFiringSide, k.firing);
    EXPECT_EQ(aa.CurrAntiAirCombatStack.Count(), 1);
    EXPECT_TRUE(aa.CurrAntiAirCombatStack.UnitInStack(k.underFire));
    ASSERT_EQ(session().airAttackHexes->Count(), 1);
    const TAirAttackHex& hex = session().airAttackHexes->GetItemData(0);
    EXPECT_EQ(hex.ALocation, area().AxisBoxZero());
    EXPECT_EQ(hex.AIncludeSubs, k.subs) << "the firing side's commitment";
    ASSERT_TRUE(SetBombing_MP(session()));
    EXPECT_EQ(aa.Bombing_MP->Value, k.decider);
  }
  EXPECT_EQ(Count("127"), 2) << "the master offers surprise for each fire";
}

// The round's end takes a carrier's temporary plane out of play.
TEST_F(NavalAirRound, TheRoundsEndTakesTheTemporaryCarrierPlaneOutOfPlay) {
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, AxisBox(0));
  TUnit* plane = carrier->CreateTemporaryCarrierPlane(false);
  ASSERT_NE(plane, nullptr);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  At(NCspEndRound);
  NavalCombatStep(session());
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_FALSE(area().SeaStack()->UnitInStack(plane));
  EXPECT_FALSE(carrier->Destroyed());
}

// The naval combat's unit filters read the current combat.
TEST_F(NavalAirRound, TheNavalCombatFiltersReadTheCurrentCombat) {
  germanShip->SetDamaged(true);
  TNavalUnit* aborting = Ship(utLightCruiser, fixture::UnitedKingdom, AlliedBox(0));
  aborting->SetAborting(true);
  TNavalUnit* outside = Ship(utCruiser, fixture::UnitedKingdom, AlliedBox(3));
  combat().IncludedSections = {0x1F, 0x01};
  UnitFilterInputs(session()).FilterSide = kAllied;
  struct Case {
    const char* name;
    bool (*filter)(const TUnit&);
    const TUnit* unit;
    bool expected;
  };
  const Case cases[] = {
      {"damaged initiator", IsDamagedOrAbortingInitiator, germanShip, true},
      {"damaged, not the other side", IsDamagedOrAbortingNonInitiator, germanShip, false},
      {"aborting non-initiator", IsDamagedOrAbortingNonInitiator, aborting, true},
      {"whole non-initiator", IsDamagedOrAbortingNonInitiator, britishShip, false},
      {"in the combat", IsInCurrentNavalCombat, britishShip, true},
      {"outside the included sections", IsInCurrentNavalCombat, outside, false},
      {"of the filter side and included", IsIncludedInNavalCombatOfFilterSide, britishShip, true},
      {"of another side", IsIncludedInNavalCombatOfFilterSide, germanShip, false},
  };
  for (const Case& k : cases) EXPECT_EQ(k.filter(*k.unit), k.expected) << k.name;
  game().CurrNavalCombatID = -1;
  EXPECT_FALSE(IsInCurrentNavalCombat(*britishShip)) << "no combat";
  EXPECT_FALSE(IsDamagedOrAbortingInitiator(*germanShip)) << "no combat";
}

}  // namespace naval_air_round_test
}  // namespace veltrana::testing
