#pragma once
// "Build and Repair Units" (game dialog 37): where the deciding major power
// spends its build points in the production phase. The model keeps the
// categories it may build, the gearing limits, the builds of this showing
// and their undo list (production_undo.h); every build and every undo makes
// its records at once. Closing undoes every build and makes it again (the
// force-pool units drawn afresh), records next turn's gearing limits (412)
// and reports the power done (14). The Qt view is
// economy/forms/production_form_view.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "game/build_counters.h"
#include "countries/production_data.h"
#include "economy/production_undo.h"
#include "game/dialog_model.h"
#include "panels/stack_viewer.h"
#include "panels/unit_data_panel.h"
#include "units/force_pool.h"
#include "units/unit_rules.h"

namespace veltrana {

class Session;
class TGameStackViewer;
class TMajorCountry;
class TUnitPanels;
class TUnit;

// The kinds of unit a category builds.
enum class TForcePoolType : std::uint8_t {
  fptInfantry,
  fptCavalry,
  fptParatroop,
  fptAirLanding,
  fptAirCav,
  fptMarine,
  fptMountain,
  fptSki,
  fptEngineer,
  fptInfantryHQ,
  fptArmorHQ,
  fptMilitia,
  fptTerritorial,
  fptGarrison,
  fptMotorized,
  fptMechanized,
  fptArmor,
  fptFieldArtillery,
  fptAntiTank,
  fptAntiAir,
  fptSupply,
  fptLeader,
  fptWarlord,
  fptCarrier,
  fptBattleship,
  fptCruiser,
  fptASWEscort,
  fptASWCarrier,
  fptAmphibious,
  fptNavalTransport,
  fptLiner,
  fptConvoy,
  fptSubmarine,
  fptFrogmen,
  fptFighter,
  fptCarrierAir,
  fptNavalAir,
  fptLandAir,
  fptAirTransport,
  fptSubHunter,
  fptVWeapon,
  fptABomb,
  fptSynthOil,
  fptFactoryRepair,
  fptOilRepair,
  fptNavalRepair,
  fptNavalRepairSub,
  fptConstruction,
  fptConstructionSub,
  fptPilot,
  fptRetrainPilot,
  fptFactory,
  fptFort,
  fptOffensive,
};

// A category's fixed data: its name, kind, gearing type, the turns of the
// repairs and of the rows that show them, and the cost charged for repairs
// and retraining (shown for the end-of-phase builds).
struct TForcePoolInfo {
  const char* Name;
  TForcePoolType Type;
  TGearingType Gearing;
  std::uint8_t Turns;
  std::int8_t Cost;
};
const TForcePoolInfo& ForcePoolInfo(TForcePool Pool);

// The category lies in First..Last.
constexpr bool PoolIn(TForcePool P, TForcePool First, TForcePool Last) {
  return static_cast<int>(P) >= static_cast<int>(First) &&
         static_cast<int>(P) <= static_cast<int>(Last);
}

// The gearing types with a limit: gtInfantry to gtOffensive, by the order
// of the power's Gearing bytes and of record 412.
inline constexpr int kGearingCount = 15;
const char* GearingTypeName(TGearingType Type);
// The gearing grid shows the type's row for the local major power.
bool ShowGearingType(const Session& session, TGearingType Type);
// The same for the gearing of Power (none: only the types every power
// shows).
bool ShowGearingType(const Session& session, std::optional<TMajorCountries> Power,
                     TGearingType Type);

// The power's stored limit as the rules read it: none for 255 (unlimited).
std::optional<int> StoredGearingLimit(std::uint8_t Stored);
// A build of the type may follow Halves half-units already built this turn
// under that stored limit: at most the limit + 0.5 (forts + 2.5).
bool GearingAllows(std::optional<int> Limit, TGearingType Type, int Halves);

// What a unit of cost C costs built Years years ahead; Total is a warship's
// cost plus its second cost (none for other units).
int BuildAheadCostOf(int C, std::optional<int> Total, int Years);
int BuildAheadCost(const TUnit& U, int Years);

class TProductionForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 37;
  static constexpr const char* kCaption = "Build and Repair Units";
  static constexpr const char* kSupplyLabel =
      "To build supply units, oil points must be available.";

  // FormCreate: the power whose builds these are is the local major power;
  // Prod is its production computation's result.
  TProductionForm(Session& session, const TProductionData& Prod);

  ~TProductionForm() override;
  TProductionForm(const TProductionForm&) = delete;
  TProductionForm& operator=(const TProductionForm&) = delete;

  // FormShow: the gearing grid, the build list and, on a first showing,
  // StartProduction (the points to spend; the power's production by 569).
  void Show();

  // One row of BuildUnits.
  struct TBuildRow {
    TForcePool Pool;
    std::array<std::string, 8> Cells;  // Type, Cost, Turns, Gearing Type, Available, Built, On Map, Off Map
  };
  std::vector<TBuildRow> Rows;
  // GearingLimits: the header and one row per gearing type shown.
  std::vector<std::array<std::string, 4>> GearingRows;
  // CBuildAhead: categories that must be built ahead are left out.
  bool OnlyNowBuildable = true;

  // Per category: how many can be built now (none: unlimited), from how many
  // years ahead, how many were built here, the cost and time ranges shown.
  std::array<std::optional<int>, kForcePoolCount> AvailableUnits{};
  std::array<int, kForcePoolCount> BuildAheadYears{};
  std::array<int, kForcePoolCount> Built{};
  std::array<int, kForcePoolCount> MinCost{}, MaxCost{}, MinTime{}, MaxTime{};
  bool FactoryBuiltThisTurn = false;
  TForcePool OldForcePool = TForcePool::fpConvoy;
  int SupplyUnitsCost = 0;
  int UpdatingUnitCount = 0;
  TProductionUndoTable UndoTable;

  // The production state of this showing: points left, this turn's counts
  // by gearing type (ships in half-units), gift ships the Commonwealth may
  // still take.
  int RemainingBuildPoints = 0;
  std::array<int, kGearingCount> GearingBuilt{};
  int ShipHalvesBuilt = 0;
  int GiftShipsLeft = 0;
  // The end-of-phase builds bought (convoy points, pilots, forts, offensive
  // chits, factories): this computer's until "Done Production" hands them
  // to the power's counters, which record 14 carries to the others.
  TBuildCounters Pending;
  // The convoy unit this showing's convoy points are collected into.
  TUnit* ConvoyBuilt = nullptr;
  // What the computation gave (BPAvailable, PMultiple).
  TProductionData ProdData;

  // The power whose builds these are: the local major power.
  TMajorCountry& Power() const;
  Session& session() const { return session_; }

  // Half-units of the gearing type built this turn.
  int GearingHalves(TGearingType Type) const;
  // The gearing check of the category's type (none for gtNone).
  bool GearingLimitHolds(TForcePool Pool) const;
  // SupplyOilAvailable: enough oil sites serve supply units for the supply
  // units built so far plus one of Cost.
  bool SupplyOilAvailable(TForcePool Pool, int Cost) const;
  // BuildBut / BuildAheadBut enabled for the category.
  bool CanBuild(TForcePool Pool) const;
  bool CanBuildAhead(TForcePool Pool) const;
  // SupplyUnitBuildLab shows.
  bool SupplyLabelVisible(TForcePool Pool) const;

  // BuildButClick: after the game-end question, one build of the category
  // (Unit: the repair or construction chosen in the viewer).
  void BuildButClick(TForcePool Pool, bool Ahead, TUnit* Unit = nullptr);
  // One build; false when nothing was built.
  bool BuildUnit(TForcePool Pool, bool Ahead, TUnit* Unit, bool Interactive);
  void CountGearing(TForcePool Pool, bool Undo);

  // UndoBuild of the undo list (production_undo.cpp).
  void UndoBuild(int Index, bool CheckOthers, bool ReportAction, bool DestroyingForm);
  // "Undo Selected Build" and "Undo All Builds"; the undo dialog's lines.
  void UndoSelected(int SelectedIndex);
  void UndoAllBuilds();
  std::vector<std::string> UndoLines() const;
  // How many entries the last Undo All pass undid besides those asked for.
  int AdditionalUndone = 0;

  // FormCloseQuery: false when the player keeps the dialog open.
  bool CloseQuery();
  // FormDestroy: redo, gearing limits, unused points, Done.
  void Destroy();
  // "Done Production".
  void OKClick();
  // The window's caption: "Production" and the power shown.
  std::string Caption() const;

  // The scrap dialog (the lists recounted when units were scrapped), the
  // pools dialog on the power's force pool, the lend-lease air dialog, the
  // production planning dialog (disabled while it is open).
  void ScrapButClick();
  // "Scrap Units" shows only under the optional rule Scrap Units, "View Lend
  // Lease Pool" in every scenario but Barbarossa.
  bool ScrapButVisible() const;
  bool LendLeaseButVisible() const;
  void ForcePoolButtonClick(bool Ahead);
  void LendLeaseButClick();
  void ViewRPClick();
  // "View Naval Replacements" (after Guadalcanal in the scenario order):
  // the local power's replacement ships whose ship was removed or scrapped
  // leave the game (38), those whose ship was conquered are removed as
  // conquered (444); the others whose year has come are asked about in the
  // naval replacement dialog (game dialog 4), the lists recounted after.
  static constexpr const char* kNoReplacements = "No replacements are available.";
  void ReplacementsButClick();
  bool ReplacementsButEnabled() const;
  // "Add Minor Country Units" (game dialog 15), the lists recounted after;
  // "&Help".
  void AddMinorsClick();
  void HelpClick();
  // Some country's units may join the power's force pool (AddMinors enabled).
  bool CanAddMinors() const;
  static constexpr int kHelpEntry = 37;

  // The repairs and constructions the power may make now, a unit each: its
  // usable damaged factories and its oil wells in the repair pool (with an
  // engineer of its side under construction engineers), its ships in the
  // repair or construction pool. Empty for other categories.
  std::vector<TUnit*> RepairCandidates(TForcePool Pool) const;
  // The units the stack viewer shows for the category: none for the
  // end-of-phase builds, the candidates for repairs and constructions (the
  // player picks one), else the category's force-pool units (of the year
  // ahead when it must be built ahead).
  std::vector<TUnit*> ViewerUnits(TForcePool Pool) const;
  // The "On Map" and "Off Map" counts of the category: the units of the
  // countries whose force pool is the power's, on the map (convoys by their
  // points; the power's pilots and offensive chits added), and in
  // production, interned, in the reserve pool or needing repair.
  std::pair<int, int> MapCounts(TForcePool Pool) const;
  bool ViewRPEnabled() const;

  // StackViewerProd with its unit panel (the game stack viewer
  // "Production", zoom level 5): the units of the selected row's category.
  static constexpr int kViewerZoom = 5;
  TStackViewer StackViewerProd{TStackViewerKind::Str5};
  TUnitData UnitData;
  // BuildUnitsSelectCell: the viewer refilled for the category (its first
  // unit selected and shown), OldForcePool := the category.
  void BuildUnitsSelectCell(TForcePool Pool);
  // The viewer's units are to be chosen from (repairs and constructions).
  bool ViewerSelectable() const { return viewerSelectable_; }
  const std::vector<TUnit*>& ViewerShown() const { return viewerUnits_; }
  // The unit chosen in the viewer; none unless its units are to be chosen.
  TUnit* SelectedViewerUnit() const;
  // StackViewerProdClick: the unit of the item becomes the chosen one.
  void StackViewerProdClick(std::int32_t Item);
  // StackViewerProdMoveOverUnit: the unit under the pointer in UnitData (a
  // negative index: the chosen one).
  void StackViewerProdMoveOverUnit(std::int32_t StackIndex);
  // BuildBut enabled: CanBuild, and for a category whose unit is chosen in
  // the viewer, that unit's own cost within the points left.
  bool BuildButEnabled(TForcePool Pool) const;

  // Recount the categories and refill the rows.
  void UpdateUnits(bool Recreate);
  void FillBuildList(bool ComputeOnly);
  void FillGearingLimits();

 private:
  friend class TProductionSaved;
  void FillBuildRow(TBuildRow& Row);
  void CountAvailableNow();
  void CountRepairsAndConstruction();
  void CountBuildAhead();
  // The power's units of a category in its force pool (Years > 0: future
  // pool of that year ahead).
  std::vector<TUnit*> CategoryUnits(TForcePool Pool, int Years) const;
  TUnit* ChooseForcePoolUnit(TForcePool Pool, int Years);
  // Auxiliary cruisers waiting for repair are alike: the one a repair takes
  // is drawn among the power's (none when there is none).
  TUnit* DrawAuxiliaryCruiser();
  void UndoOne(int Index, bool DestroyingForm, bool ReportAction);
  void DeleteProvisional(TUnit*& U);

  void FillViewer(TForcePool Pool);
  TGameStackViewer* BoundViewer() const;
  // The points a build of the category with unit U costs.
  int UnitBuildCost(TForcePool Pool, const TUnit& U) const;

  Session& session_;
  std::weak_ptr<TUnitPanels> panels_;
  std::vector<TUnit*> viewerUnits_;
  bool viewerSelectable_ = false;
  bool viewerFilled_ = false;
};

// The production phase's call when the local major power decides: the
// dialog for it with the computation's result (a dialog restored from a
// saved game is kept, with that result), shown as game dialog 37.
void OpenProductionDialog(Session& session, const TProductionData& Prod);

}  // namespace veltrana
