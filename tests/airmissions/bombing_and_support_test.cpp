// Strategic bombing, carpet bombing and ground support on one computer: the
// bombing roll and its table, the units carpet bombing destroys, the
// support each side gives a land combat, and who may fly where (with the
// interceptors of ground strike beside those of the bombings).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../phases/impulse_fixture.h"
#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_roll.h"
#include "combat/air_to_air_step.h"
#include "game/land_combat.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "support/land_combats.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace bombing_and_support_test {

using enum TPhase;
using enum TUnitType;
using enum TAirSubPhase;

// Drives single air-mission phases on one computer without playing a whole turn. A test lays out
// hexes, units, options and scripted dice first, then sets the phase and its subphase by hand and
// calls one step of the phase object. AtAttack prepares an attack for Process, whose outcome is
// read from the logged records and AirMissionResults; AtPatrol runs WhoMustAct, which gathers
// target hexes and mission units into the session's air mission state. Enter serves the tests
// about a phase that ends or hands on at once. What a step should see must be in place before it
// runs.
class BombingAndSupport : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    // With PickDice on, a roll is asked for as "dice.number", so Dice can script it. Without it
    // the expected table results would depend on chance.
    session().view.options.PickDice = true;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetCurrLimits({5, 5, 5, 5, 5});
      major(static_cast<MC>(mc))->SetTotalLimits({5, 5, 5, 5, 5});
    }
  }
  // The cast is to a reference, so a phase whose object is no TAirMissionPhase throws
  // std::bad_cast instead of giving a null pointer.
  TAirMissionPhase& Member(TPhase P) {
    return dynamic_cast<TAirMissionPhase&>(*game().PhaseObject(P));
  }
  // The phase at its attack step with one air attack entry on Hex.
  TAirMissionPhase& AtAttack(TPhase P, TSmallPoint Hex) {
    game().BypassPhase(P);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspAttack);
    // The list is emptied first so that Hex is the only attack: the tests count exactly one roll
    // record and script dice for one hex.
    session().airAttackHexes->Clear();
    TAirAttackHex entry;
    entry.ALocation = Hex;
    session().airAttackHexes->Add(entry);
    // The mission starts as pending and not yet processing. The carpet bombing test without losses
    // reads this flag again after Process and expects it still set.
    AirMissions(session()).SetPending(AirMissionOf(P), true);
    AirMissions(session()).SetProcessing(AirMissionOf(P), false);
    return Member(P);
  }
  // Gathers afresh on each call: ClearMission drops what an earlier call found, so a test can call
  // it, change the weather and call it again. The answer of WhoMustAct is ignored here; what
  // matters is the state it fills. That state belongs to the session, so a reference kept from the
  // first call shows the results of the second.
  TAirMissionState& AtPatrol(TPhase P) {
    game().BypassPhase(P);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspCAP);
    AirMissions(session()).ClearMission();
    Member(P).WhoMustAct(session());
    return AirMissions(session());
  }
  // Queues the unmodified die values in the order in which they will be asked for. Call it before
  // Process, since the answers must be waiting when the roll comes.
  void Dice(std::initializer_list<int> Rolls) {
    for (int roll : Rolls) messages().ExpectNumber("dice.number", roll);
  }
  std::vector<std::string>& results() { return AirMissions(session()).AirMissionResults; }
  // The last fields of the logged lines of a kind.
  std::vector<std::vector<std::string>> Logged(const std::string& Kind) {
    std::vector<std::vector<std::string>> result;
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      std::vector<std::string> fields;
      std::size_t from = 0;
      while (true) {
        const std::size_t comma = line.find(',', from);
        // At the last field comma is npos, and the oversized length makes substr stop at the end
        // of the line. Even an empty line yields one empty field, so front() below has something
        // to read.
        fields.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      // The whole first field is compared, so kind "24" would not pick up a "249" line. The
      // matching line is kept with all its fields, its kind at index 0.
      if (fields.front() == Kind) result.push_back(fields);
    }
    return result;
  }
  // The plane is set up as already flying its mission. Tests of who may still fly call
  // SetActiveUnit(false) on the result. Strategic is the factor for the bombings, Tactical the one
  // for ground support.
  TAirUnit* Bomber(TCountryID Country, TSmallPoint At, std::uint8_t Strategic,
                   std::uint8_t Tactical = 0) {
    TAirUnit* plane = Plane(utLandAir, Country, At);
    plane->SetStrategic(Strategic);
    plane->SetTactical(Tactical);
    plane->SetOutOfSupply(false);
    plane->SetActiveUnit(true);
    return plane;
  }
  TLandUnit* Land(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t Combat = 1) {
    auto* unit = new TLandUnit("Land", true, Country, Type, 1941);
    unit->SetMove(4);
    unit->SetCombat(Combat);
    Place(*unit, At);
    unit->SetOutOfSupply(false);
    return unit;
  }
  // Weather is kept by zone, so this puts every hex of Hex's weather zone under the storm, not Hex
  // alone.
  void Storm(TSmallPoint Hex) {
    session().weather[static_cast<std::size_t>(session().map->GetWeatherZone(Hex.x, Hex.y))] =
        TWeatherTypes::wStorm;
  }
  // Lays a strip of clear German land from From to To, both included. It overwrites the control of
  // each hex in the strip, so a test that gives single hexes to another power must do so after
  // this call.
  void Row21(int From, int To, TCountryID Controller) {
    for (int column = From; column <= To; ++column) {
      session().map->SetTerrain(column, 21, TTerrainTypes::teClear);
      session().map->SetHexCountryID(column, 21, fixture::Germany);
      session().map->SetHexControlID(column, 21, Controller);
    }
  }
};

// --- The bombing roll -------------------------------------------------------------------------

// The bombers' strength (rounded half up) picks the column, the die plus
// one (none where defending fighters fought the bombers) the row.
struct RollCase {
  const char* name;
  std::uint8_t strategic;
  bool extended;  // flown at extended range: half the factor
  bool intercepted;
  int die;
  // The strength after halving and rounding, as it stands in the record: 27 at extended range is
  // 13.5, written as 14.
  const char* factors;
  const char* rollLine;
  int points;
  int hits;
};
class BombingRoll : public BombingAndSupport, public ::testing::WithParamInterface<RollCase> {};

TEST_P(BombingRoll, FollowsTheTable) {
  const RollCase& c = GetParam();
  Bomber(fixture::Germany, kOtherLand, c.strategic)->SetFlyingExtended(c.extended);
  // Listing the hex here takes away the +1 on the die, so a 10 stays 10 instead of becoming 11.
  if (c.intercepted) InterceptedBombingHexes(session()).AddHex(kOtherLand);
  Dice({c.die});
  AtAttack(pStrategicBombardment, kOtherLand).Process();
  const auto rolls = Logged("227");
  ASSERT_EQ(rolls.size(), 1u);
  const auto& f = rolls.front();
  // Guards the reads below: they count back from the end, and an unsigned size minus 3 would wrap
  // round on a shorter record.
  ASSERT_GE(f.size(), 5u);
  // The record ends with factors, points and hits, in that order.
  EXPECT_EQ(f[f.size() - 2], std::to_string(c.points));
  EXPECT_EQ(f[f.size() - 1], std::to_string(c.hits));
  EXPECT_EQ(f[f.size() - 3], c.factors);
  // Entry 0 reports the factors applied and entry 1 the roll, so two entries are needed before the
  // index is used.
  ASSERT_GE(results().size(), 2u);
  EXPECT_EQ(results()[1], c.rollLine);
}

// The first case reads 14 factors at 4 + 1 = 5 for 2 points and no hit. The other two share 25
// factors and a die of 10 and differ only in the interception: row 11 gives 5 points and 3 hits,
// row 10 gives 5 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BombingRoll,
    ::testing::Values(
        RollCase{"HalvesRoundUp", 27, true, false, 4, "14",
                 "Strategic Bombing roll = 5 (unmodified roll of 4 + modification of 1).", 2, 0},
        RollCase{"TopOfTheTable", 25, false, false, 10, "25",
                 "Strategic Bombing roll = 11 (unmodified roll of 10 + modification of 1).", 5, 3},
        RollCase{"FightersFoughtThere", 25, false, true, 10, "25",
                 "Strategic Bombing roll = 10 (unmodified roll of 10 + modification of 0).", 5,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// No die is scripted because none may be asked for. The report still shows a roll: the die counts
// as 1, and 1 + 1 = 2 has no effect in the table. The hex is nevertheless closed by its one 241
// record.
TEST_F(BombingAndSupport, BombersWithNothingLeftRollNoDieAndEndTheHex) {
  Bomber(fixture::Germany, kOtherLand, 0);
  AtAttack(pStrategicBombardment, kOtherLand).Process();
  EXPECT_TRUE(messages().diceForms.empty()) << "no die";
  EXPECT_EQ(results(), (std::vector<std::string>{
                           "Strategic Bombing factors applied = 0.",
                           "Strategic Bombing roll = 2 (unmodified roll of 1 + modification of 1).",
                           "No effect."}));
  EXPECT_EQ(Count("241"), 1);
}

TEST_F(BombingAndSupport, TheTableRowsGrowAndTheColumnsToo) {
  // Each row and each column never gives less than the one before it.
  for (int column = 0; column < 8; ++column) {
    // Rows run from 1 (a die of 1 without the modification) to 11 (a die of 10 plus 1). The loop
    // starts at 2 because each row is compared with the one above it. Between neighbouring columns
    // the points are compared.
    for (int roll = 2; roll <= 11; ++roll) {
      const TBombingResult lower = BombingResultAt(column, roll - 1);
      const TBombingResult upper = BombingResultAt(column, roll);
      EXPECT_GE(upper.Points, lower.Points) << column << "/" << roll;
      EXPECT_GE(upper.Hits, lower.Hits) << column << "/" << roll;
      if (column > 0) {
        EXPECT_GE(upper.Points, BombingResultAt(column - 1, roll).Points);
      }
    }
  }
  EXPECT_EQ(BombingResultAt(0, 7), (TBombingResult{0, 0}));
  EXPECT_EQ(BombingResultAt(4, 10), (TBombingResult{3, 1}));
  EXPECT_EQ(BombingResultAt(7, 1), (TBombingResult{1, 0}));
  // Row 12 cannot come from a die of 10 plus 1; the lookup answers it with an empty result instead
  // of reading past the table.
  EXPECT_EQ(BombingResultAt(7, 12), (TBombingResult{0, 0})) << "off the table";
}

// --- Strategic bombing's targets ---------------------------------------------------------------

TEST_F(BombingAndSupport, AnEnemyFactoryCityIsATargetWithItsControllerDefendingButNotInAStorm) {
  // Sets the relation from both sides, as each power holds its own view of the other.
  const auto war = [this](MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  };
  war(MC::mcGermany, MC::mcChina);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, major(MC::mcChina)->ID);
  session().map->FCityList.Add(TSiteClass::City, kOtherLand.x, kOtherLand.y, nullptr);
  Option(TOptionalRule::FactoryConstruction, true);
  session().map->FFactoryList.FactoryAdd(kOtherLand.x, kOtherLand.y, true);
  session().map->FFactoryList.Search(kOtherLand.x, kOtherLand.y)->RedFact = 1;
  TAirUnit* bomber = Bomber(fixture::Germany, kLand, 3);
  // The bomber must still be free to fly, or it would not be gathered among the units that can
  // take the mission.
  bomber->SetActiveUnit(false);
  // Checks the set-up itself: without a factory target in the hex, the storm check at the end
  // would pass for the wrong reason.
  ASSERT_GT(session().map->FFactoryList.GetFactoryTargetCount(kOtherLand.x, kOtherLand.y), 0);
  TAirMissionState& st = AtPatrol(pStrategicBombardment);
  EXPECT_TRUE(st.TargetHexes.SearchHex(kOtherLand));
  EXPECT_TRUE(st.MissionUnits.UnitInStack(bomber));
  EXPECT_TRUE(InMajorSet(st.TargetMPs, MC::mcChina));
  Storm(kOtherLand);
  EXPECT_FALSE(AtPatrol(pStrategicBombardment).TargetHexes.SearchHex(kOtherLand));
}

// With the option off, the pending phase is already ground strike, so carpet bombing is passed
// over rather than entered and left.
TEST_F(BombingAndSupport, WithoutCarpetBombingStrategicBombingHandsOnToGroundStrike) {
  Option(TOptionalRule::CarpetBombing, false);
  Enter(pStrategicBombardment);
  EXPECT_EQ(game().PendingPhase, pGroundStrike);
}

// --- Carpet bombing -----------------------------------------------------------------------------

TEST_F(BombingAndSupport, CarpetBombingDestroysNoMoreThanTheEligibleUnits) {
  Option(TOptionalRule::CarpetBombing, true);
  Bomber(fixture::Germany, kOtherLand, 25);
  TLandUnit* first = Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  TLandUnit* second = Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  // A ship and the plane aboard a transport are never picked.
  TNavalUnit* ship = Ship(utCarrier, fixture::UnitedKingdom, kOtherLand);
  TAirUnit* aboard = Plane(utLandAir, fixture::UnitedKingdom, kOtherLand);
  aboard->SetTransType(TTransType::trtyBy1);
  ASSERT_TRUE(aboard->AboardTransport());
  // 5/3 on the table: three to destroy, two may be.
  Dice({10, 2, 1});
  // The 10 is the bombing die: 10 + 1 = 11 at 25 factors gives three hits. The two numbers after
  // it serve the choice of the two victims; there is no third, because no eligible unit remains.
  AtAttack(pCarpetBombing, kOtherLand).Process();
  const auto destroyed = Logged("250");
  EXPECT_EQ(destroyed.size(), 2u);
  const auto rolls = Logged("249");
  ASSERT_EQ(rolls.size(), 1u);
  // The 249 record carries the number after the cap, 2, and not the 3 read from the table.
  EXPECT_EQ(rolls.front().back(), "2");
  EXPECT_FALSE(first->OnMap);
  EXPECT_FALSE(second->OnMap);
  EXPECT_TRUE(ship->OnMap);
  EXPECT_TRUE(aboard->OnMap);
  EXPECT_EQ(Count("251"), 1);
}

// One factor and a die of 1 give row 2 in the low end of the table, where nothing is destroyed.
// The roll is still recorded in 249, but neither a loss (250) nor the closing 251 follows, and the
// mission stays pending.
TEST_F(BombingAndSupport, CarpetBombingThatDestroysNothingEndsTheHexWithoutItsClosingRecord) {
  Option(TOptionalRule::CarpetBombing, true);
  Bomber(fixture::Germany, kOtherLand, 1);
  Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  Dice({1});
  AtAttack(pCarpetBombing, kOtherLand).Process();
  EXPECT_EQ(Count("250"), 0);
  EXPECT_EQ(Count("249"), 1);
  EXPECT_EQ(Count("251"), 0);
  EXPECT_TRUE(AirMissions(session()).Pending(TAirMission::amCarpetBombing));
}

// A free bomber and a British infantry are both present, so it is the option and not a lack of
// units that ends the phase. No phase-end record 164 is made on this path.
TEST_F(BombingAndSupport, WithTheRuleOffCarpetBombingEndsAtOnce) {
  Option(TOptionalRule::CarpetBombing, false);
  Bomber(fixture::Germany, kLand, 25)->SetActiveUnit(false);
  Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  Enter(pCarpetBombing);
  EXPECT_EQ(Count("164"), 0);
  EXPECT_EQ(game().PendingPhase, pGroundStrike);
}

TEST_F(BombingAndSupport, ACarpetBombingTargetNeedNotBeATargetPower) {
  Option(TOptionalRule::CarpetBombing, true);
  // The strip comes first because one of its hexes is handed to France afterwards.
  Row21(54, 60, fixture::Germany);
  // France's hex, France at war with nobody: still a target where a
  // mission unit may attack an eligible unit of the defending side.
  const TSmallPoint hex{58, 21};
  session().map->SetHexControlID(hex.x, hex.y, major(MC::mcFrance)->ID);
  Land(utInfantry, fixture::UnitedKingdom, hex);
  TAirUnit* bomber = Bomber(fixture::Germany, {55, 21}, 4);
  bomber->SetActiveUnit(false);
  TAirMissionState& st = AtPatrol(pCarpetBombing);
  EXPECT_TRUE(st.TargetHexes.SearchHex(hex));
  EXPECT_TRUE(st.MissionUnits.UnitInStack(bomber));
}

// --- Interceptors -------------------------------------------------------------------------------

// A British fighter two hexes from where a German bomber flies over a
// British-held hex with British troops in it intercepts there in
// strategic and carpet bombing and in ground strike; not once Germany has
// surprised Britain (the bomber surprised it and its side in the hex).
struct InterceptCase {
  TPhase phase;
  bool surprised;
  // One expectation for three results that must agree: the fighter is gathered as an interceptor,
  // WhoMustAct says somebody has to act, and the Commonwealth is among the powers asked.
  bool intercepts;
};

class InterceptorsOverAHex : public BombingAndSupport, public ::testing::WithParamInterface<InterceptCase> {};

TEST_P(InterceptorsOverAHex, AreTheFightersThatMayMeetTheBombersThere) {
  const InterceptCase& c = GetParam();
  // Needed by the carpet bombing cases only; it is set for all of them so that the body stays the
  // same for each phase.
  Option(TOptionalRule::CarpetBombing, true);
  Row21(54, 60, fixture::UnitedKingdom);
  const TSmallPoint over{58, 21};
  Bomber(fixture::Germany, over, 3, 3);
  Land(utInfantry, fixture::UnitedKingdom, over);
  TAirUnit* fighter = Plane(utFighter, fixture::UnitedKingdom, {56, 21});
  fighter->SetOutOfSupply(false);
  // The surprise is noted on the home country of the fighter's owner, as the set of countries that
  // surprised it.
  if (c.surprised) fighter->CountryObject()->HomeCountry()->SurprisedBy.set(fixture::Germany);
  game().BypassPhase(c.phase);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspInterceptD);
  session().airAttackHexes->Clear();
  TAirAttackHex entry;
  entry.ALocation = over;
  session().airAttackHexes->Add(entry);
  // Has to run before the state is read, as this call fills the mission hexes and the
  // interceptors.
  const bool asked = Member(c.phase).WhoMustAct(session());
  const TAirMissionState& st = AirMissions(session());
  // Holds in the surprised cases too: surprise takes away the interceptors, not the hex from the
  // mission.
  EXPECT_TRUE(st.MissionHexes.SearchHex(over));
  EXPECT_EQ(st.DefendingInterceptors.UnitInStack(fighter), c.intercepts);
  EXPECT_EQ(asked, c.intercepts);
  EXPECT_EQ(InMajorSet(game().NeedToDecideMajorPowers, MC::mcCommonwealth), c.intercepts);
}

INSTANTIATE_TEST_SUITE_P(Members, InterceptorsOverAHex,
                         ::testing::Values(InterceptCase{pStrategicBombardment, false, true},
                                           InterceptCase{pStrategicBombardment, true, false},
                                           InterceptCase{pCarpetBombing, false, true},
                                           InterceptCase{pCarpetBombing, true, false},
                                           InterceptCase{pGroundStrike, false, true},
                                           InterceptCase{pGroundStrike, true, false}));

// --- Ground support -----------------------------------------------------------------------------

// The support of the attacked hex's flying bombers and bombarding artillery,
// capped by the combat's own factors, travels in hundredths.
struct SupportCase {
  const char* name;
  // The combat's own attack factors, which are the upper limit of the support: with 6 here, 4
  // tactical and 3 artillery factors count as 6.
  double attackFactors;
  std::uint8_t tactical;
  std::uint8_t artillery;
  bool surprised;
  bool buster;
  // The expected support of the attacking side as text in hundredths, so "600" means 6 factors.
  const char* attacker;
};
class GroundSupportSum : public BombingAndSupport,
                         public ::testing::WithParamInterface<SupportCase> {};

TEST_P(GroundSupportSum, IsCappedDoubledAndSentInHundredths) {
  const SupportCase& c = GetParam();
  Option(TOptionalRule::TankBusters, c.buster);
  Row21(54, 60, fixture::Germany);
  const TSmallPoint from{56, 21};
  const TSmallPoint target{57, 21};
  session().map->SetHexControlID(target.x, target.y, fixture::UnitedKingdom);
  TLandUnit* attacker = Land(utInfantry, fixture::Germany, from);
  // The tank buster case needs armor in the target hex for its extra doubling; the other cases use
  // infantry.
  Land(c.buster ? utArmor : utInfantry, fixture::UnitedKingdom, target);
  TLandCombatHex& combat = DeclareLandCombat(session(), target, {attacker});
  // Overwrites the factors after the declaration, so that the cap comes from the case and not from
  // the infantry placed above.
  combat.Attacker = c.attackFactors;
  combat.Defender = 10;
  TAirUnit* plane = Bomber(fixture::Germany, target, 0, c.tactical);
  plane->SetTankBuster(c.buster);
  TLandUnit* gun = nullptr;
  if (c.artillery > 0) {
    gun = Land(utArtillery, fixture::Germany, target, c.artillery);
    gun->SetBombarding(true);
    // A bombarding gun stands in the target hex and remembers where it fired from. These two
    // fields are the way back that the check at the end follows.
    gun->SetFromColumn(static_cast<std::uint16_t>(from.x));
    gun->SetFromRow(static_cast<std::uint8_t>(from.y));
  }
  if (c.surprised) {
    session().countries->AllCountries.GetItem(fixture::UnitedKingdom)->HomeCountry()->SurprisedBy.set(
        fixture::Germany);
  }
  AtAttack(pGroundSupport, target).Process();
  const auto done = Logged("313");
  ASSERT_EQ(done.size(), 1u);
  const auto& f = done.front();
  // The last two fields are the support of the attacker and of the defender; no defending unit
  // flies or bombards here, so the second is 0.
  EXPECT_EQ(f[f.size() - 2], c.attacker);
  EXPECT_EQ(f[f.size() - 1], "0");
  // Every computer joins the contributors to the combat and sends the
  // artillery home, disorganised.
  EXPECT_TRUE(combat.AllAttUnits.UnitInStack(plane));
  if (gun != nullptr) {
    EXPECT_TRUE(combat.AllAttUnits.UnitInStack(gun));
    EXPECT_EQ(gun->Hex(), from);
    EXPECT_TRUE(gun->Disrupted());
  }
}

// The sums behind the cases: 4 + 3 = 7 is cut to the attack's 6, or stays 7 under a limit of 10.
// Surprise makes 2 into 4, and a tank buster against armor makes that 8. The limit of 20 keeps the
// cap out of the doubling cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundSupportSum,
    ::testing::Values(SupportCase{"CappedByTheAttack", 6, 4, 3, false, false, "600"},
                      SupportCase{"Uncapped", 10, 4, 3, false, false, "700"},
                      SupportCase{"SurpriseDoubles", 20, 2, 0, true, false, "400"},
                      SupportCase{"TankBusterDoublesAgain", 20, 2, 0, true, true, "800"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bomber with tactical factors stands ready, so the missing land combat alone ends the phase. It
// moves on to land combat resolution without a subphase change and without a 164 record.
TEST_F(BombingAndSupport, GroundSupportWithoutLandCombatsEndsAskingNobody) {
  Bomber(fixture::Germany, kLand, 0, 4)->SetActiveUnit(false);
  Enter(pGroundSupport);
  EXPECT_EQ(game().PendingPhase, pLandCombatResolution);
  EXPECT_FALSE(game().SubPhaseChanging);
  EXPECT_EQ(Count("164"), 0);
}

// Both guns have the same factor and owner and differ only in place: column 57 touches the target
// in 58, column 56 is one hex too far.
TEST_F(BombingAndSupport, ArtilleryNextToTheAttackSupportsItAndArtilleryFurtherOffDoesNot) {
  Row21(54, 62, fixture::Germany);
  const TSmallPoint target{58, 21};
  session().map->SetHexControlID(target.x, target.y, fixture::UnitedKingdom);
  TLandUnit* attacker = Land(utInfantry, fixture::Germany, {57, 21});
  Land(utInfantry, fixture::UnitedKingdom, target);
  DeclareLandCombat(session(), target, {attacker});
  TLandUnit* near = Land(utArtillery, fixture::Germany, {57, 21}, 3);
  TLandUnit* far = Land(utArtillery, fixture::Germany, {56, 21}, 3);
  // A bomber keeps the hex a target.
  Bomber(fixture::Germany, {56, 21}, 0, 2)->SetActiveUnit(false);
  TAirMissionState& st = AtPatrol(pGroundSupport);
  EXPECT_TRUE(st.TargetHexes.SearchHex(target));
  EXPECT_TRUE(st.MissionUnits.UnitInStack(near));
  EXPECT_FALSE(st.MissionUnits.UnitInStack(far));
  // The count must fall to zero, which covers the waiting bomber as well as the near gun.
  Storm(target);
  EXPECT_EQ(AtPatrol(pGroundSupport).MissionUnits.Count(), 0) << "no support into a storm";
}

TEST_F(BombingAndSupport, DefendingArtilleryInAnAttackedHexGivesNoSupport) {
  Row21(54, 64, fixture::Germany);
  const TSmallPoint target{58, 21};
  const TSmallPoint beside{59, 21};
  const TSmallPoint besieged{61, 21};
  for (TSmallPoint hex : {target, beside, besieged}) {
    session().map->SetHexControlID(hex.x, hex.y, fixture::UnitedKingdom);
  }
  // Two separate attacks are declared, from 57 on the target in 58 and from 62 on the besieged hex
  // in 61. The gun in 59 is next to the first attack and not attacked itself, while the gun in 61
  // stands in a hex under attack.
  TLandUnit* attacker = Land(utInfantry, fixture::Germany, {57, 21});
  Land(utInfantry, fixture::UnitedKingdom, target);
  TLandUnit* second = Land(utInfantry, fixture::Germany, {62, 21});
  DeclareLandCombat(session(), target, {attacker});
  DeclareLandCombat(session(), besieged, {second});
  const TCountryID commonwealth = major(MC::mcCommonwealth)->ID;
  TLandUnit* free = Land(utArtillery, commonwealth, beside, 3);
  TLandUnit* attacked = Land(utArtillery, commonwealth, besieged, 3);
  game().BypassPhase(pGroundSupport);
  // The defender's units are gathered at AspFlyD, not at the patrol step, so AtPatrol cannot be
  // used and its steps are repeated here with the other subphase.
  game().FAirSubPhase = static_cast<std::uint8_t>(AspFlyD);
  AirMissions(session()).ClearMission();
  Member(pGroundSupport).WhoMustAct(session());
  const TUnitStack& defending = AirMissions(session()).DefendingMissionUnits;
  EXPECT_TRUE(defending.UnitInStack(free));
  EXPECT_FALSE(defending.UnitInStack(attacked));
}

}  // namespace bombing_and_support_test
}  // namespace veltrana::testing
