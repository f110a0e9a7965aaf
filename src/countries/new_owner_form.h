#pragma once
// "Select Units to Transfer to Another Major Power" (game dialog 33): the
// naval units of a completely conquered major power that wait for a new
// owner and that the local major power hands out. Made, it gives every unit
// listed to the first eligible power of its side (one 84 each), so that
// closing it at once keeps them there; a flag click gives the selected rows
// to that flag's power. The model; the Qt view is
// ui/forms/new_owner_form_view.h.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

class TNewOwnerForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 33;
  static constexpr const char* kTitle = "Select Units to Transfer to Another Major Power";
  static constexpr int kHelpEntry = 146;

  struct Row {
    TUnit* Unit = nullptr;
    std::string Place;  // "Cons Pool", "Tran Pool", "Repr Pool", "On Map" or the turn
    bool Selected = false;
  };

  // FormCreate: the rows of the local major power and their default owner.
  explicit TNewOwnerForm(Session& session);

  // Selects the row (0-based) alone, or adds it to the selection.
  void SelectRow(int Index, bool Add = false);
  // The current row changes: location text and map follow it.
  void StackViewerDUClick();
  // A flag button (Tag = the power's index in the major-power table).
  void BDCountryClick(int Tag);
  void OKButClick() { Close(); }

  // "the Repair Pool", "Production: Jan/Feb", ... or the hex of a unit on
  // the map; what UnitLocationLab shows for a unit off the map.
  std::string UnitLocationText(const TUnit& U) const;
  // The power of flag button Index (the major-power table's order).
  const TMajorCountry* FlagName(int Index) const;

  std::string Caption;
  std::vector<Row> Rows;
  int Current = -1;
  std::array<bool, kMajorCountryCount> FlagVisible{};
  std::array<std::string, kMajorCountryCount> FlagHint{};
  std::string LocationText;  // UnitLocationLab; empty when hidden
  bool LocationVisible = false;
  bool OKEnabled = false;
  // Where the dialog's own map is centred: the current unit's hex, or for
  // a unit off the map the capital of its home country.
  TSmallPoint MapCenter;
  // The power that got every unit when the dialog was made; none when no
  // power of the side is eligible.
  int DefaultOwner = -1;

 private:
  bool Eligible(int Index) const;
  void ShowUnitLocation(const TUnit& U);
  void Center(const TUnit& U);

  Session& session_;
};

}  // namespace veltrana
