/*
 * Closes a turn by deciding whether the game is over and preparing the counters for the next one.
 * Initialize does nearly all the work: it adds points for missing convoys, tests for automatic
 * victory and the end date, clears the turn's counters if play goes on, and stores the victory
 * points. It keeps the verdict in Game_Over, which Process hands to Terminate. There the master
 * computer sets the next phase pending, and the others wait for it.
 */
#include "phases/victory_phase.h"

#include <array>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/victory_points.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "game/dialog_manager.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// One side must hold all eleven cities. A name for which the map gives kNoHex counts as not held,
// which would rule out automatic victory for both sides.
constexpr std::array<std::string_view, 11> kVictoryCityList{
    "Berlin", "Canberra", "Chungking", "Delhi", "London", "Moscow",
    "Paris",  "Pretoria", "Rome",      "Taihoku", "Tokyo"};

// Compares by enumerator order: scLebensraum and every scenario declared after it qualify, so a
// new scenario's position matters.
bool AutomaticVictoryScenario(TScenarioType Scenario) {
  return Scenario >= TScenarioType::scLebensraum;
}

// The powers are copied out first because Clear empties the table being read; adding them again
// lets Add place each one anew.
void ResortRanked(TRankedMajorCountryTable& Table) {
  std::vector<TMajorCountry*> powers;
  for (int i = 0; i < Table.Count(); ++i) powers.push_back(Table.GetItem(i));
  Table.Clear();
  for (TMajorCountry* power : powers) Table.Add(power);
}

// Anything but sdAxis gives sdAxis, sdNone included, so callers must rule out sdNone first.
TSides OpposingSide(TSides Side) {
  return Side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
}

}  // namespace

// Stops at the first city that Side does not hold; a hex without a controlling major power fails
// too. Each call also overwrites AutomaticVictorySide, with sdNone on failure.
bool SideHoldsVictoryCities(Session& session, TSides Side) {
  TKROVGame& game = *session.Game();
  bool held = AutomaticVictoryScenario(session.setup.scenario) && session.map != nullptr &&
              session.map->NamedPlaces != nullptr;
  for (std::size_t i = 0; held && i < kVictoryCityList.size(); ++i) {
    const TSmallPoint hex = session.map->NamedPlaces->Of(kVictoryCityList[i]);
    const TMajorCountry* holder =
        hex == kNoHex ? nullptr : session.map->GetHexControlMajorCountryHex(hex);
    held = holder != nullptr && holder->Side() == Side;
  }
  game.Political.AutomaticVictorySide = held ? Side : TSides::sdNone;
  return held;
}

bool AutomaticVictory(Session& session) {
  // The order matters for the side recorded: when the Allied test succeeds, the Axis test is not
  // run and cannot replace the result with sdNone.
  return SideHoldsVictoryCities(session, TSides::sdAllied) ||
         SideHoldsVictoryCities(session, TSides::sdAxis);
}

// In the Guadalcanal scenario the United States gains one point for each Japanese convoy point
// short of five, in each of two sea areas. With 3 in the China Sea and none in the South China Sea
// it gains 2 + 5 = 7.
void AddMissingConvoyPoints(Session& session) {
  if (session.setup.scenario != TScenarioType::scGuadalcanal || session.seaAreas == nullptr ||
      session.countries == nullptr) {
    return;
  }
  TMajorCountry* us = session.countries->Major(TMajorCountries::mcUnitedStates);
  if (us == nullptr) return;
  for (const char* name : {"China Sea", "South China Sea"}) {
    const TSeaArea* sea = session.seaAreas->FindData(name);
    const TUnitStack* stack = sea != nullptr ? sea->SeaStack() : nullptr;
    // A missing area or stack counts as no convoys and so yields the full five points.
    const std::int32_t convoys =
        stack != nullptr ? stack->ConvoyMajorCountry(TMajorCountries::mcJapan) : 0;
    // Without this test a surplus would cost points: 7 convoys would add -2.
    if (convoys < 5) us->VictoryPoints += 5 - convoys;
  }
}

void ClearTurnCounters(Session& session) {
  TKROVGame& game = *session.Game();
  if (TTradeAgreementTable* trade = session.tradeAgreements.get()) {
    // Runs backwards so that a deletion does not shift the entries still to be visited.
    for (std::int32_t i = trade->Count() - 1; i >= 0; --i) {
      TTradeAgreement* agreement = trade->GetItem(i);
      if (agreement != nullptr && agreement->TradeLength == TTradeLength::tlOneTurn) {
        trade->Delete(agreement);
      }
    }
  }
  if (CountryState* countries = session.countries.get()) {
    const TCountryTable& all = countries->AllCountries;
    for (int i = 0; i < all.Count(); ++i) {
      TGovernedArea* area = all.GetItem(i);
      TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
      // The major-power counters below are reached only by areas that AsMinorCountry accepts as
      // well.
      if (minor == nullptr) continue;
      minor->ConqueredThisTurn = false;
      TMajorCountry* m = area->AsMajorCountry();
      if (m == nullptr) continue;
      m->FactoriesDestroyed = 0;
      m->OilDestroyed = 0;
      m->SynthOilDestroyed = 0;
      m->BuildPointsLost = 0;
      m->ProductionLost = 0;
      m->Convoys_Lost_This_Turn = 0;
      m->Pilots_Lost_This_Turn = 0;
      m->SynthOilLost = 0;
      m->OilLost = 0;
      m->SavedOilLost = 0;
      m->EnemyAttack = false;
      // Production is not cleared here; its value is kept as last turn's before the next turn
      // changes it.
      m->LastProduction = m->Production;
    }
    ResortRanked(countries->AxisRanked);
    ResortRanked(countries->AlliedRanked);
  }
  TSupplyFlags* flags = session.supplyTables ? &session.supplyTables->Flags : nullptr;
  if (TMap* map = session.map.get()) {
    for (std::int32_t i = 0; i < map->FShippingList.Count(); ++i) {
      if (auto* shipping = dynamic_cast<TShippingHex*>(map->FShippingList.GetItem(i))) {
        shipping->Shipped = 0;
      }
    }
    for (std::int32_t i = 0; i < map->FCityList.Count(); ++i) {
      auto* city = dynamic_cast<TCity*>(map->FCityList.GetItem(i));
      if (city == nullptr) continue;
      // A city about to lose its NoControl mark can again be a supply source for its country's
      // side. For an Axis country this sets the source gained for the Axis and lost for the
      // Allies, and likewise for a capital. If the country has no side, only the general supply
      // flags change.
      if (city->NoControl && flags != nullptr) {
        flags->LandNetChanged.Set(true);
        flags->SideSupplyValid.Set(false);
        const TGovernedArea* country = map->GetHexCountryHex(city->Location);
        const TSides side = country != nullptr ? country->Side() : TSides::sdNone;
        if (side != TSides::sdNone) {
          const TCityTypes type = map->GetCity(city->Location.x, city->Location.y);
          const bool capital =
              type == TCityTypes::cyMinorCapital || type == TCityTypes::cyMajorCapital;
          flags->CitySourceGained[side] = true;
          flags->CitySourceLost[OpposingSide(side)] = true;
          if (capital) {
            flags->CapitalRegained[side] = true;
            flags->CapitalLost[OpposingSide(side)] = true;
          }
        }
      }
      // Cleared even without supply tables, and only after the test above has read it.
      city->NoControl = false;
    }
    for (std::int32_t i = 0; i < map->FFactoryList.Count(); ++i) {
      if (auto* factory = dynamic_cast<TFactoryHex*>(map->FFactoryList.GetItem(i))) {
        factory->ProductionLost.fill(0);
      }
    }
    for (std::int32_t i = 0; i < map->FResourceList.Count(); ++i) {
      if (auto* oil = dynamic_cast<TOilResource*>(map->FResourceList.GetItem(i))) {
        oil->ProductionLost = false;
      }
    }
    // Only plants on the map are reset; a unit off the map keeps its mark.
    if (OptionOn(session, TOptionalRule::SyntheticOilPlants) && session.gameUnits) {
      for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
        TUnit* unit = session.gameUnits->GetItem(i);
        if (unit != nullptr && unit->OnMap && unit->UnitType() == TUnitType::utSynthOil) {
          unit->SetSynthOilLost(false);
        }
      }
    }
    map->FRailHexes.ClearStraits();
  }
  // Carries the fact that the action was taken into later turns; this function never resets it.
  if (game.Political.Taken(TUSEntryAction::eaIndoChina)) game.Political.IndoChinaActionEarlier = true;
  // Comes last, so that supply is worked out with the cities' NoControl marks already cleared.
  if (flags != nullptr && flags->LandNetChanged[TSides::sdAxis]) DetermineSupply(session, false, -1);
}

void TPhaseVictory::Initialize() {
  Session& session = CurrentSession();
  ProcessedTerminateOnce = false;
  Game_Over = false;
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pVictory) return;
  // Added before the points are counted below.
  AddMissingConvoyPoints(session);
  Game_Over = AutomaticVictory(session) || game->Date().EqualsDate(game->EndDate());
  // When the game is over, the last turn's counters and losses are left as they stand.
  if (!Game_Over) ClearTurnCounters(session);
  // Every computer stores the same totals; the dialog only shows them.
  StoreVictoryPoints(session, CountVictoryPoints(session));
  OpenPhaseDialog(session, TPhase::pVictory);
  EnableDone(session, true);
}

void TPhaseVictory::Process() {
  if (Initialized && !ProcessedTerminateOnce) Terminate(Game_Over);
}

void TPhaseVictory::TerminateMajorPower(TMajorCountries /*MajPow*/) { Terminate(false); }

// The argument says whether the game is over. ProcessedTerminateOnce is set before LeavePhase, so
// if LeavePhase refuses, later calls do nothing until Initialize clears the flag.
void TPhaseVictory::Terminate(bool GameOver) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  Session& session = CurrentSession();
  if (!LeavePhase(session)) return;
  // The choice of the next phase belongs to the master; the other computers turn on their idle
  // check and leave it to come.
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  session.Game()->SetPendingPhase(GameOver ? TPhase::pGameEnd : TPhase::pReinforcement);
}

void TPhaseVictory::Digest(TStateDigest& digest) const {
  digest.AddBool(ProcessedTerminateOnce);
  digest.AddBool(Game_Over);
}

}  // namespace veltrana
