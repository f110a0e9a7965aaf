#include "phases/reinforcement_phase.h"

#include <vector>

#include "combat/naval_replacements_form.h"
#include "economy/scrap_form.h"
#include "countries/country_state.h"
#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "phases/air_reserves_form.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "savegame/saved_game.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "standins/ui.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "game/dialog_manager.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

using RSP = TReinforceSubPhase;
using UT = TUnitType;
using MC = TMajorCountries;

constexpr std::uint8_t kReinforcementHotSeat = 1;

std::size_t Index(MC mc) {
  return static_cast<std::size_t>(mc);
}

TMajorCountry* ReinforcedMajor(const Session& session, MC mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// This computer's player commands the major power.
bool LocalCommands(const Session& session, MC MajPow) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TPlayer* player = local != nullptr ? local->Player : nullptr;
  return player != nullptr && InMajorSet(player->CountrySet(), MajPow);
}

// Online every computer walks its own powers through their subphases
// without waiting for the others' records. A save the master made at
// another computer's step would reach that computer after it had gone on,
// and the files of that one record would hold two games. So online each
// computer saves the walk for itself, as it takes a power's change (the
// walking computer first, the others from its record), and only while one
// player commands every power still to reinforce: no other computer walks
// meanwhile, and every computer's file of that moment holds the same game.
bool WalkSavedAlike(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->NeedToDecideMajorPowers == 0) return false;
  const TPlayer* walker = nullptr;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (!InMajorSet(game->NeedToDecideMajorPowers, value)) continue;
    const TMajorCountry* power = ReinforcedMajor(session, value);
    const TPlayer* player = power != nullptr ? power->Player : nullptr;
    if (player == nullptr || (walker != nullptr && player != walker)) return false;
    walker = player;
  }
  return true;
}

void AutoSaveWalk(Session& session) {
  if (!session.GRL().OnlineGame) {
    AutoSaveGame(session, false, false);
  } else if (WalkSavedAlike(session)) {
    AutoSaveGameAlike(session, false, false);
  }
}

TUnitStack* ArrivingUnits(Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.unitStacks) return nullptr;
  return session.unitStacks->PoolStack(TUnitPlacement::upProduction, game->Date().Turn);
}

std::vector<TUnit*> UnitsOf(const TUnitStack* S) {
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
    if (TUnit* unit = S->GetItem(i)) units.push_back(unit);
  }
  return units;
}

void RecordPilotToPool(Session& session, const TUnit& Pilot) {
  TRL_PSel record;
  record.CNum = Pilot.Country();
  if (const TMajorCountry* power = Pilot.ControllingMajorPower()) record.CNum = power->ID;
  record.UNum = static_cast<std::uint16_t>(Pilot.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// The units that arrive this turn, before the powers decide: pilots and
// air units under "Pilots", synthetic oil plants and warlords to whoever
// holds their hex, factories whose hex their owner lost.
void HandleArrivals(Session& session, TKROVGame& game) {
  const bool pilots = OptionOn(session, TOptionalRule::Pilots);
  const std::uint16_t year = game.Date().Year;
  if (session.map == nullptr) return;
  TMap& map = *session.map;
  for (TUnit* unit : UnitsOf(ArrivingUnits(session))) {
    if (unit->YearArrives() > year) continue;
    const UT type = unit->UnitType();
    if (pilots && type == UT::utPilot) {
      RecordPilotToPool(session, *unit);
    } else if (pilots && IsAirType(type)) {
      PlaceUnitInReserve(session, *unit);
    } else if (type == UT::utSynthOil) {
      const auto* plant = dynamic_cast<const TLocationUnit*>(unit);
      if (plant == nullptr || plant->NewLocationHex == kNoHex) continue;
      const TMajorCountry* holder =
          map.GetHexControlMajorCountry(plant->NewLocationHex.x, plant->NewLocationHex.y);
      if (holder != nullptr && holder != unit->ControllingMajorPower()) {
        RecordUnitCountryChange(session, *unit, holder->ID, false);
      }
    } else if (type == UT::utWarlord) {
      const auto* land = dynamic_cast<const TLandUnit*>(unit);
      if (land == nullptr) continue;
      const TSmallPoint city{static_cast<std::int16_t>(land->CityColumn()),
                             static_cast<std::int16_t>(land->CityRow())};
      const TGovernedArea* controller = map.GetHexControl(city.x, city.y);
      if (controller == nullptr) continue;
      const TGovernedArea* hexCountry =
          session.countries->AllCountries.GetItem(map.GetHexCountryID(city.x, city.y));
      const TMajorCountry* china = ReinforcedMajor(session, MC::mcChina);
      if (controller == china && hexCountry != nullptr && hexCountry->ID != unit->HomeCountry()) {
        if (const TGovernedArea* nationalist =
                session.countries->Named(TNamedCountry::ncNationalistChina)) {
          controller = nationalist;
        }
      }
      RecordUnitCountryChange(session, *unit, controller->ID, false);
    } else if (type == UT::utFactory) {
      const auto* factory = dynamic_cast<const TFactoryUnit*>(unit);
      if (factory == nullptr || factory->NewLocationHex == kNoHex) continue;
      const TSmallPoint hex = factory->NewLocationHex;
      const TGovernedArea* control = map.GetHexControl(hex.x, hex.y);
      const bool chineseHex = control != nullptr &&
                              (session.countries->Is(control, TNamedCountry::ncNationalistChina) ||
                               session.countries->Is(control, TNamedCountry::ncCommunistChina));
      const bool kept =
          chineseHex ? unit->ControllingMajorPower() == ReinforcedMajor(session, MC::mcChina)
                     : map.GetHexControlMajorCountry(hex.x, hex.y) == unit->ControllingMajorPower();
      if (!kept) PlaceUnitRemoved(session, *unit);
    }
  }
}

// Annual additions: the future force pool's units whose year has come.
void AnnualAdditions(Session& session, const TKROVGame& game) {
  if (!session.unitStacks) return;
  std::vector<TUnit*> due;
  for (TUnit* unit : UnitsOf(session.unitStacks->FutureForcePoolStack.get())) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(unit);
    if (unit->UnitType() == UT::utMilitia || unit->NotBuilt() ||
        (ship != nullptr && ship->Replacement()) || unit->Year() > game.Date().Year) {
      continue;
    }
    due.push_back(unit);
  }
  for (TUnit* unit : due) RecordAnnualAddition(session, *unit);
}

// Some waiting unit of the local power may reinforce now.
// The units waiting in the groups of the set-up tray.
std::size_t TrayUnitCount(const Session& session) {
  std::size_t count = 0;
  if (session.setupGroups == nullptr) return count;
  for (const auto& group : session.setupGroups->SetupStackTable) {
    if (group != nullptr) count += static_cast<std::size_t>(group->Count());
  }
  return count;
}

bool UnitsWaitToReinforce(Session& session, const TKROVGame& game) {
  const TMajorCountry* local = game.LocalMajorPower();
  const TMajorCountry* vichy = ReinforcedMajor(session, MC::mcVichyFrance);
  for (const TUnit* unit : UnitsOf(ArrivingUnits(session))) {
    if (unit->YearArrives() > game.Date().Year) continue;
    const TMajorCountry* power = unit->ControllingMajorPower();
    if (vichy != nullptr && unit->Country() == vichy->ID) power = vichy;
    if (power == local && unit->CanReinforce()) return true;
  }
  return false;
}

bool LocalAirInReserve(Session& session, const TMajorCountry& Local) {
  if (Local.AvailablePilots == 0 || !session.unitStacks) return false;
  for (const TUnit* unit : UnitsOf(session.unitStacks->ReservePoolStack.get())) {
    if (unit->IsAirUnit() && unit->ControllingMajorPower() == &Local) return true;
  }
  return false;
}

bool RemovableAirOnMap(Session& session, const TMajorCountry& Local) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = grid.OwnStack(column, row);
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        const TUnit* unit = stack->GetItem(i);
        if (unit != nullptr && unit->ControllingMajorPower() == &Local && unit->CanRemoveAir()) {
          return true;
        }
      }
    }
  }
  return false;
}

// Leaving the placement: factory counters on the map become the map's
// factories. Every computer does it alike, each for itself.
void FactoryCountersToFactories(Session& session) {
  if (!session.gameUnits || !session.map) return;
  TSendGRLScope send(session, false);
  std::vector<TUnit*> counters;
  for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
    TUnit* unit = session.gameUnits->GetItem(i);
    if (unit != nullptr && !session.gameUnits->GetDeleted(i) && unit->OnMap &&
        unit->UnitType() == UT::utFactory) {
      counters.push_back(unit);
    }
  }
  for (TUnit* unit : counters) {
    const std::int32_t column = unit->Column();
    const std::int32_t row = unit->Row();
    session.map->FFactoryList.FactoryAdd(column, row, !unit->Permanent());
    // The counter leaves play as the tray's counters do (87, then 38).
    RecordUnitDeleted(session, *unit);
    PlaceUnitRemoved(session, *unit);
    session.Views().RedrawHex(column, row);
  }
}

}  // namespace

std::vector<TUnit*> NavalReplacementCandidates(Session& session) {
  std::vector<TUnit*> candidates;
  const TKROVGame* game = session.Game();
  const TMajorCountry* current = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (current == nullptr || !session.unitStacks) return candidates;
  for (TUnit* unit : UnitsOf(session.unitStacks->ForcePoolStack.get())) {
    auto* ship = dynamic_cast<TNavalUnit*>(unit);
    if (ship == nullptr || !ship->Replacement() || unit->BeenRemoved ||
        unit->ControllingMajorPower() != current) {
      continue;
    }
    // The ship it replaces: of its name and country, not a replacement.
    const TUnit* replaced = nullptr;
    if (const TGovernedArea* country = unit->CountryObject(); country != nullptr) {
      if (const TSubCountry* sub = country->AsSubCountry()) {
        for (std::int32_t i = 0; i < sub->CUnits().Count() && replaced == nullptr; ++i) {
          const TUnit* other = sub->CUnits().GetItem(i);
          const auto* otherShip = dynamic_cast<const TNavalUnit*>(other);
          if (otherShip != nullptr && other != unit && !otherShip->Replacement() &&
              other->GetName() == unit->GetName()) {
            replaced = other;
          }
        }
      }
    }
    if (replaced != nullptr && !replaced->BeenRemoved && replaced->Country() == unit->Country()) {
      if (replaced->BeenConquered) {
        RemoveConqueredUnit(session, *unit);
      } else if (unit->Year() == game->Date().Year) {
        candidates.push_back(unit);
      }
    } else {
      PlaceUnitRemoved(session, *unit);
    }
  }
  return candidates;
}

// A unit placed from the tray may take the last room where the others could
// arrive: after each placement the arrivals are checked again, so that the
// units no place takes any more wait for the next turn, rather than holding
// the tray open, and Done refused, for good.
void TPhaseReinforce::RecheckArrivals(Session& session, TMajorCountries mp) {
  TSetupForm* tray = SetupFormOf(session);
  if (tray == nullptr || !tray->Visible) return;
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || (stacks->MovingStack != nullptr && stacks->MovingStack->Count() > 0)) return;
  const std::size_t left = TrayUnitCount(session);
  if (left == 0 || left == FArrivalsLeft[Index(mp)]) return;
  tray->CheckReinforcements();
  FArrivalsLeft[Index(mp)] = TrayUnitCount(session);
}

void TPhaseReinforce::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // Every computer makes these records alike, each for itself.
  TSendGRLScope send(session, false);
  ClearSelectableUnits(session);
  FCurrentSubPhase.fill(RSP::RspWait);
  FArrivalsChecked.fill(false);
  if (TUnitStack* left = session.unitStacks ? session.unitStacks->SetupTrayStack.get() : nullptr) {
    for (TUnit* unit : UnitsOf(left))
      unit->MoveToProduction(game.Date().Turn, game.Date().Year, false);
  }
  FreeSetupTray(session);
  if (game.FirstTurn() && session.countries) session.countries->AllCountries.RedoAllFTC();
  if (game.Date().Turn == TTurn::tJanFeb) AnnualAdditions(session, game);
  game.AirReservesMPs = 0;
  game.ReinforcementMPs = 0;
  game.RemoveableAirMPs = 0;
  ProcessedRemoveAir.fill(false);
  HandleArrivals(session, game);
  TMajorCountrySet first = 0;
  TMajorCountrySet second = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    TMajorCountry* power = ReinforcedMajor(session, value);
    if (power == nullptr || !InMajorSet(session.setup.legalMajorCountries, value) ||
        power->Player == nullptr) {
      continue;
    }
    (power->Side() == game.FInitiativeSide ? first : second) |= MajorSetOf(value);
  }
  game.NeedToDecideMajorPowers = first;
  game.NextDeciderMPs = second;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(first, static_cast<MC>(mc))) FCurrentSubPhase[mc] = RSP::RspAnnualAdds;
  }
  game.SkippedMajorPowers = 0;
  Initialized = true;
  if (first == 0) {
    TerminateMajorPower(game.LocalMajorPower() != nullptr ? game.LocalMajorPower()->Value
                                                          : MC::mcGermany);
    return;
  }
  SetDeciderGroup(session, first, FirstMajorCountryIn(session, first));
  session.Shell().ShowPhase(true);
  // Every computer starts the phase alike before any power walks: each
  // saves this start for itself.
  AutoSaveGameAlike(session, false, false);
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

void TPhaseReinforce::ResumeRestored() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // The phase was entered before the save.
  Initialized = true;
  // A power removing air units made its search as it came there.
  for (std::size_t mc = 0; mc < FCurrentSubPhase.size(); ++mc) {
    ProcessedRemoveAir[mc] = FCurrentSubPhase[mc] == RSP::RspRemoveAir;
  }
  FArrivalsChecked.fill(false);
  const TMajorCountry* local = game.LocalMajorPower();
  if (local == nullptr || !game.LocalDeciding || !InMajorSet(game.NeedToDecideMajorPowers, local->Value)) {
    return;
  }
  // Before its placement a power walks its subphases on its own: a Done
  // there would send it past its own reinforcements.
  if (!PlacingOrLater(local->Value)) {
    EnableDone(session, false);
    return;
  }
  if (GetCurrentSubPhase(local->Value) != RSP::RspPlaceUnits || SetupFormOf(session) != nullptr) {
    // A tray read back checks its arrivals again at the next step: a check
    // made before the save finds them as it left them.
    return;
  }
  // Placing without a tray: saved as the power came to its placement (its
  // automatic save comes before its tray), or once the tray was emptied.
  if (UnitsWaitToReinforce(session, game)) {
    ShowSetupTray(session);
  } else {
    // The tray emptied waits for the player's Done.
    FArrivalsChecked[Index(local->Value)] = true;
  }
}

void TPhaseReinforce::Process() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TMajorCountry* local = game.LocalMajorPower();
  if (!Initialized || !game.LocalDeciding || local == nullptr ||
      !InMajorSet(game.NeedToDecideMajorPowers, local->Value)) {
    return;
  }
  const MC mp = local->Value;
  const auto next = [&game, mp](RSP sub) {
    game.SetPendingReinforceSubPhase(static_cast<std::uint8_t>(sub), mp);
  };
  const bool janFeb = game.Date().Turn == TTurn::tJanFeb;
  switch (GetCurrentSubPhase(mp)) {
    case RSP::RspAnnualAdds:
      next(RSP::RspScrap);
      break;
    case RSP::RspScrap:
      if (OptionOn(session, TOptionalRule::ScrapUnits) && janFeb && !game.LastTurn()) {
        OpenGameDialog(session, TScrapForm::kDialogNumber);
      }
      next(RSP::RspReplacements);
      break;
    case RSP::RspReplacements:
      if (janFeb && session.setup.scenario != TScenarioType::scBarbarossa &&
          session.setup.scenario != TScenarioType::scGuadalcanal) {
        const std::vector<TUnit*> candidates = NavalReplacementCandidates(session);
        if (!candidates.empty()) AskNavalReplacements(session, candidates);
      }
      next(RSP::RspAirReserve);
      break;
    case RSP::RspAirReserve:
      if (OptionOn(session, TOptionalRule::Pilots) && LocalAirInReserve(session, *local)) {
        OpenGameDialog(session, TAirReservesForm::kDialogNumber);
      }
      next(RSP::RspPlaceUnits);
      break;
    case RSP::RspPlaceUnits: {
      // The arrivals are checked once each time the power comes here; the
      // tray and the Done command drive the rest.
      if (FArrivalsChecked[Index(mp)]) {
        RecheckArrivals(session, mp);
        break;
      }
      FArrivalsChecked[Index(mp)] = true;
      SetIdleCheckOff(session);
      if (OptionOn(session, TOptionalRule::OffCityReinforcement)) {
        game.ReinforcementMPs |= MajorSetOf(mp);
      }
      TSetupForm* tray = SetupFormOf(session);
      if (tray != nullptr) tray->CheckReinforcements();
      FArrivalsLeft[Index(mp)] = TrayUnitCount(session);
      const bool trayHolds = session.setupGroups && !session.setupGroups->SetupStackTable.empty() &&
                             SetupFormOf(session) != nullptr;
      if (!trayHolds) {
        next(RSP::RspRemoveAir);
      } else {
        if (session.unitStacks && session.unitStacks->UnitStackTable) {
          session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
        }
        EnableDoneConditionally(session);
      }
      SetIdleCheckOn(session);
      break;
    }
    default:
      break;
  }
}

void TPhaseReinforce::ChangeSubPhase(std::uint8_t SubPhaseIn, TMajorCountries MajPow) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  const auto sub = static_cast<RSP>(SubPhaseIn);
  const bool local = LocalCommands(session, MajPow);
  game.FDeciderMP = MajPow;
  const RSP old = GetCurrentSubPhase(MajPow);
  if (old == RSP::RspPlaceUnits && sub != RSP::RspPlaceUnits) {
    session.Views().StopSoundEffect();
    FreeSetupTray(session);
    FactoryCountersToFactories(session);
  }
  if (old == RSP::RspRemoveAir && sub != RSP::RspRemoveAir) ClearSelectableUnits(session);
  SetCurrentSubPhase(MajPow, SubPhaseIn);
  session.Shell().ShowPhase(true);
  switch (sub) {
    case RSP::RspScrap:
    case RSP::RspReplacements:
      AutoSaveWalk(session);
      break;
    case RSP::RspAirReserve:
      if (OptionOn(session, TOptionalRule::Pilots) && local) {
        const TMajorCountry* power = game.LocalMajorPower();
        if ((power == nullptr || !LocalAirInReserve(session, *power)) && game.LocalDeciding) {
          game.SetPendingReinforceSubPhase(static_cast<std::uint8_t>(RSP::RspPlaceUnits), MajPow);
        }
      }
      AutoSaveWalk(session);
      break;
    case RSP::RspPlaceUnits:
      if (!local) break;
      // With nothing to place the power moves on here, once: the arrivals
      // count as checked, so the step's Process does not record it again.
      FArrivalsChecked[Index(MajPow)] = !UnitsWaitToReinforce(session, game);
      if (FArrivalsChecked[Index(MajPow)]) {
        game.SetPendingReinforceSubPhase(static_cast<std::uint8_t>(RSP::RspRemoveAir), MajPow);
        break;
      }
      AutoSaveWalk(session);
      ShowSetupTray(session);
      break;
    case RSP::RspRemoveAir: {
      if (!local) break;
      if (session.gameUnits) session.gameUnits->ClearSetupGroupIndices();
      const TMajorCountry* power = game.LocalMajorPower();
      if (OptionOn(session, TOptionalRule::Pilots) && power != nullptr &&
          !ProcessedRemoveAir[Index(MajPow)]) {
        ProcessedRemoveAir[Index(MajPow)] = true;
        SetIdleCheckOff(session);
        if (RemovableAirOnMap(session, *power)) {
          AutoSaveWalk(session);
          if (session.unitStacks && session.unitStacks->UnitStackTable) {
            session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
          }
          session.Shell().ShowPhase(true);
          EnableDone(session, true);
          break;
        }
      }
      MajorPowerDone(session);
      break;
    }
    default:
      break;
  }
}

void TPhaseReinforce::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  session.Views().StopSoundEffect();
  ClearSelectableUnits(session);
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.AllDone) {
    if (game.NextDeciderMPs == 0) {
      Terminate(false);
      return;
    }
    // The other side reinforces now.
    game.NeedToDecideMajorPowers = game.NextDeciderMPs;
    game.NextDeciderMPs = 0;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (InMajorSet(game.NeedToDecideMajorPowers, static_cast<MC>(mc))) {
        FCurrentSubPhase[mc] = RSP::RspAnnualAdds;
      }
    }
    game.SkippedMajorPowers = 0;
    SetDeciderGroup(session, game.NeedToDecideMajorPowers,
                    FirstMajorCountryIn(session, game.NeedToDecideMajorPowers));
    session.Shell().ShowPhase(true);
    EnableDone(session, false);
  } else if (next.WaitForOthers) {
    return;
  } else if (next.NoLocalLeft) {
    if (session.GRL().GameMode == kReinforcementHotSeat) {
      AutoSaveWalk(session);
      ChangeLocalMajorPower(session, ReinforcedMajor(session, next.NextMP));
      if (PlacingOrLater(next.NextMP)) EnableDoneConditionally(session);
    } else {
      game.LocalDeciding = false;
      EnableDone(session, false);
    }
  } else {
    ChangeLocalMajorPower(session, ReinforcedMajor(session, next.NextMP));
    AutoSaveWalk(session);
    // The next power walks its first subphases on its own; a Done pressed
    // before its tray opens would send it past its own reinforcements.
    EnableDone(session, PlacingOrLater(next.NextMP));
  }
  SetIdleCheckOn(session);
}

void TPhaseReinforce::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  ClearSelectableUnits(session);
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->NoneSelectable();
  }
  if (LeavePhase(session)) SetSuccessorPending(session);
}

}  // namespace veltrana
