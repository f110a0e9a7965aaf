#pragma once
// The "Lend Lease Air Units" dialog (TLendLeaseAirForm) as a model. The
// major powers of one side lend each other air units: the power that wants
// an aircraft (the requester) asks for a counterpart of it, the power that
// builds it (the lender) grants the request with one of its own units or
// denies it, and may later demand a lent unit back. Each step is one record
// (29 request or cancel, 30 grant or deny, 31 demand), whose effect changes
// the units on every computer and refreshes the dialog where it is open.
//
// The dialog is modeless: the set-up's lend-lease subphase opens it for the
// side whose turn it is, and the main window's command opens it at any time
// the game allows. Its selection is this computer's own; the lend-lease
// state lives in the units.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TAirUnit;
class TUnit;

class TLendLeaseAirForm {
 public:
  // Opened directly, not by the dialog manager's numbers; the view finds
  // its model on the session.
  static constexpr int kDialogNumber = 1141;
  static constexpr int kViewerCount = 5;
  static constexpr int kMinimumWidth = 1024;

  TLendLeaseAirForm(Session& session, TSides Side);

  // 2 from creation, 1 after "OK - Done".
  std::int32_t ModResult = 2;
  TSides Side;

  // The unit-kind restriction ("All", "Fighters", "Bombers", "Naval Air",
  // "Air Transports") and "Show Units in Future Force Pool".
  bool SubtypeRestricted = false;
  std::set<TUnitType> VisibleUnitTypes;
  bool ShowFuture = false;
  // The viewers show one lend-lease group.
  bool LendLeaseGroupRestricted = false;

  // The counterpart selected ("Requested Unit") and the lender's unit
  // selected ("Unit to be Lent").
  TAirUnit* RequestedUnit = nullptr;
  TAirUnit* LostUnit = nullptr;
  // The unit the viewer's unit data panel shows (the requested one, or the
  // last one clicked), and the lender's data panel.
  TUnit* RequestedData = nullptr;
  TUnit* LentData = nullptr;

  // The five viewers: the units and their text lines, in stack order.
  std::array<std::vector<TUnit*>, kViewerCount> Units;
  std::array<std::vector<std::string>, kViewerCount> Lines;
  // Which viewers and flag buttons show on this side, and the major power of
  // each viewer.
  bool ViewerVisible(int Viewer) const;
  TMajorCountries ViewerPower(int Viewer) const;
  std::vector<TMajorCountries> FlagButtons() const;

  // The command buttons and the unit pictures shown.
  bool RequestVisible = false;
  bool CancelRequestVisible = false;
  bool PermitVisible = false;
  bool DenyVisible = false;
  bool DemandVisible = false;
  bool RequestedPictureVisible = false;
  bool LostPictureVisible = false;
  // The major power whose colours the dialog wears (a flag button).
  TMajorCountries ColourPower;

  // First showing: the lists, and in the set-up's lend-lease subphase the
  // main window's Done is disabled.
  void FormShow();
  // Refills the viewers.
  void UpdateLists();
  // The group view of the requested unit.
  void LendLeaseGroupButtonClick();
  void ClearLendLeaseSelection();
  // A click on line Index of viewer Viewer (1 to 5).
  void ClickedStackViewer(int Viewer, std::int32_t Index);

  void RequestButtonClick() { SendRequest(true); }
  void CancelReqButClick() { SendRequest(false); }
  void PermitButtonClick() { SendDecision(true); }
  void DenyButtonClick() { SendDecision(false); }
  void DemandButtonClick();
  void CBoxShowFutureClick(bool Checked);
  void AllButtonClick();
  void FightersButtonClick() { Restrict(TUnitType::utFighter); }
  void BombersButtonClick() { Restrict(TUnitType::utLandAir); }
  void NavalAirButtonClick() { Restrict(TUnitType::utNavalAir); }
  void AirTransportsButtonClick() { Restrict(TUnitType::utAirTransport); }
  // A flag button: the dialog in that major power's colours.
  void ShowPowerColours(TMajorCountries Power);
  void LendLeaseAirHelpButClick();
  // "OK - Done": ModResult 1, then the closing.
  void OkDoneButClick();
  // The closing (also the close box): once only.
  void FormClose();
  bool Closed() const { return closed_; }
  // The view's redraw after a change the records made.
  std::function<void()> Changed;

 private:
  void Restrict(TUnitType Kind);
  // Record 29 (a request, or its cancelling) and 30 (a grant or a denial).
  void SendRequest(bool Request);
  void SendDecision(bool Permit);
  bool Shown(const TUnit& U) const;
  int ViewerOf(const TUnit& U) const;
  void WriteLines();
  bool LocalControls(TMajorCountries Power) const;
  bool LocalControlsViewer(int Viewer) const;
  void HideCommands();

  Session& session_;
  bool closed_ = false;
};

// The text of a unit's line in the dialog's viewers.
std::string LendLeaseLine(const Session& session, TUnit& U);

// Opens the dialog for the local side (the set-up's lend-lease subphase).
void ShowLendLeaseAirDialog(Session& session, TSides Side);
// The main window's "Lend Lease Air Units": nothing while the game is busy,
// the dialog is open, in Barbarossa, and for the Axis before 1940 or
// without Italy.
void ALendLeaseAirUnitsExecute(Session& session);
// The same without the busy check (the production dialog's button): nothing
// while the dialog is open, in Barbarossa, or for an Axis power before 1940
// or while Italy is not in the game; else the local side's dialog.
void OfferLendLeaseAirDialog(Session& session);
// After records 29 to 31: the open dialog refills its viewers (or its group
// view) and is redrawn.
void RefreshLendLeaseAirForm(Session& session);

}  // namespace veltrana
