#pragma once
// The unit selection dialog: a rule that needs the player to pick one or
// more units of a known set puts the candidates into the session's
// DialogUnitStack (in the order they are to be listed), sets up a
// TUnitDialog and calls Execute. Afterwards DialogUnitStack holds the
// chosen units, in their order, and Selected the chosen unit. The form
// (TUnitDlg) lives during one Execute; its view shows the units as counters
// with the prompt, the pointed unit and what it carries, and the data
// panel. Which units are chosen is this computer's view: the caller makes
// the records of what the player chose.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrana {

class Session;
class TUnit;
class TUnitDialog;

// The form while Execute shows it: the rows, the current row and, with
// multiple selection, the selected rows.
class TUnitDlg {
 public:
  explicit TUnitDlg(TUnitDialog& dialog) : Dialog(dialog) {}

  TUnitDialog& Dialog;
  // One row per unit of the dialog's own stack (a copy of DialogUnitStack).
  std::vector<TUnit*> Units;
  std::int32_t CurrentRow = -1;
  std::vector<bool> RowSelected;
  bool MultiSelect = false;
  std::int32_t SCountMin = 1;
  std::int32_t SCountMax = 1;
  // 1 OK, 2 Cancel (also the close box and "Land Setup").
  std::int32_t ModResult = 2;
  bool Closed = false;
  // The unit of the question, the pointed unit and the two it carries that
  // are shown (null when hidden).
  TUnit* PrimaryUnit = nullptr;
  TUnit* SelectedUnit = nullptr;
  TUnit* TransportedUnit1 = nullptr;
  TUnit* TransportedUnit2 = nullptr;

  std::int32_t SelectedCount() const;
  // Single selection always; multiple selection while SCountMin <= selected
  // rows <= SCountMax.
  bool OKEnabled() const;
  // A click on a row: it becomes the current row; with multiple selection
  // its selection is switched. The dialog's OnUnitSelected hears of it.
  void StackViewerClick(std::int32_t Row);
  // The pointer over a row: its unit is shown.
  void RowHover(std::int32_t Row);
  void SetSelectedUnit(std::int32_t Row);
  void OKButClick();
  void CancelButClick();
  void LandButClick() { CancelButClick(); }

  // What the view listens to.
  std::function<void()> Changed;
  void Notify() const {
    if (Changed) Changed();
  }
};

class TUnitDialog {
 public:
  explicit TUnitDialog(Session& session) : session_(session) {}

  // The stable id of the question (what tests and logs match).
  std::string Id = "units.choose";
  bool AutoSelect = true;
  std::string CancelButtonText = "Cancel";
  std::string Caption;
  bool LandSetup = false;
  bool NoCancel = false;
  std::string OKButtonText = "OK";
  std::string Prompt;
  bool ShowMap = false;
  bool ShowStrings = false;
  TUnit* Selected = nullptr;
  TUnit* UnitPicture = nullptr;
  std::int32_t HlpTextIndex = 0;
  // Called when the current row or the selection changes: the unit and
  // whether its row is selected.
  std::function<void(TUnitDialog& Sender, TUnit* Unit, bool Selected)> OnUnitSelected;

  std::int32_t SelectCountMin() const { return selectCountMin_; }
  std::int32_t SelectCountMax() const { return selectCountMax_; }
  // Each keeps the two in order: a minimum above the maximum is stored as
  // the maximum, a maximum below the minimum as the minimum.
  void SetSelectCountMin(std::int32_t Value);
  void SetSelectCountMax(std::int32_t Value);
  const std::string& ChangingCaption() const { return changingCaption_; }
  // Shown at once when the form is open.
  void SetChangingCaption(std::string Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  const std::vector<std::string>& Strings() const { return strings_; }
  void SetStrings(std::vector<std::string> Value) { strings_ = std::move(Value); }
  // Selected rows while the form is open with multiple selection; 1 with
  // single selection; 0 without a form.
  std::int32_t SelCount() const;
  bool Cancelled() const { return cancelled_; }
  // The form while Execute shows it, else null.
  TUnitDlg* Form() const { return form_; }

  // Asks; true when a unit was chosen.
  bool Execute();

  // The Vichy French choices' handler: the changing caption says how many
  // units are selected and how many more or fewer are needed.
  void MoveFrenchUnitsUnitSelected(TUnitDialog& Sender, TUnit* Unit, bool IsSelected);
  void MoveFrenchAirUnitSelected(TUnitDialog& Sender, TUnit* Unit, bool IsSelected) {
    MoveFrenchUnitsUnitSelected(Sender, Unit, IsSelected);
  }
  // The kamikaze choice's handler: with a single bomber listed, every
  // second call takes its selection away again, so a click switches it.
  // The caller clears KamikazeToggle before Execute.
  void SelectUnselectUnit(TUnitDialog& Sender, TUnit* Unit, bool IsSelected);
  bool KamikazeToggle = false;

 private:
  Session& session_;
  std::int32_t selectCountMin_ = 1;
  std::int32_t selectCountMax_ = 1;
  std::string changingCaption_;
  bool readOnly_ = false;
  std::vector<std::string> strings_;
  bool cancelled_ = false;
  TUnitDlg* form_ = nullptr;
};

// "You have selected %d %s.  You must Select %d %s %s." for N units
// selected of at most Max.
std::string SelectedUnitsCaption(std::int32_t N, std::int32_t Max);

}  // namespace veltrana
