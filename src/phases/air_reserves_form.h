#pragma once
// The air reserves dialog (game dialog 6): under the Pilots rule a major
// power gives its available pilots, one click each, to the air units that
// wait for pilots in the reserve pool; each such unit goes into production.
// The dialog shows on the computer of the power deciding, and every change
// it makes travels as a record from there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TUnit;

namespace air_reserves_ids {
inline constexpr const char* kNoMoreUnits = "air_reserves.no_more_units";
inline constexpr const char* kNoMorePilots = "air_reserves.no_more_pilots";
inline constexpr const char* kMorePilots = "air_reserves.more_pilots";
}  // namespace air_reserves_ids

class TAirReservesForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 6;
  static constexpr int kMinimumWidth = 966;

  explicit TAirReservesForm(Session& session) : session_(session) {}

  // Pilots left to give in the set-up phase, and the set-up group whose air
  // units are listed there (saved with the game while the dialog is open).
  std::uint16_t ARPilots = 0;
  std::uint16_t ARGroup = 0;

  // The listed units (the rows, each "No Pilot") and the selected row, -1
  // for none: this computer's view.
  std::vector<TUnit*> Units;
  std::int32_t SelectedRow = -1;
  // Made by a restore: shown again with the saved counters.
  bool Restored = false;

  // Lists the local power's air units waiting in the reserve pool; each is
  // recorded supplied and not isolated.
  void FormShow();
  // The pilots still to give: ARPilots in the set-up phase, else the local
  // power's available pilots.
  std::uint16_t PilotsCount() const;
  std::string PilotsText() const { return std::to_string(PilotsCount()); }
  bool InSetup() const;
  bool ReinforcementsVisible() const;
  bool OKEnabled() const { return !InSetup(); }
  // Each row: the unit's name and its text, "No Pilot".
  std::vector<std::string> Rows() const;
  void SelectRow(std::int32_t Row);

  // "Assign Pilot" (or a double click): the selected unit gets a pilot.
  void BAssignPilotClick();
  // "OK" and the close box: closes when the close query lets it.
  void OKClick();
  bool FormCloseQuery();
  // The width the form takes when resized to Width.
  static int ResizedWidth(int Width) { return Width < kMinimumWidth ? kMinimumWidth : Width; }

 private:
  Session& session_;
};

// Dialog 6's preparation: a new form with the local power's available
// pilots and group 0, unless a restored form waits to be shown again.
void PrepareAirReservesForm(Session& session);
// Frees the form once the dialog has closed.
void FreeAirReservesForm(Session& session);

}  // namespace veltrana
