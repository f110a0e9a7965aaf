/*
 * Runs the local major power's production dialog: it lists what the power can build, repair or
 * finish this turn, checks each choice and turns it into recorded moves to production. Show fills
 * the gearing and build lists and, when no build stands, announces the points to spend; the list
 * filling also leaves the counts, costs and years ahead that CanBuild and CanBuildAhead read.
 * BuildButClick leads to BuildUnit, which picks or creates the unit, charges RemainingBuildPoints,
 * counts the gearing and adds an entry to UndoTable. OKClick asks about unused points and calls
 * Destroy, which undoes and replays the builds, records the next gearing limits, hands Pending to
 * the session and reports the power done. The list filling must therefore come before any check or
 * build.
 */
#include "economy/production_form.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "combat/naval_replacements_form.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/us_entry_options.h"
#include "game/lend_lease_air_form.h"
#include "economy/planning_form.h"
#include "economy/pools_form.h"
#include "economy/scrap_form.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/turns_left.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_production_intel.h"
#include "game/scenario_data.h"
#include "standins/help.h"
#include "standins/ui.h"
#include "tables/game_date.h"
#include "game/dialog_manager.h"
#include "panels/game_stack_viewer.h"
#include "game/main_form_services.h"
#include "ui/phase_display.h"
#include "panels/unit_texts.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/country_unit_list.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {
// The game stack viewer the dialog's unit viewer is bound to.
constexpr int kProductionViewer = 41;
}  // namespace

namespace {

using enum TForcePool;
using enum TForcePoolType;
using enum TGearingType;

// ForcePoolInfo looks a row up by the ordinal of its TForcePool, so the rows must stand in the
// order of that enumeration; a row put in the wrong place shifts every category after it. Several
// rows may share a TForcePoolType, as Infantry and Infantry Div do, and CountBuildAhead treats
// such rows as one group.
constexpr TForcePoolInfo kForcePoolInfo[kForcePoolCount] = {
    {"Infantry", fptInfantry, gtInfantry, 2, 3},
    {"Infantry Div", fptInfantry, gtInfantry, 2, 2},
    {"Cavalry", fptCavalry, gtCavalry, 3, 2},
    {"Cavalry Div", fptCavalry, gtCavalry, 3, 1},
    {"Cavalry", fptCavalry, gtCavalry, 3, 3},
    {"Cavalry Div", fptCavalry, gtCavalry, 3, 2},
    {"Paratroop", fptParatroop, gtInfantry, 4, 5},
    {"Paratroop Div", fptParatroop, gtInfantry, 4, 3},
    {"Air Landing", fptAirLanding, gtInfantry, 4, 2},
    {"Air Cav", fptAirCav, gtCavalry, 5, 8},
    {"Marine", fptMarine, gtInfantry, 3, 5},
    {"Marine Div", fptMarine, gtInfantry, 3, 3},
    {"Mountain", fptMountain, gtInfantry, 3, 4},
    {"Mountain Div", fptMountain, gtInfantry, 3, 2},
    {"Ski Div", fptSki, gtInfantry, 3, 2},
    {"Engineer Div", fptEngineer, gtInfantry, 5, 3},
    {"Infantry HQ", fptInfantryHQ, gtInfantry, 3, 5},
    {"Armor HQ", fptArmorHQ, gtArmor, 4, 8},
    {"Militia", fptMilitia, gtInfantry, 1, 2},
    {"Territorial", fptTerritorial, gtInfantry, 1, 2},
    {"Garrison", fptGarrison, gtInfantry, 2, 2},
    {"Motorized", fptMotorized, gtInfantry, 3, 4},
    {"Motorized Div", fptMotorized, gtInfantry, 3, 2},
    {"Mechanized", fptMechanized, gtArmor, 3, 5},
    {"Mechanized Div", fptMechanized, gtArmor, 3, 3},
    {"Armor", fptArmor, gtArmor, 4, 6},
    {"Armor Div", fptArmor, gtArmor, 4, 4},
    {"Armored Marine", fptArmor, gtArmor, 4, 4},
    {"Armored Paratroop", fptArmor, gtArmor, 5, 8},
    {"Field Artillery", fptFieldArtillery, gtArtillery, 3, 4},
    {"Field Artillery", fptFieldArtillery, gtArtillery, 3, 5},
    {"Field Artillery", fptFieldArtillery, gtArtillery, 4, 6},
    {"Anti-Tank", fptAntiTank, gtArtillery, 3, 3},
    {"Anti-Tank", fptAntiTank, gtArtillery, 3, 4},
    {"Anti-Tank", fptAntiTank, gtArtillery, 4, 5},
    {"Anti-Aircraft", fptAntiAir, gtArtillery, 3, 4},
    {"Anti-Aircraft", fptAntiAir, gtArtillery, 3, 5},
    {"Supply", fptSupply, gtSupply, 2, 3},
    {"Leader", fptLeader, gtInfantry, 0, 0},
    {"Chinese Warlord", fptWarlord, gtInfantry, 2, 2},
    {"Carrier", fptCarrier, gtShip, 6, 2},
    {"Light Carrier", fptCarrier, gtShip, 6, 1},
    {"Battleship", fptBattleship, gtShip, 6, 2},
    {"Cruiser", fptCruiser, gtShip, 5, 1},
    {"ASW Escort", fptASWEscort, gtShip, 2, 1},
    {"ASW Carrier", fptASWCarrier, gtShip, 3, 1},
    {"Amphibious", fptAmphibious, gtShip, 4, 3},
    {"Naval Transport", fptNavalTransport, gtShip, 3, 2},
    {"Liner", fptLiner, gtShip, 3, 2},
    {"Convoy", fptConvoy, gtShip, 4, 1},
    {"Submarine", fptSubmarine, gtSubmarine, 3, 1},
    {"Frogmen", fptFrogmen, gtFrogmen, 4, 1},
    {"Fighter", fptFighter, gtAir, 2, 2},
    {"Fighter", fptFighter, gtAir, 3, 3},
    {"Carrier Air", fptCarrierAir, gtAir, 4, 0},
    {"Carrier Air", fptCarrierAir, gtAir, 4, 1},
    {"Carrier Air", fptCarrierAir, gtAir, 4, 2},
    {"Naval Air", fptNavalAir, gtAir, 2, 2},
    {"Naval Air", fptNavalAir, gtAir, 3, 3},
    {"Naval Air", fptNavalAir, gtAir, 4, 4},
    {"Land Air", fptLandAir, gtAir, 2, 2},
    {"Land Air", fptLandAir, gtAir, 3, 3},
    {"Land Air", fptLandAir, gtAir, 4, 4},
    {"Land Air", fptLandAir, gtAir, 5, 5},
    {"Air Transport", fptAirTransport, gtAir, 2, 2},
    {"Air Transport", fptAirTransport, gtAir, 3, 3},
    {"Air Transport", fptAirTransport, gtAir, 4, 4},
    {"SUB-Hunter", fptSubHunter, gtNone, 1, 1},
    {"V-Weapon", fptVWeapon, gtVWeapon, 1, 1},
    {"A-Bomb", fptABomb, gtABomb, 1, 1},
    {"Synthetic Oil", fptSynthOil, gtFactory, 6, 7},
    {"Factory Repair", fptFactoryRepair, gtFactory, 2, 4},
    {"Oil Repair", fptOilRepair, gtFactory, 2, 4},
    {"Naval Repair", fptNavalRepair, gtShip, 2, 0},
    {"Sub Repair", fptNavalRepairSub, gtSubmarine, 2, 0},
    {"Naval Construction", fptConstruction, gtShip, 0, 0},
    {"Sub Construction", fptConstructionSub, gtSubmarine, 0, 0},
    {"Pilot", fptPilot, gtPilot, 3, 2},
    {"Retrain Pilot", fptRetrainPilot, gtNone, 0, -1},
    {"Factory", fptFactory, gtFactory, 4, 8},
    {"1-Hexside Fort", fptFort, gtFort, 5, 2},
    {"Offensive", fptOffensive, gtOffensive, 3, 15},
};

// Indexed by the ordinal of TGearingType, the same number that the gearing records carry, so the
// order must follow that enumeration.
constexpr const char* kGearingNames[] = {
    "Infantry", "Cavalry", "Armor",  "Artillery", "Supply", "Ship",  "Submarine", "Frogmen",
    "Air",      "V-Weapon", "A-Bomb", "Pilot",     "Fort",   "Offensive", "Factory", "None"};

constexpr int Ord(TForcePool P) { return static_cast<int>(P); }
// The categories drawn from a force pool.
constexpr bool IsForcePoolCategory(TForcePool P) {
  // The gap between the two ranges is the convoy category, whose units BuildUnit creates instead
  // of drawing them.
  return PoolIn(P, fpInfantry, fpLiner) || PoolIn(P, fpSubmarine, fpSynthOil);
}
// The categories whose cost and turns are the table's.
constexpr bool TableCostCategory(TForcePool P) {
  // Their price does not depend on a single unit, so FillBuildRow shows one figure where other
  // categories may show a range.
  return P == fpConvoy || P == fpFactoryRepair || P == fpOilRepair || PoolIn(P, fpPilot, fpOffensive);
}
// The warships that BuildAheadCost charges by their total cost.
bool AheadNavalType(TUnitType T) {
  // The range runs from carriers to liners in the order of TUnitType, both ends included;
  // submarines and frogmen lie outside it and are named singly.
  return (T >= TUnitType::utCarrier && T <= TUnitType::utLiner) || T == TUnitType::utSubmarine ||
         T == TUnitType::utFrogmen;
}

// Equal ends give one number: 3 and 3 read "3", while 2 and 4 read "2-4".
std::string RangeText(int Low, int High) {
  return Low == High ? std::to_string(Low) : std::to_string(Low) + "-" + std::to_string(High);
}

}  // namespace

// No range check is made, so Pool must be a real category.
const TForcePoolInfo& ForcePoolInfo(TForcePool Pool) {
  return kForcePoolInfo[static_cast<std::size_t>(Ord(Pool))];
}

const char* GearingTypeName(TGearingType Type) {
  return kGearingNames[static_cast<std::size_t>(Type)];
}

// Answers for the local major power. Without a game or a local power an empty value goes on, and
// the types kept for certain powers then stay hidden.
bool ShowGearingType(const Session& session, TGearingType Type) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return ShowGearingType(session, local != nullptr ? std::optional(local->Value) : std::nullopt, Type);
}

// Decides whether a gearing type has a line in the gearing list: some types have one in every
// game, others need their optional rule, and a few need the right power as well. An empty Power
// equals no power, so those few come back false.
bool ShowGearingType(const Session& session, std::optional<TMajorCountries> Power,
                     TGearingType Type) {
  const auto on = [&session](TOptionalRule R) { return OptionOn(session, R); };
  const auto is = [Power](TMajorCountries M) { return Power == M; };
  using enum TOptionalRule;
  switch (Type) {
    case gtInfantry:
    case gtCavalry:
    case gtArmor:
    case gtShip:
    case gtSubmarine:
    case gtAir:
      return true;
    case gtArtillery:
      return on(Artillery);
    case gtSupply:
      return on(SupplyUnits);
    case gtFrogmen:
      // Both conditions count: the rule must be in play and the power must be one of these three.
      return on(Frogmen) && (is(TMajorCountries::mcItaly) || is(TMajorCountries::mcJapan) ||
                             is(TMajorCountries::mcCommonwealth));
    case gtVWeapon:
      return on(VWeapons) && is(TMajorCountries::mcGermany);
    case gtABomb:
      return on(AtomicBombs) && is(TMajorCountries::mcUnitedStates);
    case gtPilot:
      return on(Pilots);
    case gtFactory:
      // Factories and synthetic oil plants share this gearing type, so either rule is enough to
      // show it.
      return on(FactoryConstruction) || on(SyntheticOilPlants);
    case gtFort:
      return on(Fortifications);
    case gtOffensive:
      return on(Offensive);
    case gtNone:
      return false;
  }
  return false;
}

// Turns the stored byte into a limit, with 255 standing for unlimited, which comes back as an
// empty value. Destroy caps real counts at 254 so that they cannot be read this way.
std::optional<int> StoredGearingLimit(std::uint8_t Stored) {
  if (Stored == 255) return std::nullopt;
  return Stored;
}

// Halves is what was built before the build in question, counted double so that a convoy can weigh
// half a ship. With a limit of 2, an infantry build passes at 4 halves (4 <= 5) and is refused at
// 6, which allows three in all. Forts get a wider margin: with the same limit 8 halves pass (8 <=
// 9) and 10 do not, which allows five.
bool GearingAllows(std::optional<int> Limit, TGearingType Type, int Halves) {
  if (Type == gtNone || !Limit) return true;
  const int marginHalves = Type == gtFort ? 5 : 1;
  return Halves <= 2 * *Limit + marginHalves;
}

// C is the unit's own cost and Total, when given, a warship's whole cost. One year ahead, a unit
// of cost 3 comes to (9 + 1) / 2 = 5, and a ship of cost 2 with total 5 to 2 + 3 = 5; two years
// ahead they come to 6 and 7. The halves round up. The floor is Years + 1, so even a unit that
// costs nothing has a price ahead.
int BuildAheadCostOf(int C, std::optional<int> Total, int Years) {
  if (Years <= 0) return C;
  if (Total) {
    if (Years == 1) return std::max(C + (*Total + 1) / 2, 2);
    return std::max(C + *Total * (Years - 1), Years + 1);
  }
  if (Years == 1) return std::max((3 * C + 1) / 2, 2);
  return std::max(C * Years, Years + 1);
}

// Passes a total only for the types AheadNavalType names; any other unit, naval or not, is priced
// from its own cost. With Years at 0 the result is plainly that cost, so BuildUnit can call it for
// builds of this year too.
int BuildAheadCost(const TUnit& U, int Years) {
  std::optional<int> total;
  if (const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
      ship != nullptr && AheadNavalType(U.UnitType())) {
    total = ship->Cost1Cost2();
  }
  return BuildAheadCostOf(U.Cost(), total, Years);
}

// --- The form ---------------------------------------------------------------------

TProductionForm::TProductionForm(Session& session, const TProductionData& Prod)
    : ProdData(Prod), session_(session) {
  GiftShipsLeft = UseDestroyersCount(session_);
  TKROVGame* game = session_.Game();
  if (game != nullptr && game->LocalMajorPower() != nullptr) {
    // The dialog works on its own copy of the counters. BuildUnit raises the copy, and the
    // session's counters change when Destroy writes it back.
    Pending = session_.buildCounters[static_cast<std::size_t>(game->LocalMajorPower()->Value)];
  }
}

TProductionForm::~TProductionForm() {
  // The viewer is let go only while this dialog holds it.
  if (TGameStackViewer* viewer = BoundViewer()) {
    viewer->OwnStack().Clear();
    viewer->Unbind();
  }
}

// Gives the viewer while it is still served by this dialog's StackViewerProd, and null when the
// panels are gone or another server has taken it over. The destructor relies on this to leave a
// viewer alone that now shows something else.
TGameStackViewer* TProductionForm::BoundViewer() const {
  // The panels may be gone before the dialog (a session freed whole).
  const std::shared_ptr<TUnitPanels> panels = panels_.lock();
  if (panels == nullptr) return nullptr;
  TGameStackViewer& viewer = panels->GetItem(kProductionViewer);
  return viewer.SVr == &StackViewerProd ? &viewer : nullptr;
}

// Loads the units of a category into the shared viewer, binds the viewer on first use and selects
// the first unit. viewerUnits_ and the shown stack are filled in the same order, because the
// selection comes back as an index that is looked up in viewerUnits_. UpdatingUnitCount stays
// raised meanwhile, so BuildUnitsSelectCell ignores a selection made by the refresh itself.
void TProductionForm::FillViewer(TForcePool Pool) {
  ++UpdatingUnitCount;
  viewerUnits_ = ViewerUnits(Pool);
  // Repairs and constructions are picked ship by ship or site by site. Units from a force pool are
  // drawn by lot, so for them the viewer is for looking at and takes no choice.
  viewerSelectable_ = PoolIn(Pool, fpFactoryRepair, fpConstructionSub);
  viewerFilled_ = true;
  UnitPanelsOf(session_);
  // Kept beside the session's own pointer so that BoundViewer can find out later whether the
  // panels still exist.
  panels_ = session_.view.unitPanels;
  TGameStackViewer& viewer = session_.view.unitPanels->GetItem(kProductionViewer);
  if (viewer.SVr != &StackViewerProd) {
    StackViewerProd.SVZoomLevel = kViewerZoom;
    viewer.AssignServerAndUnitData(&StackViewerProd, &UnitData);
    // The handler holds a pointer to this dialog, which is one reason the destructor must unbind
    // the viewer.
    StackViewerProd.OnMoveOverUnit = [this](TStackViewer&, std::int32_t Index) {
      StackViewerProdMoveOverUnit(Index);
    };
  }
  viewer.SetUpdatingStack(true);
  TUnitStack& shown = viewer.OwnStack();
  {
    // One rebuild for the whole list.
    TStackObserver* observer = shown.OnChanged();
    shown.SetOnChanged(nullptr);
    shown.Clear();
    for (TUnit* u : viewerUnits_) shown.Append(u);
    shown.SetOnChanged(observer);
  }
  viewer.UpdateStackViewerStack();
  StackViewerProd.SetReadOnly(!viewerSelectable_);
  StackViewerProd.ClearSelection();
  // An empty list has no current item, which -1 stands for; otherwise the first unit is selected
  // at once, so a repair can be bought without a click in the viewer.
  StackViewerProd.ItemIndex = StackViewerProd.Count() > 0 ? 0 : -1;
  if (StackViewerProd.ItemIndex == 0) StackViewerProd.SelectItem(0, true);
  viewer.SetUpdatingStack(false);
  --UpdatingUnitCount;
  // A negative index means no unit under the pointer, and the data panel then falls back on the
  // current item.
  StackViewerProdMoveOverUnit(-1);
}

// Shows the units of the chosen category. A call during a refresh is dropped, since it would start
// a second filling inside the first.
void TProductionForm::BuildUnitsSelectCell(TForcePool Pool) {
  if (UpdatingUnitCount > 0) return;
  FillViewer(Pool);
  OldForcePool = Pool;
  Notify();
}

// The unit that a repair or construction would be bought for, or null when the category takes no
// choice. The viewer's item is first turned into an index of viewerUnits_ and checked against both
// ends, which covers an empty list as well.
TUnit* TProductionForm::SelectedViewerUnit() const {
  if (!viewerSelectable_) return nullptr;
  const std::int32_t index = StackViewerProd.GetItem(StackViewerProd.ItemIndex);
  return index >= 0 && static_cast<std::size_t>(index) < viewerUnits_.size()
             ? viewerUnits_[static_cast<std::size_t>(index)]
             : nullptr;
}

// Keeps a single unit selected: the old selection goes before the new one is made. Clicks outside
// the list, or in a category without choice, change nothing.
void TProductionForm::StackViewerProdClick(std::int32_t Item) {
  if (!viewerSelectable_ || Item < 0 || Item >= StackViewerProd.Count()) return;
  StackViewerProd.ClearSelection();
  StackViewerProd.SelectItem(Item, true);
  StackViewerProd.ItemIndex = Item;
  StackViewerProdMoveOverUnit(-1);
  Notify();
}

void TProductionForm::StackViewerProdMoveOverUnit(std::int32_t StackIndex) {
  std::int32_t index = StackIndex;
  if (index < 0) index = StackViewerProd.GetItem(StackViewerProd.ItemIndex);
  const TUnit* u = index >= 0 && static_cast<std::size_t>(index) < viewerUnits_.size()
                       ? viewerUnits_[static_cast<std::size_t>(index)]
                       : nullptr;
  ShowUnitData(session_, UnitData, u);
}

// The price of one given unit before it is bought. It must agree with what BuildUnit charges,
// because BuildButEnabled uses it to decide whether the points suffice. The United States pays one
// point more to repair a gift ship, so a repair of cost 2 comes to 3.
int TProductionForm::UnitBuildCost(TForcePool Pool, const TUnit& U) const {
  if (Pool == fpNavalRepair || Pool == fpNavalRepairSub) {
    const bool usGift = Power().Value == TMajorCountries::mcUnitedStates && U.IsGiftSCS();
    return U.Cost() + (usGift ? 1 : 0);
  }
  if (Pool == fpConstruction || Pool == fpConstructionSub) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
    return ship != nullptr ? ship->Cost2() : U.Cost();
  }
  return ForcePoolInfo(Pool).Cost;
}

// CanBuild tests repairs and constructions against the cheapest unit, so here the selected one is
// tested too. With 2 points left and ships costing 1 and 3, the category passes, but the button
// goes off while the dearer ship is selected. When the viewer shows another category there is no
// selection to test, and CanBuild decides alone.
bool TProductionForm::BuildButEnabled(TForcePool Pool) const {
  if (!CanBuild(Pool)) return false;
  if (!PoolIn(Pool, fpFactoryRepair, fpConstructionSub)) return true;
  if (!viewerFilled_ || OldForcePool != Pool) return true;
  const TUnit* u = SelectedViewerUnit();
  return u != nullptr && UnitBuildCost(Pool, *u) <= RemainingBuildPoints;
}

TMajorCountry& TProductionForm::Power() const {
  // The local major power decides; a dialog read back from a saved game
  // finds it once the game is whole.
  TKROVGame* game = session_.Game();
  TMajorCountry* power = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (power == nullptr) throw std::logic_error("the production dialog needs a local major power");
  return *power;
}

// Fills the lists before the dialog appears. Points and the starting record come in only while
// UndoTable is empty: on a second showing with builds standing, a fresh start would hand back the
// points already spent.
void TProductionForm::Show() {
  SupplyUnitsCost = 0;
  FillGearingLimits();
  FillBuildList(false);
  if (UndoTable.Count() == 0) {
    // StartProduction: the power's production travels in record 569, whose
    // effect every computer applies.
    RemainingBuildPoints = ProdData.BPAvailable;
    TRL_PrSt record;
    record.MajPow = static_cast<std::uint8_t>(Power().Value);
    // The field holds 16 bits, so the figure is clamped before the cast: 70000 would travel as
    // 65535 instead of wrapping round.
    record.Production = static_cast<std::uint16_t>(std::clamp(ProdData.BPAvailable, 0, 65535));
    MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  }
  Notify();
}

// What was built so far in half units, the measure GearingAllows expects. Ships are counted in
// halves from the start because of the convoys; the other types are counted whole and doubled
// here.
int TProductionForm::GearingHalves(TGearingType Type) const {
  if (Type == gtShip) return ShipHalvesBuilt;
  if (Type == gtNone) return 0;
  return 2 * GearingBuilt[static_cast<std::size_t>(Type)];
}

// Compares this turn's builds with the limit stored on the power. The limit itself does not change
// while the dialog is open, as Destroy records the new ones at the end.
bool TProductionForm::GearingLimitHolds(TForcePool Pool) const {
  const TGearingType type = ForcePoolInfo(Pool).Gearing;
  if (type == gtNone) return true;
  return GearingAllows(StoredGearingLimit(Power().Gearing[static_cast<std::size_t>(type)]), type,
                       GearingHalves(type));
}

// A supply unit must be covered by resources fit for it. The cost of the supply units bought so
// far plus this one is divided by the production multiple and rounded up: 3 + 3 points at a
// multiple of 1.25 give 4.8, so 5 resources are needed. The map's usable resources are then
// counted against that.
bool TProductionForm::SupplyOilAvailable(TForcePool Pool, int Cost) const {
  if (Pool != fpSupply) return true;
  const double multiple = ProdData.PMultiple;
  int needed = 0;
  // Guards the division; needed stays 0 when there is no multiple.
  if (multiple > 0) {
    const double exact = (SupplyUnitsCost + Cost) / multiple;
    needed = static_cast<int>(exact);
    if (needed < exact) ++needed;
  }
  int sites = 0;
  if (session_.map) {
    const TGameResList& list = session_.map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const TGameRes* res = const_cast<TSite*>(list.GetItem(i))->AsResource();
      if (res != nullptr && res->CanUseForSupplyUnit()) ++sites;
    }
  }
  return sites >= needed;
}

namespace {
// An empty value means unlimited, so it counts as available; a stored 0 does not.
bool AnyAvailable(const std::optional<int>& Units) { return !Units || *Units > 0; }
}  // namespace

// Tells whether the category can be built for this year. It reads the figures that FillBuildList
// and FillBuildRow left, so those must be current.
bool TProductionForm::CanBuild(TForcePool Pool) const {
  const std::size_t i = static_cast<std::size_t>(Ord(Pool));
  const bool available = AnyAvailable(AvailableUnits[i]) && !(Pool == fpFactory && FactoryBuiltThisTurn);
  const int y = BuildAheadYears[i];
  // The player picks the ship to repair or finish, so the cheapest one decides. Other units are
  // drawn by lot and the dearest might come up: with costs from 2 to 4 and 3 points left, the
  // build is refused.
  const int c = PoolIn(Pool, fpNavalRepair, fpConstructionSub) ? MinCost[i] : MaxCost[i];
  if (!available || c > RemainingBuildPoints || !SupplyOilAvailable(Pool, c)) return false;
  // These two have no gearing type, and neither is held back by a year ahead.
  if (Pool == fpSubHunter || Pool == fpRetrainPilot) return true;
  // A category that offers units of a later year goes through CanBuildAhead instead, so the two
  // methods do not both allow the same row.
  return GearingLimitHolds(Pool) && y == 0;
}

// The counterpart of CanBuild for units of a later year. MaxCost then holds the price ahead, not
// the plain cost, because FillBuildRow swaps it in when BuildAheadYears is 1 or more.
bool TProductionForm::CanBuildAhead(TForcePool Pool) const {
  const std::size_t i = static_cast<std::size_t>(Ord(Pool));
  if (Pool == fpRetrainPilot || !AnyAvailable(AvailableUnits[i])) return false;
  if (Pool == fpFactory && FactoryBuiltThisTurn) return false;
  const int y = BuildAheadYears[i];
  const int c = MaxCost[i];
  return y >= 1 && c <= RemainingBuildPoints && SupplyOilAvailable(Pool, c) &&
         GearingLimitHolds(Pool);
}

bool TProductionForm::SupplyLabelVisible(TForcePool Pool) const {
  return Pool == fpSupply && !CanBuild(Pool);
}

// The units of a category that count for the given number of years ahead, 0 being this year.
// FillBuildRow takes its ranges from this list and CountBuildAhead its numbers.
std::vector<TUnit*> TProductionForm::CategoryUnits(TForcePool Pool, int Years) const {
  std::vector<TUnit*> units;
  const std::unique_ptr<TUnitStack> stack =
      Power().GetForcePoolStack(Pool, static_cast<std::uint8_t>(Years));
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    // Militia and territorials are left out of building ahead.
    if (Years > 0 && (u->StoredUnitType() == TUnitType::utMilitia ||
                      u->StoredUnitType() == TUnitType::utTerritorial)) {
      continue;
    }
    // For this year a unit must be legal, and ships that stand as replacements for others are
    // passed over, the same test that CountAvailableNow makes.
    if (Years == 0) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      if (!u->Legal() || (ship != nullptr && ship->Replacement())) continue;
    }
    units.push_back(u);
  }
  return units;
}

namespace {

// The power's ships in the repair pool (Subs: the submarines) or in the
// construction pool, whose country has a force-pool owner.
std::vector<TUnit*> RepairOrConstruction(const TMajorCountry& Power, bool Construction, bool Subs,
                                         bool WithAllies) {
  std::vector<TUnit*> found;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    if (sub == nullptr || sub->ForcePoolMP() == nullptr) continue;
    const TMajorCountry* owner = sub->ForcePoolMP();
    // With allies, the ships of the Commonwealth and France join the power's own; callers ask for
    // this for repairs by the United States under its entry option.
    const bool mine = owner == &Power ||
                      (WithAllies && (owner->Value == TMajorCountries::mcCommonwealth ||
                                      owner->Value == TMajorCountries::mcFrance));
    if (!mine) continue;
    TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      TUnit* u = units.GetItem(j);
      if (!u->IsNavalUnit() || (Construction ? !u->InConstruction : !u->NeedsRepair)) continue;
      // Keeps submarines and surface ships apart, since they are separate categories with separate
      // gearing.
      if ((u->UnitType() == TUnitType::utSubmarine) != Subs) continue;
      found.push_back(u);
    }
  }
  return found;
}

bool IsEngineerType(TUnitType T) {
  return T == TUnitType::utEngineer || T == TUnitType::utMotorizedEngineer ||
         T == TUnitType::utMarineEngineer;
}

// An engineer of any power on the side will do, not just one of the repairing power. A hex without
// a stack gives false.
bool EngineerOfSideIn(TSmallPoint Hex, TSides Side) {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u != nullptr && IsEngineerType(u->UnitType()) && u->Side() == Side) return true;
  }
  return false;
}

// The power's damaged factories (Oil: oil wells) in the repair pool that it
// may repair now: a factory usable by it in a hex its side controls; under
// construction engineers only with an engineer of its side in the hex.
std::vector<TUnit*> RepairableSites(const Session& session, const TMajorCountry& Power, bool Oil) {
  std::vector<TUnit*> found;
  // Without the stacks or the map no site can be checked, and the list stays empty.
  const TUnitStack* repair = session.unitStacks ? session.unitStacks->RepairStack.get() : nullptr;
  if (repair == nullptr || !session.map) return found;
  const bool engineers = OptionOn(session, TOptionalRule::ConstructionEngineers);
  for (std::int32_t i = 0; i < repair->Count(); ++i) {
    TUnit* u = repair->GetItem(i);
    if (u == nullptr || !u->NeedsRepair || u->ControllingMajorPower() != &Power) continue;
    TSmallPoint hex{};
    if (Oil) {
      if (u->UnitType() != TUnitType::utOilRepair) continue;
      hex = static_cast<const TLocationUnit*>(u)->NewLocationHex;
    } else {
      const auto* factory = dynamic_cast<const TDamagedFactoryUnit*>(u);
      if (factory == nullptr || !factory->Usable()) continue;
      hex = factory->NewLocationHex;
      // The hex must be proved legal first, because the map is asked about it in the second half
      // of the condition.
      if (!TMap::LegalHex(hex.x, hex.y) ||
          session.map->GetHexControlSide(hex.x, hex.y) != Power.Side()) {
        continue;
      }
    }
    if (engineers && !EngineerOfSideIn(hex, Power.Side())) continue;
    found.push_back(u);
  }
  return found;
}

}  // namespace

// The units that the player may choose from in the repair and construction categories; other
// categories give an empty list. The viewer shows this list, and DrawAuxiliaryCruiser draws from
// it.
std::vector<TUnit*> TProductionForm::RepairCandidates(TForcePool Pool) const {
  switch (Pool) {
    case fpFactoryRepair:
      return RepairableSites(session_, Power(), false);
    case fpOilRepair:
      return RepairableSites(session_, Power(), true);
    case fpNavalRepair:
    case fpNavalRepairSub: {
      const bool withAllies = Power().Value == TMajorCountries::mcUnitedStates &&
                              USEntryOptions(session_).OptionChosen(TUSEntryOption::useRepair);
      return RepairOrConstruction(Power(), false, Pool == fpNavalRepairSub, withAllies);
    }
    case fpConstruction:
    case fpConstructionSub:
      return RepairOrConstruction(Power(), true, Pool == fpConstructionSub, false);
    default:
      return {};
  }
}

// Convoys, pilots, factories, forts and offensives are created when they are bought, so there is
// nothing to show for them beforehand.
std::vector<TUnit*> TProductionForm::ViewerUnits(TForcePool Pool) const {
  if (Pool == fpConvoy || PoolIn(Pool, fpPilot, fpOffensive)) return {};
  if (PoolIn(Pool, fpFactoryRepair, fpConstructionSub)) return RepairCandidates(Pool);
  return CategoryUnits(Pool, BuildAheadYears[static_cast<std::size_t>(Ord(Pool))]);
}

// Counts a category's units on the map and off it for the last two columns. A unit that still
// waits in the force pool falls under neither, because off the map means in production, interned,
// in the reserve pool or in need of repair.
std::pair<int, int> TProductionForm::MapCounts(TForcePool Pool) const {
  int onMap = 0;
  int offMap = 0;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    if (sub == nullptr || sub->ForcePoolMP() != &Power()) continue;
    TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      const TUnit* u = units.GetItem(j);
      if (u == nullptr || u->ForcePool() != Pool) continue;
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      // One convoy unit may stand for several points: a unit of 3 adds 3 to the column, not 1.
      const int count = Pool == fpConvoy && ship != nullptr ? ship->Convoy() : 1;
      if (u->OnMap) {
        onMap += count;
      } else if (u->InProduction || u->Interned || u->InReservePool || u->NeedsRepair) {
        offMap += count;
      }
    }
  }
  // Available pilots and offensives are also kept as plain numbers on the power, so they are added
  // to whatever units were found.
  if (Pool == fpPilot) onMap += Power().AvailablePilots;
  if (Pool == fpOffensive) onMap += Power().Offensives;
  return {onMap, offMap};
}

// Adds one to a category for each unit that could be drawn from the force pool this year. It adds
// to what AvailableUnits already holds, so FillBuildList sets the counts to zero first.
void TProductionForm::CountAvailableNow() {
  const bool territorials = OptionOn(session_, TOptionalRule::Territorials);
  const bool vichy = Power().Value == TMajorCountries::mcVichyFrance;
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TSubCountry* sub = all.GetItem(i)->AsSubCountry();
    if (sub == nullptr || !sub->LegalCountry()) continue;
    // A country may belong to another power's force pool and still owe its territorials to this
    // one. From such a country only the territorial units are counted.
    const bool territorialOnly = sub->ForcePoolMP() != &Power() && territorials &&
                                 sub->ControllingTerritorialCountry() == &Power();
    if (sub->ForcePoolMP() != &Power() && !territorialOnly) continue;
    TCountryUnitList& units = sub->CUnits();
    for (std::int32_t j = 0; j < units.Count(); ++j) {
      TUnit* u = units.GetItem(j);
      const bool territorial = u->StoredUnitType() == TUnitType::utTerritorial;
      if (territorialOnly && !territorial) continue;
      // Vichy France builds ships and territorials but no other units from these lists.
      if (vichy && !u->IsNavalUnit() && !territorial) continue;
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      if (!u->InForcePool || !u->Legal() || (ship != nullptr && ship->Replacement())) continue;
      auto& count = AvailableUnits[static_cast<std::size_t>(Ord(u->ForcePool()))];
      count = count.value_or(0) + 1;
    }
  }
}

// Sets the number of sites and ships to repair or finish, from the same searches that
// RepairCandidates uses.
void TProductionForm::CountRepairsAndConstruction() {
  const bool withAllies = Power().Value == TMajorCountries::mcUnitedStates &&
                          USEntryOptions(session_).OptionChosen(TUSEntryOption::useRepair);
  const auto set = [this](TForcePool P, std::size_t N) {
    if (N > 0) AvailableUnits[static_cast<std::size_t>(Ord(P))] = static_cast<int>(N);
  };
  set(fpFactoryRepair, RepairableSites(session_, Power(), false).size());
  set(fpOilRepair, RepairableSites(session_, Power(), true).size());
  set(fpNavalRepair, RepairOrConstruction(Power(), false, false, withAllies).size());
  set(fpNavalRepairSub, RepairOrConstruction(Power(), false, true, withAllies).size());
  set(fpConstruction, RepairOrConstruction(Power(), true, false, false).size());
  set(fpConstructionSub, RepairOrConstruction(Power(), true, true, false).size());
}

// Finds, for each group of categories with nothing to build this year, the nearest later year that
// has units. The group decides together: if Infantry Div still has a unit now, Infantry is not
// offered ahead either. It needs the counts for this year, so it runs after them.
void TProductionForm::CountBuildAhead() {
  const TKROVGame* game = session_.Game();
  const int year = game->Year();
  if (!Power().CanBuildAhead() || year > 1952) return;
  for (int typeOrd = static_cast<int>(fptInfantry); typeOrd <= static_cast<int>(fptSynthOil);
       ++typeOrd) {
    const auto type = static_cast<TForcePoolType>(typeOrd);
    if (type == fptLeader || type == fptVWeapon || type == fptABomb) continue;
    std::vector<TForcePool> pools;
    bool anyNow = false;
    for (int p = Ord(fpInfantry); p <= Ord(fpSynthOil); ++p) {
      const auto pool = static_cast<TForcePool>(p);
      if (ForcePoolInfo(pool).Type != type) continue;
      pools.push_back(pool);
      if (AnyAvailable(AvailableUnits[static_cast<std::size_t>(p)]) &&
          AvailableUnits[static_cast<std::size_t>(p)].has_value()) {
        anyNow = true;
      }
    }
    if (anyNow || pools.empty()) continue;
    // The search reaches no further than 1953: in 1943 it tries 1 to 10 years ahead, in 1952 just
    // one.
    for (int n = 1; n <= 1953 - year; ++n) {
      bool found = false;
      for (const TForcePool pool : pools) {
        const std::size_t count = CategoryUnits(pool, n).size();
        if (count == 0) continue;
        found = true;
        // One build ahead per category and showing, also after a recount.
        const bool builtAhead =
            std::any_of(UndoTable.Items().begin(), UndoTable.Items().end(),
                        [pool](const TProductionUndo& e) { return e.UForcePool == pool && e.UBuiltAhead; });
        AvailableUnits[static_cast<std::size_t>(Ord(pool))] = builtAhead ? 0 : static_cast<int>(count);
      }
      if (found) {
        // Each category of the group gets the year, even one without units in it, so CanBuild
        // closes the whole group for ordinary builds.
        for (const TForcePool pool : pools) BuildAheadYears[static_cast<std::size_t>(Ord(pool))] = n;
        break;
      }
    }
  }
}

// Counts everything anew and builds the rows. The order matters: zeros first, then this year's
// units, repairs, pilots and the unlimited categories, and building ahead last, since it looks at
// what the others left. With ComputeOnly the figures are renewed and the rows on screen stay as
// they are.
void TProductionForm::FillBuildList(bool ComputeOnly) {
  ++UpdatingUnitCount;
  AvailableUnits.fill(0);
  BuildAheadYears.fill(0);
  CountAvailableNow();
  CountRepairsAndConstruction();
  if (OptionOn(session_, TOptionalRule::Pilots)) {
    AvailableUnits[static_cast<std::size_t>(Ord(fpRetrainPilot))] = Power().AvailablePilots;
  }
  // An empty value marks these as unlimited. Points and gearing still restrict them, and factories
  // have their own limit of one a turn.
  for (const TForcePool P : {fpConvoy, fpPilot, fpFactory, fpFort1, fpOffensive}) {
    AvailableUnits[static_cast<std::size_t>(Ord(P))] = std::nullopt;
  }
  CountBuildAhead();
  for (int p = 0; p < kForcePoolCount; ++p) {
    TBuildRow row{static_cast<TForcePool>(p), {}};
    FillBuildRow(row);  // the cost ranges serve the checks even unshown
    if (ComputeOnly) continue;
    if (p == 0) Rows.clear();
    const auto pool = static_cast<TForcePool>(p);
    const std::size_t i = static_cast<std::size_t>(p);
    if (!ForcePoolLegal(session_, pool) || !AnyAvailable(AvailableUnits[i]) ||
        !Power().CanBuildForcePool(pool)) {
      continue;
    }
    // The player's filter hides the rows that offer nothing until a later year; their figures have
    // been computed all the same.
    if (OnlyNowBuildable && BuildAheadYears[i] >= 1) continue;
    Rows.push_back(row);
  }
  --UpdatingUnitCount;
}

// Works out one category's figures, stores them in the cost and time arrays, and writes the cells.
// A category without units keeps zeros in the arrays and shows "N/A", and its count of 0 is what
// stops a build.
void TProductionForm::FillBuildRow(TBuildRow& Row) {
  const TForcePool pool = Row.Pool;
  const std::size_t i = static_cast<std::size_t>(Ord(pool));
  const TForcePoolInfo& info = ForcePoolInfo(pool);
  const int y = BuildAheadYears[i];
  std::string cost = "N/A";
  std::string turns = "N/A";
  int minC = 0, maxC = 0, minT = 0, maxT = 0;
  if (TableCostCategory(pool) || pool == fpRetrainPilot) {
    minC = maxC = info.Cost;
    minT = maxT = info.Turns;
    cost = std::to_string(info.Cost);
    turns = std::to_string(info.Turns);
  } else if (PoolIn(pool, fpNavalRepair, fpConstructionSub)) {
    const bool construction = pool == fpConstruction || pool == fpConstructionSub;
    const bool subs = pool == fpNavalRepairSub || pool == fpConstructionSub;
    const bool usGift = Power().Value == TMajorCountries::mcUnitedStates;
    bool any = false;
    for (TUnit* u : RepairOrConstruction(Power(), construction, subs, false)) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(u);
      // A ship under construction has its first part paid already, so the second cost is the one
      // shown and charged.
      int c = construction && ship != nullptr ? ship->Cost2() : u->Cost();
      if (!construction && usGift && u->IsGiftSCS()) ++c;
      const int t = u->Time();
      minC = any ? std::min(minC, c) : c;
      maxC = any ? std::max(maxC, c) : c;
      minT = any ? std::min(minT, t) : t;
      maxT = any ? std::max(maxT, t) : t;
      any = true;
    }
    if (any) cost = RangeText(minC, maxC);
    // A repair takes the table's turns whatever the ship, while a construction takes the ship's
    // own time.
    if (!construction) {
      minT = maxT = info.Turns;
      turns = std::to_string(info.Turns);
    } else if (any) {
      turns = RangeText(minT, maxT);
    }
  } else {
    std::vector<TUnit*> units = CategoryUnits(pool, y);
    bool any = false;
    int minA = 0, maxA = 0;
    for (TUnit* u : units) {
      const int c = u->Cost();
      const int a = BuildAheadCost(*u, y);
      const int t = u->Time();
      minC = any ? std::min(minC, c) : c;
      maxC = any ? std::max(maxC, c) : c;
      minA = any ? std::min(minA, a) : a;
      maxA = any ? std::max(maxA, a) : a;
      minT = any ? std::min(minT, t) : t;
      maxT = any ? std::max(maxT, t) : t;
      any = true;
    }
    if (any) {
      if (y == 0) {
        cost = RangeText(minC, maxC);
        turns = RangeText(minT, maxT);
      } else {
        // The price ahead stands first and the plain one in brackets. A unit of cost 3 and time 2,
        // one year ahead, reads "5 (3)" for the cost and "3 (2)" for the turns.
        cost = RangeText(minA, maxA) + " (" + RangeText(minC, maxC) + ")";
        turns = RangeText(minT + y, maxT + y) + " (" + RangeText(minT, maxT) + ")";
        // What the checks compare with the points left: the dearest unit
        // built ahead, warships by their whole cost.
        minC = minA;
        maxC = maxA;
      }
    }
  }
  MinCost[i] = minC;
  MaxCost[i] = maxC;
  MinTime[i] = minT;
  MaxTime[i] = maxT;
  const std::optional<int>& available = AvailableUnits[i];
  const auto [onMap, offMap] = MapCounts(pool);
  // The order of the cells is the order of the columns: name, cost, turns, gearing, available,
  // built, on the map and off it.
  Row.Cells = {info.Name,
               cost,
               turns,
               GearingTypeName(info.Gearing),
               available ? std::to_string(*available) : std::string("Unlimited"),
               std::to_string(Built[i]),
               std::to_string(onMap),
               std::to_string(offMap)};
}

// Writes the gearing list: this turn's limit, what was built, and the limit that follows from it
// for the next turn. It needs a game, whose turn names head the columns.
void TProductionForm::FillGearingLimits() {
  GearingRows.clear();
  const TKROVGame* game = session_.Game();
  const int turn = static_cast<int>(game->Turn());
  // There are six turns in a year, so the one after turn 5 is turn 0.
  GearingRows.push_back({"Type", std::string(TurnName(static_cast<TTurn>(turn))), "Built",
                         std::string(TurnName(static_cast<TTurn>((turn + 1) % 6)))});
  for (int g = 0; g < kGearingCount; ++g) {
    const auto type = static_cast<TGearingType>(g);
    if (!ShowGearingType(session_, type)) continue;
    // The same allowance as in GearingAllows, here in whole units. A stored limit of 2 shows as 3
    // for most types and as 5 for forts.
    const int margin = type == gtFort ? 3 : 1;
    const std::optional<int> limit = StoredGearingLimit(Power().Gearing[static_cast<std::size_t>(g)]);
    // Halves round up: a cruiser and a convoy make 3 halves and show as 2 ships. Destroy rounds
    // alike, so the last column agrees with what will be recorded.
    const int built = type == gtShip ? (ShipHalvesBuilt + 1) / 2 : GearingBuilt[static_cast<std::size_t>(g)];
    GearingRows.push_back({GearingTypeName(type),
                           limit ? std::to_string(*limit + margin) : std::string("Unlimited"),
                           std::to_string(built), std::to_string(built + margin)});
  }
}

// Brings the dialog up to date after a change. Recreate counts the units again and may add or drop
// rows; without it the existing rows are refreshed from the counts as they stand, which is enough
// when no category ran out.
void TProductionForm::UpdateUnits(bool Recreate) {
  if (Recreate) {
    FillBuildList(false);
  } else {
    for (TBuildRow& row : Rows) FillBuildRow(row);
  }
  FillGearingLimits();
  // The viewer follows what the builds left of the category shown.
  if (viewerFilled_ && UpdatingUnitCount == 0) FillViewer(OldForcePool);
  Notify();
}

// Adds a build to the gearing counts, or takes it back with the same step. Surface ships, their
// repairs and their construction weigh two halves and a convoy one, all in ShipHalvesBuilt; the
// rest go by whole units under the gearing type of their category.
void TProductionForm::CountGearing(TForcePool Pool, bool Undo) {
  const int step = Undo ? -1 : 1;
  if (PoolIn(Pool, fpCarrier, fpLiner) || Pool == fpNavalRepair || Pool == fpConstruction) {
    ShipHalvesBuilt += 2 * step;
  } else if (Pool == fpConvoy) {
    ShipHalvesBuilt += step;
  } else {
    const TGearingType type = ForcePoolInfo(Pool).Gearing;
    if (type != gtNone) GearingBuilt[static_cast<std::size_t>(type)] += step;
  }
}

// Draws one unit by lot, each place in the stack being a possible pick. An empty stack gives null
// before the dice are touched, so no roll is spent on it.
TUnit* TProductionForm::ChooseForcePoolUnit(TForcePool Pool, int Years) {
  const std::unique_ptr<TUnitStack> stack =
      Power().GetForcePoolStack(Pool, static_cast<std::uint8_t>(Years));
  if (stack->Count() == 0) return nullptr;
  // Drawn here with the game's dice; the unit drawn travels in record 413.
  const std::int32_t pick = session_.Dice().GetRndRange(0, stack->Count() - 1);
  return stack->GetItem(pick);
}

// Auxiliary cruisers in the repair pool are not chosen singly: whichever one the player selected,
// the one repaired is drawn from all of them. Null when there is none.
TUnit* TProductionForm::DrawAuxiliaryCruiser() {
  std::vector<TUnit*> cruisers;
  for (TUnit* u : RepairCandidates(fpNavalRepair)) {
    if (u->UnitType() == TUnitType::utAuxiliaryCruiser) cruisers.push_back(u);
  }
  if (cruisers.empty()) return nullptr;
  // Drawn here with the game's dice; the unit drawn travels in records 414
  // and 413.
  const std::int32_t pick =
      session_.Dice().GetRndRange(0, static_cast<std::int32_t>(cruisers.size()) - 1);
  return cruisers[static_cast<std::size_t>(pick)];
}

// The button's way into BuildUnit, with a warning first when the game may end too soon. The
// longest time of the category counts: with 3 turns left and times from 2 to 4 the player is
// asked. For a construction the chosen ship's own time is used. An answer of no leaves everything
// unchanged.
void TProductionForm::BuildButClick(TForcePool Pool, bool Ahead, TUnit* Unit) {
  const std::size_t i = static_cast<std::size_t>(Ord(Pool));
  int t = MaxTime[i];
  if ((Pool == fpConstruction || Pool == fpConstructionSub) && Unit != nullptr) t = Unit->Time();
  if (TurnsLeft(session_) < t) {
    const char* text = MaxTime[i] == MinTime[i]
                           ? "That unit will not arrive until after the game is over.  Build it anyway?"
                           : "That unit may not arrive until after the game is over.  Build it anyway?";
    if (!session_.Messages().AskYesNo("production.after_game_end", text)) return;
  }
  BuildUnit(Pool, Ahead, Unit, true);
}

// Carries out one build: it finds the unit, charges its cost, sends it to production and notes it
// for undoing. It returns false before any points are charged when there is no unit to build. It
// does not check points or gearing itself, so the caller must have done so. Destroy calls it with
// Interactive false, which skips the refresh of the dialog.
bool TProductionForm::BuildUnit(TForcePool Pool, bool Ahead, TUnit* Unit, bool Interactive) {
  const std::size_t i = static_cast<std::size_t>(Ord(Pool));
  const int y = Ahead ? BuildAheadYears[i] : 0;
  const auto mp = static_cast<std::size_t>(Power().Value);
  (void)mp;
  TBuildCounters& pending = Pending;
  const TForcePoolInfo& info = ForcePoolInfo(Pool);
  auto lessOne = [this, i] {
    if (AvailableUnits[i]) AvailableUnits[i] = std::max(*AvailableUnits[i] - 1, 0);
  };
  TUnit* unit = nullptr;
  if (IsForcePoolCategory(Pool)) {
    unit = ChooseForcePoolUnit(Pool, y);
    if (unit == nullptr) return false;
    if (Ahead) {
      // The other units of that year are closed to this category, and CountBuildAhead upholds this
      // by looking in UndoTable.
      AvailableUnits[i] = 0;  // one build ahead per category
    } else {
      lessOne();
    }
    // Keeps the running sum that SupplyOilAvailable sets against the resources, so a second supply
    // unit has to be covered together with the first.
    if (Pool == fpSupply) SupplyUnitsCost += BuildAheadCost(*unit, y);
  } else if (Pool == fpConvoy) {
    ++pending.BuiltConvoys;
    const TCountryID id = Power().ID;
    // All convoy points bought in this dialog gather in one unit: the first purchase creates it
    // with 1 point, and each later one raises it, so three purchases leave a unit of 3.
    if (ConvoyBuilt == nullptr) {
      ConvoyBuilt = CreateConvoyUnit(session_, id, id, 1, true);
    } else if (auto* convoy = dynamic_cast<TNavalUnit*>(ConvoyBuilt)) {
      RecordConvoyPoints(session_, *convoy, static_cast<std::uint8_t>(convoy->Convoy() + 1));
    }
    unit = ConvoyBuilt;
  } else if (Pool == fpNavalRepair && Unit != nullptr &&
             Unit->UnitType() == TUnitType::utAuxiliaryCruiser) {
    // The drawn cruiser takes the place of the selected one, and cost and undo entry then follow
    // the drawn one.
    unit = DrawAuxiliaryCruiser();
    if (unit == nullptr) return false;
    lessOne();
  } else if (PoolIn(Pool, fpFactoryRepair, fpConstructionSub)) {
    unit = Unit;
    if (unit == nullptr) return false;
    lessOne();
  } else if (Pool == fpPilot) {
    ++pending.BuiltPilots;
    unit = CreateUnitOfType(session_, Power().ID, TUnitType::utPilot);
  } else if (Pool == fpFactory) {
    ++pending.BuiltFactories;
    unit = CreateFactoryUnit(session_, Power().ID, false, false, false, 0);
    // CanBuild and CanBuildAhead read this mark and refuse a second factory, although the category
    // is counted as unlimited.
    FactoryBuiltThisTurn = true;
  } else if (Pool == fpFort1) {
    ++pending.BuiltForts;
    unit = CreateFortUnit(session_, Power().ID);
  } else if (Pool == fpOffensive) {
    ++pending.BuiltOChits;
    unit = CreateUnitOfType(session_, Power().ID, TUnitType::utOffensive);
  } else if (Pool == fpRetrainPilot) {
    // Retraining has no unit and no gearing, so it changes the number of pilots by a record, makes
    // its own undo entry and returns. Its table cost is -1, so the subtraction gives a point back.
    if (Power().AvailablePilots == 0) return false;
    RecordPilots(session_, Power().Value, static_cast<std::uint16_t>(Power().AvailablePilots - 1));
    lessOne();
    RemainingBuildPoints -= info.Cost;
    UndoTable.Add(nullptr, Pool, info.Type, gtNone, false, false, 0);
    if (Interactive) UpdateUnits(false);
    return true;
  } else {
    return false;
  }

  int cost = 0;
  const bool usGift = Power().Value == TMajorCountries::mcUnitedStates;
  // Convoys, pilots, factories, forts and offensives: their units are made now to be shown and
  // undone, while the counters in Pending carry the purchase to the end of the phase.
  const bool endOfPhase = Pool == fpConvoy || PoolIn(Pool, fpPilot, fpOffensive);
  if (Pool == fpFactoryRepair || Pool == fpOilRepair || endOfPhase) {
    cost = info.Cost;
  } else if (Pool == fpNavalRepair || Pool == fpNavalRepairSub) {
    cost = unit->Cost() + (usGift && unit->IsGiftSCS() ? 1 : 0);
  } else if (Pool == fpConstruction || Pool == fpConstructionSub) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(unit);
    cost = ship != nullptr ? ship->Cost2() : unit->Cost();
  } else {
    // With y at 0 this is the unit's own cost; otherwise it is the price ahead. The drawn unit
    // counts, so the charge may be lower than the MaxCost that the check used.
    cost = BuildAheadCost(*unit, y);
  }
  RemainingBuildPoints -= cost;

  // The units bought for the end of the phase wait as they are; the phase's
  // end makes them again and sends them into production.
  if (!endOfPhase && unit != nullptr) {
    // The records take cost and turns as bytes, so values outside 0 to 255 are brought to the
    // nearest end instead of wrapping.
    const auto byte = [](int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); };
    if (Pool == fpConstruction || Pool == fpConstructionSub) {
      unit->MoveToProductionAhead(unit->Time(), byte(cost), false);
    } else if (Pool == fpNavalRepair || Pool == fpNavalRepairSub) {
      // The repair is recorded before the move to production, both with the cost that was charged.
      RecordUnitToRepair(session_, *unit, false, byte(cost), info.Turns);
      unit->MoveToProductionAhead(info.Turns, byte(cost), false);
    } else if (Pool == fpFactoryRepair || Pool == fpOilRepair) {
      unit->MoveToProductionAhead(info.Turns, byte(cost), false);
    } else {
      // Each year ahead adds one turn to the unit's time, as the turns column shows: time 2 and
      // one year ahead make 3.
      unit->MoveToProductionAhead(byte(unit->Time() + y), byte(cost),
                                  AheadNavalType(unit->UnitType()));
    }
  }
  // The power's and the unit's built-this-turn marks are shared state that
  // no record carries yet: written here alone they would part the
  // computers, so this showing counts its builds in Built.
  CountGearing(Pool, false);
  ++Built[i];
  const bool gift = unit != nullptr && unit->IsGiftSCS() &&
                    Power().Value == TMajorCountries::mcCommonwealth;
  // The entry keeps the unit and the cost charged, since neither could be worked out again after a
  // draw by lot. Destroy later reads the category, the unit and the ahead mark from it.
  UndoTable.Add(unit, Pool, info.Type, info.Gearing, Ahead, gift, cost);
  if (gift && GiftShipsLeft > 0) --GiftShipsLeft;
  if (Interactive) {
    const bool stillAvailable = AnyAvailable(AvailableUnits[i]);
    // A full recount is needed when a force-pool category has just run out: its row has to go, or
    // units of a later year may now be offered. Repairs and the categories after them, and those
    // with units left, need only fresh figures.
    UpdateUnits(!(Ord(Pool) >= Ord(fpFactoryRepair) || stillAvailable));
  }
  return true;
}

// Asks before points are left unused. There is no question when the game is closing or nothing is
// left, and an answer of no keeps the dialog open.
bool TProductionForm::CloseQuery() {
  if (session_.control.ClosingGame || RemainingBuildPoints <= 0) return true;
  char text[512];
  std::snprintf(text, sizeof text,
                "%s still has %d unused build %s.  Continue anyway?  If the optional rule to save "
                "build points is being used, then where build points are to be saved is decided "
                "after all major powers complete Production.",
                Power().Name().c_str(), RemainingBuildPoints,
                RemainingBuildPoints == 1 ? "point" : "points");
  return session_.Messages().AskYesNo("production.unused_points", text);
}

// The builds are settled before the dialog closes, and neither happens when the player goes back
// to spend the rest.
void TProductionForm::OKClick() {
  if (!CloseQuery()) return;
  Destroy();
  Close();
}

// Settles the power's production when the dialog is accepted. Without a game there is no power to
// settle for, and Power would throw, so that case returns at once.
void TProductionForm::Destroy() {
  if (session_.control.ClosingGame || session_.Game() == nullptr) return;
  // 1. Every build is undone and made again: the end-of-phase builds stay
  // only in the pending counters, the others are drawn afresh.
  const int remaining = RemainingBuildPoints;
  // The points left were noted just above because undoing and replaying move them: a fresh draw
  // may cost more or less than the unit it replaces. They are put back afterwards, so the player
  // ends with the sum the dialog showed.
  if (UndoTable.Count() > 0) {
    // A copy is needed because the undoing works on the table itself, while the replay must still
    // know the builds in their first order.
    const std::vector<TProductionUndo> copy = UndoTable.Items();
    // Backwards, so that the latest build is taken back first and the lower indexes stay valid.
    for (int i = UndoTable.Count() - 1; i >= 0; --i) UndoBuild(i, true, false, true);
    for (const TProductionUndo& entry : copy) {
      const TForcePool pool = entry.UForcePool;
      // These are not built again here; just their gearing is counted once more, since the undoing
      // took it out.
      if (pool == fpConvoy || pool == fpPilot || pool == fpFactory || pool == fpFort1 ||
          pool == fpOffensive) {
        CountGearing(pool, false);
        continue;
      }
      if (entry.UBuiltAhead && entry.UUnit != nullptr) {
        // BuildUnit takes the years ahead from this array, so they are set again from the unit's
        // own year: a 1944 unit in 1942 gives 2.
        BuildAheadYears[static_cast<std::size_t>(Ord(pool))] =
            entry.UUnit->Year() - session_.Game()->Year();
      }
      BuildUnit(pool, entry.UBuiltAhead, entry.UUnit, false);
    }
    // The replay has filled the table with new entries. Emptied, it makes the next Show start with
    // fresh points.
    UndoTable.Clear();
  }
  // 2. Next turn's gearing limits, one transaction.
  RemainingBuildPoints = remaining;
  for (int g = 0; g < kGearingCount; ++g) {
    const auto type = static_cast<TGearingType>(g);
    // What was built this turn becomes the stored limit for the next one, with half a ship rounded
    // up.
    int count = type == gtShip ? (ShipHalvesBuilt + 1) / 2 : GearingBuilt[static_cast<std::size_t>(g)];
    if (count >= 255) {
      // 255 reads as unlimited: a real count stops below it.
      session_.Trace().Line("[Production]: gearing count " + std::to_string(count) + " of " +
                            GearingTypeName(type) + " recorded as 254");
      count = 254;
    }
    TRL_GrLm record;
    record.MajPow = static_cast<std::uint8_t>(Power().Value);
    record.GearingType = static_cast<std::uint8_t>(g);
    record.Value = static_cast<std::uint8_t>(std::max(count, 0));
    // The first record opens the transaction and the others join it, so the limits of all gearing
    // types belong together.
    MakeGRLRecord(session_, record, g == 0 ? TGRLTransaction::New : TGRLTransaction::Same, false);
  }
  // 3. The points left are saved only under the optional rule.
  TBuildCounters& pending = session_.buildCounters[static_cast<std::size_t>(Power().Value)];
  // From here on the session knows of the purchases for the end of the phase; until now they stood
  // in the dialog's copy alone.
  pending = Pending;
  pending.SavedBPs = OptionOn(session_, TOptionalRule::SavingResources) && RemainingBuildPoints > 0
                         ? RemainingBuildPoints
                         : 0;
  // Comes last, after the limits and counters that the next steps of the phase may read have been
  // stored.
  MajorPowerDone(session_);
}

void TProductionForm::ScrapButClick() {
  // Cleared first, so that a mark left from an earlier visit does not cause a recount when nothing
  // was scrapped this time.
  session_.view.unitsScrapped = false;
  OpenGameDialog(session_, TScrapForm::kDialogNumber);
  if (session_.view.unitsScrapped) UpdateUnits(true);
}

void TProductionForm::ForcePoolButtonClick(bool Ahead) { ShowLocalForcePool(session_, Ahead); }

void TProductionForm::LendLeaseButClick() { OfferLendLeaseAirDialog(session_); }
bool TProductionForm::ScrapButVisible() const { return OptionOn(session_, TOptionalRule::ScrapUnits); }
bool TProductionForm::LendLeaseButVisible() const {
  return session_.setup.scenario != TScenarioType::scBarbarossa;
}
std::string TProductionForm::Caption() const { return CurrCountryCaption(session_, "Production"); }
void TProductionForm::ViewRPClick() { OpenPlanningDialog(session_); }
// The planning dialog is opened once at most; while it stands the button is off.
bool TProductionForm::ViewRPEnabled() const { return session_.view.planningForm == nullptr; }

namespace {
// The naval replacements are viewed only in the scenarios after Guadalcanal
// in the scenario order.
bool AfterGuadalcanal(const Session& session) {
  return static_cast<int>(session.setup.scenario) > static_cast<int>(TScenarioType::scGuadalcanal);
}
}  // namespace

// Sorts out the ships that replace others and offers those that are due. A replacement whose ship
// was removed or scrapped leaves the game too, one whose ship was conquered goes as a conquered
// unit, and the rest are listed once their year has come: a 1943 ship is passed over in 1942.
void TProductionForm::ReplacementsButClick() {
  TKROVGame* game = session_.Game();
  if (game == nullptr || !AfterGuadalcanal(session_)) return;
  TMajorCountry* current = CurrSetupCountry(session_, *game);
  if (current == nullptr) return;
  // The ships are gathered before any is handled, because removing one may change the country's
  // unit list during the walk.
  std::vector<TUnit*> ships;
  TCountryUnitList& units = current->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    const auto* ship = dynamic_cast<const TNavalUnit*>(u);
    if (ship != nullptr && ship->Replacement()) ships.push_back(u);
  }
  std::vector<TUnit*> listed;
  for (TUnit* u : ships) {
    // A replacement already out of the game is passed by: its removal was
    // recorded when it left.
    if (u->BeenRemoved) continue;
    const TUnit* replaced = u->ReplacedUnit();
    if (replaced != nullptr && (replaced->BeenRemoved || replaced->BeenScrapped)) {
      PlaceUnitRemoved(session_, *u);
    } else if (replaced != nullptr && replaced->BeenConquered) {
      RemoveConqueredUnit(session_, *u);
    } else if (u->Year() <= game->Year()) {
      listed.push_back(u);
    }
  }
  if (listed.empty()) {
    session_.Messages().Show(platform::MessageKind::Information, "production.no_replacements",
                             kNoReplacements);
    return;
  }
  AskNavalReplacements(session_, std::move(listed));
  UpdateUnits(true);
}

bool TProductionForm::ReplacementsButEnabled() const {
  return AfterGuadalcanal(session_);
}

void TProductionForm::AddMinorsClick() {
  OpenGameDialog(session_, 15);
  // Added minors bring their units into the force pools, so the list is counted anew.
  UpdateUnits(true);
}

// Stops at the first country that the power may add; the button needs no more than that.
bool TProductionForm::CanAddMinors() const {
  const TCountryTable& all = Countries().AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    if (const TGovernedArea* country = all.GetItem(i); country != nullptr &&
                                                       Power().CanAddToForcePool(*country)) {
      return true;
    }
  }
  return false;
}

void TProductionForm::HelpClick() { ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry); }

// Opens the dialog, or brings back the one that is still open with its builds and spent points,
// taking over the new production figures. A closed form is replaced by a fresh one, so counts and
// undo entries of an earlier turn do not carry over.
void OpenProductionDialog(Session& session, const TProductionData& Prod) {
  std::shared_ptr<TProductionForm>& form = session.view.productionForm;
  if (!form || form->Closed()) {
    form = std::make_shared<TProductionForm>(session, Prod);
  } else {
    form->ProdData = Prod;
  }
  form->Show();
  OpenGameDialog(session, TProductionForm::kDialogNumber);
}

}  // namespace veltrana
