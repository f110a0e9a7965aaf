#pragma once
// The pools dialog (TPoolForm, "Off Map Pools") as a model: the units that
// are not on the map, pool by pool (the six production slots, construction,
// repair, reserve, internment, conquered, destroyed, scrapped, broken-down,
// lend-lease and transfer pools) and each country's force pool with its
// major power's gearing limits. It only shows; its one action is "Call Out
// Reserves", which opens the reserves dialog.
//
// The openers leave their wishes in the session's pool request and open
// game dialog 43; the manager makes the form and applies them, in order:
// select a country, show a country's force pool, show the reserve pool.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "panels/stack_viewer.h"
#include "panels/unit_data_panel.h"
#include "units/unit_type.h"

namespace veltrana {

class Session;
class TGameStackViewer;
class TMajorCountry;
class TSubCountry;
class TUnit;
class TUnitStack;
class TUnitPanels;

// What an opener asks of the pools dialog (all three flags are set by each
// opener).
struct TPoolRequest {
  bool SetForcePool = false;
  bool ShowForcePoolName = false;
  bool ShowReservesPool = false;
  std::string CountryName;
  bool BuildAhead = false;
};

// A division's picture: what breaking a corps down would give, described
// without making the unit.
struct TDivisionPicture {
  TCountryID Country = kNoCountryID;
  TUnitType Type = TUnitType::utInfantry;
  std::int32_t Combat = 0;
  std::int32_t Move = 0;
  friend bool operator==(const TDivisionPicture&, const TDivisionPicture&) = default;
};

class TPoolForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 43;
  static constexpr const char* kFormCaption = "Off Map Pools";
  static constexpr int kMinimumWidth = 1024;
  static constexpr int kViewerZoom = 6;
  static constexpr int kPoolKindCount = 17;
  // The pool kinds that the rules name.
  static constexpr int kReservePool = 8;
  static constexpr int kInternmentPool = 9;
  static constexpr int kDestroyedPool = 11;
  static constexpr int kScrappedPool = 12;
  static constexpr int kForcePools = 13;
  static constexpr int kBreakDownPool = 14;
  static constexpr int kLendLeasePool = 15;
  static constexpr int kTransferPool = 16;

  // FormCreate: the entries that apply, the grids, the country list, the
  // pool of this (in the reinforcement phase) or the next turn shown.
  explicit TPoolForm(Session& session);
  // FormDestroy: when the dialog has closed (the view may outlive it);
  // once only.
  void FormDestroy();
  ~TPoolForm() override;
  TPoolForm(const TPoolForm&) = delete;
  TPoolForm& operator=(const TPoolForm&) = delete;

  std::string Caption;

  // The pool list: the visible entries and the selected one.
  std::vector<std::string> Pools;
  std::int32_t PoolIndex = -1;
  // -1 for a kind whose entry was removed, and for an index out of range.
  std::int32_t PoolKindToIndex(int Kind) const;
  int IndexToPoolKind(std::int32_t Index) const;
  int SelectedKind() const { return IndexToPoolKind(PoolIndex); }

  // The notebook's page ("Blank", "Reserve", "Force") and what shows on it.
  std::string Page = "Blank";
  bool CountryListVisible = false;
  bool GearingLimitsVisible = false;
  bool LossesVisible = false;
  bool CallOutVisible = false;

  // The country list (sub-countries with a force pool of their own).
  std::vector<std::string> LCountries;
  std::int32_t CountryIndex = -1;
  bool CShowBuildAhead = false;
  bool BuildAheadNext = false;

  // The reserve page's grid of pilots and offensives; the losses grid.
  bool PilotOffensiveGridVisible = false;
  std::vector<std::vector<std::string>> PilotOffensiveGrid;
  std::string OtherLossesLabel;
  std::vector<std::vector<std::string>> OtherLossesGrid;
  // "Gearing Limits:": header and one row per gearing type shown.
  std::vector<std::vector<std::string>> GearingLimits;
  int GearingLimitsHeight = 0;
  std::string FilterLabel;

  // The units of the chosen pool before filtering, and the viewer.
  TUnitStack& FPStack() { return *FPStack_; }
  TStackViewer StackViewerPool{TStackViewerKind::Sts6};
  TUnitData UnitData;
  TGameStackViewer& Viewer() const;
  // The units the viewer shows, in order.
  std::vector<TUnit*> ShownUnits() const;

  // The unit pictures.
  const TUnit* SelectedUnitPic = nullptr;
  std::optional<TDivisionPicture> Division1Pic;
  std::optional<TDivisionPicture> Division2Pic;

  // The controls.
  void PoolsClick(std::int32_t Index);
  void LCountriesClick(std::int32_t Index);
  void CShowBuildAheadClick(bool ShowAll, bool NextYear);
  void BSetFilterClick();
  void BClearFilterClick();
  void CallOutClick();
  // The pointer over a stack index of the viewer (-1: none, the selected
  // unit is shown).
  void StackViewerMoveOverUnit(std::int32_t StackIndex);
  void CloseButClick();
  void PoolsHelpButClick();

  // What other dialogs call.
  void SetForcePool(const std::string& CountryName);
  void ShowForcePoolName(const std::string& CountryName, bool BuildAhead);
  void ShowForcePool(bool BuildAhead) { ShowForcePoolName(std::string(), BuildAhead); }
  void ShowReservesPool();
  // The request an opener left.
  void ApplyRequest(const TPoolRequest& Request);

  void ShowSelectedPool();
  // "Call Out Reserves" by the conditions of the form's showing; with
  // AnyKind the kind shown does not count.
  void UpdateCallOut(bool AnyKind);

 private:
  TUnitStack* GlobalStackOf(int Kind) const;
  void CollectCountryForcePool();
  void FillGearingLimits(const TMajorCountry& Power);
  void ApplyPoolFilter();

  Session& session_;
  std::shared_ptr<TUnitPanels> panels_;
  bool destroyed_ = false;
  std::array<bool, kPoolKindCount> removed_{};
  std::vector<TSubCountry*> countries_;
  std::unique_ptr<TUnitStack> FPStack_;
};

// The openers of the dialog.
// The main window's "Pools": the pool chosen at creation, the country list
// on the local major power.
void APoolsExecute(Session& session);
// The set-up tray's "Reserve Units": the reserve pool.
void ShowReservePoolForm(Session& session);
// A country's force pool (the empty name: the local major power's), with
// the future additions when BuildAhead.
void ShowPoolForm(Session& session, const std::string& CountryName, bool BuildAhead);
void ShowLocalForcePool(Session& session, bool BuildAhead);

}  // namespace veltrana
