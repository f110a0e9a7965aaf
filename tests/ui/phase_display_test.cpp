// The phase caption, its colour and the activity panels of the main window,
// read from a two-player game standing where each case puts it.

#include "ui/phase_display.h"

#include <gtest/gtest.h>

#include <functional>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/turns_left.h"
#include "setup/setup_phase.h"
#include "support/game_fixture.h"
#include "units/unit_vocabulary.h"

namespace veltrana {
namespace {

using enum TPhase;
using MC = TMajorCountries;

// Builds one game per test and offers small steps that put it into a given phase. The steps are
// public because the cases call them through a PhaseDisplay&, and a test body, being in a derived
// class, may not reach protected members that way.
class PhaseDisplay : public testing::GameTest {
 public:
  // The cases' lambdas stand the game where they test it.
  using GameTest::game;
  using GameTest::major;
  using SessionTest::session;

 protected:
  PhaseDisplay() { Build(0); }

  // Each case starts from the same game.
  void Reset() {
    // Restores only the fields listed here. The phase, the sub-phases and the initiative side keep
    // what the last case set, so each case must set those it depends on.
    game().DigressionInProgress = false;
    // Combat 0 is a real one in the cases below, so "no combat" has to be -1.
    game().CurrNavalCombatID = -1;
    game().FLocalMajorPower = major(MC::mcGermany);
    session().setup.SettingUpCommunistChina = false;
    session().setup.optionalRules.fill(false);
  }
 public:
  // Options are only switched on here; Reset clears them all, which lets the artillery case be
  // followed by one without it.
  void Option(TOptionalRule rule) {
    session().setup.optionalRules[static_cast<std::size_t>(rule)] = true;
  }
  // Having a parameter, this does not override GoogleTest's SetUp(), which is still called through
  // the base class.
  void SetUp(MC setter) { testing::StandInSetupOf(session(), setter); }
  void Air(TPhase phase, TAirSubPhase sub) {
    game().BypassPhase(phase);
    game().FAirSubPhase = static_cast<std::uint8_t>(sub);
  }
  // The digression flag tells an interception being decided from the combat it leads to: in the
  // same phase with no digression and a combat ID of 0, the caption starts with "Interception
  // Combat" instead.
  void Interception(TNavalCombatSubPhase sub) {
    game().BypassPhase(pNavalMovement);
    game().DigressionInProgress = true;
    game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digNavalInterception);
    game().FNCSubPhase = static_cast<std::uint8_t>(sub);
  }
};

TEST_F(PhaseDisplay, CaptionsAndColoursByWhereTheGameStands) {
  struct Case {
    const char* what;
    std::function<void(PhaseDisplay&)> stand;
    std::string text;
    TRGB colour;
  };
  const std::vector<Case> cases = {
      {"China's nationalists set up", [](PhaseDisplay& t) { t.SetUp(MC::mcChina); },
       "Setup - Nationalist China", {0, 128, 128}},
      {"China's communists set up",
       [](PhaseDisplay& t) {
         t.SetUp(MC::mcChina);
         t.session().setup.SettingUpCommunistChina = true;
       },
       "Setup - Communist China", {0, 128, 128}},
      {"Germany sets up", [](PhaseDisplay& t) { t.SetUp(MC::mcGermany); }, "Setup - Germany",
       {0, 128, 128}},
      {"an interception in naval air support",
       [](PhaseDisplay& t) { t.Interception(TNavalCombatSubPhase::NCspNavalAirSupportD); },
       "Naval Intercept: Non-init Naval Air Supp", {204, 121, 167}},
      {"an interception not yet decided",
       [](PhaseDisplay& t) { t.Interception(TNavalCombatSubPhase::NCspChooseSeaArea); },
       "Naval Interception: Intercept?", {204, 121, 167}},
      {"an interception searching",
       [](PhaseDisplay& t) { t.Interception(TNavalCombatSubPhase::NCspSearch); },
       "Naval Interception: Search", {204, 121, 167}},
      {"supply delivered by air",
       [](PhaseDisplay& t) { t.Air(pAirReorganization, TAirSubPhase::AspAttack); },
       "Air Reorganization: Deliver Supply", {0, 128, 128}},
      {"land units flown in",
       [](PhaseDisplay& t) { t.Air(pAirTransport, TAirSubPhase::AspAttack); },
       "Air Transport: Unload Land Unit", {213, 94, 0}},
      {"ground strikes fly with artillery",
       [](PhaseDisplay& t) {
         // This option alone adds "/Bombard." to the caption; the next case has the same phase and
         // sub-phase without it.
         t.Option(TOptionalRule::Artillery);
         t.Air(pGroundStrike, TAirSubPhase::AspFlyA);
       },
       "Ground Strike: Att Fly To Target/Bombard.", {86, 130, 233}},
      {"ground strikes fly without artillery",
       [](PhaseDisplay& t) { t.Air(pGroundStrike, TAirSubPhase::AspFlyA); },
       "Ground Strike: Att Fly To Target", {86, 130, 233}},
      {"air-to-air combat",
       [](PhaseDisplay& t) { t.Air(pCarpetBombing, TAirSubPhase::AspAirAir); },
       "Carpet Bombing: Air-to-Air Combat", {213, 94, 0}},
      {"the non-phasing side stays at sea",
       [](PhaseDisplay& t) {
         // The Axis holds the initiative, so this D phase belongs to the other side and the
         // caption says Allied.
         t.game().BypassPhase(pStayAtSeaD);
         t.game().FInitiativeSide = TSides::sdAxis;
       },
       "Stay At Sea D: Allied", {0, 0, 128}},
      {"reinforcement with no local power",
       [](PhaseDisplay& t) {
         // With a null local power the caption falls back to the bare phase name.
         t.game().BypassPhase(pReinforcement);
         t.game().FLocalMajorPower = nullptr;
       },
       "Reinforcement", {0, 128, 0}},
      {"a naval combat choosing its type",
       [](PhaseDisplay& t) {
         t.game().BypassPhase(pNavalCombatA);
         t.game().CurrNavalCombatID = 0;
         t.game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseType);
       },
       "Choose Combat Type", {213, 94, 0}},
      {"an interception combat's surface round",
       [](PhaseDisplay& t) {
         t.game().BypassPhase(pNavalMovement);
         t.game().CurrNavalCombatID = 0;
         t.game().FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspSurfaceA);
       },
       "Interception Combat: Init Surface Combat", {213, 94, 0}},
      {"the Vichy phase outside a digression",
       [](PhaseDisplay& t) {
         // Relies on Reset having cleared the digression flag that the interception cases set.
         t.game().BypassPhase(pVichy);
         t.game().VichySubPhase = TVichySubPhase::vspSetup;
       },
       "Setup", {128, 128, 128}},
      {"a phase of no kind of its own", [](PhaseDisplay& t) { t.game().BypassPhase(pConquest); },
       "Conquest", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before the case's own step, or it would wipe out what that step set.
    Reset();
    c.stand(*this);
    const TPhaseCaption caption = PhaseCaption(session());
    EXPECT_EQ(caption.Text, c.text);
    EXPECT_EQ(caption.Colour, c.colour);
  }
}

TEST_F(PhaseDisplay, ActivitiesShowWhatThePhasingPowerStillHas) {
  TMajorCountry& germany = *major(MC::mcGermany);
  game().FPhasingSide = TSides::sdAxis;
  game().LocalDeciding = true;
  // The five limits are distinct so that each panel shows which one it read: air 4, naval 1, rail
  // 255, land 3, land attacks 2. A paradrop needs three of them and reads "4/3/2", while 255 is
  // shown as an asterisk instead of a number.
  germany.SetCurrLimits(TLimits{4, 1, 255, 3, 2});
  germany.Action_Choice = TMPAction::aLand;
  struct Case {
    TPhase phase;
    TAirSubPhase sub;
    const char* text;
  };
  // Port attack stands here twice: flying to the target shows the air limit, but the CAP sub-phase
  // shows "None Needed".
  const Case cases[] = {
      {pInvasion, TAirSubPhase::AspNone, "Land/Att: 3/2"},
      {pRailMovement, TAirSubPhase::AspNone, "Rail: *"},
      {pParadrop, TAirSubPhase::AspFlyA, "Air: 4/3/2"},
      {pAirTransport, TAirSubPhase::AspFlyA, "Air/Land: 4/3"},
      {pPortAttack, TAirSubPhase::AspFlyA, "Air: 4"},
      {pPortAttack, TAirSubPhase::AspCAP, "None Needed"},
      {pLandCombatDeclaration, TAirSubPhase::AspNone, "Attacks: 2"},
      {pNavalMovement, TAirSubPhase::AspNone, "Naval: 1"},
      {pChooseAction, TAirSubPhase::AspNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    // Used for the phases without air missions too, since AspNone overwrites the sub-phase left by
    // the row before.
    Air(c.phase, c.sub);
    const TActivitiesText text = ActivitiesText(session());
    EXPECT_EQ(text.Activities, c.text);
    // The chosen action stays blank while it is still being chosen, although Action_Choice is
    // already set.
    EXPECT_EQ(text.ChosenAction, c.phase == pChooseAction ? "" : "Land");
  }
  // Not to the other side, nor while another computer decides.
  Air(pInvasion, TAirSubPhase::AspNone);
  game().FPhasingSide = TSides::sdAllied;
  EXPECT_EQ(ActivitiesText(session()), TActivitiesText{});
  // The side is put back first, so the empty text can come only from LocalDeciding.
  game().FPhasingSide = TSides::sdAxis;
  game().LocalDeciding = false;
  EXPECT_EQ(ActivitiesText(session()), TActivitiesText{});
}

TEST_F(PhaseDisplay, TheLastTurnLeavesNoTurns) {
  game().BypassDate(game().FEndDate);
  EXPECT_TRUE(LastTurn(session()));
  EXPECT_EQ(TurnsLeft(session()), 0);
  TDate later = game().FEndDate;
  later.AddTurns(2);
  // The end date moves and the current date stays, so the turns left go from 0 to 2.
  game().FEndDate = later;
  EXPECT_FALSE(LastTurn(session()));
  EXPECT_EQ(TurnsLeft(session()), 2);
}

}  // namespace
}  // namespace veltrana
