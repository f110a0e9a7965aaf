/*
 * Lets a power choose units to scrap and records the choice when the form goes away. The
 * constructor settles the mode: in set-up, reinforcement and production the candidates come from
 * sorting the power's units into categories, otherwise from the stack of destroyed units. Commands
 * then move units between FScrapList and FScrapped, and RefreshScrapViewers rebuilds what is
 * shown. Choosing a unit changes only these lists until FormDestroy writes the records and moves
 * the game on, which is why undoing is plain list work.
 */
#include "economy/scrap_form.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "economy/scrap_lists.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "platform/shell.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "setup/setup_tray_build.h"
#include "game/setup_units.h"
#include "game/file_name_checks.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using enum TUnitType;
using MC = TMajorCountries;

namespace scrap_ids {
constexpr std::string_view kValuable = "scrap.valuable";
constexpr std::string_view kRequired = "scrap.required_for_setup";
constexpr std::string_view kCarrierAir = "scrap.carrier_air";
constexpr std::string_view kNotAvailable = "scrap.not_available";
constexpr std::string_view kFranceLists = "scrap.france_lists";
constexpr std::string_view kCommunistLists = "scrap.communist_lists";
constexpr std::string_view kUnreadable = "scrap.list_unreadable";
constexpr std::string_view kUnwritable = "scrap.list_unwritable";
}  // namespace scrap_ids

// Whatever is neither air nor naval counts as land. The result is also the first index into
// FCategories.
TScrapView GroupOf(const TUnit& U) {
  if (U.IsAirUnit()) return TScrapView::svAir;
  if (U.IsNavalUnit()) return TScrapView::svNaval;
  return TScrapView::svLand;
}

// ConfirmScrap puts its question for these types in whatever phase the form is open.
bool EspeciallyValuable(TUnitType Type) {
  switch (Type) {
    case utAirCav:
    case utInfantryHQ:
    case utArmorHQ:
    case utPartisanHQ:
    case utArmoredParatroop:
    case utSupply:
    case utLiner:
    case utABomb:
    case utSynthOil:
      return true;
    default:
      return false;
  }
}

// Ties a filter button to its caption, the group it switches the view to and the unit types it
// lets through.
struct TKindButton {
  TScrapKindButton Button;
  const char* Caption;
  TScrapView View;
  std::vector<TUnitType> Types;  // empty: the whole group
};

// Built on the first call and kept for the whole run, so references into it stay valid. A type
// named in no row, such as utPartisanHQ, gets through only the filters with an empty type list.
const std::vector<TKindButton>& KindButtons() {
  static const std::vector<TKindButton> buttons = {
      {TScrapKindButton::AllAir, "All Air", TScrapView::svAir, {}},
      {TScrapKindButton::AllLand, "All Land", TScrapView::svLand, {}},
      {TScrapKindButton::AllNaval, "All Naval", TScrapView::svNaval, {}},
      {TScrapKindButton::Fighters, "Fighters", TScrapView::svAir, {utFighter}},
      {TScrapKindButton::Bombers, "Bombers", TScrapView::svAir, {utLandAir, utVWeapon, utABomb}},
      {TScrapKindButton::NavalAir, "Naval Air", TScrapView::svAir, {utNavalAir}},
      {TScrapKindButton::CarrierAir, "Carrier Air", TScrapView::svAir, {utCarrierAir}},
      {TScrapKindButton::AirTrans, "Air Trans.", TScrapView::svAir, {utAirTransport}},
      {TScrapKindButton::Battleships, "Battleships", TScrapView::svNaval, {utBattleship}},
      {TScrapKindButton::Cruisers, "Cruisers", TScrapView::svNaval,
       {utCruiser, utLightCruiser, utAuxiliaryCruiser, utASWEscort}},
      {TScrapKindButton::Submarines, "Submarines", TScrapView::svNaval, {utSubmarine}},
      {TScrapKindButton::Carriers, "Carriers", TScrapView::svNaval, {utCarrier, utLightCarrier, utASWCarrier}},
      {TScrapKindButton::NavalTrans, "Naval Trans.", TScrapView::svNaval,
       {utAmphibious, utNavalTransport, utNavalSupply, utLiner, utFrogmen}},
      {TScrapKindButton::Infantry, "Infantry", TScrapView::svLand,
       {utInfantry, utMilitia, utPartisan, utTerritorial, utGarrison, utMotorized}},
      {TScrapKindButton::ArmorMech, "Armor/Mech", TScrapView::svLand, {utMechanized, utArmor}},
      {TScrapKindButton::HQs, "HQs", TScrapView::svLand, {utInfantryHQ, utArmorHQ}},
      {TScrapKindButton::Artillery, "Artillery", TScrapView::svLand,
       {utArtillery, utMotorizedArtillery, utRocket, utRailwayGun, utSelfPropelled, utTankDestroyer,
        utAntiTank, utMotorizedAntiTank, utLightAntiAir, utMotorizedLightAntiAir, utHeavyAntiAir,
        utMotorizedHeavyAntiAir}},
      {TScrapKindButton::Special, "Special", TScrapView::svLand,
       {utCavalry, utParatroop, utAirLanding, utAirCav, utMarine, utMountain, utSki, utEngineer,
        utMotorizedEngineer, utMarineEngineer, utArmoredMarine, utArmoredParatroop, utSupply}},
  };
  return buttons;
}

const TKindButton& KindButton(TScrapKindButton Button) {
  for (const TKindButton& b : KindButtons()) {
    if (b.Button == Button) return b;
  }
  // A button without a row falls back to the first one, All Air.
  return KindButtons().front();
}

// Names category 5, which holds different things by group: reserves for air and land units, ships
// in repair or construction for naval ones.
const char* ReservesLabel(TScrapView View) {
  switch (View) {
    case TScrapView::svAir: return "Air Reserves";
    case TScrapView::svLand: return "Reserves and City Based Volunteers";
    case TScrapView::svNaval: return "In Repair and In Construction";
  }
  return "";
}

template <class Units>
bool Contains(const Units& units, const TUnit* U) {
  return std::find(units.begin(), units.end(), U) != units.end();
}

// Removes the first match only, which is enough because the lists are guarded against duplicates
// when units are added. A unit not found changes nothing.
void Erase(std::vector<TUnit*>& units, const TUnit* U) {
  const auto at = std::find(units.begin(), units.end(), U);
  if (at != units.end()) units.erase(at);
}

bool IsCityBasedVolunteer(const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && land->Reserve() == TLandReserve::lrCBV;
}

// Only the first mark is replaced, so a unit name that itself contains the mark is left as it is.
std::string Replace(std::string Text, std::string_view Mark, std::string_view By) {
  const std::size_t at = Text.find(Mark);
  if (at != std::string::npos) Text.replace(at, Mark.size(), By);
  return Text;
}

}  // namespace

const char* ScrapKindCaption(TScrapKindButton Button) { return KindButton(Button).Caption; }

// Where there is nothing to choose, FCancelled is set and the rest is skipped: no game or one
// being shut down, no destroyed unit on offer, or no scrappable unit after the classification.
TScrapForm::TScrapForm(Session& session) : FSession(session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame || session.control.ProgramClosing) {
    FCancelled = true;
    return;
  }
  FLocal = game->LocalMajorPower();
  const TPhase phase = game->Phase();
  FSetupPhase = phase == TPhase::pSetup;
  session.view.scrapFormOpen = true;
  // Any phase but these three works on destroyed units. The flag decides who fills FScrapList: the
  // constructor in destroyed mode, FillScrapViewers otherwise.
  FDestroyedMode = !(phase == TPhase::pSetup || phase == TPhase::pReinforcement ||
                     phase == TPhase::pProduction);
  OnMapLab = "On Map";
  if (!FDestroyedMode) {
    ListButtonsVisible = true;
    const bool land = session.setup.SettingUpCommunistChina || IsSetupPartisansSubPhase(session);
    FView = land ? TScrapView::svLand : TScrapView::svAir;
    CurrentFilterName = land ? "All Land" : "All Air";
    if (FSetupPhase) {
      OnMapLab = "Required For Setup";
      // The set-up's needs: the tray's lists and the records of the power's
      // units, which the counts and the set-up questions ask.
      BuildSetupTray(session);
      // Must come before ClassifyCountryUnits: it asks RequiredForSetup, which answers false for
      // any unit while there are no set-up records.
      if (session.gameUnits) session.gameUnits->CreateSetupUnits();
    }
  } else {
    TUnitStack* destroyed = session.unitStacks ? session.unitStacks->DestroyedStack.get() : nullptr;
    const bool barbarossa = session.setup.scenario == TScenarioType::scBarbarossa;
    for (std::int32_t i = 0; destroyed != nullptr && i < destroyed->Count(); ++i) {
      TUnit* U = destroyed->GetItem(i);
      if (U == nullptr || U->UnitType() == utPartisan) continue;
      const TMajorCountry* owner = U->ControllingMajorPower();
      // In Barbarossa Germany decides for Italy's units, as the phase asks it.
      const bool ours = owner != nullptr && FLocal != nullptr &&
                        (owner == FLocal || (barbarossa && owner->Value == MC::mcItaly &&
                                             FLocal->Value == MC::mcGermany));
      if (!ours) continue;
      const auto* ship = dynamic_cast<const TNavalUnit*>(U);
      // Such a ship goes to construction at once and is not offered. This happens while the form
      // is being built, so it holds even if the form then ends up cancelled.
      if (ship != nullptr && ship->NavalCombatResult() == TNavalUnitDamage::nudBottom) {
        PlaceUnitInConstruction(session, *U);
        continue;
      }
      if (!U->BeenScrapped && !U->BeenRemoved && !U->BeenConquered && U->CanScrap()) {
        FScrappable.push_back(U);
      }
    }
    if (FScrappable.empty()) {
      FCancelled = true;
      return;
    }
    // Opens on the group of the first unit on offer, so that the view is not an empty one.
    FView = GroupOf(*FScrappable.front());
    CurrentFilterName = FView == TScrapView::svAir     ? "All Air"
                        : FView == TScrapView::svNaval ? "All Naval"
                                                       : "All Land";
    // Takes the units of all three groups together. FillScrapViewers leaves this list alone in
    // destroyed mode, so the filter buttons do not narrow it.
    FScrapList = FScrappable;
  }
  AirReservesRepairLab = ReservesLabel(FView);
  ClassifyCountryUnits();
  // Tested again because outside destroyed mode FScrappable is filled only by the classification
  // just made.
  if (FScrappable.empty()) {
    FCancelled = true;
    return;
  }
  const std::string name = FLocal != nullptr ? FLocal->Name() : std::string();
  UnitsLab = name + " Units";
  Caption = CurrCountryCaption(session, FSetupPhase              ? "Scrap Starting Units"
                                        : phase == TPhase::pScrapDestroyed ? "Scrap Destroyed Units"
                                                                           : "Scrap Obsolete Units");
  FillScrapViewers();
  SelectFirst();
  FMarks.clear();
  MarksChanged();
  FScrapEnabled = false;
  // Comes after MarksChanged, which empties the count texts while nothing is marked.
  ShowNeededCounts(FSelected);
}

TScrapForm::~TScrapForm() = default;

// In the set-up the lists belong to the country now setting up, which need not be the local
// player's power.
TMajorCountry* TScrapForm::ListPower() const {
  const TKROVGame* game = FSession.Game();
  if (game == nullptr) return nullptr;
  if (FSetupPhase) return CurrSetupCountry(FSession, *game);
  return FLocal;
}

// Picks the countries whose units the power may handle and passes their units to
// ClassifyScrapUnit. It reads the game without a test, so it may run only after the constructor
// has checked for one.
void TScrapForm::ClassifyCountryUnits() {
  if (!FSession.countries) return;
  const CountryState& cs = *FSession.countries;
  const TKROVGame& game = *FSession.Game();
  const TPhase phase = game.Phase();
  const TMajorCountry* power = FSetupPhase ? CurrSetupCountry(FSession, game) : FLocal;
  if (power == nullptr) return;
  const TGovernedArea* communists = cs.Named(TNamedCountry::ncCommunistChina);
  const TGovernedArea* nationalists = cs.Named(TNamedCountry::ncNationalistChina);
  const bool chinaSetsUp = FSetupPhase && power->Value == MC::mcChina;
  const bool ussr = power->Value == MC::mcUSSR;
  // In destroyed mode FScrappable already holds the units on offer, so this tells whether the USSR
  // has a Communist Chinese loss to decide on.
  const bool communistScrappable =
      std::any_of(FScrappable.begin(), FScrappable.end(), [&](const TUnit* U) {
        return communists != nullptr && U->CountryObject() == communists;
      });
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    TGovernedArea* area = cs.AllCountries.GetItem(id);
    if (area == nullptr || area->IsExactly(TCountryClass::Territory)) continue;
    bool classified = false;
    // While China sets up, only the two Chinese sides count and relations are not asked.
    if (chinaSetsUp) {
      classified = area == communists || area == nationalists;
    } else {
      const TRelations relation = power->GetRelations(area->ID);
      classified = area == power || relation == TRelations::crAligned ||
                   relation == TRelations::crForcePool;
      // The USSR also gets Chinese units that its relations did not bring in: both sides in
      // reinforcement and production, and in destroyed mode the communists alone, if one of their
      // units is on offer.
      if (!classified && ussr) {
        if (phase == TPhase::pReinforcement || phase == TPhase::pProduction) {
          classified = area == communists || area == nationalists;
        } else if (!FSetupPhase) {
          classified = area == communists && communistScrappable;
        }
      }
    }
    if (!classified) continue;
    TSubCountry* sub = area->AsSubCountry();
    if (sub == nullptr || !sub->FCUnits) continue;
    for (std::int32_t i = 0; i < sub->CUnits().Count(); ++i) {
      if (TUnit* U = sub->CUnits().GetItem(i)) ClassifyScrapUnit(*U);
    }
  }
}

// Puts a unit in at most one category of its group, the first that fits: 0 can be scrapped, 1 on
// the map or required for set-up, 2 in production, 3 force pool, 4 future force pool, 5 as named
// by ReservesLabel. The order of the tests matters, since a unit may meet several of them.
void TScrapForm::ClassifyScrapUnit(TUnit& U) {
  if (U.BeenScrapped || U.BeenRemoved || U.BeenConquered) return;
  if (dynamic_cast<const TFactoryUnit*>(&U) != nullptr) return;
  auto& group = FCategories[static_cast<std::size_t>(GroupOf(U))];
  const auto into = [&group, &U](int category) {
    auto& list = group[static_cast<std::size_t>(category)];
    if (!Contains(list, &U)) list.push_back(&U);
  };
  // Units that cannot be scrapped are dropped, except in a set-up where the scenario gives the
  // power reserves: its reserve land units, city based volunteers apart, are then shown in
  // category 3.
  if (!U.CanScrap()) {
    if (!FSetupPhase) return;
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    const TKROVGame& game = *FSession.Game();
    const TMajorCountry* power = CurrSetupCountry(FSession, game);
    const bool reserves =
        power != nullptr &&
        FSession.setup.currentScenario.Reserves[static_cast<std::size_t>(power->Value)] != 0;
    if (land != nullptr && reserves && land->Reserve() != TLandReserve::lrNone &&
        land->Reserve() != TLandReserve::lrCBV) {
      into(3);
    }
    return;
  }
  if (U.InFutureForcePool) {
    into(4);
    return;
  }
  if (FDestroyedMode && Contains(FScrappable, &U)) {
    into(0);
    return;
  }
  // Units needed for the set-up share category 1 with those on the map, which keeps them out of
  // category 0 and so off the scrap viewer. Scrapped units are not counted, as none has been
  // chosen yet.
  if (U.OnMap || (FSetupPhase && !IsCityBasedVolunteer(U) && RequiredForSetup(U, false))) {
    into(1);
    return;
  }
  if (!FDestroyedMode && U.CanBeScrapped()) {
    const CountryState& cs = *FSession.countries;
    // Without a local power Germany stands in, so the two tests below then turn away both Chinese
    // sides.
    const MC local = FLocal != nullptr ? FLocal->Value : MC::mcGermany;
    // Each Chinese side can be scrapped only by its own decider, China for the nationalists and
    // the USSR for the communists. For another power the unit ends up in no category.
    if (cs.Is(U.CountryObject(), TNamedCountry::ncNationalistChina) && local != MC::mcChina) return;
    if (cs.Is(U.CountryObject(), TNamedCountry::ncCommunistChina) && local != MC::mcUSSR) return;
    into(0);
    // Kept beside category 0 because LoadScrapList checks unit IDs against this list, whatever
    // view or filter is on.
    if (!Contains(FScrappable, &U)) FScrappable.push_back(&U);
    return;
  }
  const TScrapView view = GroupOf(U);
  if (U.InForcePool) {
    into(3);
  } else if (U.InProduction) {
    // The first state that holds decides. An air or land unit in construction or needing repair
    // therefore gets no category, even if it is in the reserve pool as well.
    into(2);
  } else if (U.InConstruction || U.NeedsRepair) {
    if (view == TScrapView::svNaval) into(5);
  } else if (U.InReservePool) {
    if (view != TScrapView::svNaval) into(5);
  }
}

bool TScrapForm::IsScrapped(const TUnit* U) const { return Contains(FScrapped, U); }

// The flag is needed because the All buttons leave FVisible empty, which would otherwise hide
// everything.
bool TScrapForm::PassesRestriction(const TUnit& U) const {
  return !FRestricted || FVisible.contains(U.UnitType());
}

void TScrapForm::FillScrapViewers() {
  const auto view = static_cast<std::size_t>(FView);
  // Destroyed mode keeps its own list, which Scrap and ReturnToScrapViewer maintain one unit at a
  // time.
  if (!FDestroyedMode) {
    FScrapList.clear();
    for (TUnit* U : FCategories[view][0]) {
      if (!IsScrapped(U) && PassesRestriction(*U)) FScrapList.push_back(U);
    }
  }
  FScrappedList.clear();
  // Walks all groups and ignores the filter, so that a scrapped unit can be undone from any view.
  for (const auto& group : FCategories) {
    for (TUnit* U : group[0]) {
      if (IsScrapped(U)) FScrappedList.push_back(U);
    }
  }
  for (int category : {1, 2, 3, 5}) {
    auto& shown = FViewers[static_cast<std::size_t>(category)];
    shown.clear();
    for (TUnit* U : FCategories[view][static_cast<std::size_t>(category)]) {
      if (PassesRestriction(*U)) shown.push_back(U);
    }
  }
  auto& entering = FViewers[4];
  entering.clear();
  const int year = FSession.Game() != nullptr ? FSession.Game()->Year() : 0;
  for (TUnit* U : FCategories[view][4]) {
    if (!PassesRestriction(*U)) continue;
    // In 1941 with ticks 1 and 3, units of 1942 and 1944 show. With no tick the viewer is empty,
    // and units five or more years ahead do not appear.
    for (int k = 1; k <= 4; ++k) {
      if (YearPlus(k) && static_cast<int>(U->Year()) == year + k) {
        entering.push_back(U);
        break;
      }
    }
  }
}

void TScrapForm::SelectFirst() { FSelected = FScrapList.empty() ? nullptr : FScrapList.front(); }

// The viewers are filled before the selection is made, since SelectFirst reads the new FScrapList.
// The earlier selection is lost; a caller that wants another unit selected must set it afterwards.
void TScrapForm::RefreshScrapViewers() {
  FillScrapViewers();
  SelectFirst();
  ShowNeededCounts(FSelected);
  MarksChanged();
}

std::string TScrapForm::ScrapLine(const TUnit* U) const { return Marked(U) ? "Selected" : ""; }

// Brings marks, buttons and count texts back in line with the lists, so it must run after each
// change to a list or a mark.
void TScrapForm::MarksChanged() {
  // Marks of units no longer in either string viewer are dropped.
  std::erase_if(FMarks, [this](const TUnit* U) {
    return !Contains(FScrapList, U) && !Contains(FScrappedList, U);
  });
  FScrapEnabled = std::any_of(FScrapList.begin(), FScrapList.end(),
                              [this](const TUnit* U) { return Marked(U); });
  // A caller that wants counts shown with nothing marked has to ask for them again after this.
  if (!FScrapEnabled) {
    CurrentUnitType.clear();
    Needed.clear();
    AvailableCnt.clear();
    ScrappedCnt.clear();
  }
  FUndoEnabled = std::any_of(FScrappedList.begin(), FScrappedList.end(),
                             [this](const TUnit* U) { return Marked(U); });
  FUndoAllEnabled = !FScrappedList.empty();
  Notify();
}

void TScrapForm::ScrapViewerClick(TUnit& U) {
  if (ProcessingKeystroke || !Contains(FScrapList, &U)) return;
  // Erase answers 0 for a unit that was not marked, and only then is it inserted, so a second
  // click takes the mark off.
  if (!FMarks.erase(&U)) FMarks.insert(&U);
  FSelected = &U;
  ShowNeededCounts(&U);
  MarksChanged();
  if (FScrapEnabled) ShowNeededCounts(&U);
}

void TScrapForm::ScrappedViewerClick(TUnit& U) {
  if (ProcessingKeystroke || !Contains(FScrappedList, &U)) return;
  if (!FMarks.erase(&U)) FMarks.insert(&U);
  MarksChanged();
}

void TScrapForm::ScrapViewerMoveOverUnit(TUnit* U) {
  ShowNeededCounts(U);
  Notify();
}

// Splits the units NeededCounts finds available by whether they are in FScrapped: of 5 available
// with 2 scrapped, the texts read 3 and 2. Outside the set-up, or without a unit, the earlier
// texts stay.
void TScrapForm::ShowNeededCounts(const TUnit* U) {
  if (U == nullptr || !FSetupPhase || !FSession.setupUnits) return;
  std::string label;
  std::int32_t normal = 0;
  std::int32_t reserve = 0;
  std::unique_ptr<TUnitStack> available;
  FSession.setupUnits->NeededCounts(*U, label, normal, reserve, available);
  CurrentUnitType = label;
  // A need of -1, which RequiredForSetup takes as always required, shows as 0 here.
  Needed = std::to_string(std::max(normal, 0));
  std::int32_t free = 0;
  std::int32_t scrapped = 0;
  for (std::int32_t i = 0; available && i < available->Count(); ++i) {
    if (IsScrapped(available->GetItem(i))) {
      ++scrapped;
    } else {
      ++free;
    }
  }
  AvailableCnt = std::to_string(free);
  ScrappedCnt = std::to_string(scrapped);
}

// True when the set-up would need every unit still left. With needs of 2 and 1 and 5 units
// available, 3 >= 5 is false; if 2 are scrapped and CountScrapped is set, 3 >= 3 makes the unit
// required.
bool TScrapForm::RequiredForSetup(const TUnit& U, bool CountScrapped) const {
  if (!FSession.setupUnits || FSession.setupUnits->Count() == 0) return false;
  std::string label;
  std::int32_t normal = 0;
  std::int32_t reserve = 0;
  std::unique_ptr<TUnitStack> available;
  FSession.setupUnits->NeededCounts(U, label, normal, reserve, available);
  const std::int32_t count = available ? available->Count() : 0;
  std::int32_t scrapped = 0;
  if (CountScrapped && count > 0) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (IsScrapped(available->GetItem(i))) ++scrapped;
    }
  }
  // Tested before the sum, which would treat -1 as no need at all.
  if (normal == -1) return true;
  const std::int32_t need = std::max(normal, 0) + std::max(reserve, 0);
  // Without the first test, a type with no need and no units left would count as required, since 0
  // >= 0.
  return need > 0 && need >= count - scrapped;
}

// True means the unit may be scrapped. Valuable types and Siberian units are asked about first;
// after that only carrier air in the set-up needs a closer look, and other units pass without a
// question.
bool TScrapForm::ConfirmScrap(TUnit& U) {
  const std::string display = U.DisplayName();
  const std::string typeName(UnitTypeNames(U.UnitType()));
  // The type follows in brackets only when it differs from the unit's own name, so that the same
  // word is not shown twice.
  const std::string shown = "\"" + display + "\"" + (typeName != display ? " (" + typeName + ")" : "");
  const CountryState* cs = FSession.countries.get();
  if (EspeciallyValuable(U.UnitType()) ||
      (cs != nullptr && cs->Is(U.CountryObject(), TNamedCountry::ncSiberia))) {
    return AskNoYes(FSession, scrap_ids::kValuable,
                    Replace("This unit type is especially valuable.  Do you really want to scrap %s?", "%s",
                            shown));
  }
  if (!(FSetupPhase && U.UnitType() == utCarrierAir && FSession.setupUnits)) return true;
  // Carrier air in the set-up: the carriers set up want planes of their class.
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  const std::uint8_t airClass = plane != nullptr ? plane->AClass() : 0;
  std::int32_t carriers = 0;
  for (std::int32_t i = 0; i < FSession.setupUnits->Count(); ++i) {
    const auto* record = dynamic_cast<const TCarrierSetupUnit*>(FSession.setupUnits->GetItem(i));
    if (record == nullptr || record->Country != U.Country()) continue;
    const TUnitPlacement place = record->UnitPlace;
    // Counts records placed on the map or anywhere from upTransferPool to upRepair. The range
    // rests on the order of TUnitPlacement, so moving its values changes which carriers count.
    if (place != TUnitPlacement::upOnMap &&
        (place < TUnitPlacement::upTransferPool || place > TUnitPlacement::upRepair)) {
      continue;
    }
    // The record's carrier, by its name among the country's ships.
    const TSubCountry* sub = U.CountryObject() != nullptr ? U.CountryObject()->AsSubCountry() : nullptr;
    bool fits = false;
    for (std::int32_t s = 0; sub != nullptr && sub->FCUnits && s < sub->CUnits().Count(); ++s) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(sub->CUnits().GetItem(s));
      // A carrier counts only if its capacity equals the plane's class, while the pool further
      // down also takes planes of a lower class.
      if (ship != nullptr && ship->Name() == record->Name && ship->AirCapacity() == airClass) fits = true;
    }
    if (fits) ++carriers;
  }
  std::int32_t pool = 0;
  const TSubCountry* sub = U.CountryObject() != nullptr ? U.CountryObject()->AsSubCountry() : nullptr;
  for (std::int32_t s = 0; sub != nullptr && sub->FCUnits && s < sub->CUnits().Count(); ++s) {
    const auto* other = dynamic_cast<const TAirUnit*>(sub->CUnits().GetItem(s));
    if (other != nullptr && other->UnitType() == utCarrierAir && other->InForcePool &&
        other->AClass() <= airClass) {
      ++pool;
    }
  }
  // With 4 planes in the pool and 3 carriers one can be spared, and the player is asked only if
  // the set-up requires the unit. With 3 planes for 3 carriers the stronger warning appears, since
  // one carrier would go without.
  if (pool > carriers) {
    if (!RequiredForSetup(U, true)) return true;
    return AskNoYes(FSession, scrap_ids::kRequired,
                    Replace("This unit is required for setup.  Do you really want to scrap %s?", "%s", shown));
  }
  return AskNoYes(FSession, scrap_ids::kCarrierAir,
                  "Do you really want to scrap the carrier air unit \"" + display +
                      "\"?  You will not have enough carrier air units for all of the carriers to beset up.");
}

// Changes lists only; the unit's own state is left alone. It also stays in FScrappable, so a scrap
// list loaded later still knows it.
void TScrapForm::Scrap(TUnit& U) {
  FScrapped.push_back(&U);
  FMarks.erase(&U);
  Erase(FScrapList, &U);
}

void TScrapForm::ProcessScrapCommand() {
  if (FScrapList.empty()) return;
  FScrapEnabled = false;
  // The unit to select afterwards is found before the list changes: in A, B, C, D with B selected
  // and B and C marked, it is D.
  TUnit* next = nullptr;
  const auto selected = std::find(FScrapList.begin(), FScrapList.end(), FSelected);
  if (selected != FScrapList.end()) {
    for (auto it = selected + 1; it != FScrapList.end(); ++it) {
      if (!Marked(*it)) {
        next = *it;
        break;
      }
    }
  }
  // A copy, because Scrap erases from FScrapList. Going backwards puts A, B, C into FScrapped as
  // C, B, A, and FormDestroy, also going backwards, records them as A, B, C.
  const std::vector<TUnit*> shown = FScrapList;
  for (std::size_t i = shown.size(); i-- > 0;) {
    TUnit* U = shown[i];
    // A unit the player declines to scrap stays in the viewer with its mark.
    if (Marked(U) && ConfirmScrap(*U)) Scrap(*U);
  }
  RefreshScrapViewers();
  // The refresh has just selected the first unit and, with no marks left, emptied the counts; both
  // are set again here.
  if (next != nullptr && Contains(FScrapList, next)) {
    FSelected = next;
    ShowNeededCounts(next);
    Notify();
  }
}

void TScrapForm::ReturnToScrapViewer(TUnit& U) {
  // Without this the unit would come back to the scrap viewer still marked.
  FMarks.erase(&U);
  Erase(FScrapped, &U);
  // Normal mode refills the viewer from the lists; here it keeps its own.
  if (FDestroyedMode && !Contains(FScrapList, &U)) FScrapList.push_back(&U);
}

void TScrapForm::UndoClick() {
  const std::vector<TUnit*> shown = FScrappedList;
  for (std::size_t i = shown.size(); i-- > 0;) {
    // This changes FScrapped; the viewer's own FScrappedList follows only with the refresh after
    // the loop.
    if (Marked(shown[i])) ReturnToScrapViewer(*shown[i]);
  }
  RefreshScrapViewers();
}

void TScrapForm::UndoAllClick() {
  const TWaitCursor busy(FSession);
  // A copy, because ReturnToScrapViewer erases from FScrapped during the loop.
  const std::vector<TUnit*> scrapped = FScrapped;
  for (TUnit* U : scrapped) ReturnToScrapViewer(*U);
  FScrapped.clear();
  RefreshScrapViewers();
}

void TScrapForm::OKClick() {
  // Records nothing itself; that is left to FormDestroy.
  ModResult = 1;
  Close();
}

void TScrapForm::SetView(TScrapView View) {
  FView = View;
  AirReservesRepairLab = ReservesLabel(View);
}

void TScrapForm::KindButtonClick(TScrapKindButton Button) {
  const TKindButton& b = KindButton(Button);
  SetView(b.View);
  // An empty type list stands for the whole group, so it lifts the restriction.
  FRestricted = !b.Types.empty();
  FVisible = std::set<TUnitType>(b.Types.begin(), b.Types.end());
  CurrentFilterName = b.Caption;
  RefreshScrapViewers();
}

void TScrapForm::YearPlusClick(int k, bool Ticked) {
  if (k < 1 || k > 4) return;
  // Ticks are numbered 1 to 4 and stored at 0 to 3.
  FYearPlus[static_cast<std::size_t>(k - 1)] = Ticked;
  RefreshScrapViewers();
}

// True means the player has been told why, and the three list buttons then stop without a further
// message.
bool TScrapForm::ListsRefused() {
  const TMajorCountry* power = ListPower();
  const CountryState* cs = FSession.countries.get();
  const TScenarioType scenario = FSession.setup.scenario;
  if (power != nullptr && power->Value == MC::mcFrance && scenario != TScenarioType::scFascistTide &&
      scenario != TScenarioType::scGlobalWar && cs != nullptr) {
    const TMajorCountry* vichy = cs->Major(MC::mcVichyFrance);
    // Vichy France having once been created is enough, even if it is no longer legal.
    if (cs->VichyFranceEverCreated || (vichy != nullptr && vichy->LegalCountry())) {
      ShowInformativeMessage(FSession, scrap_ids::kFranceLists,
                             "France cannot use default Scrap lists after Vichy France has been created.");
      return true;
    }
  }
  if (FSetupPhase && FSession.setup.SettingUpCommunistChina) {
    ShowInformativeMessage(FSession, scrap_ids::kCommunistLists,
                           "Communist China cannot use default Scrap lists.");
    return true;
  }
  return false;
}

// Adds to the units already scrapped instead of replacing them. A line that cannot be used is
// reported and the next one is still read.
void TScrapForm::LoadScrapList(const std::string& Text) {
  const TUnitTable* units = FSession.gameUnits.get();
  const auto notAvailable = [this](const std::string& id) {
    ShowErrorMessage(FSession, scrap_ids::kNotAvailable,
                     "Unit ID " + id + ", is not available for scrapping.");
  };
  for (const TScrapListLine& line : ParseScrapList(Text)) {
    if (!line.Id) {
      notAvailable(line.Text);
      continue;
    }
    const int id = *line.Id;
    // Positions count from 1, so 0 stands for an ID not found and is also used when there is no
    // table; the test below then stops before units is read. GetItem counts from 0, hence the
    // later - 1.
    const std::int32_t position =
        units != nullptr ? static_cast<std::int32_t>(units->UnitIDPosition(id)) : 0;
    if (position < 1 || position > units->Count()) {
      notAvailable(std::to_string(id));
      continue;
    }
    TUnit* U = units->GetItem(position - 1);
    if (U == nullptr) continue;
    if (Contains(FScrappable, U)) {
      // A unit already scrapped, or listed twice, is passed over without a message.
      if (IsScrapped(U)) continue;
      if (RequiredForSetup(*U, false) && !ConfirmScrap(*U)) continue;
      Scrap(*U);
    } else if (U->Legal()) {
      // Reported only for units that are legal; the others are skipped silently, so a list may
      // name them without raising errors.
      notAvailable(std::to_string(id));
    }
  }
  RefreshScrapViewers();
}

std::vector<int> TScrapForm::CurrentListIds() const {
  std::vector<int> ids;
  for (const TUnit* U : FScrappedList) ids.push_back(U->UnitIDRead());
  return ids;
}

void TScrapForm::DefaultListButtonClick() {
  if (ListsRefused()) return;
  const TMajorCountry* power = ListPower();
  if (power == nullptr) return;
  const std::string path = DefaultScrapListPath(FSession, power->Value).string();
  // A path that fails the check ends the command here without this method's own message; a file
  // that cannot be read is reported below.
  if (!ValidFileNameToOpen(path)) return;
  const std::optional<std::string> text = ReadScrapListFile(path);
  if (!text) {
    ShowErrorMessage(FSession, scrap_ids::kUnreadable, "The scrap list \"" + path + "\" could not be read.");
    return;
  }
  LoadScrapList(*text);
}

void TScrapForm::SavedListButtonClick() {
  if (ListsRefused()) return;
  platform::Shell::FileDialogRequest request;
  request.title = kLoadScrapListTitle;
  request.folder = ScrapListFolder(FSession).string();
  request.fileName = kScrapListFileName;
  request.defaultExtension = kScrapListExtension;
  request.filter = kScrapListFilter;
  const std::optional<std::string> chosen = FSession.Shell().ChooseFile(request);
  // Leaving the file dialog without a choice ends the command with nothing changed.
  if (!chosen || chosen->empty() || !ValidFileNameToOpen(*chosen)) return;
  const std::optional<std::string> text = ReadScrapListFile(*chosen);
  if (!text) {
    ShowErrorMessage(FSession, scrap_ids::kUnreadable, "The scrap list \"" + *chosen + "\" could not be read.");
    return;
  }
  LoadScrapList(*text);
}

void TScrapForm::CurrentListButtonClick() {
  // With nothing scrapped there is nothing to save, so the file dialog does not open.
  if (ListsRefused() || FScrappedList.empty()) return;
  platform::Shell::FileDialogRequest request;
  request.title = kSaveScrapListTitle;
  request.folder = ScrapListFolder(FSession).string();
  request.fileName = kScrapListFileName;
  request.defaultExtension = kScrapListExtension;
  request.filter = kScrapListFilter;
  request.save = true;
  const std::optional<std::string> chosen = FSession.Shell().ChooseFile(request);
  if (!chosen || chosen->empty() || !ValidFileNameToCreate(*chosen)) return;
  std::string error;
  if (!FSession.Files().Replace(*chosen, ScrapListText(CurrentListIds()), error)) {
    ShowErrorMessage(FSession, scrap_ids::kUnwritable,
                     "The scrap list could not be saved to \"" + *chosen + "\" (" + error + ").");
  }
}

void TScrapForm::FormDestroy() {
  // The records must be written and the phase moved on once only, so a second call does nothing.
  if (FDestroyed) return;
  FDestroyed = true;
  Session& session = FSession;
  session.view.scrapFormOpen = false;
  TKROVGame* game = session.Game();
  // While the game or program is closing, nothing is recorded and the phase is not touched, but
  // the lists are still cleared.
  const bool closing = game == nullptr || session.control.ClosingGame || session.control.FreeingGame ||
                       session.control.ProgramClosing;
  if (!closing) {
    bool first = true;
    // The first record opens a new transaction and the rest join it, so the whole choice forms one
    // group in the log.
    for (std::size_t i = FScrapped.size(); i-- > 0;) {
      const TUnit& U = *FScrapped[i];
      session.view.unitsScrapped = true;
      TRL_UScp record;
      record.CNum = U.Country();
      record.UNum = static_cast<std::uint16_t>(U.ID);
      // The old location is read before the record is made, while the unit is still where it was.
      record.OldLoc = U.GetUnitLocation();
      record.NewLoc = {TUnitPlacement::upScrapped, 0, 0, TTurn::tJanFeb};
      MakeGRLRecord(session, record, first ? TGRLTransaction::New : TGRLTransaction::Same, false);
      first = false;
    }
    // Destroyed units the player did not scrap go to the force pool, after the scrapped ones have
    // been recorded.
    if (FDestroyedMode) {
      const std::vector<TUnit*> kept = FScrapList;
      for (std::size_t i = kept.size(); i-- > 0;) PlaceUnitInForcePool(session, *kept[i]);
    }
  }
  // The lists hold plain pointers to units they do not own; emptying them leaves none behind that
  // could outlive its unit.
  FScrapped.clear();
  FScrappable.clear();
  FScrapList.clear();
  FScrappedList.clear();
  for (auto& group : FCategories) {
    for (auto& list : group) list.clear();
  }
  for (auto& list : FViewers) list.clear();
  FMarks.clear();
  if (game == nullptr) return;
  // Stands before the test for closing, so the set-up records are released on that path as well.
  if (FSetupPhase || game->Phase() == TPhase::pQuit) session.setupUnits.reset();
  if (closing) return;
  // Reinforcement goes on to its replacements subphase, and in the scrap phase the power is
  // reported done. Set-up and production need no further step here.
  if (game->Phase() == TPhase::pReinforcement && FLocal != nullptr) {
    game->SetPendingReinforceSubPhase(static_cast<std::uint8_t>(TReinforceSubPhase::RspReplacements),
                                      FLocal->Value);
  } else if (game->Phase() == TPhase::pScrapDestroyed) {
    MajorPowerDone(session);
  }
}

}  // namespace veltrana
