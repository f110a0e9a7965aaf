#pragma once
// "Resource - Production Summary & Details" (game dialog 46): the production
// planning dialog. For one major power at a time, or for the resources no
// power controls, it shows the production summary, the list of resources
// and factories, and the default or override decision of the selected
// resource, and lets the player choose a resource's use and destination.
// Every choice is a record (571 to 574) made on this computer and applied
// by every computer alike. The model keeps what the view draws (cell texts
// and their colour kinds, which controls show); the Qt view is
// economy/forms/planning_form_view.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "countries/production_data.h"
#include "economy/resource_filters.h"
#include "game/dialog_model.h"
#include "tables/currency.h"
#include "tables/small_point.h"
#include "world/game_res.h"

namespace veltrana {

class Session;
class TFactoryHex;
class TMajorCountry;
class TSite;

enum class TFormLayout : std::uint8_t { flSummary, flExpanded, flRoute };
// The radio groups' values: item index + 1, none for no item.
enum class TInSituStatus : std::uint8_t { issNone, issProduce, issSave, issIdle, issLost };
enum class TRailShipStatus : std::uint8_t { rssNone, rssProduce, rssSave, rssWhereTo, rssTrade };

// The colour a view draws a cell's text (or a value label) in.
enum class TCellColour : std::uint8_t { Black, Red, Green, Blue };
struct TCell {
  std::string Text;
  TCellColour Colour = TCellColour::Black;
  bool Bold = false;
  friend bool operator==(const TCell&, const TCell&) = default;
};

// One value label of the summary panel.
struct TSummaryValue {
  const char* Name;  // the value label's name, e.g. "FactoriesControlledVal"
  std::string Text;
  TCellColour Colour = TCellColour::Black;
  const char* Caption = "";  // the caption beside it, e.g. "Controlled:"
};

// The summary's convoys of a power: the convoy points of its convoys on the
// map, and of those unused: in port, or left in the sea areas once the
// production computation booked what the routes need there.
struct TConvoyCounts {
  std::int32_t OnMap = 0;
  std::int32_t Unused = 0;
  friend bool operator==(const TConvoyCounts&, const TConvoyCounts&) = default;
};
TConvoyCounts CountPowerConvoys(const Session& session, const TMajorCountry& Power);
// The saved oil points the plan sends to each hex for Power (the resources
// saving oil to a hex that the filter "Saved" lists for it), hexes in order
// of first appearance: what the closing check weighs against each hex's
// room.
std::vector<std::pair<TSmallPoint, std::int32_t>> SavedOilByHex(const Session& session,
                                                                const TMajorCountry& Power);

class TProductionPlanningForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 46;
  static constexpr const char* kCaption = "Resource - Production Summary & Details";
  static constexpr int kUncontrolled = 9;

  // FormCreate.
  explicit TProductionPlanningForm(Session& session);

  // FormShow: every showing; the first computes production when asked,
  // chooses the power viewed and builds the list.
  void FormShow();

  // --- What the dialog holds ---
  TMajorCountry* ResProdMajorPower = nullptr;
  std::int32_t CurrentMPIndex = kUncontrolled;
  TResourceListModel List;
  // The radio group "Convoys" of the global insert: 0 "Mine", 1 "Axis",
  // 2 "Allied", 3 "1 Route".
  std::int32_t GlobalMapChoice = 0;
  std::int32_t SelectedSiteIndex = 0;  // 1-based row; 0 none
  TFormLayout FormLayout = TFormLayout::flSummary;
  TInSituStatus InSituValue = TInSituStatus::issNone;
  TInSituStatus InSituSelected = TInSituStatus::issNone;
  TRailShipStatus RailShipValue = TRailShipStatus::rssNone;
  TRailShipStatus RailShipSelected = TRailShipStatus::rssNone;
  std::int32_t RadioButtonChanged = 0;
  bool ProcessingRadioTimer = false;
  bool RadioButtonClickOK = true;
  bool SetDefCountry = false;
  TSmallPoint CurrCenterHex = kNoHex;
  std::array<TCurrency, kMajorCountryCount> OilNeededDataMin{};
  std::array<TCurrency, kMajorCountryCount> OilNeededDataMax{};
  std::int32_t ModResult = 2;
  bool DoComputeProduction = false;
  bool Created = false;
  // RecomputeBut enabled: decisions changed since the last computation.
  bool RecomputeEnabled = false;
  // Captions and visibility the view applies.
  std::string CloseCaption = "&Close";
  bool SkipVisible = false;
  bool SkipEnabled = false;
  bool PanelVisible = false;
  bool CoastalHexesEnabled = false;
  bool OilNeededVisible = false;
  bool SavedPointsVisible = false;
  bool OilDamagedVisible = false;
  bool FactoriesDamagedVisible = false;
  bool MealtideVisible = false;
  std::string MealtideCaption = "Mealtide";
  // Whether the summary's value label Name shows, with its caption: the
  // lines the game's optional rules, scenario or phase leave out are hidden
  // (the flags above).
  bool SummaryValueVisible(std::string_view Name) const;
  // Filled by FillSummary; "##" before the first fill.
  std::vector<TSummaryValue> Summary;

  // What the dialog's own production computation found (its first showing,
  // "Recompute", closing with choices made since). It runs on a copy of the game, so the game is not changed
  // on this computer alone: the figures are this computer's view, shown in
  // place of the game's own (Prod_Data, from its last computation). Empty
  // until it has run.
  struct TComputedFigures {
    std::array<TProductionData, kMajorCountryCount> Data{};
    // Each factory hex's resources it may still take (UsableCount).
    std::vector<std::pair<TSmallPoint, std::int32_t>> UsableCounts;
    std::array<TConvoyCounts, kMajorCountryCount> Convoys{};
    std::array<std::vector<std::pair<TSmallPoint, std::int32_t>>, kMajorCountryCount> SavedOil{};
  };
  std::optional<TComputedFigures> Computed;
  // The figures the summary shows for Power.
  const TProductionData& ShownData(const TMajorCountry& Power) const;
  TConvoyCounts ShownConvoys(const TMajorCountry& Power) const;
  // The dialog's computations run so far (first showing, "Recompute",
  // closing with choices made since the last).
  std::int32_t ComputationsRun = 0;
  // Whether the flag button of Index (0 Germany ... 8 USSR, 9 the
  // uncontrolled resources) is marked: the one of what is viewed.
  bool FlagMarked(std::int32_t Index) const { return Index == CurrentMPIndex; }

  TValuesShown ValuesShown() const { return FValuesShown; }
  // "COMPUTED", "DEFAULTS" or "OVERRIDE".
  const char* ValuesShownCaption() const;
  // "Clear Override" / "Clear Defaults"; empty while hidden.
  const char* ClearButtonCaption() const;
  bool TradeGridVisible() const;

  // --- Operations ---
  void Change_MPower();
  // A flag button: 0 Germany ... 8 USSR, 9 the uncontrolled resources.
  void FlagClick(std::int32_t Index);
  void ChangeSelectedRow(std::int32_t Row, std::int32_t Column);
  void ChangeSelectedSite();
  void SetValuesShown(TValuesShown V);
  // A mouse-down on the button over the views' label: forwards with the
  // plain left button, backwards otherwise.
  void ValuesShownLabMouseDown(bool PlainLeft);
  void LayoutChoiceClick(TFormLayout Layout);
  void FilterChoicesClick(std::int32_t Item);
  // A sea area clicked on the global insert in the route layout: the list
  // shows the resources convoyed through it ("Mine": the viewed power's,
  // "Axis" or "Allied": the active side's), the "Filter" choice cleared.
  // False for "1 Route", which filters nothing.
  bool ConvoyFilterClick(std::uint8_t SeaArea);
  // The convoy viewpoint the global insert shows for GlobalMapChoice: the
  // viewed power (-1, unchanged, while the uncontrolled resources are
  // viewed), 9 the active Axis, 10 the active Allies, -1 for "1 Route".
  std::int32_t GlobeConvoyCountry() const;

  TSite* CurrSite() const;
  TGameRes* CurrResource() const;
  std::int32_t RowCount() const { return static_cast<std::int32_t>(List.CurrentResources.size()); }

  // The choices. A click waits for ChangeActionDestTimerTimer (the view runs
  // it 200 ms later); meanwhile further clicks are ignored.
  void InSituChoicesClick(std::int32_t Item);
  void RailShipChoicesClick(std::int32_t Item);
  void ChangeActionDestTimerTimer();
  bool CanChangeResource();
  bool LocalPlayerControls() const;
  bool ChooseFactoryDestination(TSmallPoint& Hex);
  // Where a saved point of Res goes: the save oil points dialog for an oil
  // resource, the save build points dialog's choice of a hex for a build
  // point. True with the hex in Hex when one was chosen.
  bool ChooseSavedOilLocation(TGameRes& Res, TSmallPoint& Hex);
  bool ChooseSavedBuildPointLocation(TGameRes& Res, TSmallPoint& Hex);
  void ChooseBuildPointSource(TGameRes& Res);
  void TradeGridMouseDown(std::int32_t Row);
  void ClearOverrideButClick();
  void EnableRecompute();
  // The production computation on a copy of the game: fills Computed. False
  // (Computed kept, the reason in the trace) when it could not run.
  bool ComputeProduction();

  // The buttons.
  void RecomputeButClick();
  void BCloseClick();
  void SkipClick();
  void TradeAgreementButClick();
  void CoastalHexesButClick();
  // FormCloseQuery: with choices made since the last computation it
  // computes once more, then weighs the saved oil bound for each hex
  // against its room; false keeps the dialog open.
  bool CloseQuery();
  // FormDestroy: the last computation and, in a planning phase closed with
  // result 1, the power's Done.
  void Destroy();

  // --- What the view draws ---
  // ResourceView row 0 is the header; row n shows item n-1.
  std::array<TCell, 5> ResourceCells(std::int32_t Row) const;
  // TradeGrid rows 0 to 3; empty cells when nothing is drawn.
  std::array<TCell, 4> TradeGridCells() const;
  void FillSummary();

 private:
  std::uint8_t Which() const { return static_cast<std::uint8_t>(FValuesShown); }
  bool LocalPlaysViewed() const;
  bool LocalPlays(const TMajorCountry* Power) const;
  void ResetChoice();
  void InfoMessage(const char* Id, const std::string& Text);
  // False when the choice ended early (refused or cancelled; the groups
  // show the decision again).
  bool ChooseProduce(bool InPlace, TResourceAction A);
  bool ChooseSave(bool InPlace, TResourceAction A);
  bool TradeWriteNeeded(const TGameRes& R) const;
  // The trade-country write of a traded resource planned by the power that
  // receives it: record 597 when it changes anything.
  void WriteTradeCountry(const TGameRes& R);
  std::int32_t UsableCountOf(const TFactoryHex& F) const;
  void ShowCurrentDecision(const TGameRes& R);
  std::array<TCell, 4> TradeCellsOf(const TGameRes& R, bool Override) const;

  Session& session_;
  // The destination of the view a pending choice started from.
  TSmallPoint FChoiceDestination = kNoHex;
  TValuesShown FValuesShown = TValuesShown::vstCurrent;
  bool destroyed_ = false;
};

// The power has a decision pending in the phase and is played by the same
// player as the local major power.
bool PendingForLocalPlayer(const Session& session, const TMajorCountry& MP);

// The production dialog's "View Resources/Production" and the main
// window's "Production Planning": game dialog 46.
void OpenPlanningDialog(Session& session);

}  // namespace veltrana
