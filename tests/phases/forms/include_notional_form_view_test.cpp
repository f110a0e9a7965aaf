/*
 * Builds a real combat, puts the notional unit question on it and answers No through the dialog's
 * own button. The combat feeds the model, the model feeds the view, and the click travels back
 * into the model's result. The combat itself is then checked, since asking must not change it.
 */
#include "phases/forms/include_notional_form_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "game/land_combat.h"
#include "phases/impulse_fixture.h"
#include "phases/include_notional_form.h"
#include "support/land_combats.h"

namespace veltrana::testing {
namespace {

// The question over an invasion of the British-held hex: its texts as the
// model made them, and No closing it with the notional unit left out.
TEST(IncludeNotionalFormView, ShowsTheModelAndNoLeavesTheNotionalUnitOut) {
  Computer computer;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  BuildImpulseGame(computer, 0);
  s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
  auto* notional = new TLandUnit("Notional", true, fixture::Italy, TUnitType::utGarrison, 1936);
  // The notional unit exists but is placed off the map, so the corps is the one unit set down in
  // the hex.
  notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
  auto* invader = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  invader->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
  invader->SetInvading(true);
  TLandCombatHex& combat = DeclareLandCombat(s, kOtherLand, {invader});
  s.Game()->FLocalMajorPower = s.countries->Major(TMajorCountries::mcCommonwealth);
  // The model is declared before the view, so the view is destroyed first when the test ends.
  TIncludeNotionalForm model(s, combat);
  IncludeNotionalFormView view(model);

  EXPECT_EQ(view.windowTitle(), "Include Notional Unit? (Commonwealth).");
  EXPECT_EQ(view.findChild<QLabel*>("Prompt")->text(), QString::fromStdString(model.Prompt));
  EXPECT_TRUE(view.findChild<QLabel*>("L")->text().startsWith("Notional Factors = "));
  EXPECT_EQ(view.findChild<QCheckBox*>("Center")->text(), "Center linked map on combat hex");

  // Execute does not return until the dialog is answered, so the click is queued beforehand. The
  // zero timer fires once the dialog's event loop runs.
  QTimer::singleShot(0, &view, [&view] { view.findChild<QPushButton*>("No")->click(); });
  view.Execute();
  EXPECT_EQ(model.ModalResult, TIncludeNotionalForm::TResult::mrNo);
  EXPECT_FALSE(model.Included());
  EXPECT_FALSE(combat.Include_Notional()) << "asking leaves the combat as it was";
}

}  // namespace
}  // namespace veltrana::testing
