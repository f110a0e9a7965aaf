// Anti-aircraft fire in an air attack hex on one computer: the dice a cell
// gives and the memo, the damage points and which losses they allow, the
// kamikaze's abort, and the lines refused before they change anything.
// German bombers fly over kLand in a strategic bombardment's defending
// anti-aircraft step; the Allies fire.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "air_fliers.h"
#include "combat/anti_air_combat.h"
#include "combat/anti_air_plot.h"
#include "units/unit_location_text.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "standins/rule_not_built.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace anti_air_combat_test {

using enum TUnitType;
using enum TPhase;

// Each test lists bombers and attack hexes over kLand, then gets its damage in one of two ways:
// Damage sets an exact number of points, while Fire, or NextAntiAirCombat with a control step,
// lets the hex's own dice decide. The combat object lives in the session and is gone once the last
// hex is finished, so combat() may be called only while a hex is being fought.
class AntiAirFire : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Enter(TPhase::pStrategicBombardment, TAirSubPhase::AspAntiAirD);
  }
  void Enter(TPhase Phase, TAirSubPhase Sub) {
    game().BypassPhase(Phase);
    game().FAirSubPhase = static_cast<std::uint8_t>(Sub);
  }
  // Bombers fly over kLand, the same hex AttackHex uses, so they come under its fire. The
  // strategic factor of 4 is also the value that a reduction takes in the tests below.
  TAirUnit* Bomber(TUnitType Type, TCountryID Country = fixture::Germany) {
    TAirUnit* plane = AirFlier(Type, Country, kLand, 1);
    plane->SetStrategic(4);
    plane->SetAirSea(3);
    plane->SetAirTransport(TAirTransport::atrNormal);
    // Carrier planes and fighters get the bomber role set by hand; the other types keep the role
    // they were made with.
    if (Type == utCarrierAir || Type == utFighter) plane->SetRole(TAirRole::rBomber);
    return plane;
  }
  // Adds the entry after those already listed, so the order of calls gives the index that
  // CombatIndex and CurrAntiAirCombat refer to.
  void AttackHex(double Factors, TAirAttackTypes Type = TAirAttackTypes::aaDay) {
    TAirAttackHex hex;
    hex.ALocation = kLand;
    hex.AType = Type;
    hex.AAFactorsTotal = Factors;
    session().airAttackHexes->Add(hex);
  }
  // The hex's damage as the bombing computer's roll gives it.
  void Damage(std::uint8_t Points) {
    // The combat must be opened before the record is made, since the record's points go into it.
    // No die is rolled on this way, which makes the damage exact.
    InitializeAntiAirCombat(session(), 0);
    TRL_PoAR record;
    record.DamagePoints = Points;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  // The record only marks hex 0 as ready to fire; the control step after it rolls and makes the
  // record with the damage. Without that second call the damage would stay 0.
  void Fire() {
    TRL_ACSD record;
    record.CombatIndex = 0;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
    AntiAirControlStep(session());
  }
  TAntiAirCombat& combat() { return *session().antiAirCombat; }
  std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    for (const auto& m : messages().Shown()) ids.push_back(m.id);
    return ids;
  }
};

TEST_F(AntiAirFire, DamagePointsAllowTheirLosses) {
  struct TCase {
    const char* Name;
    TUnitType Type;
    TPhase Phase;
    std::uint8_t Points;
    TAntiAirButtons Expected;  // OK, Destroy, Abort, Reduce
  };
  // Only the heaviest loss the points can pay for is offered: 10 points would also cover an abort,
  // yet Destroy alone is lit. Carrier air is destroyed from 5 points, where a land bomber with 9
  // can still only abort.
  const TCase cases[] = {
      {"9 points: abort only", utLandAir, pStrategicBombardment, 9, {false, false, true, false}},
      {"10 points: destroy only",
       utLandAir,
       pStrategicBombardment,
       10,
       {false, true, false, false}},
      {"5 against carrier air: destroy",
       utCarrierAir,
       pStrategicBombardment,
       5,
       {false, true, false, false}},
      {"4 points: reduce", utLandAir, pStrategicBombardment, 4, {false, false, false, true}},
      {"4 points in air transport: OK at once",
       utAirTransport,
       pAirTransport,
       4,
       {true, false, false, false}},
      {"0 points: OK", utLandAir, pStrategicBombardment, 0, {true, false, false, false}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts again with its hex at index 0 and with no combat left over from the case
    // before.
    session().airAttackHexes->Clear();
    session().antiAirCombat.reset();
    Enter(c.Phase, TAirSubPhase::AspAntiAirD);
    TAirUnit* plane = Bomber(c.Type);
    AttackHex(12);
    Damage(c.Points);
    const TAntiAirButtons got = AntiAirButtonStates(session());
    EXPECT_EQ(got.OK, c.Expected.OK);
    EXPECT_EQ(got.Destroy, c.Expected.Destroy);
    EXPECT_EQ(got.Abort, c.Expected.Abort);
    EXPECT_EQ(got.Reduce, c.Expected.Reduce);
    EXPECT_EQ(combat().Damage, c.Points);
    // Takes the plane off the map, or it would come under fire in the next case as well and change
    // the losses allowed there.
    plane->MoveInto({TUnitPlacement::upConstruction, 0, 0, TTurn::tJanFeb}, false);
  }
}

TEST_F(AntiAirFire, AKamikazeChosenForAbortIsDestroyedForFive) {
  TAirUnit* kamikaze = Bomber(utNavalAir, fixture::Japan);
  kamikaze->SetKamikaze(true);
  Bomber(utLandAir);
  AttackHex(12);
  Damage(9);
  // Two bombers are under fire, so the one to take the loss is named here.
  combat().CurrBomber = kamikaze;
  AntiAirLossButtonClick(session(), TAntiAirLoss::aalAbort);
  const auto& loss = session().GRL().Record<TRL_AADm>();
  EXPECT_EQ(loss.Effect, 0) << "sent as destroyed";
  // Destroying the kamikaze costs 5 of the 9 points, which leaves 4 for the other bomber.
  EXPECT_EQ(loss.DamageLeft, 4);
  EXPECT_EQ(combat().Damage, 4);
  EXPECT_FALSE(combat().CurrAntiAirCombatStack.UnitInStack(kamikaze));
  EXPECT_EQ(kamikaze->Working8Bits(), 200);
  EXPECT_TRUE(stacks().DestroyedStack->UnitInStack(kamikaze));
}

TEST_F(AntiAirFire, AReductionTakesItsValueAndAtLeastOnePoint) {
  TAirUnit* plane = Bomber(utLandAir);
  AttackHex(12);
  Damage(3);
  AntiAirLossButtonClick(session(), TAntiAirLoss::aalReduce);
  EXPECT_EQ(combat().Damage, 0) << "a value of 4 takes all 3 points";
  // The plane notes the 3 points really taken and not its full value of 4, and the unit's line in
  // the window shows the same number.
  EXPECT_EQ(plane->Working8Bits(), 3);
  AntiAirCombatModel model(session());
  EXPECT_EQ(model.UnitLine(*plane), "3 point reduction.");
  EXPECT_TRUE(AntiAirButtonStates(session()).OK);
}

// Two factors against one bomber are too few for a die, but the damage record is still made, with
// 0 points, so that the hex can be ended with OK.
TEST_F(AntiAirFire, AnEmptyCellRollsNothing) {
  Bomber(utLandAir);
  AttackHex(2);
  Fire();
  EXPECT_EQ(session().GRL().Record<TRL_PoAR>().DamagePoints, 0);
  EXPECT_EQ(
      combat().ResultMemo,
      (std::vector<std::string>{"Anti-Aircraft points = 2; No die rolls.", "Damage points = 0"}));
  const TAntiAirButtons buttons = AntiAirButtonStates(session());
  EXPECT_TRUE(buttons.OK);
  EXPECT_FALSE(buttons.Destroy || buttons.Abort || buttons.Reduce);
}

TEST_F(AntiAirFire, TheBombingComputerRollsTheCellsDiceOutsideTheRecord) {
  for (int i = 0; i < 5; ++i) Bomber(utLandAir);
  AttackHex(24.5);  // 25 points against 4-5 bombers: the 2 lowest of 5 dice
  TRL_ACSD record;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_TRUE(combat().FireDue) << "128 marks the hex ready to fire";
  // Nothing is rolled while the 128 is applied: the damage is still 0 and the hex is not marked as
  // rolled until the control step runs.
  EXPECT_EQ(combat().Damage, 0);
  EXPECT_FALSE(session().airAttackHexes->GetItemData(0).Dice_Rolled);
  AntiAirControlStep(session());
  const std::uint8_t points = session().GRL().Record<TRL_PoAR>().DamagePoints;
  // The dice are real here, so only the range can be checked: two dice of 1 to 10 give 2 to 20.
  EXPECT_GE(points, 2);
  EXPECT_LE(points, 20);
  EXPECT_EQ(combat().Damage, points);
  EXPECT_EQ(combat().ResultMemo.front(), "Anti-Aircraft points = 25; Lowest 2 of 5");
  EXPECT_EQ(combat().Bombing_MP, major(MC::mcGermany));
  EXPECT_TRUE(session().airAttackHexes->GetItemData(0).Dice_Rolled);
}

// With nobody under fire and no damage there is no loss to choose, and the player gets a single
// message instead.
TEST_F(AntiAirFire, NoBombersAndNoDamageHadNoEffect) {
  AttackHex(6);
  Damage(0);
  ASSERT_EQ(shownIds(), std::vector<std::string>{anti_air_ids::kNoEffect});
  EXPECT_EQ(messages().Shown().front().text,
            "Anti-Aircraft fire in " + HexLocationText(kLand) + "  had no effect.");
}

// Three hexes with factors 2, 0 and 3. OK sets the finished hex to 0 factors, which is also what
// makes the search pass over a hex, so the fire goes from index 0 straight to 2 and then ends.
TEST_F(AntiAirFire, OKSpendsTheHexAndTheNextOneIsRecorded) {
  Bomber(utLandAir);
  AttackHex(2);
  AttackHex(0, TAirAttackTypes::aaNight);
  AttackHex(3);
  NextAntiAirCombat(session());
  EXPECT_EQ(session().GRL().Record<TRL_ACSD>().CombatIndex, 0);
  AntiAirControlStep(session());
  // OK goes on to the next hex by itself.
  AntiAirOKButClick(session());
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).AAFactorsTotal, 0);
  EXPECT_EQ(session().GRL().Record<TRL_ACSD>().CombatIndex, 2)
      << "the hex without factors is skipped";
  AntiAirControlStep(session());
  AntiAirOKButClick(session());
  EXPECT_EQ(session().antiAirCombat, nullptr);
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(TAirSubPhase::AspAttack))
      << "outside ground support the attack follows the defender's fire";
}

// A ground support's defending fire hands on to the attacker's own.
TEST_F(AntiAirFire, AGroundSupportsDefendingFireHandsOnToTheAttackersFire) {
  Enter(TPhase::pGroundSupport, TAirSubPhase::AspAntiAirD);
  Bomber(utLandAir);
  // A hex with 0 factors gives nothing to fire, so the first call already ends this side's fire
  // and sets the next subphase.
  AttackHex(0);
  NextAntiAirCombat(session());
  EXPECT_EQ(session().antiAirCombat, nullptr);
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirA));
}

// A carrier's temporary plane lost to the fire sends its carrier to repair
// and is not destroyed itself.
TEST_F(AntiAirFire, ATemporaryCarrierPlaneDestroyedSendsItsCarrierToRepair) {
  TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kLand);
  TAirUnit* plane = Bomber(utCarrierAir);
  plane->SetTransType(TTransType::trtyBy1);
  // The link to the carrier is what makes this a temporary plane, as the assertion after it
  // confirms; without it the loss would fall on the plane itself.
  plane->SetTransLink(1, carrier);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  AttackHex(12);
  Damage(10);
  combat().CurrBomber = plane;
  AntiAirLossButtonClick(session(), TAntiAirLoss::aalDestroy);
  EXPECT_EQ(session().GRL().Record<TRL_AADm>().Effect, 0);
  EXPECT_FALSE(combat().CurrAntiAirCombatStack.UnitInStack(plane));
  EXPECT_EQ(Count("211"), 1);
  EXPECT_EQ(carrier->UnitPlace(), TUnitPlacement::upRepair);
  EXPECT_FALSE(stacks().DestroyedStack->UnitInStack(plane));
}

TEST_F(AntiAirFire, RefusedBeforeAnyChange) {
  TAirUnit* plane = Bomber(utLandAir);
  AttackHex(12);
  Damage(9);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  // A loss of a unit not under fire, and a second roll of the hex.
  TAirUnit* other = AirFlier(utLandAir, fixture::Germany, kOtherLand, 1);
  TRL_AADm loss;
  loss.CNum = static_cast<std::uint8_t>(MC::mcGermany);
  loss.UNum = static_cast<std::uint16_t>(other->ID);
  loss.Effect = 1;
  // The refused loss names the same 9 points that are left, so the damage check below really tests
  // the second roll, which would have set 30. The refused loss shows in the other plane not
  // aborting.
  loss.DamageLeft = 9;
  MakeGRLRecord(session(), loss, TGRLTransaction::New, true);
  TRL_PoAR again;
  again.DamagePoints = 30;
  MakeGRLRecord(session(), again, TGRLTransaction::New, true);
  EXPECT_EQ(combat().Damage, 9);
  EXPECT_FALSE(other->Aborting());
  EXPECT_TRUE(combat().CurrAntiAirCombatStack.UnitInStack(plane));
  EXPECT_TRUE(trace().Has("record 159"));
  EXPECT_TRUE(trace().Has("record 158"));
  // Refused lines still take entry numbers; what they must not do is change the game.
  EXPECT_GT(session().GRL().GRLEntryNum, entries);
}

// A port attack's hex offers surprise first (127); with no point to spend
// the master goes on with 128 for that hex, whose fire is then due.
TEST_F(AntiAirFire, APortAttackHexOffersSurpriseBeforeItsFire) {
  Enter(TPhase::pPortAttack, TAirSubPhase::AspAntiAirD);
  Bomber(utLandAir);
  AttackHex(3);
  AttackHex(12);
  // The first hex counts as finished, so index 1 is next. Both entries lie in kLand, so the
  // surprise hex's location cannot tell them apart and the combat's index has to be checked as
  // well.
  session().airAttackHexes->GetItemData(0).AAFactorsTotal = 0;
  NextAntiAirCombat(session());
  EXPECT_EQ(Count("127"), 1);
  EXPECT_EQ(Count("128"), 1);
  ASSERT_NE(game().CurrSurpriseHex, nullptr);
  EXPECT_EQ(game().CurrSurpriseHex->Location, kLand);
  EXPECT_TRUE(game().CurrSurpriseHex->AvoidAsked);
  EXPECT_EQ(combat().CurrAntiAirCombat, 1) << "the hex the surprise was asked for";
  EXPECT_TRUE(combat().FireDue);
}

// Factors arrive in hundredths and must match both the hex and day or night. Only a night entry
// exists, so the 300 for day is dropped with a trace line, while the 150 for night gives 2 + 1.5 =
// 3.5.
TEST_F(AntiAirFire, FactorsForAHexWithoutItsEntryAreIgnored) {
  AttackHex(2, TAirAttackTypes::aaNight);
  AddAirAttackHexAAFactors(session(), kLand, false, 300);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).AAFactorsTotal, 2);
  EXPECT_TRUE(trace().Has("[AddAirAttackHexAAFactors]"));
  AddAirAttackHexAAFactors(session(), kLand, true, 150);
  EXPECT_EQ(session().airAttackHexes->GetItemData(0).AAFactorsTotal, 3.5);
}

}  // namespace anti_air_combat_test
}  // namespace veltrana::testing
