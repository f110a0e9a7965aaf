// The reorganise dialog (game dialog 35): the costs it shows, the points it
// spends through records 41, what Cancel and OK leave behind.

#include <gtest/gtest.h>

#include "../phases/impulse_fixture.h"
#include "game/krov_game.h"
#include "movement/unit_actions_by_phase.h"
#include "ui/reorganize_form.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace reorganize_form_test {

using enum TPhase;
using enum TUnitType;

class ReorganizeDialog : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }

  // A disorganised German unit at kLand that the reorganisation may take.
  TLandUnit* Disorganised() {
    TLandUnit* unit = Infantry(fixture::Germany, kLand);
    unit->SetDisrupted(true);
    unit->SetDisruptedAtReorgStart(true);
    return unit;
  }
  TAirUnit* Transport(std::uint8_t HalfPoints) {
    TAirUnit* plane = Plane(utAirTransport, fixture::Germany, kLand);
    plane->SetAirTransport(TAirTransport::atrNormal);
    plane->SetWorking8Bits(HalfPoints);
    return plane;
  }
  TLandUnit* HQ(std::uint8_t HalfPoints) {
    auto* hq = new TLandUnit("HQ", false, fixture::Germany, utInfantryHQ, 1941);
    hq->SetMove(4);
    hq->SetReorg(2);
    Place(*hq, kLand);
    hq->SetWorking8Bits(HalfPoints);
    return hq;
  }
};

// A cost below half a point shows and spends half a point.
TEST_F(ReorganizeDialog, ACostBelowHalfAPointShowsAndSpendsHalfAPoint) {
  game().BypassPhase(pAirReorganization);
  TAirUnit* transport = Transport(4);
  TLandUnit* unit = Disorganised();
  const std::int32_t effect = unit->ReorgEffect(transport);
  ASSERT_GE(effect, 4);
  unit->SetWorking8Bits(static_cast<std::uint8_t>(8 - effect / 4));
  ASSERT_LT(unit->ReorgCost(*transport), 0.5);
  TReorganizeForm form(session(), *transport);
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].Cost, "0.5");
  EXPECT_EQ(form.PointsText(), "2");
  EXPECT_FALSE(form.CancelVisible()) << "nothing to restore in the air reorganisation";
  form.OnePointClick();
  EXPECT_EQ(transport->Working8Bits(), 3);
  EXPECT_EQ(form.PointsText(), "1.5");
  EXPECT_EQ(unit->ReorgCost(*transport), 0);
  // Nothing affordable is left: no question, and the points go.
  EXPECT_TRUE(form.OKClick());
  EXPECT_EQ(transport->Working8Bits(), 0);
  form.Finish();
  EXPECT_FALSE(unit->Disrupted());
  EXPECT_EQ(Count("41"), 3);
  EXPECT_EQ(Count("55"), 1);
}

// "Use All Points" on a unit that costs more spends every whole point left;
// Cancel then restores what every listed unit and the HQ held.
TEST_F(ReorganizeDialog, AllPointsSpendsEveryWholePointAndCancelRestoresEveryValue) {
  game().BypassPhase(pHQReorganization);
  TLandUnit* hq = HQ(3);
  TLandUnit* unit = Disorganised();
  ASSERT_GT(unit->ReorgCost(*hq), 1.0) << "a unit dearer than the HQ's point";
  const double before = unit->ReorgCost(*hq);
  TReorganizeForm form(session(), *hq);
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_TRUE(form.AllPointsVisible());
  form.AllPointsClick();
  EXPECT_EQ(hq->Working8Bits(), 1) << "one whole point spent, half a point left";
  EXPECT_LT(unit->ReorgCost(*hq), before);
  form.CancelClick();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(hq->Working8Bits(), 3);
  EXPECT_EQ(unit->Working8Bits() & 0x3F, 0);
}

// An HQ that spent points is disorganised after OK; OK with an affordable
// unit left asks first, and No keeps the dialog open.
TEST_F(ReorganizeDialog, AnHQThatSpentIsDisorganisedAfterOK) {
  game().BypassPhase(pHQReorganization);
  TLandUnit* hq = HQ(4);
  Disorganised();
  Disorganised();
  TReorganizeForm form(session(), *hq);
  ASSERT_EQ(form.Rows().size(), 2u);
  form.OnePointClick();
  messages().ExpectYesNo("reorganize.points_left", false);
  EXPECT_FALSE(form.OKClick());
  EXPECT_FALSE(form.Closed());
  messages().ExpectYesNo("reorganize.points_left", true);
  EXPECT_TRUE(form.OKClick());
  form.Finish();
  EXPECT_TRUE(hq->Disrupted());
}

// The dialog opens through the dialog manager for the game's reorganising
// unit and organises on its closing.
TEST_F(ReorganizeDialog, OpensThroughTheManagerAndFinishesOnClosing) {
  game().BypassPhase(pAirReorganization);
  TAirUnit* transport = Transport(4);
  TLandUnit* unit = Disorganised();
  shell().dialogFakes[TReorganizeForm::kDialogNumber] = [this] {
    TReorganizeForm& form = *session().view.reorganizeForm;
    form.OnePointClick();
    form.OnePointClick();
    messages().ExpectYesNo("reorganize.points_left", true);
    form.OKClick();
    return 1;
  };
  OpenReorganizeDialog(session(), *transport);
  EXPECT_EQ(session().view.reorganizeForm, nullptr);
  EXPECT_EQ(game().CurrReorgUnit, nullptr);
  EXPECT_EQ(transport->Working8Bits(), 0);
  EXPECT_EQ(unit->Disrupted(), unit->ReorgCost(*transport) > 0);
}

// An HQ taken up in the HQ reorganisation (and a unit in the TRS supply
// phase) becomes the reorganising unit and the dialog opens for it.
TEST_F(ReorganizeDialog, AUnitTakenUpInTheReorganisationPhasesOpensTheDialog) {
  for (TPhase phase : {pHQReorganization, pTRSSupply}) {
    SCOPED_TRACE(static_cast<int>(phase));
    game().BypassPhase(phase);
    Disorganised();
    TLandUnit* hq = HQ(2);
    TUnit* opened = nullptr;
    shell().gameDialogs.clear();
    shell().dialogFakes[TReorganizeForm::kDialogNumber] = [this, &opened] {
      opened = &session().view.reorganizeForm->ReorganizingUnit();
      return 0;
    };
    ReturnAirUnitToBase(session(), *hq);
    EXPECT_EQ(shell().gameDialogs, std::vector<int>{TReorganizeForm::kDialogNumber});
    EXPECT_EQ(opened, hq);
    EXPECT_EQ(session().view.reorganizationUnit, hq->ID);
  }
}

// A convoy paid in part: OK splits one point off it, organised, and the
// rest stays disorganised.
TEST_F(ReorganizeDialog, APartlyPaidConvoySplitsOnePointOffOrganised) {
  game().BypassPhase(pHQReorganization);
  TLandUnit* hq = HQ(2);
  auto* convoy = new TNavalUnit("Convoy", fixture::Germany, utConvoy, 1941);
  convoy->SetConvoy(8);
  Place(*convoy, kLand);
  convoy->SetDisrupted(true);
  convoy->SetDisruptedAtReorgStart(true);
  const std::int32_t unitsBefore = session().gameUnits->Count();
  TReorganizeForm form(session(), *hq);
  ASSERT_EQ(form.Rows().size(), 1u);
  form.OnePointClick();
  ASSERT_GT(convoy->Working8Bits(), 0);
  ASSERT_GT(convoy->ReorgCost(*hq), 0) << "paid in part";
  EXPECT_TRUE(form.OKClick());
  form.Finish();
  EXPECT_TRUE(convoy->Disrupted());
  EXPECT_EQ(convoy->Convoy(), 7);
  ASSERT_EQ(session().gameUnits->Count(), unitsBefore + 1);
  const auto* split = dynamic_cast<const TNavalUnit*>(session().gameUnits->GetItem(unitsBefore));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->UnitType(), utConvoy);
  EXPECT_EQ(split->Convoy(), 1);
  EXPECT_FALSE(split->Disrupted());
  EXPECT_EQ(split->Hex(), kLand);
}

}  // namespace reorganize_form_test
}  // namespace veltrana::testing
