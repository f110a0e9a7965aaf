/*
 * Keeps the state of a window that shows one roll and, in entry mode, lets it be changed. The form
 * is constructed, filled by FillEntry or FillReport, then shown: FormShow builds the range label
 * and the OK state from what the fill stored. Closing just sets a flag, and the result is worked
 * out when Roll is called.
 */
#include "game/dice_form.h"

#include <charconv>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/major_power_colours.h"
#include "game/session.h"
#include "standins/rule_not_built.h"

namespace veltrana {

TDiceForm::TDiceForm(Session& session) : session_(session) {
  const SessionView::FormPlace& main = session.view.mainWindowPlace;
  Top = main.Top + main.Height - 20;
  Left = main.Left;
  ShowRoll();
  session.view.diceForm = this;
}

TDiceForm::~TDiceForm() {
  // Clears the pointer only if it still refers to this form, so one registered later stays.
  if (session_.view.diceForm == this) session_.view.diceForm = nullptr;
}

void TDiceForm::ShowRoll() {
  ShowingInteger = false;
  IRangeVisible = false;
  NumberIVisible = false;
  RollIntegerPanelVisible = true;
}

void TDiceForm::ShowInteger() {
  ShowingInteger = true;
  IRangeVisible = true;
  NumberIVisible = true;
  RollIntegerPanelVisible = true;
}

// The picture fields not in use are reset to kNoUnit, and the unit data follows Unit1 even when
// two units show.
void TDiceForm::ShowUnits(int Unit1, int Unit2) {
  const bool two = Unit2 != kNoUnit;
  OneDieVisible = !two;
  TwoDiceVisible = two;
  PicOne = two ? kNoUnit : Unit1;
  PicTwo1 = two ? Unit1 : kNoUnit;
  PicTwo2 = two ? Unit2 : kNoUnit;
  UnitDataDice = Unit1;
}

void TDiceForm::FillEntry(const std::string& Description, int Low, int High, int Roll, int Unit1,
                          int Unit2) {
  ShowUnits(Unit1, Unit2);
  ShowInteger();
  NumberIHigh = High;
  NumberILow = Low;
  // Kept apart from the text field, which the player can edit, as the fallback for Roll.
  drawn_ = Roll;
  NumberIText = std::to_string(Roll);
  Prompt = Description + ":";
}

void TDiceForm::FillReport(const std::string& Description, const std::string& Value, int Unit1,
                           int Unit2) {
  // A lone second unit moves to the first place; otherwise ShowUnits would choose the two-unit
  // layout with an empty first picture.
  if (Unit1 == kNoUnit && Unit2 != kNoUnit) {
    Unit1 = Unit2;
    Unit2 = kNoUnit;
  }
  if (Unit1 != kNoUnit) {
    ShowUnits(Unit1, Unit2);
  } else {
    // No unit at all: the form closes up over the pictures and unit data.
    UnitDataDiceVisible = false;
    OneDieVisible = false;
    TwoDiceVisible = false;
    // From the design height this leaves 420 - 96 - 160 = 164, with OK at 112 + 12 = 124. The cut
    // is relative to the current height, so it must happen once per form.
    Height -= kOneDieHeight + kUnitDataDiceHeight;
    OKTop = kOneDieTop + 12;
    DiceHelpButTop = OKTop;
  }
  ShowRoll();
  RollInteger = Value;
  Prompt = Description + ":";
}

void TDiceForm::FormShow() {
  const TThemedFormColours themed = ThemedFormColours(session_);
  PanelColor = themed.Colours.Panel;
  FontColor = themed.Colours.Font;
  LabelsInPowerColours = themed.LabelsInPowerColours;
  if (const auto& saved = session_.view.diceFormLayoutPlace) {
    Left = saved->Left;
    Top = saved->Top;
    // Kept inside the desktop: the left and top edges come first.
    const SessionView::DesktopRect& desk = session_.view.DesktopBounds;
    if (Left < desk.Left) {
      Left = desk.Left;
    } else if (Left + Width > desk.Right) {
      // With a right edge of 1920 and a width of 290, a saved Left of 1800 becomes 1630.
      Left = desk.Right - Width;
    }
    if (Top < desk.Top) {
      Top = desk.Top;
    } else if (Top + Height > desk.Bottom) {
      Top = desk.Bottom - Height;
    }
  }
  OKEnabled = false;
  if (!ShowingInteger) {
    OKEnabled = true;
    return;
  }
  IRange = "Range: " + std::to_string(NumberILow) + ".." + std::to_string(NumberIHigh);
  // Runs the preset text through the same check as typing, which decides whether OK starts
  // enabled.
  NumberIChange(NumberIText);
}

int TDiceForm::FieldValue() const {
  int value = 0;
  const char* first = NumberIText.data();
  const char* last = first + NumberIText.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be a number: an empty field, "7x" or " 7" gives 0.
  return error == std::errc() && end == last ? value : 0;
}

void TDiceForm::NumberIChange(const std::string& Text) {
  NumberIText = Text;
  const int value = FieldValue();
  OKEnabled = value >= NumberILow && value <= NumberIHigh;
}

void TDiceForm::OKClick() {
  closed_ = true;
}

void TDiceForm::CloseBoxClick() {
  closed_ = true;
}

void TDiceForm::DiceHelpButClick() {
  PassByRuleNotBuilt(session_, "ShowHelpMessage", {std::to_string(kHelpEntry)});
}

int TDiceForm::Roll() const {
  const int value = FieldValue();
  // In a range of 1..10 with 6 drawn, a field of "9" returns 9, while "12" or an empty field
  // returns 6.
  return value >= NumberILow && value <= NumberIHigh ? value : drawn_;
}

}  // namespace veltrana
