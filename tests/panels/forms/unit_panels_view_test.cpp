// The unit panels on the offscreen platform: the Units-in-Hex window over a
// hex of both sides, and the unit data panel on a land, a naval and an air
// unit and on a stack's totals. Pictures of each are saved into the folder
// VELTRANA_UNIT_PANEL_SHOTS names, when set.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <string>

#include "../../units/stack_fixture.h"
#include "game/krov_game.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/forms/unit_data_view.h"
#include "panels/forms/units_in_hex_view.h"
#include "panels/game_stack_viewer.h"
#include "panels/unit_texts.h"
#include "panels/units_in_hex.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"

namespace veltrana {
namespace unit_panels_view_test {

using namespace testing;

// Without the environment variable this returns before grabbing anything, so an ordinary run
// writes no pictures. The result of save is not tested, so a folder that does not exist leaves the
// pictures out without failing the test.
void Shot(QWidget& w, const char* name) {
  const char* folder = std::getenv("VELTRANA_UNIT_PANEL_SHOTS");
  if (folder == nullptr) return;
  w.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

class UnitPanelsView : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pSetup);
    GermanyActsForThePhasingAxis();
    for (TUnit* u : {static_cast<TUnit*>(Infantry()), static_cast<TUnit*>(Infantry()),
                     static_cast<TUnit*>(Infantry(fixture::France))}) {
      Place(*u, kLand);
    }
  }
  TUnitPanels& panels() { return UnitPanelsOf(session()); }
  // A member rather than a local, because the creation callback fills it while AUnitsInHexExecute
  // runs and the test goes on using it afterwards.
  std::unique_ptr<UnitsInHexView> view;
};

TEST_F(UnitPanelsView, TheWindowOverAHexOfBothSides) {
  // Set before AUnitsInHexExecute, since the view comes into being through this callback; the
  // ASSERT on view stops the test if it was not called.
  panels().UnitsInHexFormCreated = [this](TUnitsInHexForm& form) {
    view = std::make_unique<UnitsInHexView>(session(), form);
  };
  AUnitsInHexExecute(session());
  ASSERT_TRUE(view);
  ShowHexStatusUnits(session(), kLand.x, kLand.y, {});
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Units in Hex: ")));
  EXPECT_EQ(view->Viewer()->Model().Count(), 3);
  const int columns = view->Viewer()->Model().Rows();
  EXPECT_EQ(columns, 2);
  // A counter's cell: the first item sits in the top-left cell.
  EXPECT_EQ(view->Viewer()->ItemAt({10, 10}), 0);
  // Item 1 lies 71 pixels below item 0, so items run down before they run across.
  EXPECT_EQ(view->Viewer()->ItemAt({10, 10 + 71}), 1);
  Shot(*view, "units_in_hex");

  // The click takes the Axis side out, and the count falls from three to one.
  view->findChild<QCheckBox*>("CAxis")->click();
  EXPECT_EQ(view->Viewer()->Model().Count(), 1);
  // Taking out the remaining side as well switches the Axis box back on, so the two boxes do not
  // both end up unchecked.
  view->findChild<QCheckBox*>("CAllied")->click();
  EXPECT_TRUE(view->findChild<QCheckBox*>("CAxis")->isChecked());
  view->findChild<QPushButton*>("CloseBut")->click();
  EXPECT_FALSE(panels().UnitsInHexForm->Visible);
  // The view was built over the form, so it goes first. The callback captures this fixture and is
  // cleared so that it cannot outlive it.
  view.reset();
  panels().UnitsInHexForm.reset();
  panels().UnitsInHexFormCreated = nullptr;
}

TEST_F(UnitPanelsView, ThePanelOnEachKindOfUnitAndOnAStack) {
  TUnitData& model = panels().UniversalUnitData;
  // The panel is tied to the model here, so the ShowUnitData calls below write to the model and
  // the panel's labels follow.
  UnitDataView panel(model);
  panel.resize(TUnitData::kWidth, TUnitData::kHeight);
  panel.show();

  TLandUnit* corps = Infantry();
  ShowUnitData(session(), model, corps);
  EXPECT_EQ(panel.Value("LNameL")->text().toStdString(), corps->ViewName());
  EXPECT_TRUE(panel.Value("LNameL")->isVisible());
  EXPECT_FALSE(panel.Value("NNameL")->isVisible());
  Shot(panel, "unit_data_land");

  TNavalUnit* ship = Ship(TUnitType::utBattleship);
  ShowUnitData(session(), model, ship);
  EXPECT_TRUE(panel.Value("NCostTimeL")->isVisible());
  EXPECT_FALSE(panel.Value("LNameL")->isVisible());
  Shot(panel, "unit_data_naval");

  auto* fighter = new TAirUnit("Me 109", 1940, TUnitType::utFighter, fixture::Germany);
  fighter->SetAirAir(4);
  ShowUnitData(session(), model, fighter);
  EXPECT_EQ(panel.Value("ATypeL")->text(), QStringLiteral("Fighter"));
  Shot(panel, "unit_data_air");

  // In the main window's strip the panel has 102 pixels: its status line
  // shows whole there.
  panel.resize(440, 102);
  corps->SetDisrupted(true);
  ShowUnitData(session(), model, corps);
  int statusLabels = 0;
  for (const QLabel* label : panel.findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    statusLabels += label->text().contains(QStringLiteral("Disorganized"));
    // QRect's bottom is the last row inside, top plus height minus one, so in a panel 102 pixels
    // high the lowest row allowed is 101. A label at 90 that is 12 high just fits.
    EXPECT_LE(label->geometry().bottom(), 101) << label->text().toStdString();
  }
  EXPECT_EQ(statusLabels, 1);
  corps->SetDisrupted(false);

  // kLand holds the infantry placed by SetUp, so the panel gets a stack here instead of a single
  // unit.
  ShowStackData(session(), model, grid().GetItem(kLand.x, kLand.y));
  EXPECT_TRUE(panel.Value("SLAttL")->isVisible());
  EXPECT_TRUE(panel.Value("SLAttL")->text().contains(QLatin1Char('/')));
  Shot(panel, "unit_data_summary");
}

}  // namespace unit_panels_view_test
}  // namespace veltrana
