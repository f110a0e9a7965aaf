#pragma once
// The "Select Units" window of a pick-up on the map: the units of the
// clicked hex, narrowed by unit kind, by the countries they come from, by
// the movement and range of naval units and, in an all-sea hex, by sea
// section; the player selects the units to move. On OK the selected rows,
// from the last shown to the first, are the picked units; on Cancel none.
// The model; the Qt view is forms/select_units_view.h, shown through
// platform::Messages::ShowSelectUnitsForm. View state only: the caller
// moves what was picked.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TUnit;

class TSelectUnitsForm {
 public:
  static constexpr const char* kCaption = "Select Units";

  // The type boxes, in their order on the window.
  enum TKind : std::uint8_t {
    kCarriers,
    kBattleships,
    kHeavyCruisers,
    kLightCruisers,
    kAuxiliaryCruisers,
    kTransports,
    kConvoys,
    kSubmarines,
    kFrogmen,
    kAir,
    kLand,
    kSpecial,
    kKindCount,
  };
  static const char* KindCaption(TKind Kind);
  // U is of the kind (whatever the boxes say).
  static bool OfKind(const TUnit& U, TKind Kind);

  struct TBox {
    bool Checked = true;
    bool Enabled = true;
  };
  struct TCountryEntry {
    TCountryID ID = kNoCountryID;
    std::string Name;
    bool Checked = true;
  };

  // The window over the units offered (the hex's, in display order).
  TSelectUnitsForm(Session& session, std::vector<TUnit*> Offered);

  // Sets the boxes, the sections and the countries from the offered units,
  // shows them and selects every selectable unit shown.
  void FormShow();

  // The window's filter: U is shown.
  bool Passes(const TUnit& U) const;
  // Fixes the boxes (RadioBu: a section button was pressed or the first
  // unit is no surface ship), shows the units that pass and selects every
  // selectable one.
  void UpdateStackDisplay(bool RadioBu);

  // The player's clicks.
  void KindClick(TKind Kind, bool Checked);
  void MovementClick(std::size_t Box, bool Checked);  // 0 .. 4: "2" .. "6+"
  void RangeClick(std::size_t Box, bool Checked);     // 0 .. 5: "1" .. "6+"
  void SectionClick(int Section);
  void CountryClick(std::size_t Entry, bool Checked);
  // A click on a row selects or deselects it; a unit that is not
  // selectable never stays selected.
  void RowClick(std::size_t Row, bool Select);
  void SelectAllClick();
  void SelectNoneClick();
  void OKClick();
  void CancelClick();

  bool OKEnabled() const;
  // "Naval units selected count:": the defence total of the units counted
  // (a selected row, or a plane aboard a carrier whose row is selected).
  std::int32_t SelectedCountValue() const;
  // The section the section-bound tests look at: the checked button, or
  // with the group hidden the first selectable unit's section (4 without).
  int GetSelectedSection() const;

  std::vector<TUnit*> SelUnitsStack;
  std::array<TBox, kKindCount> Kinds{};
  bool FrogmenVisible = false;
  std::array<TBox, 5> Movement{};
  std::array<TBox, 6> Range{};
  bool SectionsVisible = false;
  std::array<bool, 5> SectionEnabled{};
  int SectionChecked = 4;
  std::vector<TCountryEntry> Countries;
  bool CountriesEnabled = true;
  TCountrySet CountryListSet;
  // The rows shown and their selection.
  std::vector<TUnit*> Displayed;
  std::vector<bool> RowSelected;
  std::size_t ItemIndex = 0;
  bool InSetup = false;
  bool UnitsSelected = false;
  // 1 OK, 2 Cancel.
  int ModResult = 2;
  bool Closed = false;
  // What OK picked: the selected rows from the last shown to the first.
  std::vector<TUnit*> Picked;
  int FilterSection = 4;

  std::function<void()> Changed;

 private:
  bool AnySelectableOfKindInSection(TKind Kind, int Section) const;
  bool PassesKindAndCountry(const TUnit& U) const;
  void FixBoxes(bool RadioBu);
  void Notify() const {
    if (Changed) Changed();
  }

  Session& session_;
  bool preparingToShow_ = false;
  bool fixing_ = false;
};

// The window over Offered, shown modally; the units picked (none on
// Cancel).
std::vector<TUnit*> ChooseUnitsToPickUp(Session& session, std::vector<TUnit*> Offered);

}  // namespace veltrana
