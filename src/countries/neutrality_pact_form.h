#pragma once
// The neutrality pact dialogs. The pact dialog ("Neutrality Pact
// Information", game dialog 18) shows every pact with its garrisons and
// breaking answers; in the entry phase it leads the deciding major power
// through its markers: 1. pick the pact of each new marker, 2. draw each
// marker and choose offence or defence (record 367), 3. optionally move one
// marker (record 368), then close. The offence/defence question, the
// markers of one pact and the move dialog are models of their own. Models
// only; the Qt views are ui/forms/neutrality_pact_views.h.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TNeutralityPact;
class TNeutralityPactTable;

// The eleven columns of a pact grid, row 0 the headings, row R (1 on) the
// pact R - 1 of the table.
class TPactGrid {
 public:
  static constexpr int kColumns = 11;
  static constexpr std::array<int, kColumns> kWidths{110, 50, 90, 90, 95, 110, 50, 90, 90, 95, 100};
  // LeadingBlank: the pact dialog's third heading reads " Off Gar".
  explicit TPactGrid(bool LeadingBlank) : leadingBlank_(LeadingBlank) {}
  void Fill(const Session& session);
  // The row of a pact again (after a marker moved).
  void FillRow(const Session& session, int Row);
  int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
  std::string Cell(int Row, int Column) const;

 private:
  bool leadingBlank_;
  std::vector<std::array<std::string, kColumns>> rows_;
};

// "The value of the marker is %d.  Apply it to:" Offense (1) or Defense (2).
class TPactODForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Choose Offense/Defense for Pact Marker";
  static constexpr int kDialogNumber = 1125;
  std::string LText;
  int ModResult = 2;
  void BOffenseClick() {
    ModResult = 1;
    Close();
  }
  void BDefenseClick() {
    ModResult = 2;
    Close();
  }
};

// The markers of both sides of one pact.
class TPactMarkersForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Pact Marker Information";
  static constexpr int kDialogNumber = 1126;
  TPactMarkersForm(const Session& session, const TNeutralityPact& Pact);
  std::string Name1Lab, Name2Lab;
  // Offensive and defensive lists of each side ("X" for a marker not
  // known here) and their totals ("Total: %d", or "Count: %d").
  std::array<std::vector<std::string>, 4> Lists;  // 1O, 1D, 2O, 2D
  std::array<std::string, 4> Totals;
  void CloseButton1Click() { Close(); }
};

// One move of one marker of the local major power: between the pools of a
// pact, or into the same pool of another of its pacts.
class TPactMarkerMoveForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Move Pact Markers";
  static constexpr int kDialogNumber = 1127;
  explicit TPactMarkerMoveForm(Session& session);
  void FormShow();
  void PactGrid1MouseDown(int Row);
  void PactGrid2MouseDown(int Row);
  // Kind 0 offensive to defensive, 1 defensive to offensive, 2 offensive
  // and 3 defensive to the destination pact; Item the selected item of the
  // source list.
  void MoveMarker(int Kind, int Item);
  void OKClick() { Close(); }

  TPactGrid Grid1{false};
  TPactGrid Grid2{false};
  int SourcePactIndex = 0;
  int DestPactIndex = 0;
  bool Grid2Visible = true;
  bool Grid2Enabled = true;
  bool GridsEnabled = true;
  std::vector<std::string> OffList1, DefList1, OffList2, DefList2;
  std::string L1OTotal, L1DTotal, L2OTotal, L2DTotal;
  bool MoveODEnabled = false, MoveDOEnabled = false, MoveOEnabled = false, MoveDEnabled = false;
  bool Moved = false;
  // The rows of the pacts whose lists are shown (the selections may be
  // cleared while the lists stay).
  int SourceRow = 0;
  int DestRow = 0;

 private:
  void SelectSource();
  void PickDestination();
  void SelectDestination();
  bool LocalInPact(int Row) const;
  Session& session_;
};

class TNeutralityPactForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Neutrality Pact Information";
  static constexpr int kDialogNumber = 18;

  explicit TNeutralityPactForm(Session& session);
  void FormShow();
  // The local deciding major power's markers this phase.
  void SetChitCount();
  int Stage() const { return FStage; }
  void SetStage(int Value);
  int ChitsLeft() const { return FChitsLeft; }
  void SetChitsLeft(int Value);

  void PactGridMouseDown(int Row);
  void BPickClick();
  void BOffDefClick();
  void BMoveConvClick();
  void BMarkersClick();
  void BCloseClick() { Close(); }
  // The form goes: in the entry phase (or the pact subphase of the
  // declarations of war, for the phasing side) the local major power is
  // done.
  void FormDestroy();
  bool Destroyed() const { return destroyed_; }

  // The pact of SelectedPactIndex, the first pact when it is 0.
  TNeutralityPact* SelectedPact() const;

  TPactGrid Grid{true};
  std::string Caption = kCaption;
  bool EntryMode = false;
  bool StepsVisible = false;
  bool NewReconfirmVisible = true;
  bool ReconfirmEnabled = false;
  bool MarkersEnabled = true;
  bool PickEnabled = false, OffDefEnabled = false, MoveConvEnabled = false, CloseEnabled = true;
  std::string PickCaption = "1. Pick Marker";
  std::string OffDefCaption = "2. Choose Offensive/Defensive";
  int SelectedPactIndex = 0;
  int ShownRow = 0;  // the row shown selected, 0 none
  bool NewPact = false;
  // For each marker of this phase, in order, its pact's index in the table.
  std::vector<int> Pacts;
  int TotalChits = 0;
  bool ChitsDrawn = false;
  // Made by a restore: showing it keeps the stage and markers it had.
  bool Restored = false;
  // Saved and restored without showing again.
  int FStage = 1;
  int FChitsLeft = 0;

 private:
  Session& session_;
  bool destroyed_ = false;
};

// The pact dialog of this computer, made when there is none.
std::shared_ptr<TNeutralityPactForm> EnsureNeutralityPactForm(Session& session);

}  // namespace veltrana
