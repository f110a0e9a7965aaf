// The air missions that strike and carry, on one computer: the ground
// strike's dice, the paradrop's drops, the air transport's landings and
// passes, the air reorganisation's points, and what each takes as targets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../phases/impulse_fixture.h"
#include "airmissions/air_mission_phase.h"
#include "airmissions/strike_and_carry_members.h"
#include "game/land_combat.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_missions.h"
#include "world/map.h"
#include "ui/reorganize_form.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace strike_and_carry_test {

using enum TPhase;
using enum TUnitType;
using enum TAirSubPhase;

class StrikeAndCarry : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::BomberATR, true);
    Option(TOptionalRule::LargeATR, true);
    // Every power has activities left.
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetCurrLimits({5, 5, 5, 5, 5});
      major(static_cast<MC>(mc))->SetTotalLimits({5, 5, 5, 5, 5});
    }
  }

  TAirMissionPhase& Member(TPhase P) {
    return dynamic_cast<TAirMissionPhase&>(*game().PhaseObject(P));
  }
  // The phase at its attack step with one air attack entry on Hex.
  TAirMissionPhase& AtAttack(TPhase P, TSmallPoint Hex,
                             TAirAttackTypes Type = TAirAttackTypes::aaDay) {
    game().BypassPhase(P);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspAttack);
    session().airAttackHexes->Clear();
    TAirAttackHex entry;
    entry.ALocation = Hex;
    entry.AType = Type;
    session().airAttackHexes->Add(entry);
    AirMissions(session()).SetPending(AirMissionOf(P), true);
    AirMissions(session()).SetProcessing(AirMissionOf(P), false);
    return Member(P);
  }
  // The phase at its combat air patrol step: who may fly where.
  TAirMissionState& AtPatrol(TPhase P) {
    game().BypassPhase(P);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspCAP);
    AirMissions(session()).ClearMission();
    Member(P).WhoMustAct(session());
    return AirMissions(session());
  }
  // The logged lines of a kind, their fields split.
  std::vector<std::vector<std::string>> Logged(const std::string& Kind) {
    std::vector<std::vector<std::string>> result;
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      std::vector<std::string> fields;
      std::size_t from = 0;
      while (true) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      if (fields.front() == Kind) result.push_back(fields);
    }
    return result;
  }
  std::vector<std::string>& results() { return AirMissions(session()).AirMissionResults; }

  TAirUnit* Flying(TUnitType Type, TCountryID Country, TSmallPoint At) {
    TAirUnit* plane = Plane(Type, Country, At);
    plane->SetOutOfSupply(false);
    plane->SetActiveUnit(true);
    return plane;
  }
  TLandUnit* Land(TUnitType Type, TCountryID Country, TSmallPoint At, bool Division = true) {
    auto* unit = new TLandUnit("Land", Division, Country, Type, 1941);
    unit->SetMove(4);
    Place(*unit, At);
    unit->SetOutOfSupply(false);
    return unit;
  }
  TAirUnit* Transport(TSmallPoint At, TAirTransport Capacity = TAirTransport::atrNormal) {
    TAirUnit* plane = Plane(utAirTransport, fixture::Germany, At);
    plane->SetOutOfSupply(false);
    plane->SetAirTransport(Capacity);
    return plane;
  }
  void Row21(int From, int To, TCountryID Controller) {
    for (int column = From; column <= To; ++column) {
      session().map->SetTerrain(column, 21, TTerrainTypes::teClear);
      session().map->SetHexCountryID(column, 21, fixture::Germany);
      session().map->SetHexControlID(column, 21, Controller);
    }
  }
};

// --- Ground strike --------------------------------------------------------------------------

// Every die a striker throws at a target is one record 260; a striker of
// value 0 never disorganises, so every die shows.
struct DiceCase {
  const char* name;
  bool surprised;
  bool offensive;
  bool buster;
  TUnitType target;
  int dice;
};
class GroundStrikeDice : public StrikeAndCarry, public ::testing::WithParamInterface<DiceCase> {};

TEST_P(GroundStrikeDice, FollowSurpriseOffensiveRangeAndTankBusters) {
  const DiceCase& c = GetParam();
  Option(TOptionalRule::TankBusters, c.buster);
  TAirUnit* striker = Flying(utLandAir, fixture::Germany, kOtherLand);
  striker->SetTactical(0);
  striker->SetTankBuster(c.buster);
  TLandUnit* target = Land(c.target, fixture::UnitedKingdom, kOtherLand);
  if (c.surprised) target->CountryObject()->HomeCountry()->SurprisedBy.set(fixture::Germany);
  if (c.offensive) {
    TLandUnit* hq = Land(utInfantryHQ, fixture::Germany, kLand, false);
    hq->SetReorg(2);
    major(MC::mcGermany)->FOffensiveHQ = static_cast<std::uint16_t>(hq->ID);
    major(MC::mcGermany)->Action_Choice = TMPAction::aAir;
  }
  AtAttack(pGroundStrike, kOtherLand).Process();
  EXPECT_EQ(Count("260"), c.dice);
  EXPECT_EQ(Count("261"), 1);
  EXPECT_FALSE(target->Disrupted());
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundStrikeDice,
                         ::testing::Values(DiceCase{"Plain", false, false, false, utInfantry, 1},
                                           DiceCase{"Surprised", true, false, false, utInfantry, 2},
                                           DiceCase{"InHQRange", true, true, false, utInfantry, 3},
                                           DiceCase{"BusterOnArmour", true, true, true, utArmor, 4},
                                           DiceCase{"BusterOnInfantry", false, false, true, utInfantry, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrikeAndCarry, AStrikerOfTenDisorganisesWithItsFirstDieAndTheRestAddNothing) {
  TAirUnit* striker = Flying(utLandAir, fixture::Germany, kOtherLand);
  striker->SetTactical(15);
  TLandUnit* target = Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  target->CountryObject()->HomeCountry()->SurprisedBy.set(fixture::Germany);
  AtAttack(pGroundStrike, kOtherLand).Process();
  const auto rolls = Logged("260");
  ASSERT_EQ(rolls.size(), 2u);
  for (const auto& roll : rolls) {
    ASSERT_GE(roll.size(), 6u);
    ASSERT_GE(std::stoi(roll[roll.size() - 4]), 10) << "the striker's value";
    EXPECT_EQ(roll.back(), "-1") << "every roll succeeds";
  }
  EXPECT_TRUE(target->Disrupted());
  ASSERT_EQ(results().size(), 2u);
  EXPECT_NE(results()[0].find("disorganized"), std::string::npos) << results()[0];
  EXPECT_EQ(results()[1], "1 unit was disorganized.");
}

// Disrupted and flying units are never rolled against; a night entry is
// struck only by night-mission aircraft, a day entry only by the others.
struct StrikerCase {
  const char* name;
  bool nightMission;
  TAirAttackTypes entry;
  int rolls;
};
class GroundStrikers : public StrikeAndCarry, public ::testing::WithParamInterface<StrikerCase> {};

TEST_P(GroundStrikers, FollowTheEntryAndSpareTheDisruptedAndTheFlying) {
  const StrikerCase& c = GetParam();
  TAirUnit* striker = Flying(utLandAir, fixture::Germany, kOtherLand);
  striker->SetTactical(0);
  striker->SetNightMission(c.nightMission);
  Land(utInfantry, fixture::UnitedKingdom, kOtherLand);
  Land(utInfantry, fixture::UnitedKingdom, kOtherLand)->SetDisrupted(true);
  Flying(utFighter, fixture::UnitedKingdom, kOtherLand);
  AtAttack(pGroundStrike, kOtherLand, c.entry).Process();
  EXPECT_EQ(Count("260"), c.rolls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroundStrikers,
    ::testing::Values(StrikerCase{"DayStrikerDayEntry", false, TAirAttackTypes::aaDay, 1},
                      StrikerCase{"NightStrikerDayEntry", true, TAirAttackTypes::aaDay, 0},
                      StrikerCase{"NightStrikerNightEntry", true, TAirAttackTypes::aaNight, 1},
                      StrikerCase{"DayStrikerNightEntry", false, TAirAttackTypes::aaNight, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An enemy partisan makes its hex a target even where the phasing side
// rules; the same hex without it is none.
TEST_F(StrikeAndCarry, AnEnemyPartisanMakesAPhasingSideHexATarget) {
  Row21(54, 56, fixture::Germany);
  TAirUnit* striker = Plane(utLandAir, fixture::Germany, kLand);
  striker->SetTactical(2);
  striker->SetOutOfSupply(false);
  TLandUnit* partisan = Land(utPartisan, fixture::UnitedKingdom, kOtherLand);
  EXPECT_TRUE(AtPatrol(pGroundStrike).TargetHexes.SearchHex(kOtherLand));
  partisan->SetDisrupted(true);
  partisan->SetUnitType(utInfantry);
  EXPECT_FALSE(AtPatrol(pGroundStrike).TargetHexes.SearchHex(kOtherLand));
}

// --- Paradrop --------------------------------------------------------------------------------

// Mend: which units drop is settled on the hex as it stands before the
// first drop, so an air-landing unit drops with the paratroop that came
// before it in the stack.
TEST_F(StrikeAndCarry, AnAirLandingUnitDropsWithItsParatroopWhateverTheirOrder) {
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  TAirUnit* first = Transport(kOtherLand);
  TAirUnit* second = Transport(kOtherLand);
  TLandUnit* para = Land(utParatroop, fixture::Germany, kLand);
  TLandUnit* landing = Land(utAirLanding, fixture::Germany, kLand);
  first->LoadUnit(*para, true);
  second->LoadUnit(*landing, true);
  ASSERT_EQ(para->TransportedByWhom(), first);
  for (TAirUnit* t : {first, second}) t->SetActiveUnit(true);
  AtAttack(pParadrop, kOtherLand).Process();
  const auto drops = Logged("297");
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_TRUE(para->Paradropping());
  EXPECT_TRUE(landing->Paradropping());
  EXPECT_FALSE(landing->AboardTransport());
  // Mend: both hex fields name the drop hex.
  const std::vector<std::string> hex{std::to_string(kOtherLand.y), std::to_string(kOtherLand.x)};
  for (const auto& drop : drops) {
    ASSERT_GE(drop.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(drop.end() - 4, drop.end())),
              (std::vector<std::string>{hex[0], hex[1], hex[0], hex[1]}));
  }
  EXPECT_EQ(results().back(), "2 units were paradropped.");
}

TEST_F(StrikeAndCarry, AnAirLandingUnitAloneStaysAboardUntilThePhaseEnds) {
  TAirUnit* transport = Transport(kOtherLand);
  TLandUnit* landing = Land(utAirLanding, fixture::Germany, kLand);
  transport->LoadUnit(*landing, true);
  transport->SetActiveUnit(true);
  AtAttack(pParadrop, kOtherLand).Process();
  EXPECT_EQ(Count("297"), 0);
  EXPECT_TRUE(landing->AboardTransport());
  UnloadAirCarriedUnits(session());
  EXPECT_FALSE(landing->AboardTransport());
}

// A drop into an enemy hex joins its combat as an attacker; into a friendly
// hex not. A night drop disrupts.
struct DropCase {
  const char* name;
  TCountryID controller;
  bool night;
  bool invading;
};
class ParadropDrops : public StrikeAndCarry, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ParadropDrops, AttackAnEnemyHexAndDisruptAtNight) {
  const DropCase& c = GetParam();
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, c.controller);
  TAirUnit* transport = Transport(kOtherLand);
  TLandUnit* para = Land(utParatroop, fixture::Germany, kLand);
  transport->LoadUnit(*para, true);
  transport->SetActiveUnit(true);
  transport->SetNightMission(c.night);
  AtAttack(pParadrop, kOtherLand).Process();
  EXPECT_EQ(Count("297"), 1);
  EXPECT_EQ(para->Invading(), c.invading);
  std::int32_t index = -1;
  TLandCombatHex* combat = nullptr;
  EXPECT_EQ(session().landCombats != nullptr &&
                session().landCombats->Search(kOtherLand, index, combat),
            c.invading);
  EXPECT_EQ(para->Disrupted(), c.night);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParadropDrops,
                         ::testing::Values(DropCase{"EnemyByDay", fixture::UnitedKingdom, false, true},
                                           DropCase{"FriendlyByNight", fixture::Germany, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only transports that may drop paratroops are candidates, and only
// enemy-held land hexes out of storm and blizzard are targets.
struct DropTargetCase {
  const char* name;
  TAirTransport capacity;
  TCountryID controller;
  bool flies;
  TWeatherTypes weather = TWeatherTypes::wFine;
  bool sea = false;
};
class ParadropTargets : public StrikeAndCarry,
                        public ::testing::WithParamInterface<DropTargetCase> {};

TEST_P(ParadropTargets, AreEnemyLandForDroppingTransports) {
  const DropTargetCase& c = GetParam();
  Row21(54, 55, c.controller);
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  if (c.sea) session().map->SetTerrain(kOtherLand.x, kOtherLand.y, TTerrainTypes::teSea);
  session().weather[static_cast<std::size_t>(session().map->GetWeatherZone(kOtherLand.x, kOtherLand.y))] =
      c.weather;
  Transport(kLand, c.capacity);
  Land(utParatroop, fixture::Germany, kLand);
  const TAirMissionState& st = AtPatrol(pParadrop);
  EXPECT_EQ(st.MissionUnits.Count(), c.flies ? 1 : 0);
  EXPECT_EQ(st.TargetHexes.SearchHex(kOtherLand), c.flies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParadropTargets,
    ::testing::Values(
        DropTargetCase{"Normal", TAirTransport::atrNormal, fixture::UnitedKingdom, true},
        DropTargetCase{"Large", TAirTransport::atrLarge, fixture::UnitedKingdom, true},
        DropTargetCase{"NoPara", TAirTransport::atrNoPara, fixture::UnitedKingdom, false},
        DropTargetCase{"LargeNoPara", TAirTransport::atrLargeNoPara, fixture::UnitedKingdom, false},
        DropTargetCase{"OwnHex", TAirTransport::atrNormal, fixture::Germany, false},
        DropTargetCase{"Storm", TAirTransport::atrNormal, fixture::UnitedKingdom, false,
                       TWeatherTypes::wStorm},
        DropTargetCase{"Blizzard", TAirTransport::atrNormal, fixture::UnitedKingdom, false,
                       TWeatherTypes::wBlizzard},
        DropTargetCase{"Sea", TAirTransport::atrNormal, fixture::UnitedKingdom, false,
                       TWeatherTypes::wFine, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The Commonwealth flies the United Kingdom's planes: a British transport
// with a British paratroop is a candidate when the Allies drop, though the
// United Kingdom's units are listed apart from the Commonwealth's own.
TEST_F(StrikeAndCarry, TheCommonwealthDropsWithTheUnitedKingdomsTransport) {
  game().FPhasingSide = TSides::sdAllied;
  game().FNonPhasingSide = TSides::sdAxis;
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::UnitedKingdom);
  Row21(54, 55, fixture::Germany);
  TAirUnit* plane = Plane(utAirTransport, fixture::UnitedKingdom, kLand);
  plane->SetOutOfSupply(false);
  plane->SetAirTransport(TAirTransport::atrNormal);
  Land(utParatroop, fixture::UnitedKingdom, kLand);
  const TAirMissionState& st = AtPatrol(pParadrop);
  ASSERT_EQ(st.MissionUnits.Count(), 1);
  EXPECT_EQ(st.MissionUnits.GetItem(0), plane);
}

// --- Air transport ---------------------------------------------------------------------------

// A corps is cargo of a large transport only; a division of the carried
// types and the special kinds of any size are cargo of every transport.
TEST_F(StrikeAndCarry, CorpsAreCargoOnlyOfLargeTransports) {
  TAirUnit* transport = Transport(kLand);
  struct Case {
    TUnitType type;
    bool division;
    bool normal;
    bool large;
  };
  for (const Case& c : std::vector<Case>{{utInfantry, true, true, true},
                                         {utInfantry, false, false, true},
                                         {utParatroop, false, true, true},
                                         {utArmor, true, false, false}}) {
    TLandUnit* unit = Land(c.type, fixture::Germany, kLand, c.division);
    EXPECT_EQ(IsAirTransportCargo(*unit, *transport, false), c.normal) << static_cast<int>(c.type);
    EXPECT_EQ(IsAirTransportCargo(*unit, *transport, true), c.large) << static_cast<int>(c.type);
    unit->SetDisrupted(true);
    EXPECT_FALSE(IsAirTransportCargo(*unit, *transport, true)) << "a disrupted unit is no cargo";
  }
}

// A large transport takes a corps only within half its range.
struct HalfRangeCase {
  const char* name;
  bool division;
  int destination;
  bool target;
};
class AirTransportReach : public StrikeAndCarry,
                          public ::testing::WithParamInterface<HalfRangeCase> {};

TEST_P(AirTransportReach, OfACorpsIsHalfTheLargeTransportsRange) {
  const HalfRangeCase& c = GetParam();
  Row21(54, 60, fixture::Germany);
  TAirUnit* transport = Transport(kLand, TAirTransport::atrLarge);
  transport->SetRange(4);
  Land(utInfantry, fixture::Germany, kLand, c.division);
  const TSmallPoint destination{static_cast<std::int16_t>(c.destination), 21};
  EXPECT_EQ(AtPatrol(pAirTransport).TargetHexes.SearchHex(destination), c.target);
}

INSTANTIATE_TEST_SUITE_P(Cases, AirTransportReach,
                         ::testing::Values(HalfRangeCase{"CorpsNear", false, 56, true},
                                           HalfRangeCase{"CorpsFar", false, 57, false},
                                           HalfRangeCase{"DivisionFar", true, 57, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A normal transport cannot take an armoured paratroop on alone: leaving
// the flight it drops it again, while two transports keep it.
TEST_F(StrikeAndCarry, ANormalTransportAloneDropsItsArmouredParatroopWhenTheFlightEnds) {
  for (const bool two : {false, true}) {
    TAirUnit* first = Transport(kLand);
    TAirUnit* second = Transport(kLand);
    TLandUnit* armour = Land(utArmoredParatroop, fixture::Germany, kLand);
    first->LoadUnit(*armour, true);
    if (two) second->LoadUnit(*armour, true);
    game().BypassPhase(pAirTransport);
    game().FAirSubPhase = static_cast<std::uint8_t>(AspFlyA);
    Member(pAirTransport).ChangeSubPhase(static_cast<std::uint8_t>(AspInterceptD), MC::mcGermany);
    EXPECT_EQ(armour->AboardTransport(), two) << (two ? "two transports" : "one transport");
    first->UnloadAll();
    second->UnloadAll();
  }
}

// An armoured paratroop or a supply unit aboard two normal transports lands
// from both whichever of them the landing record names: neither keeps it in
// it among its cargo and it rides nothing.
struct TwoTransportsCase {
  const char* name;
  TUnitType cargo;
  bool namesSecond;
};
class LandingFromTwoTransports : public StrikeAndCarry,
                                 public ::testing::WithParamInterface<TwoTransportsCase> {};

TEST_P(LandingFromTwoTransports, UnloadsFromBoth) {
  const TwoTransportsCase& k = GetParam();
  game().BypassPhase(pAirTransport);
  TAirUnit* first = Transport(kLand);
  TAirUnit* second = Transport(kLand);
  TLandUnit* cargo = Land(k.cargo, fixture::Germany, kLand);
  first->LoadUnit(*cargo, true);
  second->LoadUnit(*cargo, true);
  ASSERT_TRUE(cargo->AboardTransport());
  ASSERT_EQ(first->TransportingTotal(), 1);
  ASSERT_EQ(second->TransportingTotal(), 1);
  AirMissions(session()).AirTransportedCount = 0;
  TRL_ADeb landing;
  landing.CNum = fixture::Germany;
  landing.UNum = static_cast<std::uint16_t>(cargo->ID);
  landing.Transport = static_cast<std::uint16_t>((k.namesSecond ? second : first)->ID);
  landing.ToHex = kLand;
  MakeGRLRecord(session(), landing, TGRLTransaction::New, true);
  EXPECT_FALSE(cargo->AboardTransport());
  EXPECT_EQ(cargo->TransportedByWhom(), nullptr);
  for (TAirUnit* t : {first, second}) {
    EXPECT_EQ(t->TransportingTotal(), 0) << t->ID;
    EXPECT_EQ(t->TransType(), TTransType::trtyNone) << t->ID;
  }
  EXPECT_EQ(AirMissions(session()).AirTransportedCount, 1) << "one unit, counted once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandingFromTwoTransports,
    ::testing::Values(TwoTransportsCase{"ArmourNamedByTheFirst", utArmoredParatroop, false},
                      TwoTransportsCase{"ArmourNamedByTheSecond", utArmoredParatroop, true},
                      TwoTransportsCase{"SupplyNamedByTheFirst", utSupply, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The landing questions of one working of a hex: one for every unit marked
// to land, transports in stack order and units in link order, then one
// record 285; "Do Not Land" leaves the unit aboard and is counted, and a
// unit not marked is counted as picked up.
TEST_F(StrikeAndCarry, AHexAsksAboutEveryLandingUnitThenEndsWithOneRecord) {
  TAirUnit* transport = Transport(kLand, TAirTransport::atrLarge);
  TLandUnit* lands = Land(utInfantry, fixture::Germany, kLand);
  TLandUnit* stays = Land(utMountain, fixture::Germany, kLand);
  transport->LoadUnit(*lands, true);
  transport->LoadUnit(*stays, true);
  TAirUnit* other = Transport(kLand);
  TLandUnit* picked = Land(utParatroop, fixture::Germany, kLand);
  other->LoadUnit(*picked, true);
  for (TUnit* cargo : {static_cast<TUnit*>(lands), static_cast<TUnit*>(stays)}) cargo->SetLanding(true);
  for (TAirUnit* t : {transport, other}) t->SetActiveUnit(true);
  messages().ExpectYesNo("airtransport.land", true);
  messages().ExpectYesNo("airtransport.land", false);
  game().LocalDeciding = true;
  AtAttack(pAirTransport, kLand).Process();
  EXPECT_EQ(messages().landFormsAsked, (std::vector<int>{lands->ID, stays->ID}));
  EXPECT_EQ(Count("284"), 1);
  EXPECT_EQ(Count("285"), 1);
  EXPECT_FALSE(lands->AboardTransport());
  EXPECT_TRUE(stays->AboardTransport());
  EXPECT_FALSE(stays->Landing());
  EXPECT_EQ(results(), (std::vector<std::string>{"1 unit was air transported.", "1 unit did not land.",
                                                 "1 unit was picked up."}));
  // The second pass lands what is left unasked.
  game().AirTransportSecondPass = true;
  AtAttack(pAirTransport, kLand).Process();
  EXPECT_EQ(messages().landFormsAsked.size(), 2u);
  EXPECT_FALSE(stays->AboardTransport());
  EXPECT_FALSE(picked->AboardTransport());
}

TEST_F(StrikeAndCarry, OneDoneInTheFirstReturnStartsTheSecondPass) {
  game().BypassPhase(pAirTransport);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspReturnD);
  Member(pAirTransport).TerminateMajorPower(MC::mcCommonwealth);
  EXPECT_TRUE(game().AirTransportSecondPass);
  EXPECT_EQ(game().PendingAirSubPhase, static_cast<std::uint8_t>(AspInterceptD));
}

// The phase's end with an over-stacked hex starts the fix-overstacking
// digression, and the land units unload only after it.
TEST_F(StrikeAndCarry, AnOverstackedHexIsFixedBeforeTheLandUnitsUnload) {
  game().BypassPhase(pAirTransport);
  for (int i = 0; i < 5; ++i) Land(utInfantry, fixture::Germany, kLand, false);
  ASSERT_TRUE(AnyOverStackedHexes(session()));
  Member(pAirTransport).Terminate(false);
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(TDigression::digFixOverstacking));
  EXPECT_EQ(game().Phase(), pAirTransport);
  EXPECT_NE(game().PendingPhase, pUnloadLandUnits);
}

// --- Air reorganisation ----------------------------------------------------------------------

TEST_F(StrikeAndCarry, AnArrivedTransportsPointsFollowItsKindAndTheRangeItUsed) {
  struct Case {
    TAirTransport capacity;
    std::uint8_t used;
    std::uint8_t points;
  };
  for (const Case& c : std::vector<Case>{{TAirTransport::atrLarge, 0, 4},
                                         {TAirTransport::atrLargeNoPara, 4, 2},
                                         {TAirTransport::atrNormal, 0, 2},
                                         {TAirTransport::atrNoPara, 4, 2}}) {
    TAirUnit* transport = Transport(kLand, c.capacity);
    transport->SetRange(4);
    transport->SetRangeUsed(c.used);
    EXPECT_EQ(AirReorganizationPoints(*transport), c.points)
        << static_cast<int>(c.capacity) << " having used " << static_cast<int>(c.used);
  }
  EXPECT_FALSE(AirReorganizationPoints(*Plane(utFighter, fixture::Germany, kLand)).has_value());
}

// The owner spends the arrived transport's points in the dialog; with no
// transport left holding points its Done (record 14) ends the step.
TEST_F(StrikeAndCarry, WithNoPointsLeftTheOwnersDoneEndsTheReorganisation) {
  Row21(54, 55, fixture::Germany);
  TAirUnit* transport = Flying(utAirTransport, fixture::Germany, kOtherLand);
  transport->SetAirTransport(TAirTransport::atrNormal);
  TLandUnit* unit = Land(utInfantry, fixture::Germany, kOtherLand);
  unit->SetDisrupted(true);
  unit->SetDisruptedAtReorgStart(true);
  game().BypassPhase(pAirReorganization);
  game().FAirSubPhase = static_cast<std::uint8_t>(AspAntiAirD);
  TAirMissionPhase& phase = Member(pAirReorganization);
  phase.ChangeSubPhase(static_cast<std::uint8_t>(AspAttack), MC::mcGermany);
  ASSERT_EQ(transport->Working8Bits(), 2) << "a normal transport's points";
  int opened = 0;
  shell().dialogFakes[TReorganizeForm::kDialogNumber] = [this, &opened] {
    ++opened;
    TReorganizeForm& form = *session().view.reorganizeForm;
    form.AllPointsClick();
    form.OKClick();
    return 1;
  };
  const std::int32_t donesBefore = Count("14");
  phase.Process();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(transport->Working8Bits(), 0);
  EXPECT_EQ(Count("14"), donesBefore + 1);
}

// A hex whose only disorganised units are HQs is not worth the flight.
TEST_F(StrikeAndCarry, AHexOfDisorganisedHQsAloneIsNoReorganisationTarget) {
  Row21(54, 55, fixture::Germany);
  Transport(kLand);
  TLandUnit* hq = Land(utInfantryHQ, fixture::Germany, kOtherLand, false);
  hq->SetDisrupted(true);
  EXPECT_EQ(AtPatrol(pAirReorganization).MissionUnits.Count(), 0);
  Land(utInfantry, fixture::Germany, kOtherLand)->SetDisrupted(true);
  const TAirMissionState& st = AtPatrol(pAirReorganization);
  EXPECT_EQ(st.MissionUnits.Count(), 1);
  EXPECT_TRUE(st.TargetHexes.SearchHex(kOtherLand));
}

// A flying boat reorganises only on a coast or a lake; another transport
// wherever it reaches.
TEST_F(StrikeAndCarry, AFlyingBoatReachesOnlyCoastalOrLakeHexes) {
  Option(TOptionalRule::FlyingBoats, true);
  // A block of German land, so that its middle lies inland.
  for (std::int16_t row = 19; row <= 23; ++row) {
    for (std::int16_t column = 52; column <= 60; ++column) {
      session().map->SetTerrain(column, row, TTerrainTypes::teClear);
      session().map->SetHexCountryID(column, row, fixture::Germany);
      session().map->SetHexControlID(column, row, fixture::Germany);
    }
  }
  const TSmallPoint inland{56, 21};
  const TSmallPoint lake{58, 21};
  session().map->SetTerrain(lake.x, lake.y, TTerrainTypes::teLake);
  for (const TSmallPoint hex : {inland, lake}) {
    Land(utInfantry, fixture::Germany, hex)->SetDisrupted(true);
  }
  TAirUnit* transport = Transport(kLand);
  transport->SetRange(4);
  for (const bool boat : {true, false}) {
    transport->SetFlyingBoat(boat);
    const TAirMissionState& st = AtPatrol(pAirReorganization);
    ASSERT_FALSE(session().map->WeatherCoastalHex(inland.x, inland.y));
    EXPECT_TRUE(st.TargetHexes.SearchHex(lake)) << (boat ? "flying boat" : "transport");
    EXPECT_EQ(st.TargetHexes.SearchHex(inland), !boat) << (boat ? "flying boat" : "transport");
  }
}

}  // namespace strike_and_carry_test
}  // namespace veltrana::testing
