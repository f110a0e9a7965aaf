/*
 * Carries out recorded political events on one computer: the Soviet occupations of Eastern Poland
 * and the Baltic states, the internment of a single unit, and the closing of the Burma Road. Both
 * occupations keep the same order: hexes change hands with sending switched off, supply is
 * recomputed unless a new game is being created, a flag is set in CountryState, the entry action
 * is sent, and RelocateIfAny comes last. It must come last because it looks at the relocate stack,
 * which the earlier steps may have filled.
 */
#include "countries/soviet_occupations.h"

#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_us_entry.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Null when the stacks or their grid do not exist; the caller treats that like a hex without
// units.
const TMapStack* StackAt(Session& session, std::int32_t Column, std::int32_t Row) {
  TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStackTable* grid = stacks != nullptr ? stacks->UnitStackTable.get() : nullptr;
  return grid != nullptr ? grid->GetItem(Column, Row) : nullptr;
}

// The land hexes of the areas, column by column.
std::vector<TSmallPoint> LandHexesOf(const TMap& map, const TCountrySet& Areas) {
  // The whole map is scanned, and sea hexes and hexes of no country are left out. The hexes are
  // copied into a list first, so the caller can change control while it walks them.
  std::vector<TSmallPoint> hexes;
  for (std::int32_t column = 0; column < map.Columns(); ++column) {
    for (std::int32_t row = 0; row < map.Rows(); ++row) {
      const std::uint8_t country = map.GetHexCountryID(column, row);
      if (country == kNoCountryID || !Areas.test(country) || map.SeaHex(column, row)) continue;
      hexes.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    }
  }
  return hexes;
}

// The hex comes under the USSR's control: a record each computer writes
// for itself.
void GiveHexToUSSR(Session& session, TSmallPoint Hex, TCountryID USSR) {
  // The holder before the change is read from the map here and goes into the record together with
  // the new one.
  RecordHexControlChange(session, Hex, session.map->HexControlID(Hex.x, Hex.y), USSR);
  session.Views().RedrawHexControl(Hex.x, Hex.y);
}

// Units at home in Siberia count as Soviet too. Either country may be missing from the game, and
// then it simply matches nothing.
bool Soviet(const CountryState& cs, TCountryID Home) {
  const TGovernedArea* siberia = cs.Named(TNamedCountry::ncSiberia);
  const TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  return (ussr != nullptr && Home == ussr->ID) || (siberia != nullptr && Home == siberia->ID);
}

// An Allied unit in Eastern Poland is interned; a Polish one serves the
// United Kingdom first.
void InternUnit(Session& session, TUnit& Unit) {
  const CountryState& cs = *session.countries;
  const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
  const TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
  // The change of country must come before the record is filled: CNum is read from the unit, so
  // for a Polish unit it names the United Kingdom. If either country is missing, the unit keeps
  // its own.
  if (poland != nullptr && uk != nullptr && Unit.Country() == poland->ID) Unit.SetCountry(uk->ID);
  TRL_OcPI record;
  record.CNum = Unit.Country();
  record.UNum = static_cast<std::uint16_t>(Unit.ID);
  // The old location has to be taken while the unit still stands on the map, since
  // ApplyPolishUnitInterned redraws that hex from the record after the unit has left.
  record.OldLoc = Unit.GetUnitLocation();
  record.NewLoc = {TUnitPlacement::upInternment, 0, 0, TTurn::tJanFeb};
  MakeGRLRecord(session, record, TGRLTransaction::Same, false);
}

// The occupation's entry action: the master's decision, sent even from an
// effect that every computer applies for itself (the move that occupies
// sends nothing).
void SendOccupationEntryAction(Session& session, TUSEntryAction Action) {
  // The switch holds for this call and goes back to its former state when the scope ends, so the
  // rest of the effect keeps its own setting.
  const TSendGRLScope sending(session, true);
  USEntryAction(session, Action);
}

}  // namespace

void RelocateIfAny(Session& session, TDigressionReturns Return) {
  const TUnitStacks* stacks = session.unitStacks.get();
  // With nothing to relocate no digression starts, so the idle check has to be switched on here
  // for the game to go on.
  if (stacks == nullptr || stacks->RelocateStack.Count() == 0) {
    SetIdleCheckOn(session);
    return;
  }
  // StartDigression writes on the master only (the others follow its
  // record) and leaves sending on: the effect's own switch comes back after.
  const TSendGRLScope sending(session, session.GRL().SendGRLOn);
  StartDigression(session, TDigression::digRelocate, Return);
}

void ApplyUSSROccupiesEasternPoland(Session& session, const TRL_OcPo&) {
  CountryState* cs = session.countries.get();
  TMajorCountry* ussr = cs != nullptr ? cs->Major(TMajorCountries::mcUSSR) : nullptr;
  TGovernedArea* area = cs != nullptr ? cs->Named(TNamedCountry::ncEasternPoland) : nullptr;
  // All of these are checked before anything changes, so a refusal leaves the game as it was.
  if (ussr == nullptr || area == nullptr || !session.map || session.Game() == nullptr) {
    session.Trace().Line("[ApplyUSSROccupiesEasternPoland]: refused: no USSR or Eastern Poland");
    return;
  }
  // The message is for the other players; the computer where the USSR is played does not show it.
  if (!ussr->Local()) {
    ShowInformativeMessage(session, "politics.ussr_occupies_eastern_poland",
                           "The USSR has occupied Eastern Poland.");
  }
  TCountrySet areas;
  areas.set(area->ID);
  {
    // The inner block ends this scope before supply is recomputed and the entry action is sent, so
    // the quiet setting covers only the hex and unit changes.
    const TSendGRLScope quiet(session, false);
    for (const TSmallPoint hex : LandHexesOf(*session.map, areas)) {
      GiveHexToUSSR(session, hex, ussr->ID);
      const TMapStack* stack = StackAt(session, hex.x, hex.y);
      // From the last unit to the first: a unit that leaves takes its place.
      for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
        // Guards against a stack that shrinks by more than one unit at a time. If it holds 4 and
        // the step at index 3 leaves 1, indexes 2 and 1 are skipped and index 0 is still handled.
        if (i >= stack->Count()) continue;
        TUnit* unit = stack->GetItem(i);
        // Soviet units stay where they are. Of the rest, Allied units are interned and those of
        // other sides go to the relocate stack that RelocateIfAny checks at the end.
        if (Soviet(*cs, unit->HomeCountry())) continue;
        if (unit->Side() != TSides::sdAllied) {
          // Every computer relocates it alike: nothing to send.
          unit->MoveToRelocateStack(true);
        } else {
          InternUnit(session, *unit);
        }
      }
    }
  }
  // While a new game is being created, supply is not computed at this point. Otherwise it must
  // follow the loop, so that it sees the new hex control and the units gone.
  if (!session.control.CreatingNewGame) DetermineSupply(session);
  cs->EasternPolandTaken = true;
  SendOccupationEntryAction(session, TUSEntryAction::eaUSSREastPoland);
  RelocateIfAny(session, TDigressionReturns::drOccupy);
}

void ApplyPolishUnitInterned(Session& session, const TRL_OcPI& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "OcPI");
  if (unit == nullptr) return;
  // A unit that is already in the internment pool is not moved a second time, so applying the
  // record again does no harm to its place.
  if (unit->UnitPlace() != TUnitPlacement::upInternment) unit->MoveToInternmentPool();
  // The recorded place is used because the unit's own location has changed by now. A unit that
  // came from elsewhere than the map has no hex to redraw.
  if (record.OldLoc.UnitPlace == TUnitPlacement::upOnMap) {
    session.Views().RedrawHex(record.OldLoc.Column, record.OldLoc.Row);
  }
}

void ApplyUSSROccupiesBalticStates(Session& session, const TRL_OcBa&) {
  CountryState* cs = session.countries.get();
  TMajorCountry* ussr = cs != nullptr ? cs->Major(TMajorCountries::mcUSSR) : nullptr;
  TKROVGame* game = session.Game();
  if (ussr == nullptr || game == nullptr || !session.map) {
    session.Trace().Line("[ApplyUSSROccupiesBalticStates]: refused: no USSR");
    return;
  }
  if (!ussr->Local()) {
    ShowInformativeMessage(session, "politics.ussr_occupies_baltic_states",
                           "The USSR has occupied the Baltic states.");
  }
  // The decider group is saved here and put back after the conquests, so that whatever
  // ConquerCountry does to it does not outlast this effect.
  const TMajorCountrySet group = game->DeciderMPGroup();
  TCountrySet occupied;
  for (TNamedCountry nc :
       {TNamedCountry::ncLatvia, TNamedCountry::ncLithuania, TNamedCountry::ncEstonia}) {
    TGovernedArea* area = cs->Named(nc);
    TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
    // A state that has been at war keeps its own ways.
    if (minor == nullptr || !minor->NeverInWar()) continue;
    ussr->ConquerCountry(*minor, true, true, false, false);
    // Collects the states really conquered, for the hex pass below. If Lithuania has been at war
    // and the other two have not, only the land hexes of Latvia and Estonia change hands.
    occupied.set(minor->ID);
    // The occupier controls what it conquered.
    minor->SetControllingMajorPower(ussr);
    minor->Conqueror = ussr;
  }
  game->SetDeciderMPGroup(group);
  session.Shell().FixFlags();
  if (occupied.any()) {
    // Unlike in Eastern Poland, this pass changes control alone and does not go through the units
    // in the hexes.
    const TSendGRLScope quiet(session, false);
    for (const TSmallPoint hex : LandHexesOf(*session.map, occupied)) {
      GiveHexToUSSR(session, hex, ussr->ID);
    }
  }
  if (!session.control.CreatingNewGame) DetermineSupply(session);
  // The flag is set and the entry action sent even when no state qualified above: the event counts
  // as done.
  cs->BalticStatesTaken = true;
  SendOccupationEntryAction(session, TUSEntryAction::eaUSSRBalticStates);
  RelocateIfAny(session, TDigressionReturns::drOccupy);
}

namespace {

// Shared by the military and the political closing, which differ here only in the record that
// brings them. It starts no relocation, so it switches the idle check on itself.
void CloseBurmaRoad(Session& session) {
  ShowInformativeMessage(session, "politics.burma_road_closed", "Japan has closed the Burma Road.");
  USEntryAction(session, TUSEntryAction::eaBurmaRoad);
  // The entry data and the map may each be absent; the part that exists is still updated.
  if (TUSEntry* entry = USEntry(session)) entry->BurmaRoadClosedByJapan = true;
  if (session.map) session.map->SetBurmaRoadOpen(false);
  SetIdleCheckOn(session);
}

}  // namespace

void ApplyBurmaRoadClosedMilitarily(Session& session, const TRL_EA6a&) {
  CloseBurmaRoad(session);
}

void ApplyBurmaRoadClosedPolitically(Session& session, const TRL_EA6b&) {
  CloseBurmaRoad(session);
}

}  // namespace veltrana
