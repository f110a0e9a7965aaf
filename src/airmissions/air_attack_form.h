#pragma once
// The air attack results dialog (game dialog 23): after a mission has
// attacked a hex it shows the hex, the units that flew or bombarded there,
// the units on the ground by their part in the mission, and the result
// lines of the hex. It decides nothing and makes no record. Acknowledging
// it (OK or any key) clears the bombardment marks of the hex's units and,
// unless the air transport keeps it, drops the first air attack hex: every
// computer shows it and takes these steps alike.
//
// The model is this computer's (SessionView::airAttackForm while open); the
// factory and oil counters it shows are display entries, never units, so
// the unit table stays the same everywhere.

#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "tables/small_point.h"
#include "world/surprise_hexes.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

class TAirAttackForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 23;

  // One counter of a viewer: a unit, or a display-only production site.
  struct TEntry {
    const TUnit* Unit = nullptr;
    std::string Label;
    // A display-only counter: "Factory" (with its colour as Label) or
    // "Oil" (with Points).
    std::string Counter;
    int Points = 0;
    // The power whose counter it is.
    int MajorPower = -1;
  };

  // FormCreate: the first air attack hex becomes the dialog's, with a copy
  // of its units (and the land combat's bombarding units where they show).
  explicit TAirAttackForm(Session& session);
  ~TAirAttackForm() override;

  // FormShow: fills the viewers, the location and the result lines.
  void FormShow();
  // OK or a key: the dialog closes.
  void OKButClick() { Close(); }
  void FormKeyDown() { Close(); }
  // FormClose, on every computer: the bombardment marks go and, with
  // AirAttackHexDone, the first air attack hex.
  void FormClose();

  std::string Caption() const { return FCaption; }
  std::string LocationText() const { return FLocation; }
  std::string AttackedHexLabel() const { return "Attacked hex: " + FLocation; }
  std::string ResultText() const { return FResult; }
  bool OKEnabled() const { return FOKEnabled; }
  bool AirAttackNight() const { return FNight; }
  TSmallPoint Hex() const { return FHex.ALocation; }
  const std::vector<TEntry>& Performing() const { return FPerforming; }
  const std::vector<TEntry>& Targets() const { return FTargets; }

  // Closing consumes the first air attack hex (the air transport may clear it).
  bool AirAttackHexDone = true;

  std::string UnitsInAirTitle() const { return "Units performing air mission/bombardment:"; }
  std::string UnitsOnGroundTitle() const { return "Units on ground in target hex:"; }
  std::string ResultTitle() const { return "Result:"; }
  std::string LocationTitle() const { return "Location:"; }
  std::string CenterCaption() const { return "Center linked map on selected combat hex"; }
  // "&Help": the contextual help of air attacks.
  void AirAttackHelpButClick();

 private:
  void AddResult(const std::string& S);

  Session& FSession;
  TAirAttackHex FHex;
  std::unique_ptr<TUnitStack> FUnits;
  std::string FCaption;
  std::string FLocation;
  std::string FResult;
  bool FOKEnabled = false;
  bool FNight = false;
  std::vector<TEntry> FPerforming;
  std::vector<TEntry> FTargets;
};

// Opens dialog 23 for the first air attack hex and waits until it closes.
void ReopenAirMissionDialog(Session& session);
// The first air attack hex (no hex when there is none).
TSmallPoint CurrentAirAttackHex(const Session& session);

}  // namespace veltrana
