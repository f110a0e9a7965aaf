/*
 * Prepares the grid of a carrier air unit's periods and classes and opens it as a dialog. The
 * constructor writes the captions once from the unit; CellLook then combines them with colours
 * worked out on each call. The form holds a reference to the unit, which must therefore outlive
 * it, and ShowCVPClasses keeps the form in the session only while the dialog runs.
 */
#include "panels/cvp_classes_form.h"

#include <algorithm>
#include <memory>

#include "game/session.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "units/air_unit.h"

namespace veltrana {

namespace {

// "Y" alone when the next period starts the year after, else "Y-L".
std::string Period(int First, int NextStart) {
  // Period(1939, 1940) gives "1939"; Period(1939, 1942) gives "1939-1941", as the last year is the
  // one before the next start.
  if (NextStart == First + 1) return std::to_string(First);
  return std::to_string(First) + "-" + std::to_string(NextStart - 1);
}

}  // namespace

TCVPClassesForm::TCVPClassesForm(const TAirUnit& AUnit) : Unit(AUnit), UnitName(AUnit.Name()) {
  Cells[0][0] = "Year";
  Cells[0][1] = "Class";
  // The first period starts with the war, or earlier with the unit.
  const int first = std::min<int>(Unit.Year(), 1936);
  // Capped at 2 because the grid has room for three periods beside the heading column.
  const int changes = std::min<int>(Unit.ClassChanges(), 2);
  const int year2 = Unit.ClassYear2();
  const int year3 = Unit.ClassYear3();
  switch (changes) {
    case 0:
      Cells[1][0] = std::to_string(first) + "+";
      break;
    case 1:
      Cells[1][0] = Period(first, year2);
      Cells[2][0] = std::to_string(year2) + "+";
      break;
    default:
      Cells[1][0] = Period(first, year2);
      Cells[2][0] = Period(year2, year3);
      Cells[3][0] = std::to_string(year3) + "+";
      break;
  }
  for (int period = 0; period <= changes; ++period) {
    Cells[static_cast<std::size_t>(period + 1)][1] = std::to_string(ClassOf(period));
  }
}

std::uint8_t TCVPClassesForm::ClassOf(int Period) const {
  if (Period == 0) return Unit.Class1();
  if (Period == 1) return Unit.ClassClass2();
  return Unit.ClassClass3();
}

TCVPClassesForm::TCellLook TCVPClassesForm::CellLook(int Column, int Row) const {
  TCellLook look;
  if (Column < 0 || Column >= kColumns || Row < 0 || Row >= kRows) return look;
  const bool fixed = Column == 0 || Row == 0;
  // With one class change, columns 1 and 2 hold periods and column 3 is beyond: white and without
  // a caption.
  const bool beyond = Column > Unit.ClassChanges() + 1;
  if (fixed) {
    look.Fill = kButtonFace;
  } else if (beyond) {
    look.Fill = 0xFFFFFF;
  } else {
    // The mask keeps the index within the eight colours, whatever class number the unit gives.
    look.Fill = kCVPClassColours[ClassOf(Column - 1) & 7];
  }
  look.Text = fixed ? 0x000000 : 0xFFFFFF;
  if (!beyond) look.Caption = Cells[static_cast<std::size_t>(Column)][static_cast<std::size_t>(Row)];
  return look;
}

void TCVPClassesForm::HelpButClick(Session& session) const {
  ShowHelpMessage(session, "GeneralHelpTexts", kHelpText);
}

void ShowCVPClasses(Session& session, const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (plane == nullptr || U.UnitType() != TUnitType::utCarrierAir) return;
  session.view.cvpClassesForm = std::make_shared<TCVPClassesForm>(*plane);
  // The destructor takes the form out of the session on every way out of this function, an
  // exception included.
  struct Freed {
    Session& s;
    ~Freed() { s.view.cvpClassesForm.reset(); }
  } freed{session};
  OpenGameDialog(session, TCVPClassesForm::kDialogNumber);
}

}  // namespace veltrana
