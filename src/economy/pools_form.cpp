/*
 * Fills the pools dialog: the units of the chosen pool, the country list, the gearing limits and
 * the small tables of pilots, offensives and losses. The constructor drops the pools that do not
 * apply, builds the tables and opens on a production slot. Later choices change PoolIndex,
 * CountryIndex or the filter and then run ShowSelectedPool, which gathers units into FPStack_ and
 * passes them through the filter to the shared stack viewer. Pools are known by a fixed kind,
 * while the list holds only the kinds kept, so positions must be translated both ways. The
 * functions at the end open the dialog or hand wishes to one already open.
 */
#include "economy/pools_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "economy/production_form.h"
#include "economy/reserves_form.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "standins/help.h"
#include "tables/game_date.h"
#include "game/dialog_manager.h"
#include "panels/game_stack_viewer.h"
#include "game/main_form_services.h"
#include "panels/unit_filter_form.h"
#include "panels/unit_texts.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_filter_data.h"
#include "units/unit_rules.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// The game stack viewer the dialog's unit list is bound to.
constexpr int kPoolViewer = 40;

// The position in this table is the pool's kind. It must agree with the numbers in GlobalStackOf:
// 0 to 5 are the production slots, 6 is construction and 7 is repair.
constexpr std::array<const char*, TPoolForm::kPoolKindCount> kPoolNames{
    "Production Jan/Feb", "Production Mar/Apr", "Production May/Jun", "Production Jul/Aug",
    "Production Sep/Oct", "Production Nov/Dec", "Construction Pool",  "Repair Pool",
    "Reserve Pool",       "Internment Pool",    "Conquered Pool",     "Destroyed Pool",
    "Scrapped Pool",      "Force Pools",        "Break Down Pool",    "Lend Lease Pool",
    "Transfer Pool"};

TMajorCountry* LocalPower(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

// Without a game the phase is pNone, so callers can compare it without a test of their own.
TPhase Phase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pNone;
}

}  // namespace

// The order matters: the viewer is bound and the filter set before ShowSelectedPool fills it, and
// the pool and country must be chosen before that call too.
TPoolForm::TPoolForm(Session& session)
    : session_(session), FPStack_(std::make_unique<TUnitStack>()) {
  FPStack_->SetSortType(TUnitSortTypes::usForcePool);
  session_.view.poolFormOpen = true;
  Caption = CurrCountryCaption(session_, "Pools");
  UnitPanelsOf(session_);
  // Viewer() goes through panels_, so this has to be set before the first use of the viewer.
  panels_ = session_.view.unitPanels;
  StackViewerPool.SVZoomLevel = kViewerZoom;
  TGameStackViewer& viewer = Viewer();
  viewer.AssignServerAndUnitData(&StackViewerPool, &UnitData);
  StackViewerPool.OnMoveOverUnit = [this](TStackViewer&, std::int32_t Index) {
    StackViewerMoveOverUnit(Index);
  };
  // The unit lists' filter starts cleared and is the viewer's filter.
  SharedUnitFilter(session_).Clear();
  viewer.SetSVFilter(UnitPassesFilter);

  // The entries that do not apply, from the highest kind down.
  const TScenarioType scenario = session_.setup.scenario;
  removed_[kTransferPool] =
      scenario != TScenarioType::scFascistTide && scenario != TScenarioType::scDayOfInfamy;
  removed_[kLendLeasePool] =
      scenario == TScenarioType::scBarbarossa || scenario == TScenarioType::scGuadalcanal;
  removed_[kBreakDownPool] = !OptionOn(session_, TOptionalRule::UnlimitedBreakdown);
  removed_[kScrappedPool] = !OptionOn(session_, TOptionalRule::ScrapUnits);
  // Judged once, as the dialog is built: a pool that is empty or absent at this moment gets no
  // entry in the list.
  const TUnitStack* interned = GlobalStackOf(kInternmentPool);
  removed_[kInternmentPool] = interned == nullptr || interned->Count() == 0;
  // Pools is packed without gaps, so after the first removed kind a list position is smaller than
  // the kind. PoolKindToIndex and IndexToPoolKind do the translation.
  for (int kind = 0; kind < kPoolKindCount; ++kind) {
    if (!removed_[static_cast<std::size_t>(kind)]) Pools.emplace_back(kPoolNames[static_cast<std::size_t>(kind)]);
  }

  // The powers that have a player, in the major power table's order.
  std::vector<const TMajorCountry*> played;
  if (session_.countries) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session_.countries->Major(static_cast<MC>(mc));
      if (power != nullptr && power->Player != nullptr) played.push_back(power);
    }
  }
  const bool pilots = OptionOn(session_, TOptionalRule::Pilots);
  const bool offensive = OptionOn(session_, TOptionalRule::Offensive);
  PilotOffensiveGridVisible = pilots || offensive;
  if (PilotOffensiveGridVisible) {
    // Header and rows test the two options in the same order, which keeps the columns aligned.
    // With both on a row is name, pilots, offensives; with one on it has two cells.
    std::vector<std::string> header{""};
    if (pilots) header.emplace_back("Pilots");
    if (offensive) header.emplace_back("Offensives");
    PilotOffensiveGrid.push_back(header);
    for (const TMajorCountry* power : played) {
      std::vector<std::string> row{power->GetName()};
      if (pilots) row.push_back(std::to_string(power->AvailablePilots));
      if (offensive) row.push_back(std::to_string(power->Offensives));
      PilotOffensiveGrid.push_back(row);
    }
  }
  OtherLossesLabel = pilots ? "Convoy/Pilot Losses:" : "Convoy Losses:";
  OtherLossesGrid.push_back({"Major Power", pilots ? "Con/Pil" : "Convoys"});
  for (const TMajorCountry* power : played) {
    const std::string convoys = std::to_string(power->Convoys_Lost_This_Turn);
    OtherLossesGrid.push_back(
        {power->GetName(), pilots ? convoys + " / " + std::to_string(power->Pilots_Lost_This_Turn)
                                  : "0 /" + convoys});
  }

  // countries_ and LCountries grow together, so CountryIndex serves as the position in both.
  // Countries without a force pool of their own are not offered.
  if (session_.countries) {
    const TCountryTable& table = session_.countries->AllCountries;
    for (int id = 0; id < table.Count(); ++id) {
      auto* sub = dynamic_cast<TSubCountry*>(table.GetItem(id));
      if (sub == nullptr || !sub->HasOwnForcePool()) continue;
      countries_.push_back(sub);
      LCountries.push_back(sub->GetName());
    }
  }
  CountryIndex = countries_.empty() ? -1 : 0;

  const TKROVGame* game = session_.Game();
  int turn = game != nullptr ? static_cast<int>(game->Turn()) : 0;
  // In the reinforcement phase the current turn's slot is shown, otherwise the next one. The
  // remainder wraps the year: turn 5 gives (5 + 1) % 6 = 0, the Jan/Feb slot.
  if (Phase(session_) != TPhase::pReinforcement) turn = (turn + 1) % 6;
  PoolIndex = PoolKindToIndex(turn);
  ShowSelectedPool();
  FilterLabel = UnitFilterDescription(SharedUnitFilter(session_));
  // Comes after ShowSelectedPool, which itself allows the call-out only for the reserve pool; on
  // opening it may show beside whichever pool is selected.
  UpdateCallOut(true);
}

TPoolForm::~TPoolForm() {
  FormDestroy();
}

// May run before the destructor, which calls it again; destroyed_ makes the second run do nothing.
// The stacks are emptied and the viewer unbound because the viewer belongs to the shared panels
// and not to this dialog.
void TPoolForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  session_.view.poolFormOpen = false;
  FPStack_->Clear();
  TGameStackViewer& viewer = Viewer();
  viewer.OwnStack().Clear();
  viewer.Unbind();
}

TGameStackViewer& TPoolForm::Viewer() const {
  return panels_->GetItem(kPoolViewer);
}

// Each removed kind below the one asked for moves it up one place. With kinds 9 and 12 removed,
// kind 13 stands at 13 - 2 = 11. A removed or unknown kind gives -1.
std::int32_t TPoolForm::PoolKindToIndex(int Kind) const {
  if (Kind < 0 || Kind >= kPoolKindCount || removed_[static_cast<std::size_t>(Kind)]) return -1;
  std::int32_t index = Kind;
  for (int k = 0; k < Kind; ++k) {
    if (removed_[static_cast<std::size_t>(k)]) --index;
  }
  return index;
}

int TPoolForm::IndexToPoolKind(std::int32_t Index) const {
  if (Index < 0) return -1;
  std::int32_t seen = -1;
  for (int kind = 0; kind < kPoolKindCount; ++kind) {
    // seen advances only on kinds that were kept, because the test before it cuts the expression
    // short. With 9 and 12 removed, index 11 comes back as kind 13.
    if (!removed_[static_cast<std::size_t>(kind)] && ++seen == Index) return kind;
  }
  return -1;
}

// The force pools have no single stack, so their kind gives null and CollectCountryForcePool
// gathers the units instead. The pointers returned remain the property of the session's stacks.
TUnitStack* TPoolForm::GlobalStackOf(int Kind) const {
  if (!session_.unitStacks) return nullptr;
  const TUnitStacks& s = *session_.unitStacks;
  if (Kind >= 0 && Kind < 6) return s.ProductionStacks[static_cast<std::size_t>(Kind)].get();
  switch (Kind) {
    case 6: return s.ConstructionStack.get();
    case 7: return s.RepairStack.get();
    case kReservePool: return s.ReservePoolStack.get();
    case kInternmentPool: return s.InternmentStack.get();
    case 10: return s.ConqueredStack.get();
    case kDestroyedPool: return s.DestroyedStack.get();
    case kScrappedPool: return s.ScrappedStack.get();
    case kBreakDownPool: return s.BrokenDownStack.get();
    case kLendLeasePool: return s.LendLeasePoolStack.get();
    case kTransferPool: return s.TransferPoolStack.get();
    default: return nullptr;
  }
}

// Lists the units in the order of the viewer's items, leaving out items without a unit.
std::vector<TUnit*> TPoolForm::ShownUnits() const {
  std::vector<TUnit*> units;
  TGameStackViewer& viewer = Viewer();
  for (std::int32_t i = 0; i < StackViewerPool.Count(); ++i) {
    if (TUnit* u = viewer.ItemUnit(i)) units.push_back(u);
  }
  return units;
}

// The one place where the whole display is rebuilt; each change of pool, country, build-ahead
// choice or filter ends here. The former pictures are dropped first, since their units may not be
// in the new pool.
void TPoolForm::ShowSelectedPool() {
  const int kind = SelectedKind();
  TGameStackViewer& viewer = Viewer();
  // Stays set until the stack, the strings and the call-out are all done, and must be released
  // below on the way out.
  viewer.SetUpdatingStack(true);
  SelectedUnitPic = nullptr;
  Division1Pic.reset();
  Division2Pic.reset();
  FPStack_->Clear();
  if (kind != kForcePools) {
    // FPStack_ takes the whole pool and the filter is applied afterwards, so the session's own
    // stack is only read.
    if (const TUnitStack* pool = GlobalStackOf(kind)) {
      for (std::int32_t i = 0; i < pool->Count(); ++i) FPStack_->Add(pool->GetItem(i));
    }
    Page = kind == kReservePool ? "Reserve" : "Blank";
    CountryListVisible = false;
    GearingLimitsVisible = false;
    LossesVisible = kind == kDestroyedPool;
  } else {
    CollectCountryForcePool();
    Page = "Force";
    CountryListVisible = true;
    LossesVisible = false;
  }
  ApplyPoolFilter();
  // The production slots tell the year each unit arrives.
  StackViewerPool.Strings.clear();
  const bool production = kind >= 0 && kind < 6;
  StackViewerPool.SetShowStrings(production);
  if (production) {
    for (std::int32_t i = 0; i < StackViewerPool.Count(); ++i) {
      const TUnit* u = viewer.ItemUnit(i);
      // One string is pushed for each viewer item, an empty one where there is no unit, so that
      // strings and items keep the same index. A ship of 1941 in its first cycle reads "1941 1st".
      std::string line = u != nullptr ? std::to_string(u->YearArrives()) : std::string();
      if (const auto* ship = dynamic_cast<const TNavalUnit*>(u)) {
        line += ship->InFirstCycle() ? " 1st" : " 2nd";
      }
      StackViewerPool.Strings.push_back(line);
    }
  }
  UpdateCallOut(false);
  viewer.SetUpdatingStack(false);
  const std::vector<TUnit*> shown = ShownUnits();
  // The first unit that passed the filter is pictured; with none shown the picture stays empty.
  if (!shown.empty()) SelectedUnitPic = shown.front();
  Notify();
}

// Copies from FPStack_ only what the viewer's filter lets through. The sort type is set on the
// viewer's own stack before it is filled.
void TPoolForm::ApplyPoolFilter() {
  TWaitCursor busy(session_);
  TGameStackViewer& viewer = Viewer();
  viewer.OwnStack().SetSortType(TUnitSortTypes::usForcePool);
  viewer.FillStack(*FPStack_, viewer.SVFilter());
}

// Everything is cleared before the index is tested, so with no country selected both the units and
// the gearing limits come out empty.
void TPoolForm::CollectCountryForcePool() {
  FPStack_->Clear();
  GearingLimitsVisible = false;
  GearingLimits.clear();
  GearingLimitsHeight = 0;
  if (CountryIndex < 0 || static_cast<std::size_t>(CountryIndex) >= countries_.size() ||
      !session_.countries) {
    return;
  }
  const TSubCountry& chosen = *countries_[static_cast<std::size_t>(CountryIndex)];
  const TCountryTable& table = session_.countries->AllCountries;
  const TCountrySet legal = table.LegalCountrySet();
  const TKROVGame* game = session_.Game();
  const int nextYear = (game != nullptr ? game->Year() : 0) + 1;
  for (int id = 0; id < table.Count(); ++id) {
    if (!legal.test(static_cast<std::size_t>(id))) continue;
    auto* d = dynamic_cast<TSubCountry*>(table.GetItem(id));
    if (d == nullptr) continue;
    // A country takes part if it is the chosen one, if its force pool belongs to the chosen one,
    // or if the chosen one controls its territorials. Both flags may hold at once.
    const bool own = d == &chosen || d->ForcePoolMP() == &chosen;
    const bool territorials = d->ControllingTerritorialCountry() == &chosen;
    if (!own && !territorials) continue;
    TCountryUnitList& units = d->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* u = units.GetItem(i);
      if (u == nullptr) continue;
      const bool territorial = u->UnitType() == TUnitType::utTerritorial;
      // Territorial units follow the controlling country and other units follow the force pool. A
      // country that qualifies only through its territorials therefore adds just those units.
      if (territorial ? !territorials : !own) continue;
      const bool militia = u->UnitType() == TUnitType::utMilitia;
      bool taken = false;
      // Showing all build-ahead units wins over showing next year's. Both leave out militia, and
      // with neither chosen only units in the present force pool are taken.
      if (CShowBuildAhead) {
        taken = u->InFutureForcePool && !militia;
      } else if (BuildAheadNext) {
        taken = u->InFutureForcePool && !militia && u->Year() == nextYear;
      } else {
        taken = u->InForcePool;
      }
      if (taken) FPStack_->Add(u);
    }
  }
  // A major power not aligned to another controls itself.
  const TMajorCountry* controller = chosen.ControllingMajorPower();
  if (controller == nullptr) controller = chosen.AsMajorCountry();
  if (controller != nullptr) FillGearingLimits(*controller);
}

// Appends to GearingLimits without clearing it, so the caller has to empty it first. The first row
// is a heading with the name of the current turn.
void TPoolForm::FillGearingLimits(const TMajorCountry& power) {
  const TKROVGame* game = session_.Game();
  const auto turn = static_cast<std::size_t>(game != nullptr ? game->Turn() : TTurn::tJanFeb);
  GearingLimits.push_back({"Type", std::string(TurnName(static_cast<TTurn>(turn)))});
  for (int type = 0; type < kGearingCount; ++type) {
    if (!ShowGearingType(session_, power.Value, static_cast<TGearingType>(type))) continue;
    const auto index = static_cast<std::size_t>(type);
    // 255 stands for no limit, and a type beyond the end of Gearing is treated the same way. A
    // stored 2 is shown as 5 for forts and as 3 for other types.
    const std::uint8_t stored = index < power.Gearing.size() ? power.Gearing[index] : 255;
    // Forts are built three over the last turn's number, the others one.
    const int margin = static_cast<TGearingType>(type) == TGearingType::gtFort ? 3 : 1;
    GearingLimits.push_back({GearingTypeName(static_cast<TGearingType>(type)),
                             stored == 255 ? std::string("Unlimited") : std::to_string(stored + margin)});
  }
  GearingLimitsVisible = true;
  // Each row takes 17 and the frame 4: the heading with four types makes 5 * 17 + 4 = 89.
  GearingLimitsHeight = static_cast<int>(GearingLimits.size()) * 17 + 4;
}

// AnyKind lifts only the demand that the reserve pool be selected. The other conditions still
// hold: not in setup, no reserves dialog open, and a local power that is at war with a major power
// and has reserves.
void TPoolForm::UpdateCallOut(bool AnyKind) {
  const TMajorCountry* local = LocalPower(session_);
  CallOutVisible = Phase(session_) != TPhase::pSetup && (AnyKind || SelectedKind() == kReservePool) &&
                   !session_.view.reservesFormOpen && local != nullptr &&
                   local->AtWarWithMajorPower() && local->HasAnyReserves();
}

// An index out of range keeps the former pool, but the display is refreshed all the same.
void TPoolForm::PoolsClick(std::int32_t Index) {
  if (Index >= 0 && static_cast<std::size_t>(Index) < Pools.size()) PoolIndex = Index;
  ShowSelectedPool();
}

// The country bears only on the force pools; for another pool the refresh shows the same pool
// again.
void TPoolForm::LCountriesClick(std::int32_t Index) {
  if (Index >= 0 && static_cast<std::size_t>(Index) < LCountries.size()) CountryIndex = Index;
  ShowSelectedPool();
}

void TPoolForm::CShowBuildAheadClick(bool ShowAll, bool NextYear) {
  CShowBuildAhead = ShowAll;
  BuildAheadNext = NextYear;
  ShowSelectedPool();
}

void TPoolForm::BSetFilterClick() {
  // When the filter dialog answers false, label and units are left as they are.
  if (!ExecuteUnitFilterDialog(session_)) return;
  FilterLabel = UnitFilterDescription(SharedUnitFilter(session_));
  ShowSelectedPool();
}

void TPoolForm::BClearFilterClick() {
  ClearUnitFilter(session_);
  FilterLabel = UnitFilterDescription(SharedUnitFilter(session_));
  ShowSelectedPool();
}

void TPoolForm::CallOutClick() {
  if (session_.view.reservesFormOpen) return;
  OpenGameDialog(session_, TReservesForm::kDialogNumber);
  // The units called out have left the pool shown.
  ShowSelectedPool();
  // ShowSelectedPool has just judged the call-out by the pool shown; this judges it again for any
  // pool, and the view is told once more.
  UpdateCallOut(true);
  Notify();
}

// Shows the data of the unit under the pointer and, for a corps in the break-down pool, pictures
// of the two divisions it gives.
void TPoolForm::StackViewerMoveOverUnit(std::int32_t StackIndex) {
  TGameStackViewer& viewer = Viewer();
  const TUnitStack* stack = viewer.SVStack();
  std::int32_t index = StackIndex;
  // A negative index means the viewer's current item, which GetItem turns into a position in the
  // stack. The bounds test below then covers both cases.
  if (index < 0) index = StackViewerPool.GetItem(StackViewerPool.ItemIndex);
  const TUnit* u = stack != nullptr && index >= 0 && index < stack->Count() ? stack->GetItem(index)
                                                                             : nullptr;
  Division1Pic.reset();
  Division2Pic.reset();
  // With no unit only the division pictures go; the unit data and picture of the last unit stay.
  if (u == nullptr) {
    Notify();
    return;
  }
  ShowUnitData(session_, UnitData, u);
  SelectedUnitPic = u;
  const auto* corps = dynamic_cast<const TLandUnit*>(u);
  if (corps != nullptr && SelectedKind() == kBreakDownPool &&
      OptionOn(session_, TOptionalRule::UnlimitedBreakdown)) {
    // What breaking it down gives, as pictures: nothing is made for them.
    std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
    // Fills the four values by reference. Negative results are raised to 0 where the pictures are
    // made.
    corps->CalculateDivisionFactors(c1, c2, m2, mm);
    Division1Pic = TDivisionPicture{corps->Country(), corps->UnitType(), std::max(c1, 0),
                                    std::max<std::int32_t>(corps->Move(), 0)};
    // The infantry or motorized division it broke into, in the order the
    // break-down offers them (an SS corps also offers the German ones).
    std::vector<TDivisionPicture> second{
        {corps->Country(), TUnitType::utMotorized, std::max(c2, 0), std::max(mm, 0)},
        {corps->Country(), TUnitType::utInfantry, std::max(c2, 0), std::max(m2, 0)}};
    // The German divisions are added after the first two, so marks 1 and 2 mean the same kinds for
    // every corps.
    const CountryState& cs = *session_.countries;
    if (cs.Is(corps->CountryObject(), TNamedCountry::ncGermanSS)) {
      const TCountryID germany = cs.Major(MC::mcGermany)->ID;
      second.push_back({germany, TUnitType::utMotorized, std::max(c2, 0), std::max(mm, 0)});
      second.push_back({germany, TUnitType::utInfantry, std::max(c2, 0), std::max(m2, 0)});
    }
    // The mark counts from 1: 2 picks the infantry division with c2 and m2. Marks 3 and 4 exist
    // only for an SS corps; 0 or a mark past the list leaves the second picture empty.
    const std::uint8_t mark = corps->Working8Bits();
    if (mark >= 1 && mark <= second.size()) Division2Pic = second[mark - 1u];
  }
  Notify();
}

void TPoolForm::CloseButClick() {
  Close();
}

void TPoolForm::PoolsHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

// Sets only CountryIndex, so the caller has to refresh the display. With no name given it takes
// the country now being set up during the setup phase, and otherwise the local power.
void TPoolForm::SetForcePool(const std::string& CountryName) {
  std::string name = CountryName;
  if (name.empty()) {
    const TKROVGame* game = session_.Game();
    const TMajorCountry* power = nullptr;
    if (game != nullptr) {
      power = game->Phase() == TPhase::pSetup ? CurrSetupCountry(session_, *game)
                                              : game->LocalMajorPower();
    }
    if (power != nullptr) name = power->GetName();
  }
  const auto found = std::find(LCountries.begin(), LCountries.end(), name);
  // A name not in the list selects no country (its force pool is empty).
  CountryIndex = found == LCountries.end() ? -1
                                           : static_cast<std::int32_t>(found - LCountries.begin());
}

// Pool and country are both set before the single refresh, so no half-changed state is drawn.
void TPoolForm::ShowForcePoolName(const std::string& CountryName, bool BuildAhead) {
  CShowBuildAhead = BuildAhead;
  PoolIndex = PoolKindToIndex(kForcePools);
  SetForcePool(CountryName);
  ShowSelectedPool();
}

void TPoolForm::ShowReservesPool() {
  PoolIndex = PoolKindToIndex(kReservePool);
  ShowSelectedPool();
}

// The wishes are applied in this order, so a later one decides the pool shown. A country alone
// needs a refresh only when the force pools are on view; elsewhere it waits until they are
// selected.
void TPoolForm::ApplyRequest(const TPoolRequest& Request) {
  if (Request.SetForcePool) {
    SetForcePool(Request.CountryName);
    if (SelectedKind() == kForcePools) ShowSelectedPool();
  }
  if (Request.ShowForcePoolName) ShowForcePoolName(Request.CountryName, Request.BuildAhead);
  if (Request.ShowReservesPool) ShowReservesPool();
}

namespace {

// The request is stored in the session before the dialog is opened, while a dialog already open is
// given it directly.
void OpenPools(Session& session, TPoolRequest Request) {
  session.view.poolRequest = std::make_shared<TPoolRequest>(std::move(Request));
  if (session.view.poolForm) {
    // Shown again: the open dialog takes the wishes.
    session.view.poolForm->ApplyRequest(*session.view.poolRequest);
    return;
  }
  OpenGameDialog(session, TPoolForm::kDialogNumber);
}

}  // namespace

void APoolsExecute(Session& session) {
  TPoolRequest r;
  r.SetForcePool = true;
  OpenPools(session, r);
}

// Selects the country as well as the reserve pool, so the force pools are ready on that country if
// the player turns to them.
void ShowReservePoolForm(Session& session) {
  TPoolRequest r;
  r.SetForcePool = true;
  r.ShowReservesPool = true;
  OpenPools(session, r);
}

// Stores the request and leaves the rest to OpenGameDialog, without the test for an open form that
// OpenPools makes.
void ShowPoolForm(Session& session, const std::string& CountryName, bool BuildAhead) {
  TPoolRequest r;
  r.ShowForcePoolName = true;
  r.CountryName = CountryName;
  r.BuildAhead = BuildAhead;
  session.view.poolRequest = std::make_shared<TPoolRequest>(r);
  OpenGameDialog(session, TPoolForm::kDialogNumber);
}

// Passing no name leaves the choice of country to SetForcePool.
void ShowLocalForcePool(Session& session, bool BuildAhead) {
  ShowPoolForm(session, std::string(), BuildAhead);
}

}  // namespace veltrana
