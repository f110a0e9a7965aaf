// The "Choose Sea Section Box" view shown offscreen (the model's rules are
// tested with the naval move): its texts and lists, the section buttons
// and the extended-range box following the model, OK reaching it, and a
// window that may not be cancelled refusing to close.

#include "ui/forms/section_form_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "game/session.h"
#include "units/moving_stack.h"
#include "ui/section_form.h"
#include "units/stack_fixture.h"

namespace veltrana {
namespace section_form_view_test {

class SectionFormViewTest : public testing::StackTest {
 protected:
  // The cruiser goes into the moving stack and the submarine into the sea area, so each of the
  // view's two unit lists has exactly one row to show.
  void SetUp() override {
    StackTest::SetUp();
    ship = Ship(TUnitType::utCruiser);
    stacks().MovingStack->Add(ship);
    Ship(TUnitType::utSubmarine)->MoveInto(At(testing::kSea), false);
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(testing::kSeaArea); }
  // Gives one character for each of the buttons R0 to R4: '-' when disabled, 'x' when enabled and
  // checked, 'o' when enabled and unchecked. Disabled is tested first, so a checked but disabled
  // button still reads '-'. "ox---" means R0 is free, R1 is chosen and the rest are closed.
  static QString Sections(SectionFormView& view) {
    QString on;
    for (int s = 0; s < 5; ++s) {
      auto* button = view.findChild<QRadioButton*>(QStringLiteral("R%1").arg(s));
      on += !button->isEnabled() ? '-' : button->isChecked() ? 'x' : 'o';
    }
    return on;
  }
  TNavalUnit* ship = nullptr;
};

TEST_F(SectionFormViewTest, ShowsTheModelAndOKTakesTheChosenBox) {
  TSectionForm model(session(), "test.section", section_kind::kNavalAir, area(), 1, 3, 1, false);
  model.Prepare(*stacks().MovingStack);
  SectionFormView view(model);

  EXPECT_EQ(view.windowTitle(), "Choose Sea Section Box (Sea 3)");
  EXPECT_EQ(view.findChild<QLabel*>("PromptLab")->text(), TSectionForm::kPrompt);
  EXPECT_EQ(view.findChild<QLabel*>("MovingStackLab")->text(), "Moving stack");
  EXPECT_EQ(view.findChild<QLabel*>("UnitsInHexLab")->text(), "Units in sea area");
  EXPECT_EQ(view.findChild<QLabel*>("WeatherLab")->text(), "Weather:");
  EXPECT_EQ(view.findChild<QLabel*>("LWeather")->text(), QString::fromStdString(model.WeatherName));
  EXPECT_EQ(view.findChild<QListWidget*>("StackViewerMovSta")->count(), 1);
  EXPECT_EQ(view.findChild<QListWidget*>("StackViewerSect")->count(), 1) << "the submarine";
  // Each line shows its unit's counter; the choices wear the theme's colours.
  for (const char* list : {"StackViewerMovSta", "StackViewerSect"}) {
    EXPECT_FALSE(view.findChild<QListWidget*>(list)->item(0)->icon().isNull()) << list;
  }
  // PanelColor keeps red in its low byte and blue in its third, while a style sheet wants red
  // first, so the two swap places. For example 0x336699 becomes "#996633". The padding to six
  // digits keeps the leading zeros of a colour with little red.
  const QString panel = QStringLiteral("#%1").arg(
      ((model.PanelColor & 0xFF) << 16) | (model.PanelColor & 0xFF00) | ((model.PanelColor >> 16) & 0xFF),
      6, 16, QLatin1Char('0'));
  EXPECT_TRUE(view.findChild<QGroupBox*>("RSentryMode")->styleSheet().contains(panel));
  EXPECT_TRUE(view.findChild<QCheckBox*>("CExtended")->styleSheet().contains(panel));
  EXPECT_EQ(view.findChild<QGroupBox*>("RSentryMode")->title(), "Set Sentry Mode");
  // All checked buttons are gathered, so the comparison fails both when none is checked and when
  // more than one is.
  QStringList sentry;
  for (auto* button : view.findChild<QGroupBox*>("RSentryMode")->findChildren<QRadioButton*>()) {
    if (button->isChecked()) sentry << button->text();
  }
  EXPECT_EQ(sentry, QStringList{"Convoy units only"});
  auto* extended = view.findChild<QCheckBox*>("CExtended");
  EXPECT_EQ(extended->text(), "Fly at extended range");
  EXPECT_TRUE(extended->isVisibleTo(&view));
  EXPECT_FALSE(view.findChild<QPushButton*>("LoadBut")->isEnabled()) << "no loading for planes";
  auto* ok = view.findChild<QPushButton*>("OK");
  // Two boxes are within reach but neither is chosen yet, which is why OK is still disabled.
  EXPECT_EQ(Sections(view), "oo---");
  EXPECT_FALSE(ok->isEnabled());

  view.findChild<QRadioButton*>("R1")->click();
  EXPECT_EQ(Sections(view), "ox---");
  EXPECT_TRUE(ok->isEnabled());
  // Extended range opens R2 and R3 as well, and the earlier choice of R1 is dropped, so OK is
  // disabled again until a new box is chosen.
  extended->click();
  EXPECT_EQ(Sections(view), "oooo-") << "the choice is cleared";
  EXPECT_FALSE(ok->isEnabled());
  // R3 was disabled before the extended click, so the result of 3 below also proves that the wider
  // range reached the model.
  view.findChild<QRadioButton*>("R3")->click();

  QTimer::singleShot(0, &view, [ok] { ok->click(); });
  view.Execute();
  EXPECT_TRUE(model.OKPressed);
  EXPECT_EQ(model.Section, 3);
  EXPECT_TRUE(model.ExtendedChecked);
}

TEST_F(SectionFormViewTest, AnInterceptionWindowClosesOnlyByOK) {
  TSectionForm model(session(), "test.section", section_kind::kFightThrough, area(), 0, 0, 0,
                     false);
  model.Prepare(*stacks().MovingStack);
  SectionFormView view(model);
  EXPECT_FALSE(view.findChild<QPushButton*>("CancelBut")->isVisibleTo(&view));
  // Only one box is open and it is already checked, so OK can be pressed without any choice.
  EXPECT_EQ(Sections(view), "x----");
  bool stayedOpen = false;
  // Tries both ways out, the close box and reject, which Escape also uses. The state is noted
  // before OK is clicked, because after that the window is closed in any case. The captured locals
  // stay alive since Execute blocks until then.
  QTimer::singleShot(0, &view, [&] {
    view.close();
    // The call goes through QDialog, where reject is public; it is virtual, so an override in the
    // view is still the one that runs.
    static_cast<QDialog&>(view).reject();
    stayedOpen = view.isVisible() && !model.Closed;
    view.findChild<QPushButton*>("OK")->click();
  });
  view.Execute();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(model.OKPressed);
  EXPECT_EQ(model.Section, 0);
}

}  // namespace section_form_view_test
}  // namespace veltrana
