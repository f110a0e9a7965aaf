#pragma once
// The overstacked-correction dialog (TOverstackedCorrectionForm,
// "Overstacked Hex", game dialog 20): on the computer that decides during
// the fix-overstacking digression it walks the overstacked hexes of this
// computer's major powers, tells why each is overstacked, lists the units
// one of which must go and destroys the one the player picks, until no hex
// of theirs is left; "OK - Done" then closes it, and the close tells the
// digression that this computer's player is done. The model; the
// digression keeps it in the session's view while it shows.

#include <cstdint>
#include <string>
#include <vector>

#include "units/move_results.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"
#include "world/hex_list.h"

namespace veltrana {

class Session;
class TUnit;

// The unit of hex Index of Hexes whose major power must correct the hex:
// the first of the hex's units, in stack order, that the broken limit
// names; null for none (or a limit this correction does not handle).
TUnit* OverstackedUnitToRemove(Session& session, const THexList& Hexes, std::int32_t Index);
// The same for one hex: null where no rule removes a unit of it.
TUnit* OverstackedUnitToRemoveAt(Session& session, TSmallPoint Hex);

class TOverstackedCorrectionForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Overstacked Hex";
  static constexpr int kDialogNumber = 20;

  // The overstacked hexes are listed again and the first hex of a local
  // major power is chosen (the only hex when there is one); Done is
  // disabled meanwhile. FormShow shows it.
  explicit TOverstackedCorrectionForm(Session& session);

  // Shows the current hex: the map centred on it, the reason and the units
  // one of which must go.
  void FormShow();

  // The overstacked hexes, as listed when the dialog was made.
  const THexList& Hexes() const { return FHexes; }
  // The hex being corrected; -1 once this computer has nothing left to
  // correct.
  std::int32_t Over_Index = 0;
  TSmallPoint CurrentHex() const;
  // The unit chosen for destruction.
  TUnit* VUnit = nullptr;
  // The units of the hex one of which must go, in stack order.
  std::vector<TUnit*> Units;
  // Why the hex is overstacked ("Land units are overstacked." and the like).
  std::string WhyOverstacked = "Air units are overstacked.";
  bool DestroyEnabled = false;
  bool OKEnabled = false;
  // "Center linked map on overstacked hex".
  bool CenterLinked = false;

  // A unit of the list is clicked: it becomes the unit to destroy.
  void SelectUnit(TUnit* U);
  // "Destroy this unit": the chosen unit goes, and the next hex of a local
  // major power is shown when this one is fixed.
  void DestroyOverButClick();
  // "OK - Done": closes the dialog only while it is enabled; answers
  // whether it closed. Closing with nothing left to correct ends this
  // computer's part of the digression.
  bool OKButClick();
  // The centring box was clicked: the map goes to the first hex.
  void CenterClick(bool Checked);
  void OverStackedHelpButClick();

 private:
  void ShowHex();
  void CentreOn(TSmallPoint Hex);
  void FormDestroy();

  Session& session_;
  THexList FHexes;
};

}  // namespace veltrana
