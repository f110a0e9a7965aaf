// The air reserves dialog and the offensive chit's HQ choice on two
// computers: Anna (the Axis) at the first, Ben at the second, online. The
// dialogs show on Anna's computer only and every change they make travels
// as a record; a record of Ben's that arrives while the air reserves dialog
// holds Anna's control step waits until it closes. Both computers hold the
// same game after every record.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "phases/air_reserves_form.h"
#include "phases/impulse_fixture.h"
#include "phases/pick_hq_form.h"
#include "support/two_computers.h"
#include "game/dialog_manager.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace choice_dialogs_two_computers_test {

// Both tests follow one pattern: the same starting game is built on both computers, a dialog is
// worked on Anna's through a fake, and Ben's game is then compared with hers. Direct changes to
// the game make no records, so they go through OnBoth to keep the two alike; changes made by the
// dialog reach Ben as records and count there once his computer has stepped. LocalDeciding is set
// on Anna's computer alone.
class ChoiceDialogsOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs for both computers with the same arguments but the last, which is 0 for
    // Anna's and 1 for Ben's.
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static TMajorCountry& Germany(Computer& c) { return *c.session.countries->Major(MC::mcGermany); }
  // Ben's computer applies what Anna's sent; Anna's may be held.
  void StepBen() {
    while (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
  }
  // Meaningful once the records sent so far have been applied, so it follows the set-up, StepBen
  // or Settle. The text tells which point failed.
  void ExpectSameGame(const std::string& when) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << when;
  }
  TwoComputers net;
};

TEST_F(ChoiceDialogsOnTwoComputers, TwoPilotsAssignedWhileBensRecordWaits) {
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    Game(c).BypassPhase(TPhase::pReinforcement);
    Germany(c).AvailablePilots = 2;
    // Three planes for two pilots, so the dialog closes for want of pilots with one plane left.
    for (int i = 0; i < 3; ++i) {
      auto* plane = new TAirUnit("Plane", 1941, TUnitType::utFighter, fixture::Germany);
      plane->SetPilot(false);
      plane->MoveInto({TUnitPlacement::upReserve, 0, 0, TTurn::tJanFeb}, false);
    }
  });
  Game(net.a).LocalDeciding = true;
  ExpectSameGame("at the start");
  net.a.shell().dialogFakes[TAirReservesForm::kDialogNumber] = [this] {
    TAirReservesForm& form = *net.a.session.view.airReservesForm;
    // Showing the form already makes records for the listed units, before a pilot is given.
    // Without this step Ben's game would lag behind and the comparison would fail.
    StepBen();
    ExpectSameGame("after the listing's records");
    // Ben's computer records something meanwhile: it waits on Anna's.
    {
      // The fake runs inside Anna's session scope, so Ben's recording needs an inner scope of his
      // own, which ends before Anna's computer steps.
      SessionScope scope(net.b.session);
      RecordOffensiveChits(net.b.session, MC::mcUSSR, 3);
    }
    // A step is really tried here: the record still waiting afterwards proves that it was held,
    // not merely that nobody had looked at it.
    TwoComputers::Step(net.a);
    EXPECT_EQ(TwoComputers::Waiting(net.a), 1) << "held while the dialog decides";
    for (int pilot = 0; pilot < 2; ++pilot) {
      form.BAssignPilotClick();
      StepBen();
      // Ben's count goes to 1 after the first pilot and 0 after the second. The whole games are
      // not compared here, because Anna's still lacks Ben's chits.
      EXPECT_EQ(Germany(net.b).AvailablePilots, 1 - pilot);
    }
    EXPECT_TRUE(form.Closed());
    return 1;
  };
  {
    SessionScope scope(net.a.session);
    OpenGameDialog(net.a.session, TAirReservesForm::kDialogNumber);
  }
  EXPECT_TRUE(net.b.shell().gameDialogs.empty()) << "shown on Anna's computer only";
  // With the dialog closed, the held record can now be applied on Anna's computer.
  net.Settle();
  EXPECT_EQ(net.a.session.countries->Major(MC::mcUSSR)->Offensives, 3) << "applied once it closed";
  net.OnBoth([](Computer& c) {
    std::int32_t withPilots = 0;
    const TUnitTable& units = *c.session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      if (const auto* plane = dynamic_cast<const TAirUnit*>(units.GetItem(i))) {
        // A plane with a pilot adds one. The whole unit table is counted, so the total of 2 relies
        // on the built game having no other piloted planes.
        withPilots += plane->Pilot();
      }
    }
    EXPECT_EQ(withPilots, 2);
  });
  ExpectSameGame("after the dialog");
}

TEST_F(ChoiceDialogsOnTwoComputers, AnActionWithTheOffensiveChitCarriesItsHQ) {
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Offensive)] = true;
    Game(c).BypassPhase(TPhase::pChooseAction);
    Game(c).NeedToDecideMajorPowers = kAllMajorCountries;
    Germany(c).Offensives = 1;
    // Created in the same order on both computers, as the choice travels as a unit ID that must
    // mean the same HQ on each.
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
      hq->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    }
  });
  net.OnBoth([](Computer& c) { Game(c).SetDeciderMPGroup(MajorSetOf(MC::mcGermany)); });
  Game(net.a).LocalDeciding = true;
  ExpectSameGame("at the start");
  // Stays -1 if the fake does not run, and the comparison of IDs at the end then fails.
  std::int32_t chosenID = -1;
  net.a.shell().dialogFakes[TPickHQForm::kDialogNumber] = [&] {
    TPickHQForm& pick = *net.a.session.view.pickHQForm;
    EXPECT_EQ(pick.HQList.size(), 2u);
    // Takes the second HQ, not the one selected at the start, so the result shows that the click
    // itself was carried over.
    pick.HQListClick(1);
    chosenID = pick.HQList[1]->ID;
    pick.OKClick();
    return 1;
  };
  {
    SessionScope scope(net.a.session);
    TActionForm form(net.a.session);
    form.ChangeMajorPower();
    form.ButtonCheck(TMPAction::aLand);
    form.CBOffensiveClick(true);
    // OK opens the HQ choice, so the fake above runs inside this call and the record is sent with
    // its answer.
    EXPECT_TRUE(form.OKClick());
  }
  net.Settle();
  net.OnBoth([&](Computer& c) {
    // Each computer has its own unit objects, so the HQs are matched by ID and not by pointer.
    const TLandUnit* hq = Germany(c).OffensiveHQ();
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(hq->ID, chosenID);
    EXPECT_EQ(Germany(c).Offensives, 0);
  });
  EXPECT_EQ(net.b.shell().gameDialogs.size(), 0u);
  ExpectSameGame("after the choice");
}

}  // namespace choice_dialogs_two_computers_test
}  // namespace veltrana::testing
