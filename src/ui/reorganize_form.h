#pragma once
// The reorganise dialog (game dialog 35, "Reorganize Units"): a unit that
// reorganises others (an HQ in the HQ reorganisation phase, a naval
// transport in the TRS supply phase, the reorganising air unit of the air
// reorganisation phase) spends its points, counted in half points in its
// working value, on the disorganised units within its reach. Spending
// travels as records 41; on OK every paid unit becomes organised (record
// 55). The model runs on the computer of the reorganising unit's owner
// only; SessionView::reorganizeForm holds it while it is open.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TUnit;

class TReorganizeForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 35;
  static constexpr const char* kPointsLeftQuestion =
      "There are still reorganization points left.  Continue anyway?";

  struct TRow {
    TUnit* Unit = nullptr;
    // The cost in points, as the row shows it.
    std::string Cost;
  };

  // Creation and showing: builds the list of R's candidates. Restoring: a
  // saved game is being restored (its old values come from the file).
  TReorganizeForm(Session& session, TUnit& R, bool Restoring = false);

  std::string Caption() const { return "Reorganize Units"; }
  const std::vector<TRow>& Rows() const { return FRows; }
  TUnit& ReorganizingUnit() const { return FR; }
  std::optional<std::size_t> Selected() const { return FSelected; }
  void Select(std::optional<std::size_t> Row) { FSelected = Row; Notify(); }

  // "Points remaining:" and the points left.
  std::string PointsText() const;
  bool OnePointEnabled() const;
  bool AllPointsEnabled() const { return OnePointEnabled(); }
  // "Use All Points" shows in the HQ reorganisation only; Cancel in the HQ
  // reorganisation and TRS supply only.
  bool AllPointsVisible() const;
  bool CancelVisible() const;

  void OnePointClick() { Spend(false); }
  void AllPointsClick() { Spend(true); }
  // OK: asks about points left when an affordable unit remains; false
  // when the player chose to stay.
  bool OKClick();
  void CancelClick();
  void HelpClick();

  // 1 after OK, 2 otherwise.
  int ModResult = 2;
  // The working values of the listed units, then the reorganising unit's,
  // as the list was built (none in the air reorganisation and while
  // restoring).
  std::optional<std::vector<std::uint16_t>> OldTags;

  // The destruction after the window closed: the paid units organised, the
  // convoys partly paid split, the reorganising unit disorganised where it
  // spent. Runs once.
  void Finish();

 private:
  void BuildList();
  void Spend(bool All);
  double Cost(const TUnit& U) const;
  bool CloseQuery();

  Session& FSession;
  TUnit& FR;
  bool FRestoring;
  std::vector<TRow> FRows;
  std::optional<std::size_t> FSelected;
  bool FFinished = false;
};

// Opens dialog 35 for the game's reorganising unit and waits until it closes.
int OpenReorganizeDialog(Session& session, TUnit& R);

}  // namespace veltrana
