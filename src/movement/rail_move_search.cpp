/*
 * Walks the map's rail hexes outward from a stack's pick-up hex and records the paths in the rail
 * nodes themselves. Run clears the old marks, reads what stays fixed for the search (side, powers,
 * pacts, Vichy control) and pushes the start node. Each push calls Look, which tests and records
 * the neighbours and answers a mask of hexsides, and the loop in Run then visits these one by one.
 * What depends on the hex alone is kept in the session's scratch arrays, while what depends on the
 * path travels in the frames.
 */
#include "movement/rail_move_search.h"

#include <cstdint>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "movement/land_move_values.h"
#include "movement/move_search_scratch.h"
#include "units/moving_stack.h"
#include "units/destination_hex_tests.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {

namespace {

// A map hex's place in the per-hex scratch arrays.
std::size_t RailHexCell(std::int32_t Column, std::int32_t Row) {
  // Cells run row by row: column 5 of row 2 is cell 2 * kMapColumns + 5. Run sizes the scratch to
  // kMapColumns * kMapRows to match.
  return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(Column);
}

// What the search finds out about a node's hex once (TMoveSearchScratch::Facts).
enum : std::uint8_t {
  kRailKnown = 1 << 0,
  kRailEnterable = 1 << 1,  // legal, no pact broken, of the side (or Sweden in transit)
  kRailHostile = 1 << 2,    // metropolitan Vichy French land that Vichy France holds
};

class TRailMoveSearch {
 public:
  TRailMoveSearch(Session& InSession, TMovingStack& InStack, bool InCheckOnly)
      : session(InSession),
        game(*InSession.Game()),
        map(*InSession.map),
        countries(*InSession.countries),
        stacks(*InSession.unitStacks->UnitStackTable),
        stack(InStack),
        work(MoveSearchScratch(InSession)),
        checkOnly(InCheckOnly) {}

  bool Run();

 private:
  std::uint8_t FactsOf(const TRailHexData& Node);
  // Step 2 for node N: tests and records its neighbours, answers the
  // hexsides to visit. Sets found (CheckOnly) and stops at once then.
  std::uint8_t Look(TRailHexData& N, bool Hostile, std::int32_t CameFrom, std::int32_t Depth);
  // Once a path has entered hostile Vichy land it stays hostile to its end. For a stack that
  // cannot collapse Vichy the hex is not looked at, so no path of its search turns hostile.
  bool HostileAcross(bool Hostile, const TRailHexData& A) {
    return Hostile || (collapsesVichy && (FactsOf(A) & kRailHostile));
  }

  Session& session;
  const TKROVGame& game;
  TMap& map;
  const CountryState& countries;
  const TUnitStackTable& stacks;
  TMovingStack& stack;
  TMoveSearchScratch& work;
  const bool checkOnly;

  bool transitSweden = false;
  bool collapsesVichy = false;
  bool anyNode = false;  // an HQ or a railway gun: any node will do
  TSides side = TSides::sdNone;
  std::size_t sideIndex = 0;
  const TGovernedArea* vichy = nullptr;
  TNeutralityPactPairs pacts;
  std::vector<TMajorCountry*> powers;
  bool found = false;
};

std::uint8_t TRailMoveSearch::FactsOf(const TRailHexData& Node) {
  const std::size_t cell = RailHexCell(Node.RColumn, Node.RRow);
  // A stamp equal to the current search number means the facts were found during this search;
  // older cells count as unknown without being wiped.
  if (work.Stamp[cell] == work.Search) return work.Facts[cell];
  work.Stamp[cell] = work.Search;
  const TSmallPoint hex{Node.RColumn, Node.RRow};
  std::uint8_t facts = kRailKnown;
  if (vichy != nullptr) {
    const std::uint8_t home = map.GetHexHomeCountryOrTerritoryID(hex.x, hex.y);
    if (game.MetropolitanVichyFrance.test(home) && map.GetHexControl(hex.x, hex.y) == vichy) {
      facts |= kRailHostile;
    }
  }
  bool enterable = TMap::LegalHex(hex.x, hex.y);
  for (std::size_t i = 0; enterable && i < powers.size(); ++i) {
    if (HexViolatesPact(session, *powers[i], hex, pacts)) enterable = false;
  }
  // Transit through Sweden opens a hex that is neutral, uncontrolled or not of the stack's side.
  // It cannot open an illegal hex or one that breaks a pact, since enterable is already false for
  // those.
  if (enterable && (stack.Stack_Neutral_Hex(hex) || map.GetHexControl(hex.x, hex.y) == nullptr ||
                    Node.RControl != side)) {
    enterable = transitSweden &&
                countries.Is(map.GetHexHomeCountry(hex.x, hex.y), TNamedCountry::ncSweden);
  }
  if (enterable) facts |= kRailEnterable;
  work.Facts[cell] = facts;
  return facts;
}

std::uint8_t TRailMoveSearch::Look(TRailHexData& N, bool Hostile, std::int32_t CameFrom,
                               std::int32_t Depth) {
  std::uint8_t expand = 0;
  for (std::int32_t h = 0; h < 6; ++h) {
    if (h == CameFrom && Depth >= 2) continue;
    TRailHexData* A = N.RAdjacent[static_cast<std::size_t>(h)];
    if (A == nullptr) continue;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << h);
    if ((N.RStraits & bit) && (N.RStraitsUsed[sideIndex] & bit)) continue;
    const bool hostile = HostileAcross(Hostile, *A);
    if (!(FactsOf(*A) & kRailEnterable)) continue;
    if (A->RChecked) {
      // A node without RInclude was refused for an enemy ZOC and stays refused. A hostile path
      // does not replace a clean one, however short it is.
      if (!A->RInclude || (hostile && !A->RHostile)) continue;
      // A clean path replaces a hostile one even when longer: a hostile path of 3 hexes gives way
      // to a clean one of 5. Otherwise the new path must be strictly shorter, which keeps the walk
      // from circling among equal paths.
      if (!(Depth < A->RHexCount || (A->RHostile && !hostile))) continue;
      A->RHostile = hostile;
    } else {
      A->RChecked = true;
      A->RHostile = hostile;
      A->REnemyZOC = stack.EnemyStackZOC({A->RColumn, A->RRow});
      // Leaving here keeps RChecked set and RInclude unset, so later paths to this node are turned
      // away without testing the ZOC again.
      if (A->REnemyZOC && !stack.FriendlyLandUnit(*stacks.GetItem(A->RColumn, A->RRow))) continue;
      A->RInclude = true;
      if (checkOnly && (anyNode || map.IsStationHex(A->RColumn, A->RRow))) {
        found = true;
        return 0;
      }
    }
    A->RPrevious = &N;
    // The path back leaves by the opposite hexside: a node entered across hexside 4 points back
    // across (4 + 3) % 6 = 1.
    A->RPreviousHexside = static_cast<THexsideRange>((h + 3) % 6);
    A->RHexCount = static_cast<std::uint16_t>(Depth);
    // A hex in an enemy ZOC can end the move when a friendly land unit is there, but the path does
    // not run on through it.
    if (!A->REnemyZOC) expand = static_cast<std::uint8_t>(expand | bit);
  }
  return expand;
}

bool TRailMoveSearch::Run() {
  TWaitCursor wait(session);
  TRailHexTable& table = map.FRailHexes;
  // Both marks go: a node left included by an earlier search is not one of
  // this search's.
  table.ClearChecked();
  found = false;
  transitSweden = CanTransitSweden(session, stack);
  const TUnit* first = stack.FirstMovingUnit();
  // The marks are already cleared at this point, so an early return leaves no reachable nodes from
  // a former search.
  if (first == nullptr) return false;
  collapsesVichy = first->CanCollapseVichy();
  side = first->Side();
  sideIndex = side == TSides::sdAllied ? 1 : 0;
  const TUnitType type = first->UnitType();
  anyNode = IsHQType(type) || type == TUnitType::utRailwayGun;
  const TMajorCountry* vichyPower = countries.Major(TMajorCountries::mcVichyFrance);
  vichy = vichyPower;
  pacts = GameNeutralityPacts(session);
  MajorPowersOfStack(countries, stack, powers);
  work.Begin(static_cast<std::size_t>(kMapColumns) * kMapRows);

  TRailHexData* start = table.Search(stack.PickUpPoint.Column, stack.PickUpPoint.Row);
  if (start == nullptr) return false;
  start->RPrevious = nullptr;
  start->RHexCount = 0;

  // The visits, depth-first: a frame per node being visited, its hexsides
  // still to visit; the stack's size is the depth.
  auto& frames = work.RailFrames;
  frames.clear();
  const auto push = [&](TRailHexData& N, bool Hostile, std::int32_t CameFrom) {
    // The depth counts the frame about to be pushed: the start is visited at depth 1, so its
    // neighbours get an RHexCount of 1.
    const std::int32_t depth = static_cast<std::int32_t>(frames.size()) + 1;
    frames.push_back({&N, Hostile, 0});
    frames.back().Expand = Look(N, Hostile, CameFrom, depth);
  };
  push(*start, false, -1);
  while (!frames.empty() && !(checkOnly && found)) {
    auto& top = frames.back();
    if (top.Expand == 0) {
      frames.pop_back();
      continue;
    }
    std::int32_t h = 0;
    while (!(top.Expand & (1u << h))) ++h;
    // The bit is cleared before the push, because adding a frame may move the frames in memory and
    // leave top dangling; top must not be used after it.
    top.Expand = static_cast<std::uint8_t>(top.Expand & ~(1u << h));
    auto* N = static_cast<TRailHexData*>(top.Node);
    TRailHexData& A = *N->RAdjacent[static_cast<std::size_t>(h)];
    push(A, HostileAcross(top.Hostile, A), (h + 3) % 6);
  }
  return checkOnly && found;
}

}  // namespace

bool SetRailMoveValues(TMovingStack& Stack, bool CheckOnly) {
  if (Stack.Count() == 0) return false;
  Session& session = CurrentSession();
  // The search object dereferences the map and the stack table in its constructor, so both are
  // tested before it is built.
  if (!session.map || !session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  TRailMoveSearch search(session, Stack, CheckOnly);
  return search.Run();
}

}  // namespace veltrana
