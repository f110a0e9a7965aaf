/*
 * Lets the player pick one or several units from session_.view.DialogUnitStack. Execute copies
 * that list into a local form, publishes it through form_ while the dialog is up, and hands it to
 * the platform; clicks on the form change rows and fire OnUnitSelected. Callbacks reach the open
 * form through the dialog. Afterwards Execute turns the form's state into Selected, the result
 * and, unless read-only, a list cut down to the chosen units.
 */
#include "game/unit_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "game/session.h"
#include "platform/messages.h"
#include "units/unit.h"

namespace veltrana {

namespace {

constexpr std::int32_t kUnitDlgOK = 1;
constexpr std::int32_t kUnitDlgCancel = 2;

bool ValidRow(const TUnitDlg& form, std::int32_t Row) {
  return Row >= 0 && Row < static_cast<std::int32_t>(form.Units.size());
}

std::string UnitsWord(std::int32_t n) {
  return n == 1 || n == -1 ? "unit" : "units";
}

}  // namespace

std::int32_t TUnitDlg::SelectedCount() const {
  return static_cast<std::int32_t>(std::count(RowSelected.begin(), RowSelected.end(), true));
}

bool TUnitDlg::OKEnabled() const {
  if (!MultiSelect) return true;
  const std::int32_t n = SelectedCount();
  return SCountMin <= n && n <= SCountMax;
}

void TUnitDlg::StackViewerClick(std::int32_t Row) {
  if (Closed || Dialog.ReadOnly() || !ValidRow(*this, Row)) return;
  CurrentRow = Row;
  if (MultiSelect) {
    RowSelected[static_cast<std::size_t>(Row)] = !RowSelected[static_cast<std::size_t>(Row)];
  }
  Notify();
  if (Dialog.OnUnitSelected) {
    // In single choice the flag is true for any clicked row. The callback may change the rows or
    // CurrentRow, so the form is notified again after it.
    Dialog.OnUnitSelected(Dialog, Units[static_cast<std::size_t>(Row)],
                          RowSelected[static_cast<std::size_t>(Row)] || !MultiSelect);
    Notify();
  }
}

void TUnitDlg::RowHover(std::int32_t Row) {
  if (!ValidRow(*this, Row)) Row = CurrentRow;
  if (!ValidRow(*this, Row)) return;
  SetSelectedUnit(Row);
}

void TUnitDlg::SetSelectedUnit(std::int32_t Row) {
  if (!ValidRow(*this, Row)) return;
  TUnit* unit = Units[static_cast<std::size_t>(Row)];
  if (unit == SelectedUnit) return;
  SelectedUnit = unit;
  const std::uint8_t carried = unit->TransportingTotal();
  TransportedUnit1 = carried >= 1 ? unit->GetTransLink(1) : nullptr;
  TransportedUnit2 = carried >= 2 ? unit->GetTransLink(2) : nullptr;
  Notify();
}

void TUnitDlg::OKButClick() {
  if (Closed || !OKEnabled()) return;
  ModResult = kUnitDlgOK;
  Closed = true;
  Notify();
}

void TUnitDlg::CancelButClick() {
  if (Closed) return;
  ModResult = kUnitDlgCancel;
  Closed = true;
  Notify();
}

void TUnitDialog::SetSelectCountMin(std::int32_t Value) {
  // Held at or below the maximum, so raise the maximum first: with a maximum of 1, asking for 3
  // here gives 1.
  selectCountMin_ = std::min(Value, selectCountMax_);
}

void TUnitDialog::SetSelectCountMax(std::int32_t Value) {
  selectCountMax_ = std::max(Value, selectCountMin_);
}

void TUnitDialog::SetChangingCaption(std::string Value) {
  changingCaption_ = std::move(Value);
  if (form_ != nullptr) form_->Notify();
}

std::int32_t TUnitDialog::SelCount() const {
  if (form_ == nullptr) return 0;
  return form_->MultiSelect ? form_->SelectedCount() : 1;
}

bool TUnitDialog::Execute() {
  std::vector<TUnit*>& stack = session_.view.DialogUnitStack;
  if (stack.empty()) return false;
  TUnitDlg form(*this);
  form.Units = stack;
  const auto n = static_cast<std::int32_t>(form.Units.size());
  form.RowSelected.assign(form.Units.size(), false);
  if (!readOnly_) {
    const auto found = std::find(form.Units.begin(), form.Units.end(), Selected);
    form.CurrentRow =
        Selected != nullptr && found != form.Units.end() ? static_cast<std::int32_t>(found - form.Units.begin()) : 0;
  }
  // Limits are cut to the list's size so that OK can be reached. A range of 3 to 5 with 2 units
  // becomes 2 to 2, and both must be chosen; with 1 unit it becomes 1 to 1, a single choice.
  form.SCountMin = std::min(selectCountMin_, n);
  form.SCountMax = std::min(selectCountMax_, n);
  form.MultiSelect = form.SCountMax > 1;
  form.PrimaryUnit = UnitPicture;
  form.SetSelectedUnit(0);

  // Clears form_ on each way out, exceptions included, as it points to a local object.
  struct Showing {
    TUnitDialog& dialog;
    ~Showing() { dialog.form_ = nullptr; }
  } showing{*this};
  form_ = &form;
  // Called once before the dialog appears, after form_ is set, so a callback can already set the
  // caption and count the selection.
  if (OnUnitSelected) {
    const bool rowValid = ValidRow(form, form.CurrentRow);
    OnUnitSelected(*this, rowValid ? form.Units[static_cast<std::size_t>(form.CurrentRow)] : nullptr,
                   rowValid && (!form.MultiSelect || form.RowSelected[static_cast<std::size_t>(form.CurrentRow)]));
  }
  cancelled_ = false;
  bool result = false;
  if (n == 1) {
    if (AutoSelect) {
      result = true;
    } else {
      session_.Messages().ShowUnitDialog(form);
      result = form.ModResult == kUnitDlgOK;
    }
    if (result) Selected = form.Units[0];
  } else {
    session_.Messages().ShowUnitDialog(form);
    if (form.ModResult == kUnitDlgOK) {
      if (readOnly_) {
        Selected = nullptr;
        result = true;
      } else if (ValidRow(form, form.CurrentRow)) {
        Selected = form.Units[static_cast<std::size_t>(form.CurrentRow)];
        result = true;
      }
    }
  }
  cancelled_ = !result;
  if (!readOnly_) {
    // The stack keeps the chosen units in their order.
    for (std::int32_t row = n - 1; row >= 0; --row) {
      const bool chosen = form.MultiSelect ? form.RowSelected[static_cast<std::size_t>(row)]
                                           : row == form.CurrentRow;
      if (chosen) continue;
      const auto at = std::find(stack.begin(), stack.end(), form.Units[static_cast<std::size_t>(row)]);
      if (at != stack.end()) stack.erase(at);
    }
  }
  return result;
}

std::string SelectedUnitsCaption(std::int32_t N, std::int32_t Max) {
  // For N = 1 and Max = 3, d is -2 and the text asks for "2 more units"; for N = 4 it asks for "1
  // less unit".
  const std::int32_t d = N - Max;
  return "You have selected " + std::to_string(N) + " " + UnitsWord(N) + ".  You must Select " +
         std::to_string(std::abs(d)) + " " + (d <= 0 ? "more" : "less") + " " +
         UnitsWord(std::abs(d)) + ".";
}

void TUnitDialog::MoveFrenchUnitsUnitSelected(TUnitDialog& Sender, TUnit*, bool) {
  Sender.SetChangingCaption(SelectedUnitsCaption(Sender.SelCount(), Sender.SelectCountMax()));
}

void TUnitDialog::SelectUnselectUnit(TUnitDialog& Sender, TUnit*, bool) {
  TUnitDlg* form = Sender.Form();
  if (form == nullptr || form->Units.size() > 1) return;
  // Starting from false, the call Execute makes sets the toggle and keeps the unit; a click then
  // clears it and drops the row to -1, so Execute removes the unit from the stack. The next click
  // selects it again.
  if (!KamikazeToggle) {
    KamikazeToggle = true;
    return;
  }
  KamikazeToggle = false;
  if (!ValidRow(*form, form->CurrentRow)) return;
  form->RowSelected[static_cast<std::size_t>(form->CurrentRow)] = false;
  if (!form->MultiSelect) form->CurrentRow = -1;
}

}  // namespace veltrana
