// The views of the carrying missions' dialogs under the offscreen platform:
// the air transport's landing question and the reorganise dialog.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "airmissions/air_transport_land_form.h"
#include "phases/impulse_fixture.h"
#include "ui/forms/air_transport_land_form_view.h"
#include "ui/forms/reorganize_form_view.h"
#include "ui/reorganize_form.h"

namespace veltrana::testing {
namespace carrying_views_test {

using enum TUnitType;

// The window's close box answers "Do Not Land".
TEST(AirTransportLandFormView, ShowsBothUnitsAndItsCloseBoxDoesNotLand) {
  Computer computer;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  // The game is built before any unit is made, as the units take their country and their hex from
  // its world.
  BuildImpulseGame(computer, 0);
  auto* transport = new TAirUnit("Ju 52", 1941, utAirTransport, fixture::Germany);
  transport->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  auto* para = new TLandUnit("7th", true, fixture::Germany, utParatroop, 1941);
  para->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  TAirTransportLandForm model(s, *transport, *para);
  // The model is answered yes before the window exists, so the false at the end has to come from
  // closing the window and not from a question left unanswered.
  model.YesClick();
  AirTransportLandFormView view(model);
  EXPECT_EQ(view.windowTitle(), "Land a Unit Transported by Air");
  EXPECT_TRUE(view.findChild<QLabel*>("LLabel")->text().startsWith("Location: "));
  EXPECT_EQ(view.findChild<QPushButton*>("Yes")->text(), "Land Transported Unit");
  EXPECT_EQ(view.findChild<QPushButton*>("No")->text(), "Do Not Land");
  // Queued before Execute, which does not return until the window closes; the timer fires inside
  // its event loop. Started afterwards, it would never be reached.
  QTimer::singleShot(0, &view, [&view] { view.close(); });
  view.Execute();
  EXPECT_FALSE(model.Lands());
}

// "Use One Point" spends through the model and OK closes the window.
TEST(ReorganizeFormView, SpendsThroughTheModelAndClosesWithIt) {
  Computer computer;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  BuildImpulseGame(computer, 0);
  s.Game()->BypassPhase(TPhase::pAirReorganization);
  auto* transport = new TAirUnit("Ju 52", 1941, utAirTransport, fixture::Germany);
  transport->SetAirTransport(TAirTransport::atrNormal);
  transport->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  // The byte of 4 is not the number the player reads: the points label below shows it as 2.
  transport->SetWorking8Bits(4);
  auto* unit = new TLandUnit("Inf", false, fixture::Germany, utInfantry, 1941);
  unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  unit->SetDisrupted(true);
  // The unit is marked disrupted both now and at the start of the reorganisation. It fills the
  // single row expected in the list, though two units stand in the hex.
  unit->SetDisruptedAtReorgStart(true);
  s.Game()->CurrReorgUnit = transport;
  s.view.reorganizeForm = std::make_shared<TReorganizeForm>(s, *transport);
  ReorganizeFormView view(s.view.reorganizeForm);
  EXPECT_EQ(view.windowTitle(), "Reorganize Units");
  EXPECT_EQ(view.findChild<QListWidget*>("StackViewerReorg")->count(), 1);
  EXPECT_EQ(view.findChild<QLabel*>("LPoints")->text(), "2");
  // The window is not shown yet, so isVisible would be false for every child; isVisibleTo tells
  // whether the button would appear along with its window.
  EXPECT_FALSE(view.findChild<QPushButton*>("AllPoints")->isVisibleTo(&view));
  view.findChild<QPushButton*>("OnePoint")->click();
  EXPECT_EQ(view.findChild<QLabel*>("LPoints")->text(),
            QString::fromStdString(s.view.reorganizeForm->PointsText()));
  EXPECT_LT(transport->Working8Bits(), 4) << "the point went through the model";
  // The answer has to be waiting before OK is clicked, since points are still left and closing
  // asks about them. After the yes the transport's byte is 0.
  computer.messages().ExpectYesNo("reorganize.points_left", true);
  QTimer::singleShot(0, &view, [&view] { view.findChild<QPushButton*>("OK")->click(); });
  view.exec();
  EXPECT_TRUE(s.view.reorganizeForm->Closed());
  EXPECT_EQ(transport->Working8Bits(), 0);
}

}  // namespace carrying_views_test
}  // namespace veltrana::testing
