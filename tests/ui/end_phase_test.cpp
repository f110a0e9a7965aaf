// The end-of-phase command of the main window: when this computer may end
// its part of the phase, the questions End Phase asks before the Done is
// recorded, and the major-power flags with their clicks.

#include "ui/end_phase.h"

#include <gtest/gtest.h>

#include <functional>

#include "combat/anti_air_combat.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "platform/timers.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "game/setup_tray.h"
#include "support/game_fixture.h"
#include "ui/main_form.h"
#include "units/moving_stack.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_vocabulary.h"

namespace veltrana {
namespace {

using enum TPhase;
using MC = TMajorCountries;

// The test bodies belong to classes derived from this one, and C++ lets them reach protected
// members only through their own type. The tables' lambdas take a plain EndPhase&, so what they
// use is made public here, as are Digression and Entry below. One session serves a whole test, so
// what one table row changes stays for the next unless Reset or that row overwrites it.
class EndPhase : public testing::GameTest {
 public:
  // The cases' lambdas stand the game where they test it.
  using GameTest::game;
  using GameTest::major;
  using SessionTest::session;

 protected:
  // The unit table is in place before the stacks are made. The flag test later takes its moving
  // stack from unitStacks, so both calls are needed before a test body starts.
  EndPhase() {
    Build(0);
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }
  // A derived destructor runs before the base fixture's, so the units and then the stacks go while
  // the session still exists.
  ~EndPhase() override {
    session().gameUnits.reset();
    session().unitStacks.reset();
  }
  // Puts back what the rows of the rule table change: Germany is the local major power, this
  // computer decides, and no digression, dialog or anti-aircraft combat is left. The phase itself
  // is not put back, so a row that only starts a digression runs in the phase of the row before
  // it; the naval combat abort, for example, runs in pPortAttack. A new row that changes other
  // state needs a line here.
  void Reset() {
    TKROVGame& g = game();
    g.DigressionInProgress = false;
    g.LocalDeciding = true;
    g.FAirSubPhase = 0;
    g.FNCSubPhase = 0;
    g.VichySubPhase = TVichySubPhase::vspBegin;
    g.VichyFranceController = nullptr;
    g.FLocalMajorPower = major(MC::mcGermany);
    session().control.ReviewingGame = false;
    session().view.declarationDialogVisible = false;
    session().view.antiAirDialogOpen = false;
    session().antiAirCombat.reset();
    // The air missions may not exist yet when the first rows run, so the flag is cleared only
    // where there is an object to hold it.
    if (session().airMissions) session().airMissions->AntiAirSelecting = false;
  }

 public:
  void Digression(TDigression kind) {
    game().DigressionInProgress = true;
    game().CurrentDigression = static_cast<std::uint8_t>(kind);
  }
  // Tests take this number before a command and compare it afterwards: an equal number means that
  // nothing was recorded.
  std::int32_t Entry() { return session().GRL().GRLEntryNum; }
};

// Each row stands the game in one situation and gives the answer expected there. The rows where
// deciding and enabled differ carry the most weight, since they show a rule overriding the plain
// question of who decides: with the air mission done, Done is on even while another computer
// decides.
TEST_F(EndPhase, EachRuleOfTheCurrentPhaseDecidesWhetherDoneMayBeEnabled) {
  struct Case {
    const char* rule;
    std::function<void(EndPhase&)> stand;
    bool deciding;
    bool enabled;
  };
  // The helpers return a function that runs later, in the loop, so the phase and subphase are
  // captured by value; references to the parameters would dangle by then.
  auto air = [](TPhase p, TAirSubPhase s) {
    return [p, s](EndPhase& t) {
      t.game().BypassPhase(p);
      t.game().FAirSubPhase = static_cast<std::uint8_t>(s);
    };
  };
  auto phase = [](TPhase p) { return [p](EndPhase& t) { t.game().BypassPhase(p); }; };
  // The flag chooses between Germany, which Reset made the local major power, and Italy. With
  // Italy as controller the naval moves refuse Done although this computer decides, while the
  // set-up allows it although it does not. So the naval moves go by the major power itself and the
  // set-up by the player behind it.
  auto vichy = [](TVichySubPhase s, bool controller) {
    return [s, controller](EndPhase& t) {
      t.game().BypassPhase(pVichy);
      t.game().VichySubPhase = s;
      t.game().VichyFranceController = t.major(controller ? MC::mcGermany : MC::mcItaly);
    };
  };
  const std::vector<Case> cases = {
      {"1 relocation, none of ours to move",
       [](EndPhase& t) { t.Digression(TDigression::digRelocate); }, true, true},
      {"1 relocation, another computer decides",
       [](EndPhase& t) { t.Digression(TDigression::digRelocate); }, false, false},
      {"2 Vichy naval moves, the controller", vichy(TVichySubPhase::vspMoveFrenchNavalAxis, true),
       false, true},
      {"2 Vichy naval moves, not the controller",
       vichy(TVichySubPhase::vspMoveFrenchNavalAllied, false), true, false},
      {"3 Vichy set-up, the controller's player", vichy(TVichySubPhase::vspSetup, false), false,
       true},
      {"4 French units at sea, not the controller",
       vichy(TVichySubPhase::vspMoveFrenchAtSea, false), true, false},
      {"5 air units return, nothing selectable", air(pGroundStrike, TAirSubPhase::AspReturnA),
       true, true},
      {"5 return to base phase, another computer", phase(pReturnToBaseD), false, false},
      {"6 the air mission is done", air(pPortAttack, TAirSubPhase::AspDone), false, true},
      {"7 naval combat abort, nothing aborting",
       [](EndPhase& t) { t.Digression(TDigression::digNavalCombatAbort); }, true, true},
      {"8 the weather ends through its dialog", phase(pWeather), true, false},
      {"9 a declaration dialog shows",
       [](EndPhase& t) {
         t.game().BypassPhase(pDeclareWar);
         // Setting the view's flag is enough to stand for the open dialog; no window is made.
         t.session().view.declarationDialogVisible = true;
       },
       true, false},
      {"10 a naval combat", phase(pNavalCombatA), true, false},
      {"10 land combats still to resolve", phase(pLandCombatResolution), true, false},
      {"10 interception outside air support",
       [](EndPhase& t) { t.Digression(TDigression::digNavalInterception); }, true, false},
      {"11 air-to-air combat", air(pCarpetBombing, TAirSubPhase::AspAirAir), true, false},
      {"11 air transport unloads", air(pAirTransport, TAirSubPhase::AspAttack), true, true},
      {"12 an anti-aircraft dialog is open",
       [air](EndPhase& t) {
         // air returns a function, so the second pair of parentheses runs it at once on this
         // fixture before the dialog flag is added.
         air(pParadrop, TAirSubPhase::AspAntiAirA)(t);
         t.session().view.antiAirDialogOpen = true;
       },
       true, false},
      {"12 anti-aircraft fire without its dialog", air(pParadrop, TAirSubPhase::AspAntiAirA), true,
       true},
      {"12 anti-aircraft fire going on, a surprise winner deciding",
       [air](EndPhase& t) {
         air(pPortAttack, TAirSubPhase::AspAntiAirD)(t);
         // The combat is fetched here while the dialog flag stays false, and Done is off. The next
         // row sets AntiAirSelecting beside such a combat, and Done is on.
         AntiAirCombatFor(t.session());
       },
       true, false},
      {"12 anti-aircraft units being chosen",
       [air](EndPhase& t) {
         air(pStrategicBombardment, TAirSubPhase::AspAntiAirD)(t);
         AntiAirCombatFor(t.session());
         AirMissions(t.session()).AntiAirSelecting = true;
       },
       true, true},
      {"13 land movement", phase(pLandMovement), true, true},
      {"13 land movement, another computer", phase(pLandMovement), false, false},
      {"a saved game under review", [](EndPhase& t) {
         t.game().BypassPhase(pLandMovement);
         // Phase and decider are those of the land movement row that allows Done, so this flag
         // accounts for the different answer.
         t.session().control.ReviewingGame = true;
       }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Reset has to come before the row's own function, or it would wipe out what the row sets up.
    Reset();
    c.stand(*this);
    // Set after Reset, which always leaves it true, so that the row's own value is the one tested.
    game().LocalDeciding = c.deciding;
    EXPECT_EQ(DoneMayBeEnabled(session()), c.enabled);
    // The question is asked first and the command run second: both must agree, and the command
    // must also store the answer in the view, where the button's state is kept.
    EnableDoneConditionally(session());
    EXPECT_EQ(session().view.doneEnabled, c.enabled);
  }
}

// In a return-to-base phase the hint line says why End Phase waits (how
// many units are still at sea), on the deciding computer only, until they
// are home; the main form's own hint comes first.
TEST_F(EndPhase, TheHintLineSaysWhyEndPhaseWaitsForUnitsAtSea) {
  Reset();
  game().BypassPhase(pReturnToBaseA);
  session().view.passedPhaseNote.clear();
  // Despite its name, ship is an infantry unit like other. The note counts by the selectable flag:
  // with both units set it says 2, and clearing the flag of other brings it to 1 although that
  // unit has not moved.
  auto* ship = new TLandUnit("Inf", false, major(MC::mcGermany)->ID, TUnitType::utInfantry, 1941);
  ship->MoveInto({TUnitPlacement::upOnMap, 20, 20, TTurn::tJanFeb}, false);
  ship->SetSelectable(true);
  auto* other = new TLandUnit("Inf", false, major(MC::mcGermany)->ID, TUnitType::utInfantry, 1941);
  other->MoveInto({TUnitPlacement::upOnMap, 21, 20, TTurn::tJanFeb}, false);
  other->SetSelectable(true);
  EnableDoneConditionally(session());
  EXPECT_FALSE(session().view.doneEnabled);
  // rfind with position 0 can match only at the very start, so this pins the opening sentence and
  // lets more text follow it.
  EXPECT_EQ(WaitingNote(session()).rfind("End Phase waits: 2 units are still at sea.", 0), 0u)
      << WaitingNote(session());
  other->SetSelectable(false);
  EXPECT_EQ(WaitingNote(session()).rfind("End Phase waits: 1 unit is still at sea.", 0), 0u);
  TMainForm form(session());
  EXPECT_EQ(form.ShownHint(), WaitingNote(session()));
  form.SetHelpText("Move the unit");
  EXPECT_EQ(form.ShownHint(), "Move the unit");
  // One unit is still selectable here, so the empty note comes from the change of decider alone.
  game().LocalDeciding = false;
  EXPECT_EQ(WaitingNote(session()), "");
  game().LocalDeciding = true;
  ship->SetSelectable(false);
  // WaitingNote follows the units without help, but doneEnabled is a stored answer, so the command
  // runs again before it is read.
  EnableDoneConditionally(session());
  EXPECT_TRUE(session().view.doneEnabled);
  EXPECT_EQ(WaitingNote(session()), "");
}

// There are two EnableDone calls: the free function sets the session's doneEnabled, while the
// form's method handles the blink timer and the picture on the button.
TEST_F(EndPhase, UnderReviewEndPhaseStaysOffAndWithoutBlinkTheButtonShowsGo) {
  TMainForm form(session());
  form.FormCreate();
  session().control.ReviewingGame = true;
  // A request for true must still end as false while ReviewingGame is set, so callers need not
  // check that flag themselves.
  EnableDone(session(), true);
  EXPECT_FALSE(session().view.doneEnabled);

  session().control.ReviewingGame = false;
  session().view.options.Blink = false;
  form.EnableDone(true);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::KROVGoTimer));
  EXPECT_EQ(form.DoneGlyph, "GoOn");
  // The tick is called by hand although the timer is off, to show that without Blink even a stray
  // tick leaves the picture alone.
  form.KROVGoTimerTimer();
  EXPECT_EQ(form.DoneGlyph, "GoOn");

  session().view.options.Blink = true;
  form.EnableDone(true);
  EXPECT_TRUE(timers().Enabled(platform::TimerId::KROVGoTimer));
  form.KROVGoTimerTimer();
  // Which picture the first tick shows is left open; what counts is that two ticks in a row
  // differ.
  const std::string first = form.DoneGlyph;
  form.KROVGoTimerTimer();
  EXPECT_NE(form.DoneGlyph, first);
  // Switching off must both stop the timer and bring back GoOn, whichever picture the last tick
  // left.
  form.EnableDone(false);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::KROVGoTimer));
  EXPECT_EQ(form.DoneGlyph, "GoOn");
}

// The reminder depends on the scenario, the major power setting up and the partisan option
// together. Two countries change the wording to "both" and "have", and the global war gives no
// reminder even with the option on. The last row also shows that China is called Nationalist China
// when it is the one setting up.
TEST_F(EndPhase, TheSetupQuestionRemindsOfThePartisansStillToSetUp) {
  struct Case {
    TScenarioType scenario;
    MC setter;
    bool partisans;
    const char* text;
  };
  const Case cases[] = {
      {TScenarioType::scBruteForce, MC::mcGermany, true,
       "Done setting up Germany?  Remember that USSR still has partisans to set up."},
      {TScenarioType::scDeclineAndFall, MC::mcGermany, true,
       "Done setting up Germany?  Remember that both France and USSR still have partisans to set "
       "up."},
      {TScenarioType::scDarkness, MC::mcJapan, true,
       "Done setting up Japan?  Remember that China still has partisans to set up."},
      {TScenarioType::scBruteForce, MC::mcGermany, false, "Done setting up Germany?"},
      {TScenarioType::scGlobalWar, MC::mcGermany, true, "Done setting up Germany?"},
      {TScenarioType::scGlobalWar, MC::mcChina, true, "Done setting up Nationalist China?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    session().setup.scenario = c.scenario;
    // Scenario and option are both written on each pass, because the session keeps the values of
    // the previous row.
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Partisans)] = c.partisans;
    EXPECT_EQ(DoneSettingUpQuestion(session(), *major(c.setter)), c.text);
  }
}

TEST_F(EndPhase, EndingTheSetupAsksBeforeTheDoneIsRecorded) {
  session().setup.scenario = TScenarioType::scGlobalWar;
  testing::StandInSetupOf(session(), MC::mcItaly);
  // A tray with groups left refuses at once.
  TSetupForm* tray = (SetupGroups(session()).SetupForm = std::make_unique<TSetupForm>(session())).get();
  // One group of any name makes the tray count as not empty. SetupGroups owns the form; tray only
  // borrows it and stays valid while that form is in place.
  tray->Groups.push_back("1: Rome");
  const std::int32_t entry = Entry();
  ADoneCountryExecute(session());
  // An assertion that stops the test, since the next lines read the first message.
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, end_phase_ids::kTrayNotEmpty);
  EXPECT_EQ(messages().Shown()[0].text,
            "There are still units in the setup tray. You must place all units on the map before "
            "ending the phase.");
  EXPECT_EQ(Entry(), entry);

  // No keeps the set-up going; Yes records Italy's Done.
  tray->Groups.clear();
  // The answer is queued before the command that asks. PendingAnswers at 0 afterwards proves that
  // the question really came up, which an unchanged entry number alone would not show.
  messages().ExpectYesNo(end_phase_ids::kDoneSettingUp, false);
  ADoneCountryExecute(session());
  EXPECT_EQ(Entry(), entry);
  EXPECT_EQ(messages().PendingAnswers(), 0u);
  messages().ExpectYesNo(end_phase_ids::kDoneSettingUp, true);
  ADoneCountryExecute(session());
  // A greater number, not exactly one more, leaves room for other records that ending the set-up
  // may write.
  EXPECT_GT(Entry(), entry);
  EXPECT_EQ(session().GRL().Record<TRL_DeDo>().Phase, static_cast<int>(pSetup));
  EXPECT_EQ(messages().PendingAnswers(), 0u);
}

// The rows fix the order of the refusals. The USSR is refused as the other side even in the
// reinforcement, where Italy gets "not now", so the side is checked first. In the final production
// planning a stack is moving as well, yet the answer is kUseSkip, so the phase comes before the
// moving stack.
TEST_F(EndPhase, FlagClicksRefuseInTheirOrderAndTheOwnFlagIsSilent) {
  // All major powers decide, so no refusal below can come from a flag that is not among the
  // deciders.
  game().FDeciderMPGroup = kAllMajorCountries;
  auto* rifles = new TLandUnit("Rifles", false, 2, TUnitType::utInfantry, 1940);
  struct Case {
    TPhase phase;
    MC flag;
    bool moving;
    const char* id;
  };
  const Case cases[] = {
      {pLandMovement, MC::mcUSSR, false, end_phase_ids::kOtherSide},
      {pReinforcement, MC::mcUSSR, false, end_phase_ids::kOtherSide},
      {pReinforcement, MC::mcItaly, false, end_phase_ids::kNotNow},
      {pProdPlanningFinal, MC::mcItaly, true, end_phase_ids::kUseSkip},
      {pLandMovement, MC::mcItaly, true, end_phase_ids::kMovingStack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    messages().ClearShown();
    game().BypassPhase(c.phase);
    TMovingStack& moving = *session().unitStacks->MovingStack;
    // Nothing empties the stack between rows. The row before the last adds the unit and the last
    // row finds it there, so the count keeps it from being added twice. Rows without a moving
    // stack must therefore stay ahead of these.
    if (c.moving && moving.Count() == 0) moving.Add(rifles);
    FlagClick(session(), static_cast<int>(c.flag));
    ASSERT_EQ(messages().Shown().size(), 1u);
    EXPECT_EQ(messages().Shown()[0].id, c.id);
    EXPECT_EQ(game().LocalMajorPower(), major(MC::mcGermany));
  }
  messages().ClearShown();
  // The stack is still moving and the phase is still the land movement, which refused Italy a
  // moment ago. Silence here means that the own flag is settled before the other checks.
  FlagClick(session(), static_cast<int>(MC::mcGermany));
  EXPECT_TRUE(messages().Shown().empty());
  // Emptied so that no stack still holds the unit when the fixture takes down the units and then
  // the stacks.
  session().unitStacks->MovingStack->Clear();
}

TEST_F(EndPhase, FlagsShowWhoDecidesAndWhoseTheyAre) {
  session().GRL().GameMode = 2;  // Internet: Ben plays at the other computer
  session().setup.legalMajorCountries = kAllMajorCountries;
  // These two decide and the others wait, and each group has one flag played here and one played
  // elsewhere, which gives the four forms checked below.
  game().FDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcUSSR);
  game().FLocalDeciderMPGroup = 0;
  const TFlagButtons flags = FixFlags(session());
  EXPECT_TRUE(flags.Waiting);
  // flags is a snapshot taken once, so changes to the session made later show only in a new call
  // of FixFlags.
  auto at = [&flags](MC mc) { return flags.Buttons[static_cast<std::size_t>(mc)]; };
  // Deciding: Germany is played here, the USSR by Ben on another computer.
  EXPECT_EQ(at(MC::mcGermany).Picture,
            (TFlagPicture{TFlagOwner::foMajorPower, MC::mcGermany, TFlagForm::ffEnabledFlag}));
  EXPECT_EQ(at(MC::mcGermany).X, 0);
  EXPECT_EQ(at(MC::mcUSSR).Picture.Form, TFlagForm::ffNotMineFlag);
  // Germany comes first at X 0 and the USSR, the second deciding flag, is shifted 6 to the right
  // and stands at Y 4.
  EXPECT_EQ(at(MC::mcUSSR).X, 6);
  EXPECT_EQ(at(MC::mcUSSR).Y, 4);
  // Waiting: Italy is Anna's like Germany, the United States are not.
  EXPECT_EQ(at(MC::mcItaly).Picture.Form, TFlagForm::ffDisabledFlag);
  EXPECT_EQ(at(MC::mcUnitedStates).Picture.Form, TFlagForm::ffDisNotMineFlag);
  // With Vichy France in the game France flies the Free French flag.
  EXPECT_EQ(at(MC::mcFrance).Picture.Owner, TFlagOwner::foFreeFrance);
  // The mask takes out Vichy France and leaves the other major powers legal.
  session().setup.legalMajorCountries = kAllMajorCountries & ~MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(FixFlags(session()).Buttons[static_cast<std::size_t>(MC::mcFrance)].Picture.Owner,
            TFlagOwner::foMajorPower);
  EXPECT_FALSE(FixFlags(session()).Buttons[static_cast<std::size_t>(MC::mcVichyFrance)].Visible);
  // Nothing while the game is closed.
  session().control.FreeingGame = true;
  for (const TFlagButton& b : FixFlags(session()).Buttons) EXPECT_FALSE(b.Visible);
  // Put back so that the teardown does not run with the game marked as being freed.
  session().control.FreeingGame = false;
}

}  // namespace
}  // namespace veltrana
