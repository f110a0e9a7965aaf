#pragma once
// The dice form ("Results of Dice Roll"): one roll with the units it
// concerns. In entry mode the player may change the drawn roll within its
// range; in report mode a roll made elsewhere is only acknowledged. The
// model; the Qt view is forms/dice_form_view.h.

#include <optional>
#include <string>

#include "countries/unit_colors.h"

namespace veltrana {

class Session;

class TDiceForm {
 public:
  static constexpr const char* kCaption = "Results of Dice Roll";
  // A unit number that names no unit.
  static constexpr int kNoUnit = 8191;
  // The design: its size and where the parts that move stand.
  static constexpr int kWidth = 290;
  static constexpr int kHeight = 420;
  static constexpr int kOneDieTop = 112;
  static constexpr int kOneDieHeight = 96;
  static constexpr int kUnitDataDiceHeight = 160;
  static constexpr int kOKTop = 384;
  // The help text's entry among the context help texts.
  static constexpr int kHelpEntry = 24;

  // FormCreate: below the main window, in report mode. The session's
  // DiceForm refers to it while it exists.
  explicit TDiceForm(Session& session);
  ~TDiceForm();
  TDiceForm(const TDiceForm&) = delete;
  TDiceForm& operator=(const TDiceForm&) = delete;

  void ShowRoll();
  void ShowInteger();
  // Entry mode for a roll drawn within Low..High; Unit2 may be kNoUnit.
  void FillEntry(const std::string& Description, int Low, int High, int Roll, int Unit1, int Unit2);
  // Report mode for a roll made already; either unit may be kNoUnit.
  void FillReport(const std::string& Description, const std::string& Value, int Unit1, int Unit2);

  void FormShow();
  // Each change of the number field; a text that is no number counts 0.
  void NumberIChange(const std::string& Text);
  void OKClick();
  // The window's close box: the form closes whatever the field holds.
  void CloseBoxClick();
  void DiceHelpButClick();

  // The roll the form hands back once closed: the field's number, or,
  // when the close box left a number out of range or none, the drawn roll.
  int Roll() const;
  bool Closed() const { return closed_; }

  // What the view shows.
  int Left = 0;
  int Top = 0;
  int Width = kWidth;
  int Height = kHeight;
  bool ShowingInteger = false;
  std::string Prompt = "Die Roll results reported";
  std::string RollInteger = "roll";
  std::string IRange = "range";
  std::string NumberIText;
  int NumberILow = 0;
  int NumberIHigh = 100;
  bool RollIntegerPanelVisible = true;
  bool IRangeVisible = true;
  bool NumberIVisible = true;
  bool OneDieVisible = false;
  bool TwoDiceVisible = false;
  bool UnitDataDiceVisible = true;
  // Unit numbers of the pictures and the unit data, kNoUnit for none.
  int PicOne = kNoUnit;
  int PicTwo1 = kNoUnit;
  int PicTwo2 = kNoUnit;
  int UnitDataDice = kNoUnit;
  bool OKEnabled = true;
  int OKTop = kOKTop;
  int DiceHelpButTop = kOKTop;
  // The local major power's colours for the panels, and whether the
  // labels take them too; none keeps the design colours.
  std::optional<TColor> PanelColor;
  std::optional<TColor> FontColor;
  bool LabelsInPowerColours = false;

 private:
  void ShowUnits(int Unit1, int Unit2);
  int FieldValue() const;

  Session& session_;
  int drawn_ = 0;
  bool closed_ = false;
};

}  // namespace veltrana
