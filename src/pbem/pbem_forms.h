#pragma once
// The play-by-e-mail control panel ("Play by Email"), its reduced test copy
// and the standing-order review forms: std-only models, their views in
// pbem/forms/.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_types.h"
#include "pbem/turn_file.h"
#include "tables/sides.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

// Lets the opening screen open a game's first turn file (the session's
// openTurnFile): the file is opened as "Open Turn" opens it, the player told
// the outcome.
void AttachPlayByEMail(Session& session);

// The e-mail grids' columns.
struct TEmailColumn {
  const char* Heading;
  int Width;
};
inline constexpr std::array<TEmailColumn, 8> kEmailColumns{{{"Date", 55},
                                                            {"Time", 45},
                                                            {"Turn", 45},
                                                            {"Imp.", 45},
                                                            {"Phase", 120},
                                                            {"Subphase", 120},
                                                            {"Type", 45},
                                                            {"#", 40}}};
// Ten data rows under the heading.
inline constexpr int kEmailRows = 10;

// One standing order's button on the panel.
struct TStandingOrderButton {
  int SO;
  const char* Name;
  const char* Caption;
  const char* Group;
};
const std::array<TStandingOrderButton, 22>& StandingOrderButtons();
// The review form a standing order's button opens: 1 for orders 1 to 3
// (their one form), else the order's number.
int ReviewFormOf(int SO);

class TPBEMForm {
 public:
  static constexpr const char* kCaption = "Play by Email";
  static constexpr const char* kTestCaption = "TestPBEMForm";
  static constexpr int kHelpText = 104;

  explicit TPBEMForm(Session& session) : session_(session) {}

  // The grids' rows: the files opened and sent in this run, newest first.
  std::vector<TTurnFileRow> Received() const;
  std::vector<TTurnFileRow> Sent() const;
  // The folder turn files are written to: the setting, else the user
  // folder's "PBEM".
  std::string Folder() const;
  void SetFolder(const std::string& folder);
  // "Send Turn" and "Open Turn": the outcome is shown to the player.
  bool SendTurn();
  bool OpenTurn(const std::string& path);
  // "Save All Standing Orders", "Restore All Standing Orders": nothing.
  void SaveAllSOs() {}
  void RestoreAllSOs() {}

 private:
  Session& session_;
};

// Standing orders 1, 2 and 3, for the local side.
class TSOReviewControl01to03Form {
 public:
  static constexpr const char* kCaption = "Standing Orders 1, 2, and 3";
  static constexpr int kHelpText = 105;

  explicit TSOReviewControl01to03Form(Session& session) : session_(session) {}

  void FormShow();
  void RerollCBoxClick(bool checked);
  void GoFirstCBoxClick(bool checked);
  // A press on the grid's row (0 the heading).
  void MinorCountriesGridMouseDown(int row);
  void MajorPowersAxisClick(int item);
  void MajorPowersAlliesClick(int item);
  void BessArabiaCBoxClick(bool checked);
  void FinlandCBoxClick(bool checked);

  TSides Side = TSides::sdAxis;
  bool Reroll = false;
  bool GoFirst = true;
  bool AlliesVisible = false;
  bool AxisVisible = false;
  // The radio group's item of the selected row.
  int MajorPowerItem = 0;
  bool BessarabiaEnabled = false;
  bool FinlandEnabled = false;
  bool BessarabiaChecked = false;
  bool FinlandChecked = false;
  // Rows from 1: the country and its aligning major power.
  std::vector<std::array<std::string, 2>> Rows;
  std::vector<int> CountryIndex;
  int SelectedCountryCount = 0;
  int SelectedCountryIndex = 1;

 private:
  void SetMajorPower(int item, TMajorCountries power);
  Session& session_;
};

// Standing order 4: the neutral countries' units to set up.
class TSOReviewControl04Form {
 public:
  static constexpr const char* kCaption = "Standing Orders 4";
  static constexpr int kHelpText = 106;

  explicit TSOReviewControl04Form(Session& session) : session_(session) {}

  void FormShow();
  void UnitSetupGridMouseDown(int row);

  // Rows from 1: the country and "Default" or "Placed".
  std::vector<std::array<std::string, 2>> Rows;
  std::vector<int> CountryIndex;
  int SelectedCountryCount = 0;
  int SelectedCountryIndex = 1;
  int SelectedUnitIndex = -1;
  // The selected country's units, and the hex the linked map centres on.
  std::vector<int> Units;
  TSmallPoint Center = kNoHex;

 private:
  void ShowCountryUnits();
  Session& session_;
};

// The layout of the review forms 5 to 22: the form's caption, its group
// and the group's label (empty for the forms 11 to 22, which have no
// controls), its help text (0 for none) and its controls.
struct TReviewFormLayout {
  std::string Caption;
  std::string Group;
  std::string Label;
  int HelpText = 0;
  // Radio groups "Major Powers" and "Air Missions" (empty: none).
  std::vector<std::string> MajorPowers;
  std::vector<std::string> AirMissions;
  // The check box "No CAP assignments for this major power".
  bool NoCAPBox = false;
  // The string grid: its name (empty: none), headings and column widths.
  std::string Grid;
  std::vector<std::string> GridHeadings;
  std::vector<int> GridWidths;
  // The map and the stack viewers (names; empty: none).
  std::string Map;
  std::vector<std::string> StackViewers;
  // The labels beside the group's, and the buttons beyond OK and Help.
  std::vector<std::string> Labels;
  std::vector<std::string> Buttons;
  // "Center linked map on selected combat hex".
  bool CenterBox = false;
};
TReviewFormLayout ReviewFormLayout(int SO);

// The review forms of standing orders 5 to 22: laid out only, they hold no
// data. Showing one sets its Center box from the shared setting; in forms 5
// and 6 the air mission chosen decides whether the grid shows or the enemy
// units' labels and viewers do, and how those labels read.
class TSOReviewControlForm {
 public:
  TSOReviewControlForm(Session& session, int SO);

  void FormShow();
  void AirMissionsClick(int item);
  // The Center box: the shared setting follows it.
  void CenterClick(bool checked);

  const TReviewFormLayout Layout;
  int AirMission = 0;
  bool GridVisible = true;
  bool EnemyVisible = false;
  std::string EnemyBombersLabel = "Available Enemy Bombers";
  std::string EnemyEscortsLabel = "Available Enemy Escorts";
  bool Center = false;

 private:
  void ShowAirMission();
  Session& session_;
  int so_;
};

}  // namespace veltrana
