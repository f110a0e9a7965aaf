#pragma once
// "Expend Oil Points": the use-oil dialog (game dialog 36). It lists the
// local major power's disorganised units that need oil and, for the chosen
// unit, the oil sources it can reach (oil sites, synthetic plants, saved oil
// points and, under "Supply Units", headquarters), each holding one oil
// point. Oil is counted in ten-thousandths of a point (TCurrency); what a
// unit receives goes into its tag in twentieths (record 41, saturating at
// 255). The dialog starts from the phase's ledger (economy/oil_ledger.h) and
// its close (never its view's) writes its draws to the ledger (record 595),
// expends every source drawn on by half a point or more (571 or 86, in
// table order) and ends the power's part of the phase (14). The Qt view is
// economy/forms/use_oil_form_view.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/oil_ledger.h"
#include "game/dialog_model.h"
#include "tables/currency.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TGameRes;
class TMajorCountry;
class TOilPathVisits;
class TMinorCountry;
class TUnit;

namespace use_oil_form_texts {
inline constexpr const char* kCaption = "Expend Oil Points";
inline constexpr const char* kUnitHint = "These are all the units that require oil to be reorganized.";
inline constexpr const char* kCoopOil = "Include oil from cooperating major powers";
inline constexpr const char* kCenter = "Center linked map on selected hex";
inline constexpr const char* kOilNeeded = "Oil needed for all selected units:";
inline constexpr const char* kOilAvailable = "Total oil available for reorganization:";
inline constexpr const char* kPointsExpended = "Oil points that must be expended:";
inline constexpr const char* kOilExpended = "Total oil used:";
inline constexpr const char* kUnitLocation = "Unit Location:";
inline constexpr const char* kUsage =
    "If 0.5 or less of an oil point remains, the entire oil point must be expended.";
inline constexpr const char* kPrompt =
    "Select a unit, select an oil source, or click on a Reorganize button.";
inline constexpr const char* kReorgUnit = "Reorganize Unit";
inline constexpr const char* kReorgConvoy = "Reorganize Convoy";
inline constexpr const char* kReorgAll = "Reorganize All";
inline constexpr const char* kExpend = "Expend Oil Point";
inline constexpr const char* kOK = "OK - Done";
inline constexpr const char* kHelp = "&Help";
inline constexpr const char* kAskExpend =
    "You may not have to Expend this oil point.  Do you still want to Expend it?";
inline constexpr const char* kSearching = "Searching for oil sources for %s.";
inline constexpr const char* kNoDisorganized = "%s has no disorganized units which require oil.";
inline constexpr const char* kNoOilAtAll =
    "%s has disorganized units which require oil to be reorganized but none can reach an oil "
    "resource or a saved oil point.";
inline constexpr const char* kCoopOnly =
    "%s has disorganized units which require oil to be reorganized.  They may be able to reach "
    "oil belonging to a cooperating major power.";
}  // namespace use_oil_form_texts

namespace use_oil_form_ids {
inline constexpr const char* kAskExpend = "use_oil.ask_expend";
inline constexpr const char* kOpening = "use_oil.opening";
}  // namespace use_oil_form_ids

// One oil source of the dialog.
struct TOilLocation {
  TSmallPoint Location;
  TOilLocationType OilType = TOilLocationType::orResource;
  TCurrency OilUsed;
  // What the ledger held when the dialog took the source: the close sends
  // the sources whose use changed.
  TCurrency LedgerUsed;
  // The site (with its index in the map's resource list), or the
  // headquarters.
  TGameRes* Site = nullptr;
  std::int32_t SiteIndex = -1;
  TUnit* HQ = nullptr;
  bool UseOilFlag = true;
  // Counted among the points emptied in this dialog.
  bool CountedExpended = false;

  // One point less what was drawn; never below 0.
  TCurrency Left() const;
  std::string LocationText(Session& session) const;
  // The country along whose oil path the source is reached.
  const TMinorCountry* OilPathCountry(Session& session) const;
};

// One unit that needs oil, with the indexes of the sources it can reach.
struct TUnitToOil {
  TUnit* LocationUnit = nullptr;
  bool ReorganizeUnitFlag = true;
  std::vector<std::uint16_t> OilSources;
};

class TUseOilForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 36;
  static constexpr int kHelpEntry = 90;

  explicit TUseOilForm(Session& session);

  // Both tables and both grids anew; the first unit chosen.
  void InitializeTables();
  void FormShow();
  // The dialog goes: the draws go to the ledger, the sources drawn on by
  // half a point or more are expended, and the local power is done. Once
  // only; nothing of it while the game is being closed.
  void FormDestroy();

  void ReorgUnitButClick();
  void ReorgConvoyButClick();
  void ReorgAllButClick();
  void ExpendButClick();
  void OKButClick();
  void UseOilHelpButClick();
  // A click on a cell of the grids (row 0 the headings).
  void OilGridMouseDown(std::int32_t Column, std::int32_t Row);
  void UnitGridMouseDown(std::int32_t Column, std::int32_t Row);
  void CoopOilClick(bool Checked);
  // The hex the map insert shows: the chosen source's after a click on the
  // source grid, else the chosen unit's; false with neither.
  bool CenterHex(TSmallPoint& Hex) const;

  // What the player sees.
  const std::vector<std::array<std::string, 2>>& UnitGrid() const { return FUnitGrid; }
  const std::vector<std::array<std::string, 3>>& OilGrid() const { return FOilGrid; }
  std::string LOilNeeded = "0";
  std::string LOilAvailable = "0";
  std::string LOilPointsExpended = "0";
  std::string LOilExpended = "0";
  std::string LLocation;
  bool ReorgUnitEnabled = false;
  bool ReorgConvoyEnabled = false;
  bool ReorgAllEnabled = false;
  bool ExpendEnabled = false;
  bool OKEnabled = false;
  bool CoopOil = false;
  bool Center = false;
  bool LastClickedOilGrid = false;

  std::int32_t SelectedOilIndex = 0;
  std::int32_t SelectedUnitIndex = 0;
  std::int32_t TotalOilPointsExpended = 0;
  TCurrency TotalOilAvailable;
  TCurrency TotalOilExpended;
  TCurrency TotalOilNeeded;
  bool CoopMPIncluded = false;
  bool NoDisorganizedUnits = false;
  bool NoUseableOil = false;

  std::vector<TOilLocation> OilLocations;
  std::vector<TUnitToOil> UnitsToOil;
  // The oil path searches InitializeTables made (for the tests of its
  // sharing rules).
  std::int32_t PathSearches = 0;

  TUnit* SelectedOilUnit() const;
  TCurrency SelectedUnitOilNeeded() const;
  // What the chosen source shows left, in hundredths; 0 without one.
  TCurrency SelectedOilAvailable() const;

 private:
  TMajorCountry* Local() const;
  bool Ours(const TMajorCountry* Power) const;
  void AddHQSource(TUnit& U);
  void AddSiteSource(TGameRes& Site, std::int32_t Index);
  void AddSource(TOilLocation Source);
  void SortSources();
  void AddUnitsOfHex(const std::vector<TUnit*>& Units, TOilPathVisits& visits);
  std::string UnitNeedText(const TUnitToOil& Entry) const;
  std::string SourceLeftText(const TOilLocation& Source) const;
  TOilLocation* SourceInRow(std::int32_t Row);
  const TOilLocation* SourceInRow(std::int32_t Row) const;
  std::int32_t SourceRows() const;
  bool AnyPartlyUsed(const TUnitToOil& Entry) const;
  void ShowSelectedUnit();
  void FillOilGrid();
  void UpdateOilTotals();
  void TakeOil(bool Reorganize, TCurrency Amount);
  bool ReorganizeNext();
  void Expend(const TOilLocation& Source);

  Session& session_;
  std::vector<std::array<std::string, 2>> FUnitGrid;
  std::vector<std::array<std::string, 3>> FOilGrid;
  bool FUsingOil = false;
  bool FDestroyed = false;
};

// Hundredths as the dialog shows them: the amount rounded half up to two
// decimals, without a leading zero (".51", "1", "0").
std::string OilText(TCurrency Amount);
// The amount rounded half up to whole points.
std::int64_t RoundHalfUpPoints(TCurrency Amount);

// Where this computer keeps its open use-oil dialog (with the phase's
// object; null without a game), the dialog there, and its going (its
// close; nothing when none is open).
std::shared_ptr<TUseOilForm>* UseOilFormSlot(Session& session);
std::shared_ptr<TUseOilForm> OpenUseOilForm(Session& session);
void FreeUseOilForm(Session& session);

}  // namespace veltrana
