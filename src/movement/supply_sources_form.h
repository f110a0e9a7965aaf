#pragma once
// "Supply Sources and Paths": for one major power, one minor country or
// Communist China, the supply sources the last supply recompute found, the
// units they supply and the chain of hexes, rail lines and sea areas through
// which supply reaches a source or unit picked. It only reads the supply
// tables: opening it changes nothing of the game. The supply command
// brings supply up to date and shows it modally (dialog 730); the Qt view
// is movement/forms/supply_sources_view.h.
//
// The grid holds as many rows as there are sources to show: none is
// dropped however many a power has.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "game/supply_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;
class TSupplySourcesList;
class TSupply_Source;
class TUnit;
struct TSupplyConnection;
struct TSupplyTables;

namespace supply_sources_texts {
inline constexpr const char* kCaption = "Supply Sources and Paths";
inline constexpr const char* kSourceHeaders[2] = {"Supply Source", "Type"};
inline constexpr const char* kPathHeaders[2] = {"Hex or Sea Area", "Cost"};
inline constexpr const char* kSuppliedUnits = "Supplied Units";
inline constexpr const char* kOutOfSupplyUnits = "Out of Supply Units (OOS)";
inline constexpr const char* kPathFor = "Path for: ";
}  // namespace supply_sources_texts

class TSupplySourcesForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 730;
  static constexpr int kHelpEntry = 730;

  struct TSourceRow {
    std::string Name;
    std::string Type;
    std::int32_t Source = -1;  // the source's MasterIndex
    std::int32_t Path = -1;    // the path shown for the row, -1 for none
    TSmallPoint Location = kNoHex;
    std::string LocationNam;
    std::string LocationNamShort;
    TUnit* HQ = nullptr;
  };
  struct TPathRow {
    std::string Text;
    std::string Cost;
  };

  explicit TSupplySourcesForm(Session& session);

  // FormShow: the power of the main window's current unit (or the local
  // power), the flag buttons shown, both grids built.
  void FormShow();
  void RefreshDisplayForMP();

  // --- What the window shows
  std::vector<TSourceRow> Sources;
  std::vector<TPathRow> PathRows;
  // Per path row (row n at n - 1): the hex to centre on, none for a row
  // without one.
  std::vector<TSmallPoint> PathHexList;
  std::vector<TUnit*> SuppliedUnits;
  std::string SourcesLab, SupplyPathLab, UnitNameLab, SuppliedUnitsLab;
  TSmallPoint CenterHex = kNoHex;
  TUnit* ShownUnit = nullptr;
  int SourceGridSelection = 0;
  TMajorCountry* SupplyForMP = nullptr;
  TSubCountry* SupplyForMinor = nullptr;
  bool ShowPrimary = false, ShowActive = false, ShowOutOfSupply = false;
  // The minor countries with supply sources, sorted; shown instead of the
  // path grid and the map after "Minors".
  std::vector<std::string> Countries;
  bool CountriesShown = false;
  std::array<bool, kMajorCountryCount> FlagVisible{};
  bool CommunistChineseVisible = false;
  bool FreeFranceVisible = false;
  bool MinorCountryButVisible = false;

  // --- The player's clicks
  // Row 1 to the last row of a grid; the header and blank rows do nothing.
  void SourcesGridClick(int Row);
  void SupplyPathGridClick(int Row);
  void SuppliedUnitClick(TUnit* U);
  void SetShowPrimary(bool On);
  void SetShowActive(bool On);
  void SetShowOutOfSupply(bool On);
  // A flag button: that power's sources (France for both French flags).
  void FlagClick(TMajorCountries Power);
  void CommunistChinaClick();
  void MinorCountryButClick();
  void CountryClick(const std::string& Name);
  void HideCountries() { CountriesShown = false; }
  void KeyDown() { Close(); }
  void CloseButClick() { Close(); }
  void HelpButClick();

 private:
  enum class TKind : std::uint8_t { Own = 1, Coop = 2, Aligned = 3 };
  void CheckSSList(const TSupplySourcesList& List, bool City, bool ConqueredList, TSupplyTypes Class,
                   TKind Kind, const TSubCountry& C);
  void AddName(TSupply_Source& S, bool City, bool ConqueredList, TSupplyTypes Class, TKind Kind,
               const TSubCountry& C);
  void AddRow(TSupply_Source& S, bool City, const std::string& Type, std::int32_t Path);
  void ShowConnectionPath(const TSupplyConnection& Connection);
  TSupplyTables* Tables() const;
  TUnit* UnitOf(std::int32_t UnitID) const;

  Session& session_;
};

// The supply command: unless the window is open, brings supply up to date
// and shows the window.
void ASupplyExecute(Session& session);
// The window, shown modally (the recompute's show-sources step).
void ShowSupplySourcesDisplay(Session& session);

}  // namespace veltrana
