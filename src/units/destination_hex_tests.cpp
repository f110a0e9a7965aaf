/*
 * Judges one hex or one stack at a time. The hex tests ask the map who controls the hex and
 * compare that controller with the caller's reference values or, for France, with two fixed
 * powers; a hex without a controller fails them all. Apart from the French test, they also refuse
 * a hex that neutrality closes to the reference unit. The Sweden test works differently: it checks
 * the countries' standing and the stack's nationality, then looks for German units in both Norway
 * and Finland, and it leaves Germany set as the unit filters' country.
 */
#include "units/destination_hex_tests.h"

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Neutrality closes a hex to the reference unit.
bool Closed(const TDestinationHexRefs& Refs, TSmallPoint Hex) {
  // Without a reference unit no hex counts as closed.
  return Refs.Unit != nullptr && Refs.Unit->NeutralProhibitedHex(Hex.x, Hex.y);
}

// Null when the game has no map or the map names no major power for the hex, so callers must test
// the result.
const TMajorCountry* ControlPower(const Session& session, TSmallPoint Hex) {
  return session.map ? session.map->GetHexControlMajorCountry(Hex.x, Hex.y) : nullptr;
}

// A country that is not found, or a game without countries, gives sdNone.
TSides SideOf(const Session& session, TCountryID C) {
  const TGovernedArea* area =
      session.countries ? session.countries->AllCountries.GetItem(C) : nullptr;
  return area ? area->Side() : TSides::sdNone;
}

TSides Opposite(TSides S) {
  if (S == TSides::sdAxis) return TSides::sdAllied;
  if (S == TSides::sdAllied) return TSides::sdAxis;
  return TSides::sdNone;
}

}  // namespace

// The enemy is taken from the controlling power's side, not from the reference country's. For an
// Axis power, one Allied unit in the hex is enough to refuse it.
bool HexOfCooperatingPowerWithoutEnemy(const Session& session, const TDestinationHexRefs& Refs,
                                       TSmallPoint Hex) {
  const TMajorCountry* power = ControlPower(session, Hex);
  if (!power || !power->CooperatesWith(Refs.Country)) return false;
  // Before the stack table exists there are no units to object, and the hex is judged by control
  // and neutrality alone.
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    const TMapStack& S = *session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
    const TSides enemy = Opposite(power->Side());
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* u = S.GetItem(i);
      if (u && u->Side() == enemy) return false;
    }
  }
  return !Closed(Refs, Hex);
}

bool HexOfReferencePower(const Session& session, const TDestinationHexRefs& Refs, TSmallPoint Hex) {
  const TMajorCountry* power = ControlPower(session, Hex);
  // Powers are matched by ID; without a reference power the answer is no.
  return power && Refs.MajorPower && power->ID == Refs.MajorPower->ID && !Closed(Refs, Hex);
}

bool HexOfReferenceSide(const Session& session, const TDestinationHexRefs& Refs, TSmallPoint Hex) {
  // This asks for the controlling area of any sort, not just a major power, so a hex held by a
  // minor country can pass.
  const TGovernedArea* controller =
      session.map ? session.map->GetHexControl(Hex.x, Hex.y) : nullptr;
  return controller && controller->Side() == SideOf(session, Refs.Country) && !Closed(Refs, Hex);
}

bool HexOfReferenceSideNoPact(const Session& session, const TDestinationHexRefs& Refs,
                              TSmallPoint Hex) {
  if (!HexOfReferenceSide(session, Refs, Hex)) return false;
  const TMajorCountry* power = ControlPower(session, Hex);
  // The pact test needs a major power to judge, so a hex controlled without one passes on its side
  // alone.
  return power == nullptr || !HexViolatesPact(session, *power, Hex, GameNeutralityPacts(session));
}

bool HexOfReferenceSideOutsideHome(const Session& session, const TDestinationHexRefs& Refs,
                                   TSmallPoint Hex) {
  const TGovernedArea* home = session.map->GetHexHomeCountry(Hex.x, Hex.y);
  // The home country is what the land belongs to, whoever controls it now: an excluded country's
  // hex is refused even when the reference side has taken it.
  if (home && home->ID == Refs.ExcludedHome) return false;
  const TMajorCountry* power = ControlPower(session, Hex);
  // A neutral controlling power rules the hex out even if its side matches.
  if (power && power->Neutral()) return false;
  return HexOfReferenceSide(session, Refs, Hex);
}

bool HexOfFrance(const Session& session, TSmallPoint Hex) {
  const TMajorCountry* power = ControlPower(session, Hex);
  return power && (power->Value == TMajorCountries::mcFrance ||
                   power->Value == TMajorCountries::mcVichyFrance);
}

bool CanTransitSweden(Session& session, const TUnitStack& S) {
  if (!session.countries || !session.map) return false;
  const CountryState& cs = *session.countries;
  const TGovernedArea* germany = cs.Major(TMajorCountries::mcGermany);
  const TGovernedArea* norwayArea = cs.Named(TNamedCountry::ncNorway);
  const TGovernedArea* swedenArea = cs.Named(TNamedCountry::ncSweden);
  const TGovernedArea* finland = cs.Named(TNamedCountry::ncFinland);
  const TSubCountry* norway = norwayArea ? norwayArea->AsSubCountry() : nullptr;
  const TSubCountry* sweden = swedenArea ? swedenArea->AsSubCountry() : nullptr;
  if (!germany) return false;
  // The reference home country of the unit filters.
  UnitFilterInputs(session).FilterCountry = germany->ID;
  if (!norway || !sweden || !finland) return false;
  if (norway->Neutral() || !sweden->Neutral()) return false;
  const TCountryID german = germany->ID;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    // One unit from another home country bars the whole stack. Null entries are passed over.
    if (u && u->HomeCountry() != german) return false;
  }
  bool inFinland = false;
  bool inNorway = false;
  const TMap& map = *session.map;
  // Remembers each of the two countries as it is seen and answers yes once both have been. A
  // German unit in Norway sets one flag and returns false; a later one in Finland completes the
  // pair, and the search can stop there.
  const auto note = [&](const TGovernedArea* home) {
    if (home == finland) inFinland = true;
    if (home == norwayArea) inNorway = true;
    return inFinland && inNorway;
  };
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
        const TMapStack& here = *grid.GetItem(column, row);
        // Empty stacks are skipped before the home country is looked up, as are hexes outside the
        // two countries.
        if (here.Count() == 0) continue;
        const TGovernedArea* home = map.GetHexHomeCountry(column, row);
        if (home != finland && home != norwayArea) continue;
        for (std::int32_t i = 0; i < here.Count(); ++i) {
          const TUnit* u = here.GetItem(i);
          if (u && u->HomeCountry() == german && note(home)) return true;
        }
      }
    }
  }
  // The stack's own units count as standing where the moving stack was picked up. If the map
  // showed Germans only in Finland, a pick-up hex in Norway supplies the other half.
  const TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  if (!moving) return false;
  const TGovernedArea* pickUpHome =
      map.GetHexHomeCountry(moving->PickUpPoint.Column, moving->PickUpPoint.Row);
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    // The flags carry over from the map scan, so the pick-up hex need only add the country still
    // missing.
    if (u && u->HomeCountry() == german && note(pickUpHome)) return true;
  }
  return false;
}

}  // namespace veltrana
