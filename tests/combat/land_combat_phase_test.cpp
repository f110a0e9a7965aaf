// The land combat resolution phase on one computer (solitaire): a Blitz
// combat from its HQ support roll to the end of the phase, with the dice
// scripted, writes its records in the order the phase sets; a phase with
// no combat ends at once. The player's clicks go through the dialog model.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "combat/land_combat_dialog.h"
#include "combat/land_combat_odds.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_tables.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "game/central_control.h"
#include "game/options.h"
#include "land_combat_fixture.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "standins/rule_not_built.h"
#include "support/temp_folder.h"

namespace veltrana::testing {
namespace land_combat_phase_test {

using enum TUnitType;

class LandCombatPhaseTest : public LandCombatTest {
 protected:
  void SetUp() override {
    LandCombatTest::SetUp();
    Session& s = session();
    s.GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    s.GRL().RecordLogOn = true;
    OpenRecordLog(s);
    s.view.options.PickDice = true;
  }
  TKROVGame& game() { return *session().Game(); }
  TPhaseLandCombatResolution& phase() { return *LandCombatPhase(session()); }
  LandCombatDialogModel& dialog() { return *phase().Dialog(); }
  void Dice(std::initializer_list<int> rolls) {
    for (int roll : rolls) messages().ExpectNumber("dice.number", roll);
  }
  void Enter() {
    game().BypassPhase(TPhase::pLandCombatResolution);
    phase().Initialize();
    Steps();
  }
  // The control steps run until the game stands still; the phase that
  // follows is not entered.
  void Steps() {
    for (int i = 0; i < 40 && !(game().PhaseChanging && !game().SubPhaseChanging); ++i) {
      CentralControl(session());
    }
  }
  void ClearLog() {
    CloseRecordLog(session());
    std::filesystem::remove(session().GRL().RecordLogFileName);
    OpenRecordLog(session());
  }
  // The record kinds logged, a phase record as "12(subphase)" or "12(P<phase>)";
  // the dice records left out.
  std::vector<std::string> Kinds() {
    CloseRecordLog(session());
    std::ifstream file(session().GRL().RecordLogFileName, std::ios::binary);
    std::vector<std::string> kinds;
    for (std::string line; std::getline(file, line);) {
      std::vector<std::string> f;
      std::size_t at = 0;
      for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
        f.push_back(line.substr(at, comma - at));
      }
      f.push_back(line.substr(at));
      if (f[0] == "548") continue;
      if (f[0] == "12") {
        kinds.push_back(f[5] == "0" ? "12(P" + f[4] + ")" : "12(" + f[7] + ")");
      } else {
        kinds.push_back(f[0]);
      }
    }
    OpenRecordLog(session());
    return kinds;
  }

  TempFolder folder;
};

// A German armoured corps with its HQ attacks a Soviet corps as strong in
// clear weather. The HQ supports; Germany chooses the Blitzkrieg table; the
// roll of 1 costs the attacker its corps, and the hex stays Soviet.
TEST_F(LandCombatPhaseTest, ASolitaireBlitzCombatWritesItsRecordsInTheOrderOfThePhase) {
  TLandUnit* armor = German(Across(0), 4, utArmor);
  ASSERT_TRUE(Join(armor));
  TLandUnit* hq = German(Across(0), 1, utInfantryHQ);
  hq->SetReorg(1);
  combat().HQA = hq;
  Soviet(kTarget, 4);
  TMajorCountry& ussr = *session().countries->Major(TMajorCountries::mcUSSR);
  ussr.EnemyAttack = false;
  TMajorCountry& germany = *session().countries->Major(TMajorCountries::mcGermany);
  germany.SetRelations(ussr.ID, TRelations::crWar);
  ussr.SetRelations(germany.ID, TRelations::crWar);
  Dice({1});  // the HQ's support roll
  ClearLog();
  Enter();
  EXPECT_TRUE(ussr.EnemyAttack) << "the attacked power is marked when its combat is chosen";
  ASSERT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspChooseCombatType);
  EXPECT_EQ(dialog().Prompt, "Choose Assault or Blitz Combat Result Table");
  ASSERT_TRUE(dialog().BlitzShown);
  dialog().CombatTypeClick(false);
  EXPECT_EQ(dialog().CombatType, "Blitzkrieg");
  ASSERT_TRUE(dialog().ResolveShown);
  Dice({1});  // the combat roll
  dialog().ResolveButClick();
  Steps();
  ASSERT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspAssignLosses);
  ASSERT_TRUE(dialog().OKDoneShown) << dialog().Prompt;
  dialog().OKDoneButClick();
  Steps();

  // The marks: the attacking corps is destroyed (its tags cleared).
  EXPECT_EQ(Kinds(), (std::vector<std::string>{
                         "327",   "329", "12(0)", "323",   "12(1)", "323",   "12(2)", "323",
                         "12(3)", "319", "320",   "12(4)", "330",   "333",   "331",   "12(6)",
                         "41",    "41",  "56",    "12(7)", "12(8)", "12(9)", "12(0)", "12(P30)"}));
  EXPECT_FALSE(armor->OnMap);
  EXPECT_EQ(session().landCombats->Count(), 0);
  EXPECT_EQ(game().PendingPhase, TPhase::pAirRebase);
  // The window stays until the air rebase starts.
  ASSERT_NE(phase().Dialog(), nullptr);
  ApplyPendingPhase(session());
  try {
    CentralControl(session());
  } catch (const ERuleNotBuilt&) {
    // The air rebase's own deciders are not this test's.
  }
  EXPECT_EQ(phase().Dialog(), nullptr);
  // The supporting HQ is disorganized once the combat is over.
  EXPECT_TRUE(hq->Disrupted());
}

// The step box follows the phase: each subphase entered marks its step,
// the second label reading "Att Snow Units =>" only while the attacker's
// winterized units are at stake; the resolution keeps the choice's step and
// the retreats and the advance keep that of the hex control. A window made
// in the middle of a combat (a restored game) marks the step of the
// subphase it finds.
TEST_F(LandCombatPhaseTest, TheStepBoxMarksTheStepOfEachSubphaseEntered) {
  ASSERT_TRUE(Join(German(Across(0), 4, utArmor)));
  Soviet(kTarget, 4);
  std::vector<std::string> seen;
  const auto note = [&] {
    if (phase().Dialog() == nullptr) return;
    const std::vector<std::string> texts = dialog().StepTexts();
    ASSERT_EQ(texts.size(), 8u);
    std::string now = std::to_string(static_cast<int>(phase().SubPhase())) + " " +
                      std::to_string(dialog().StepIndex) + " " + dialog().StepLabel();
    if (texts[1] != "Def Snow Units =>") now += " / " + texts[1];
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  };
  const auto watch = [&] {
    for (int i = 0; i < 40 && !(game().PhaseChanging && !game().SubPhaseChanging); ++i) {
      CentralControl(session());
      note();
    }
  };
  game().BypassPhase(TPhase::pLandCombatResolution);
  phase().Initialize();
  note();
  watch();
  ASSERT_TRUE(dialog().BlitzShown);
  dialog().CombatTypeClick(false);
  Dice({1});  // the attacker's corps is lost
  dialog().ResolveButClick();
  watch();
  ASSERT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspAssignLosses);
  dialog().OKDoneButClick();
  watch();
  EXPECT_EQ(seen, (std::vector<std::string>{"0 0 Select Combat =>",
                                            "1 1 Def Snow Units =>",
                                            "2 1 Att Snow Units => / Att Snow Units =>",
                                            "3 2 Assault or Blitz =>",
                                            "4 2 Assault or Blitz =>",
                                            "6 4 Assign Losses =>",
                                            "7 5 Hex Control =>",
                                            "8 5 Hex Control =>",
                                            "9 5 Hex Control =>",
                                            "0 0 Select Combat =>"}));
  // A game restored in the loss assignment makes its window anew.
  phase().SetCurrentSubPhase(TMajorCountries::mcGermany,
                             static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspAssignLosses));
  phase().FreeDialog();
  EXPECT_EQ(phase().EnsureDialog(session()).StepLabel(), "Assign Losses =>");
  EXPECT_EQ(LandCombatDialogModel::StepOfSubPhase(TLandCombatResSubPhase::LCRspConvertShattered), 3);
}

// At the phase's end the units landed by an invasion are done with their
// transports, and nothing stays selectable or, but aircraft, active.
TEST_F(LandCombatPhaseTest, ThePhasesEndReleasesInvasionTransportsAndTheUnitsActivity) {
  struct Landed {
    TTransType transportBefore, transportAfter;
  };
  std::vector<std::pair<TLandUnit*, TNavalUnit*>> pairs;
  for (const Landed k : {Landed{TTransType::trtyUnloaded1, TTransType::trtyNone},
                         Landed{TTransType::trtyUnloaded2, TTransType::trtyNone},
                         Landed{TTransType::trtyIng1U, TTransType::trtyIng1}}) {
    auto* ship = new TNavalUnit("Ship", fixture::Germany, utNavalTransport, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, Across(2).x, Across(2).y, TTurn::tJanFeb}, false);
    ship->SetTransType(k.transportBefore);
    TLandUnit* landed = German(Across(2), 2);
    landed->SetTransType(TTransType::trtyFromInv);
    landed->SetTransLink(1, ship);
    landed->SetActiveUnit(true);
    landed->SetSelectable(true);
    pairs.emplace_back(landed, ship);
    (void)k;
  }
  auto* plane = new TAirUnit("Plane", 1940, utFighter, fixture::Germany);
  plane->MoveInto({TUnitPlacement::upOnMap, Across(2).x, Across(2).y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  Enter();
  const TTransType after[] = {TTransType::trtyNone, TTransType::trtyNone, TTransType::trtyIng1};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pairs[i].second->TransType(), after[i]);
    EXPECT_EQ(pairs[i].first->TransType(), TTransType::trtyNone);
    EXPECT_FALSE(pairs[i].first->ActiveUnit());
    EXPECT_FALSE(pairs[i].first->Selectable());
  }
  EXPECT_TRUE(plane->ActiveUnit());
  // The transports overstack the hex: the phase ends only once the
  // fix-overstacking digression has been through.
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(TDigression::digFixOverstacking));
  EXPECT_NE(game().PendingPhase, TPhase::pAirRebase);
}

TEST_F(LandCombatPhaseTest, APhaseWithNoCombatEndsAsItStartsWithNoCombatRecord) {
  Enter();
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"12(P30)"}));
  EXPECT_EQ(game().PendingPhase, TPhase::pAirRebase);
  EXPECT_EQ(phase().Dialog(), nullptr);
}

// With two combats Germany picks one in the list: the pick is record 318,
// whose effect makes it the current combat and records its odds.
TEST_F(LandCombatPhaseTest, WithSeveralCombatsThePhasingLeaderPicksOneByItsRecord) {
  ASSERT_TRUE(Join(German(Across(0), 4)));
  Soviet(kTarget, 1);
  const TSmallPoint other = TMap::AdjacentHex(Across(0).x, Across(0).y, 0);
  session().map->SetHexControlID(other.x, other.y, fixture::USSR);
  Soviet(other, 1);
  ASSERT_TRUE(Join(German(Across(0), 3), other));
  ASSERT_EQ(combats().Count(), 2);
  ClearLog();
  Enter();
  ASSERT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspLandCombatSelection);
  EXPECT_EQ(dialog().Prompt, "Germany is deciding which combat to resolve next.");
  ASSERT_TRUE(dialog().CombatChosenShown);
  EXPECT_EQ(dialog().Rows().size(), 2u);
  dialog().SelectCombat(1);
  dialog().CombatChosenButClick();
  Steps();
  EXPECT_EQ(game().CurrCombatID, 1);
  EXPECT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspChooseCombatType);
  const std::vector<std::string> kinds = Kinds();
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 5),
            (std::vector<std::string>{"329", "12(0)", "318", "323", "12(1)"}));
}

// Three German armoured corps shatter three Soviet corps: Germany is asked
// whether to convert the shatter, converts it (record 321), and the master
// sends the result again as a retreat before the losses are assigned.
TEST_F(LandCombatPhaseTest, AShatterTheAttackerConvertsIsSentAgainAsARetreat) {
  for (THexsideRange h : {0, 1, 2}) ASSERT_TRUE(Join(German(Across(h), 4, utArmor)) || h > 0);
  for (int i = 0; i < 3; ++i) Soviet(kTarget, 1);
  Enter();
  ASSERT_TRUE(dialog().BlitzShown);
  dialog().CombatTypeClick(false);
  // The first roll that shatters without emptying the hex.
  const TLandCombatOdds odds = CombatOdds(session(), combat(), false, {false, true, false});
  int roll = 1;
  for (; roll <= 10; ++roll) {
    const TLandCombatResult cell =
        LookupLandCombatResult(false, false, odds.Column, std::clamp(roll + odds.DRM, 1, 13));
    if ((cell.LRetreat == TLandCombatRetreat::lcrShatter ||
         cell.LRetreat == TLandCombatRetreat::lcrBreakthrough) &&
        cell.LUnitsD < 3) {
      break;
    }
  }
  ASSERT_LE(roll, 10);
  Dice({roll});
  dialog().ResolveButClick();
  Steps();
  ASSERT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspConvertShattered);
  EXPECT_EQ(dialog().Prompt,
            "Germany is deciding whether to convert shattered results to retreats.");
  ASSERT_TRUE(dialog().ConvertShown);
  ClearLog();
  dialog().ConvertClick(true);
  Steps();
  EXPECT_EQ(game().CombatResult.LRetreat, TLandCombatRetreat::lcrRetreat);
  const std::vector<std::string>& lines = game().LandCombat.ResultMessage;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "The result was converted to a retreat."),
            lines.end());
  const std::vector<std::string> kinds = Kinds();
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 3),
            (std::vector<std::string>{"321", "331", "12(6)"}));
}

// In snow with the 2D10 tables the Soviet leader is asked whether its ski
// corps leads the defence; yes is its record, and the odds recorded again
// move the phase on to the choice of table.
TEST_F(LandCombatPhaseTest, InSnowTheDefenderIsAskedWhetherWinterizedUnitsLead) {
  SetOption(TOptionalRule::TwoD10LandCRT, true);
  session().weather.fill(TWeatherTypes::wSnow);
  ASSERT_TRUE(Join(German(Across(0), 4)));
  Soviet(kTarget, 1, utSki);
  Soviet(kTarget, 1);
  messages().ExpectYesNo("landcombat.defence.winterized", true);
  ClearLog();
  Enter();
  EXPECT_TRUE(combat().DSnowUnits);
  EXPECT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspChooseCombatType);
  const std::vector<std::string> kinds = Kinds();
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 6),
            (std::vector<std::string>{"329", "12(0)", "323", "12(1)", "326", "323"}));
}

// Vichy French corps whose every unit defects: an Axis attack by them is
// resolved at DRM -21 on column 0, an Allied attack on them on column 9 at
// DRM 23. The master rolls each unit's defection before the records.
struct VichyCase {
  TSides phasing;
  std::uint8_t column;
  std::int32_t drm;
};

class AllVichyUnitsDefecting : public LandCombatPhaseTest,
                               public ::testing::WithParamInterface<VichyCase> {};

TEST_P(AllVichyUnitsDefecting, AnAttackWhoseVichyUnitsAllDefectIsResolvedAtTheFixedOdds) {
  const VichyCase& k = GetParam();
  const bool axis = k.phasing == TSides::sdAxis;
  game().FPhasingSide = k.phasing;
  game().FNonPhasingSide = axis ? TSides::sdAllied : TSides::sdAxis;
  TLandUnit* attacker = PlaceLandUnit(axis ? fixture::VichyFrance : fixture::USSR, Across(0), 4);
  PlaceLandUnit(axis ? fixture::USSR : fixture::VichyFrance, kTarget, 2);
  combats().AddLAUnit(session(), *attacker, kTarget);
  ASSERT_EQ(combats().Count(), 1);
  game().BypassPhase(TPhase::pLandCombatResolution);
  game().CurrCombatID = 0;
  Dice({1, 5});  // the Vichy unit defects; the combat roll
  phase().SetCurrentSubPhase(TMajorCountries::mcGermany, 3);
  phase().ChangeSubPhase(4, TMajorCountries::mcGermany);
  EXPECT_TRUE(game().LandCombat.AllDefected);
  EXPECT_EQ(game().LandCombat.ResolvedColumn, k.column);
  EXPECT_EQ(game().LandCombat.ResolvedDRM, k.drm);
}

INSTANTIATE_TEST_SUITE_P(Sides, AllVichyUnitsDefecting,
                         ::testing::Values(VichyCase{TSides::sdAxis, 0, -21},
                                           VichyCase{TSides::sdAllied, 9, 23}));

// The retreats go on by the main timer alone: each retreat the attacker's
// computer records for the one hex open to it, and each unit destroyed for
// want of one, wakes the control step for the next unit, until the
// attackers may advance.
class LandCombatRetreatsByTheTimer : public LandCombatPhaseTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(LandCombatRetreatsByTheTimer, EveryDefenderIsTakenUpUntilTheAdvance) {
  const bool hexOpen = GetParam();  // the one hex behind the defenders is Soviet
  Session& s = session();
  s.map->SetHexControlID(Across(3).x, Across(3).y, hexOpen ? fixture::USSR : fixture::Germany);
  ASSERT_TRUE(Join(German(Across(0), 4, utArmor)));
  TLandUnit* defenders[2] = {Soviet(kTarget, 2), Soviet(kTarget, 2)};
  game().BypassPhase(TPhase::pLandCombatResolution);
  game().SetLocalMajorPower(&power(TMajorCountries::mcGermany));
  game().CurrCombatID = 0;
  game().CombatResult.LRetreat = TLandCombatRetreat::lcrRetreat;
  phase().State.AttackerLeader = &power(TMajorCountries::mcGermany);
  phase().State.DefenderLeader = &power(TMajorCountries::mcUSSR);
  for (TLandUnit* d : defenders) UnitStacks(s).RetreatStack.Add(d);
  phase().SetCurrentSubPhase(TMajorCountries::mcGermany,
                             static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspRetreats));
  phase().MayProcess = true;
  timers().SetEnabled(platform::TimerId::MainKROVTimer, true);
  for (int i = 0; i < 20 && timers().Enabled(platform::TimerId::MainKROVTimer) &&
                  phase().SubPhase() == TLandCombatResSubPhase::LCRspRetreats;
       ++i) {
    CentralControl(s);
  }
  EXPECT_EQ(UnitStacks(s).RetreatStack.Count(), 0);
  EXPECT_EQ(phase().SubPhase(), TLandCombatResSubPhase::LCRspAdvanceAfterCombat);
  for (TLandUnit* d : defenders) {
    if (hexOpen) {
      EXPECT_EQ(d->Hex(), Across(3));
    } else {
      EXPECT_TRUE(UnitStacks(s).DestroyedStack->UnitInStack(d));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LandCombatPhaseTest, LandCombatRetreatsByTheTimer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ToTheOneOpenHex" : "WithNoHexOpen");
                         });

}  // namespace land_combat_phase_test
}  // namespace veltrana::testing
