#pragma once
// The classes of a carrier air unit: up to two times, in given years, a
// carrier air unit moves to another class. The form shows the unit's name
// and a grid of two rows, the periods (years) and the class in each, each
// class cell in its class colour. A view of the unit: it changes nothing.
// The Qt view is ui/forms/cvp_classes_view.h.

#include <array>
#include <cstdint>
#include <string>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TAirUnit;
class TUnit;

// One colour per carrier air class 0 to 7, as the counters show them:
// 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 8> kCVPClassColours{
    0xFF00FF, 0x60B0FF, 0xFF8000, 0x008000, 0x000080, 0xFF0000, 0x800080, 0x000000};

class TCVPClassesForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1501;
  static constexpr const char* kCaption = "Classes of a Carrier Air Unit";
  static constexpr int kColumns = 4;
  static constexpr int kRows = 2;
  // The help text of the form's Help button.
  static constexpr int kHelpText = 21;

  // The grid's cells for Unit: column 0 holds "Year" and "Class", the
  // periods follow.
  explicit TCVPClassesForm(const TAirUnit& Unit);

  const TAirUnit& Unit;
  std::string UnitName;
  // Cells[column][row].
  std::array<std::array<std::string, kRows>, kColumns> Cells;

  // How a cell is drawn: its fill and text colours (0xRRGGBB; kButtonFace
  // for the fixed cells) and its text, empty beyond the unit's periods.
  static constexpr std::uint32_t kButtonFace = 0xF0F0F0;
  struct TCellLook {
    std::uint32_t Fill = 0;
    std::uint32_t Text = 0;
    std::string Caption;
  };
  TCellLook CellLook(int Column, int Row) const;

  // OK, and any key, close the form.
  void OKButClick() { Close(); }
  void KeyPress() { Close(); }
  void HelpButClick(Session& session) const;

 private:
  std::uint8_t ClassOf(int Period) const;
};

// The unit menu's Carrier Air Unit Classes: shows the form for U, a carrier
// air unit, modally; nothing for another unit.
void ShowCVPClasses(Session& session, const TUnit& U);

}  // namespace veltrana
