#pragma once
// The scrap dialog (game dialog 3) as a model: a major power gives up units
// for good. It lists the power's units in eighteen category lists (three
// groups, air, land and naval, of six categories each), lets the player
// mark units of the "Can Be Scrapped" list and scrap them, undo that, and
// save and load scrap lists (scrap_lists.h). Nothing is recorded while it is
// open: FormDestroy turns each scrapped unit into one record 62, the last
// scrapped first, in one new transaction.
//
// Two modes, by the phase at creation: in the set-up, the reinforcement
// and the production phases the obsolete (or, in the set-up, unwanted
// starting) units may go; in the scrap-destroyed phase the local power's
// units destroyed this turn are offered, and those it keeps go back to the
// force pool (38) when the dialog goes.
//
// The marks are this dialog's own (view state): they never touch a unit.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "units/unit_type.h"

namespace veltrana {

class Session;
class TUnit;
class TMajorCountry;

enum class TScrapView : std::uint8_t { svAir, svLand, svNaval };

// The dialog's view and unit-kind buttons.
enum class TScrapKindButton : std::uint8_t {
  AllAir,
  AllLand,
  AllNaval,
  Fighters,
  Bombers,
  NavalAir,
  CarrierAir,
  AirTrans,
  Battleships,
  Cruisers,
  Submarines,
  Carriers,
  NavalTrans,
  Infantry,
  ArmorMech,
  HQs,
  Artillery,
  Special,
};

// The caption of a unit-kind button ("Fighters", "All Air", ...).
const char* ScrapKindCaption(TScrapKindButton Button);

class TScrapForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 3;
  static constexpr const char* kFormCaption = "Scrap Obsolete Units";
  static constexpr int kCategoryCount = 6;

  // FormCreate: the mode, the classification and the viewers. When
  // nothing may be scrapped the form cancels itself (Cancelled(), result
  // 2) and is not to be shown; FormDestroy must still run.
  explicit TScrapForm(Session& session);
  ~TScrapForm() override;
  TScrapForm(const TScrapForm&) = delete;
  TScrapForm& operator=(const TScrapForm&) = delete;

  bool Cancelled() const { return FCancelled; }
  // 2 from creation, 1 after "OK - Done".
  int ModResult = 2;

  // --- What the dialog shows -------------------------------------------------
  bool ScrappingDestroyedUnits() const { return FDestroyedMode; }
  TScrapView CurrentView() const { return FView; }
  bool SubtypeRestricted() const { return FRestricted; }
  std::string Caption;
  // "%s Units" with the local power's name.
  std::string UnitsLab;
  std::string CurrentFilterName;
  // "On Map", in the set-up "Required For Setup".
  std::string OnMapLab;
  // "Air Reserves", "Reserves and City Based Volunteers" or "In Repair and
  // In Construction", by the group shown.
  std::string AirReservesRepairLab;
  // The set-up labels and the three list buttons show (normal mode).
  bool ListButtonsVisible = false;
  // The set-up counts of the selected unit.
  std::string CurrentUnitType, Needed, AvailableCnt, ScrappedCnt;

  // The seven viewers.
  const std::vector<TUnit*>& ScrapList() const { return FScrapList; }
  const std::vector<TUnit*>& ScrappedList() const { return FScrappedList; }
  const std::vector<TUnit*>& OnMapList() const { return FViewers[1]; }
  const std::vector<TUnit*>& InProductionList() const { return FViewers[2]; }
  const std::vector<TUnit*>& InForcePoolList() const { return FViewers[3]; }
  const std::vector<TUnit*>& EnteringList() const { return FViewers[4]; }
  const std::vector<TUnit*>& AirReservesRepairList() const { return FViewers[5]; }
  TUnit* Selected() const { return FSelected; }
  // "Selected" for a marked unit of the two string viewers, else empty.
  std::string ScrapLine(const TUnit* U) const;
  bool Marked(const TUnit* U) const { return FMarks.contains(U); }

  bool ScrapEnabled() const { return FScrapEnabled; }
  bool UndoEnabled() const { return FUndoEnabled; }
  bool UndoAllEnabled() const { return FUndoAllEnabled; }
  // "Year + 1" ... "Year + 4".
  bool YearPlus(int k) const { return FYearPlus[static_cast<std::size_t>(k - 1)]; }

  // The category lists and the dialog's stacks.
  const std::vector<TUnit*>& Category(TScrapView Group, int Index) const {
    return FCategories[static_cast<std::size_t>(Group)][static_cast<std::size_t>(Index)];
  }
  const std::vector<TUnit*>& ScrappedUnits() const { return FScrapped; }
  const std::vector<TUnit*>& ScrappableStack() const { return FScrappable; }
  bool IsScrapped(const TUnit* U) const;

  // --- The controls -----------------------------------------------------------
  void ScrapViewerClick(TUnit& U);
  void ScrappedViewerClick(TUnit& U);
  void ScrapViewerMoveOverUnit(TUnit* U);
  void ProcessScrapCommand();
  void UndoClick();
  void UndoAllClick();
  void OKClick();
  void KindButtonClick(TScrapKindButton Button);
  void YearPlusClick(int k, bool Ticked);
  void DefaultListButtonClick();
  void SavedListButtonClick();
  void CurrentListButtonClick();
  // A key held down in the dialog: clicks do not mark meanwhile.
  bool ProcessingKeystroke = false;

  // Reads a scrap list's lines and scraps what it names.
  void LoadScrapList(const std::string& Text);
  // The ids the saved list holds: the scrapped viewer's, in its order.
  std::vector<int> CurrentListIds() const;

  // Whether the scrap of U may go ahead, asking the player where needed.
  bool ConfirmScrap(TUnit& U);
  // The set-up needs U (false outside the set-up).
  bool RequiredForSetup(const TUnit& U, bool CountScrapped) const;

  // FormDestroy: the records, the returns to the force pool and the end of
  // the phase step. Runs once.
  void FormDestroy();

 private:
  void ClassifyCountryUnits();
  void ClassifyScrapUnit(TUnit& U);
  bool PassesRestriction(const TUnit& U) const;
  void FillScrapViewers();
  void RefreshScrapViewers();
  void SelectFirst();
  void MarksChanged();
  void ShowNeededCounts(const TUnit* U);
  void ReturnToScrapViewer(TUnit& U);
  void Scrap(TUnit& U);
  void SetView(TScrapView View);
  // The refusal of the three list buttons; true when refused.
  bool ListsRefused();
  TMajorCountry* ListPower() const;

  Session& FSession;
  TMajorCountry* FLocal = nullptr;
  bool FDestroyedMode = false;
  bool FCancelled = false;
  bool FDestroyed = false;
  bool FSetupPhase = false;
  TScrapView FView = TScrapView::svAir;
  bool FRestricted = false;
  std::set<TUnitType> FVisible;
  std::array<bool, 4> FYearPlus{true, false, false, false};
  std::array<std::array<std::vector<TUnit*>, kCategoryCount>, 3> FCategories;
  std::vector<TUnit*> FScrapped;
  std::vector<TUnit*> FScrappable;
  // The stack of the "Can Be Scrapped" viewer.
  std::vector<TUnit*> FScrapList;
  std::vector<TUnit*> FScrappedList;
  std::array<std::vector<TUnit*>, kCategoryCount> FViewers;
  TUnit* FSelected = nullptr;
  std::set<const TUnit*> FMarks;
  bool FScrapEnabled = false;
  bool FUndoEnabled = false;
  bool FUndoAllEnabled = false;
};

}  // namespace veltrana
