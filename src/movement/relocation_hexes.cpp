/*
 * Lists the hexes a stack may be moved to when it is relocated, overrun, returned to base or moved
 * in the Vichy phase. SetRelocationHexes picks a search by the first moving unit: land and air
 * units spread hex by hex from the pick-up point, naval units go from sea area to port and on.
 * Both test hexes with TRelocationHexFilter and collect them in the session's TRelocationState,
 * whose stamps tell what was reached and what is listed. Building a search empties the last list;
 * Run fills and sorts the new one, which RelocationHexes hands out until the next search.
 */
#include "movement/relocation_hexes.h"

#include <algorithm>
#include <memory>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "units/moving_stack.h"
#include "units/destination_hex_tests.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using RelocR = TDigressionReturns;
using V = TVichySubPhase;

// The best distances a search starts from.
constexpr std::int32_t kLandAirBest = 50;
// High enough to leave a ship's range in force until a first port is found, since Limit takes the
// lower of the two.
constexpr std::int32_t kNavalBest = 1000;
// What an air unit at sea has spent of its range by the section it is in.
constexpr std::array<std::int32_t, 5> kSectionRangeCost{0, 1, 3, 6, 10};

constexpr std::size_t kCells = static_cast<std::size_t>(kMapColumns) * kMapRows;

// Row by row: column 3 of row 2 is cell 2 * kMapColumns + 3. Nothing is checked here, so a hex
// must pass LegalHex first.
std::size_t CellOf(TSmallPoint Hex) {
  return static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(Hex.x);
}

TSeaArea* RelocationSeaArea(const Session& session, std::uint8_t ID) {
  if (!session.seaAreas || ID >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(ID);
}

// Made on first use and kept with the session, so the large stamp arrays are allocated once and
// used again by later searches.
TRelocationState& State(Session& session) {
  if (!session.relocation) session.relocation = std::make_unique<TRelocationState>();
  return *session.relocation;
}

// The sub-phase counts only while the phase itself is pVichy; its value alone proves nothing.
bool VichySubPhaseIs(const TKROVGame& Game, V SubPhase) {
  return Game.Phase() == TPhase::pVichy && Game.VichySubPhase == SubPhase;
}

bool ControlledByFrance(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && (power->Value == TMajorCountries::mcFrance ||
                              power->Value == TMajorCountries::mcVichyFrance);
}

// The ordered list: by row, then by column.
bool HexBefore(TSmallPoint A, TSmallPoint B) { return A.y != B.y ? A.y < B.y : A.x < B.x; }

// What both searches share: the list, the filter, the stack's tests.
class TRelocationSearch {
 protected:
  // Dereferences the game, the map and the stack table, so SetRelocationHexes must have found them
  // all present before a search is built.
  TRelocationSearch(Session& InSession, TMovingStack& InStack, const TUnit& InUnit,
                    TRelocationFilter Filter, std::int32_t Best)
      : session(InSession),
        game(*InSession.Game()),
        map(*InSession.map),
        stack(InStack),
        unit(InUnit),
        state(State(InSession)),
        filter(InSession, Filter, InUnit, InStack),
        scan(InStack),
        grid(*UnitStacks(InSession).UnitStackTable),
        best(Best) {
    state.Begin();
    state.ClearList();
  }

  bool Listed(TSmallPoint Hex) const { return state.Listed(CellOf(Hex)); }
  void Add(TSmallPoint Hex) { state.Add(Hex, CellOf(Hex)); }
  // A hex nearer than the best: the list starts again from it.
  void Nearest(TSmallPoint Hex, std::int32_t Distance) {
    // Clearing also renews the list stamp, so the hexes dropped here no longer count as Listed.
    state.ClearList();
    best = Distance;
    Add(Hex);
  }
  // The answer: the list in its order, by row and then by column.
  bool Found() {
    // The searches find hexes in an order that depends on directions and recursion; sorting makes
    // the answer independent of it.
    std::sort(state.Hexes.begin(), state.Hexes.end(), HexBefore);
    return !state.Hexes.empty();
  }
  bool Stacks(TSmallPoint Hex) const {
    return scan.CanStack(*grid.GetItem(Hex.x, Hex.y), false, nullptr, false, false,
                         TSides::sdNone) == TMoveResult::mvOK;
  }

  Session& session;
  const TKROVGame& game;
  TMap& map;
  TMovingStack& stack;
  const TUnit& unit;
  TRelocationState& state;
  const TRelocationHexFilter filter;
  const TStackingScan scan;
  const TUnitStackTable& grid;
  std::int32_t best;
};

// --- Land and air units -----------------------------------------------------------

class TLandAirSearch : private TRelocationSearch {
 public:
  TLandAirSearch(Session& InSession, TMovingStack& InStack, const TUnit& InUnit,
                 TRelocationFilter Filter);
  bool Run();

 private:
  // Looks at the hex (reached now for the first time): whether the search
  // goes on from it.
  bool Visit(TSmallPoint Hex);
  bool Accepted(TSmallPoint Hex) const;
  void SearchFrom(TSmallPoint Start);

  // Must stay declared before nearestOnly: members are initialised in the order of declaration,
  // and nearestOnly reads it.
  const bool relocating;
  // Nothing beyond the best distance is looked at.
  const bool nearestOnly;
  // Nothing beyond the air range limit is looked at.
  bool rangeLimited = false;
  std::int32_t rangeLimit = 0;
  TSmallPoint aim = kNoHex;
  TSmallPoint start{};
  TCountryID borderlands = kNoCountryID;
  TCountryID bessarabia = kNoCountryID;
  TNeutralityPactPairs pacts;
  std::vector<TMajorCountry*> powers;
};

TLandAirSearch::TLandAirSearch(Session& InSession, TMovingStack& InStack, const TUnit& InUnit,
                               TRelocationFilter Filter)
    : TRelocationSearch(InSession, InStack, InUnit, Filter, kLandAirBest),
      relocating(DigressionIs(InSession, TDigression::digRelocate)),
      nearestOnly(relocating || VichySubPhaseIs(game, V::vspMoveFrenchAtSea)) {
  const CountryState& countries = *session.countries;
  if (unit.IsAirUnit()) {
    const bool overrun = DigressionIs(session, TDigression::digOverrun);
    // An overrun doubles the range and ignores the sea section. Otherwise a unit at sea pays for
    // its section: range 8 in section 3 leaves 8 - 6 = 2. The limit can fall below 0, and then,
    // where it applies, even the start hex is refused.
    rangeLimit = unit.Range();
    if (overrun) {
      rangeLimit *= 2;
    } else if (unit.AtSea) {
      const std::size_t section = std::min<std::size_t>(unit.Section(), kSectionRangeCost.size() - 1);
      rangeLimit -= kSectionRangeCost[section];
    }
    // In the other cases the limit is worked out but not applied, and an air unit's search is not
    // held to its range.
    rangeLimited = overrun || DigressionIs(session, TDigression::digReturnToBase) ||
                   VichySubPhaseIs(game, V::vspMoveFrenchAtSea);
  }
  // The aim only orders the directions tried from each hex; it is no test of a destination.
  // Without a minor home country it stays kNoHex.
  if (const TGovernedArea* home = countries.AllCountries.GetItem(unit.HomeCountry())) {
    if (const TMinorCountry* country = home->AsMinorCountry()) aim = country->Capital();
  }
  if (const TGovernedArea* c = countries.Named(TNamedCountry::ncFinnishBorderlands)) {
    borderlands = c->ID;
  }
  if (const TGovernedArea* c = countries.Named(TNamedCountry::ncBessarabia)) bessarabia = c->ID;
  pacts = GameNeutralityPacts(session);
  MajorPowersOfStack(countries, stack, powers);
}

// Decides on a destination only. A hex refused here is still passed through, because Visit answers
// by distance alone.
bool TLandAirSearch::Accepted(TSmallPoint Hex) const {
  if (unit.GetTerrainMP(Hex.x, Hex.y) == 255) return false;
  if (relocating) {
    // Never back into the country the unit stood in when the relocation
    // began; the Finnish Borderlands and Bessarabia are passed through only.
    if (map.GetHexFTCCountryID(Hex.x, Hex.y) == unit.StartingCountry()) return false;
    const TCountryID country = map.GetHexCountryID(Hex.x, Hex.y);
    if (country == borderlands || country == bessarabia) return false;
  }
  // A stack at sea searches from several edge hexes and can meet the same hex again; the Listed
  // test keeps it from being entered twice.
  if (Listed(Hex) || !filter.Accepts(Hex)) return false;
  // One power of the stack whose pact the hex would violate is enough to refuse it for the whole
  // stack.
  for (const TMajorCountry* power : powers) {
    if (HexViolatesPact(session, *power, Hex, pacts)) return false;
  }
  return Stacks(Hex) && stack.CanMoveMinorUnit(Hex.x, Hex.y);
}

bool TLandAirSearch::Visit(TSmallPoint Hex) {
  // Marked before any test, so a hex that is refused is not looked at again from another neighbour
  // in this search.
  state.Reach(CellOf(Hex));
  // The distance is measured directly from the start, not counted in steps, so a roundabout
  // depth-first path does not make a hex seem farther.
  const std::int32_t distance = HexDistance(start, Hex, kMapColumns, true);
  if (nearestOnly && distance > best) return false;
  if (rangeLimited && distance > rangeLimit) return false;
  if (Accepted(Hex)) {
    // With best at 50, a first hex at distance 7 restarts the list and sets best to 7. Another at
    // 7 is added, one at 8 is already cut off above, and one at 4 restarts the list again.
    if (nearestOnly && distance < best) {
      Nearest(Hex, distance);
    } else {
      Add(Hex);
    }
  }
  return true;
}

// Depth-first from Start: a hex's neighbours in the order of the directions
// towards the aim, each hex once.
void TLandAirSearch::SearchFrom(TSmallPoint Start) {
  start = Start;
  // Forgets the hexes reached from an earlier start but keeps the list and best, so several starts
  // add up to one answer.
  state.Begin();
  state.Frames.clear();
  if (!TMap::LegalHex(Start.x, Start.y)) return;
  // The start hex is itself a candidate, at distance 0. If it lies beyond a limit the search ends
  // here.
  if (Visit(Start)) state.Frames.push_back({Start, HexDirection(Start, aim), 0});
  while (!state.Frames.empty()) {
    TRelocationState::TFrame& frame = state.Frames.back();
    if (frame.Next == frame.Sides.size()) {
      state.Frames.pop_back();
      continue;
    }
    // Next moves on before the neighbour is pushed, so the search resumes with the following side
    // once that neighbour is done. The frame is not used after the push, which may move the
    // storage it refers to.
    const THexsideRange side = frame.Sides[frame.Next++];
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(frame.Hex.x, frame.Hex.y, side, next)) continue;
    if (!TMap::LegalHex(next.x, next.y) || state.Reached(CellOf(next))) continue;
    if (Visit(next)) state.Frames.push_back({next, HexDirection(next, aim), 0});
  }
}

bool TLandAirSearch::Run() {
  const TUnitLocationFull& pickUp = stack.PickUpPoint;
  if (pickUp.AtSea) {
    TSeaArea* area = RelocationSeaArea(session, pickUp.SeaAreaID);
    if (area != nullptr) {
      const TEdgeHexList& edges = area->EdgeHexes();
      // Each edge hex of the sea area is a start of its own, and distances count from it. Since
      // best carries over, a hex 2 away from one edge displaces hexes found 3 away from an earlier
      // one when only the nearest are wanted.
      for (std::int32_t i = 0; i < edges.Count(); ++i) SearchFrom(edges.GetItem(i));
    }
  } else {
    SearchFrom({static_cast<std::int16_t>(pickUp.Column), static_cast<std::int16_t>(pickUp.Row)});
  }
  return Found();
}

// --- Naval units --------------------------------------------------------------------

class TRelocationNavalSearch : private TRelocationSearch {
 public:
  TRelocationNavalSearch(Session& InSession, TMovingStack& InStack, const TUnit& InUnit,
                         TRelocationFilter Filter);
  bool Run();

 private:
  // For French ships the limit shrinks as ports are found: with range 6 and a port at 3 steps,
  // nothing beyond 3 is followed any more.
  std::int32_t Limit() const { return frenchNaval ? std::min(rangeLimit, best) : rangeLimit; }
  void SeaArea(std::uint8_t ID, std::int32_t Steps);
  void Port(TSmallPoint Hex, std::int32_t Steps);
  // The sea areas beside a port, Steps away.
  void SeaAreasBeside(TSmallPoint Hex, std::int32_t Steps);

  // The Vichy sub-phases that move French ships: the nearest ports only.
  const bool frenchNaval;
  const bool vichyPhase;
  std::int32_t rangeLimit = 0;
};

TRelocationNavalSearch::TRelocationNavalSearch(Session& InSession, TMovingStack& InStack,
                                               const TUnit& InUnit, TRelocationFilter Filter)
    : TRelocationSearch(InSession, InStack, InUnit, Filter, kNavalBest),
      frenchNaval(VichySubPhaseIs(game, V::vspMoveFrenchAtSea) ||
                  VichySubPhaseIs(game, V::vspMoveFrenchNavalAxis) ||
                  VichySubPhaseIs(game, V::vspMoveFrenchNavalAllied)),
      vichyPhase(game.Phase() == TPhase::pVichy) {
  // A range of 4 becomes 40 steps for a relocation and 8 for an overrun.
  rangeLimit = unit.Range();
  if (DigressionIs(session, TDigression::digRelocate)) {
    rangeLimit *= 10;
  } else if (DigressionIs(session, TDigression::digOverrun)) {
    rangeLimit *= 2;
  }
  // Begin does not touch these counts, so they are reset here; -1 means the area has not been
  // reached.
  state.SeaAreaSteps.fill(-1);
}

void TRelocationNavalSearch::SeaAreasBeside(TSmallPoint Hex, std::int32_t Steps) {
  const TCoastalData coast = map.GetAdjacentSeaAreaData(Hex.x, Hex.y);
  for (std::size_t i = 0; i < coast.AdjacentTotal && i < coast.Adjacent.size(); ++i) {
    SeaArea(coast.Adjacent[i], Steps);
  }
}

// An area at Steps gives its ports Steps + 1, so it is worth entering only below the limit. With
// range 3 from an area at 0, areas are entered at 0, 1 and 2, and ports reach at most 3.
void TRelocationNavalSearch::SeaArea(std::uint8_t ID, std::int32_t Steps) {
  const std::int32_t limit = Limit();
  if (Steps >= limit) return;
  std::int32_t& reached = state.SeaAreaSteps[ID];
  // Depth-first order may reach an area by a long way first. If it was entered at 4 and is met
  // again at 2, it is searched again so that what lies beyond gets the lower count; an equal or
  // longer way stops here, which also ends cycles.
  if (reached >= 0 && reached <= Steps) return;
  reached = Steps;
  TSeaArea* area = RelocationSeaArea(session, ID);
  if (area == nullptr) return;
  const TAdjacentPortTable& ports = area->AdjacentPorts();
  for (std::int32_t i = 0; i < ports.Count(); ++i) Port(ports.GetItem(i), Steps + 1);
  // This limit was read on entry and may have shrunk since through the ports just visited; each
  // call below reads it afresh.
  if (Steps + 1 >= limit) return;
  const TAdjacentSeaAreaTable& seas = area->AdjacentSeaAreas();
  for (std::int32_t i = 0; i < seas.Count(); ++i) SeaArea(seas.GetItem(i), Steps + 1);
}

void TRelocationNavalSearch::Port(TSmallPoint Hex, std::int32_t Steps) {
  const std::int32_t limit = Limit();
  if (Steps > limit || !TMap::LegalHex(Hex.x, Hex.y)) return;
  const std::size_t cell = CellOf(Hex);
  // Steps keeps values of older searches, so it may be read only for a cell reached in this one.
  if (state.Reached(cell) && state.Steps[cell] <= Steps) return;
  state.Reach(cell);
  state.Steps[cell] = Steps;
  // Stacking is tested only in the Vichy phase, and CanMoveMinorUnit only for ships not moved as
  // French.
  if (filter.Accepts(Hex) && (!vichyPhase || Stacks(Hex)) &&
      (frenchNaval || stack.CanMoveMinorUnit(Hex.x, Hex.y))) {
    if (frenchNaval && stack.CanMoveToCountry(map.GetHexFTCCountry(Hex.x, Hex.y))) {
      if (Steps < best) {
        Nearest(Hex, Steps);
      } else if (Steps == best && !Listed(Hex)) {
        Add(Hex);
      }
    } else if (!Listed(Hex)) {
      Add(Hex);
    }
  }
  // A port also leads on to the sea areas beside it, for one step more, even when the port itself
  // was refused as a destination. French ships do not pass through ports.
  if (Steps + 1 < limit && !frenchNaval) SeaAreasBeside(Hex, Steps + 1);
}

bool TRelocationNavalSearch::Run() {
  const TUnitLocationFull& pickUp = stack.PickUpPoint;
  if (pickUp.AtSea) {
    SeaArea(pickUp.SeaAreaID, 0);
  } else if (TMap::LegalHex(pickUp.Column, pickUp.Row)) {
    // The port the stack leaves is not a destination at once: its sea areas
    // are one step away.
    SeaAreasBeside({static_cast<std::int16_t>(pickUp.Column), static_cast<std::int16_t>(pickUp.Row)},
                   1);
  }
  return Found();
}

}  // namespace

// Gathers once what the hex tests compare against. MajorPower is set only when the controlling
// country is found, and ExcludedHome only for a stack picked up on the map; otherwise they keep
// their defaults.
TRelocationHexFilter::TRelocationHexFilter(const Session& InSession, TRelocationFilter InFilter,
                                           const TUnit& U, const TMovingStack& Stack)
    : session(InSession), filter(InFilter) {
  refs.Unit = &U;
  refs.Country = U.ControllingHexCountry();
  if (const TGovernedArea* home = session.countries->AllCountries.GetItem(refs.Country)) {
    refs.MajorPower = home->ControllingMajorPower();
  }
  const TUnitLocationFull& pickUp = Stack.PickUpPoint;
  if (pickUp.OnMap && TMap::LegalHex(pickUp.Column, pickUp.Row)) {
    refs.ExcludedHome = session.map->GetHexCountryID(pickUp.Column, pickUp.Row);
  }
}

bool TRelocationHexFilter::Accepts(TSmallPoint Hex) const {
  switch (filter) {
    case TRelocationFilter::SameSideNoPact:
      return HexOfReferenceSideNoPact(session, refs, Hex);
    case TRelocationFilter::SameController:
      return HexOfReferencePower(session, refs, Hex);
    case TRelocationFilter::OtherCountry:
      return HexOfReferenceSideOutsideHome(session, refs, Hex);
    case TRelocationFilter::SameSide:
      return HexOfReferenceSide(session, refs, Hex);
    case TRelocationFilter::Cooperating:
      return HexOfCooperatingPowerWithoutEnemy(session, refs, Hex);
    case TRelocationFilter::France:
      return HexOfFrance(session, Hex);
  }
  return false;
}

// A new search number makes all old stamps stale without clearing the arrays. Cells start at 0,
// which is never a current number; when the counter wraps to 0 the stamps are wiped and counting
// restarts at 1, or very old marks would seem fresh.
void TRelocationState::Begin() {
  if (Stamp.size() != kCells) {
    Stamp.assign(kCells, 0);
    Steps.assign(kCells, 0);
    Search = 0;
  }
  if (++Search == 0) {
    std::fill(Stamp.begin(), Stamp.end(), 0u);
    Search = 1;
  }
}

// The list has a counter of its own, so Begin can start another spread without losing the hexes
// found, and a nearer hex can empty the list without forgetting where the search has been.
void TRelocationState::ClearList() {
  Hexes.clear();
  if (ListStamp.size() != kCells) {
    ListStamp.assign(kCells, 0);
    List = 0;
  }
  if (++List == 0) {
    std::fill(ListStamp.begin(), ListStamp.end(), 0u);
    List = 1;
  }
}

// Empty means that the reason for the digression gives this unit no relocation filter. For drVichy
// the sub-phase decides as well, and the French land and air sub-phases also need a unit
// controlled by mcFrance or mcVichyFrance.
std::optional<TRelocationFilter> RelocationDigressionFilter(const Session& session,
                                                            const TUnit& U) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return std::nullopt;
  switch (static_cast<RelocR>(game->DigRelocateReturn)) {
    case RelocR::drPactBorder:
      return TRelocationFilter::SameSideNoPact;
    case RelocR::drOccupy:
    case RelocR::drUSEntry:
      return TRelocationFilter::SameController;
    case RelocR::drConquer:
    case RelocR::drLiberation:
      return TRelocationFilter::OtherCountry;
    case RelocR::drPeace:
      return TRelocationFilter::SameSide;
    case RelocR::drVichy:
      if (VichySubPhaseIs(*game, V::vspMoveNonFrenchLandAir)) return TRelocationFilter::Cooperating;
      if ((VichySubPhaseIs(*game, V::vspMoveFrenchLandAirAxis) ||
           VichySubPhaseIs(*game, V::vspMoveFrenchLandAirAllied)) &&
          ControlledByFrance(U)) {
        return TRelocationFilter::France;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The first moving unit stands for the whole stack: its kind chooses the search, and its range and
// home country are the ones used. True when at least one hex was listed.
bool SetRelocationHexes(TMovingStack& Stack, TRelocationFilter Filter) {
  Session& session = CurrentSession();
  const TUnit* unit = Stack.FirstMovingUnit();
  if (unit == nullptr || session.Game() == nullptr || !session.map || !session.countries ||
      !session.unitStacks || !session.unitStacks->UnitStackTable) {
    // Clears the list here because no search is built to do so; otherwise the hexes of an earlier
    // stack would still be handed out.
    State(session).ClearList();
    return false;
  }
  if (unit->IsNavalUnit()) return TRelocationNavalSearch(session, Stack, *unit, Filter).Run();
  return TLandAirSearch(session, Stack, *unit, Filter).Run();
}

// Answers a reference to the live list, which the next SetRelocationHexes rewrites; a caller that
// needs it longer must copy it. The static empty list keeps the reference valid before any search
// has run.
const std::vector<TSmallPoint>& RelocationHexes(const Session& session) {
  static const std::vector<TSmallPoint> kNone;
  return session.relocation ? session.relocation->Hexes : kNone;
}

}  // namespace veltrana
