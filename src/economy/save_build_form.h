#pragma once
// "Save Build Points" (game dialog 38): the local major power puts the build
// points it did not spend on the map, one at a time, as build-points
// counters in the cities and ports of its home country that it controls, up
// to what each hex may hold; it may collect them again while the dialog is
// open. Every point saved or collected is a record at once (25 and 340 for a
// new counter, 86 for a point more or less). Closing the dialog reports the
// power done with its build points (536).
//
// The same dialog chooses the hex to which a resource's build point goes
// (the production planning's choose-a-hex mode): it then offers only hexes a
// route reaches from the resource, and its first Save closes it with the
// hex in ChosenHex. The Qt view is economy/forms/save_build_form_view.h.

#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TGameRes;
class TGovernedArea;
class TMajorCountry;

// One build point more in the hex for M: the first build-points counter
// there with a point gains one (86), else a new counter of 1 point is made
// (25) and put there (340, with the points counted already).
void AddBuildPointInHex(Session& session, TMajorCountry& M, TSmallPoint Hex);
// One build point less of the first build-points counter in the hex (86),
// for C or, when C is no major power, the power controlling it.
void RemoveBuildPointInHex(Session& session, TGovernedArea& C, TSmallPoint Hex);

class TSaveBuildForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 38;
  static constexpr const char* kCaption = "Save Build Points";
  static constexpr const char* kGridHint =
      "This is a list of possible locations where a build point can be saved.";
  static constexpr const char* kNoHexText = "There is no hex where a build point can be saved.";
  static constexpr const char* kSelectFirst = "You must first select a location.";
  static constexpr const char* kNoValidHex =
      "There is no valid location where a build point can be saved.";
  static constexpr int kHelpEntry = 38;

  // Save mode: the local major power's build points left to save.
  explicit TSaveBuildForm(Session& session);
  // Choose-a-hex mode: a hex for Planned's build point.
  TSaveBuildForm(Session& session, TGameRes& Planned);

  // The hexes offered, in the player's reading order (one grid row each,
  // the first row 1).
  std::vector<TSmallPoint> PossibleHexes;
  int BuildPointsAvailable = 0;
  int CurrentSelection = 0;
  // 1 after OK or a choice, else 2.
  int ModResult = 2;
  // The hex chosen in choose-a-hex mode; kNoHex until then.
  TSmallPoint ChosenHex = kNoHex;
  std::string Caption;

  bool ChoosingHex() const { return FPlanned != nullptr; }
  // Whether there is nothing to show: the dialog answers 2 unshown.
  bool NothingToOffer() const { return PossibleHexes.empty(); }

  // The grid: row 0 the headers, row I the hex's location text and the
  // build points now saved in it.
  int RowCount() const { return static_cast<int>(PossibleHexes.size()) + 1; }
  std::string Cell(int Col, int Row) const;
  // The selected hex, kNoHex for none.
  TSmallPoint SelectedHex() const;
  // Counts and buttons as the last refresh left them.
  bool SaveEnabled = false;
  bool CollectEnabled = false;
  int CanSaveInSelected = 0;  // LSave
  // The hex the small map was last centred on (view state).
  TSmallPoint CenteredHex = kNoHex;
  bool CenterLinkedMap = false;

  // FormShow: counts and buttons refreshed, ModResult 2.
  void FormShow();
  // "Save Build Point", "Collect Build Point".
  void SaveClick();
  void CollectClick();
  // A row chosen on the grid (1 = first hex); rows outside are ignored.
  void SelectRow(int Row);
  // The Center box clicked.
  void CenterClick(bool Checked);
  // FormCloseQuery: false when the player keeps the dialog open.
  bool CloseQuery();
  void OKClick();
  void HelpClick();
  // FormDestroy: the power has finished placing its build points (536).
  void Destroy();

 private:
  void FindPossibleHexes();
  void RefreshCounts();
  int PointsIn(TSmallPoint Hex) const;
  int RoomIn(TSmallPoint Hex) const;
  void CenterOn(TSmallPoint Hex);

  Session& session_;
  TGameRes* FPlanned = nullptr;
  bool FDestroyed = false;
};

// Game dialog 38 in save mode for the local major power: the build points
// it has left to save (its SavedBPs counter). Answers the dialog's result;
// 2 unshown when no hex may take a build point.
int OpenSaveBuildDialog(Session& session);
// The production planning's choice of a hex for Planned's build point: the
// dialog in its choose-a-hex mode; true with the hex in Hex when one was
// chosen.
bool ChooseSavedBuildPointLocation(Session& session, TGameRes& Planned, TSmallPoint& Hex);

}  // namespace veltrana
