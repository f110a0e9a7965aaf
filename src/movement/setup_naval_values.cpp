/*
 * Builds a stack's naval list by searching outward from the ports that take the stack. Each
 * accepted port adds its own record and one for the general box of each sea area beside it; those
 * boxes are then expanded from area to area while the stack's movement and range last and its
 * major powers may pass. The records double as the work queue: NeedsExpansion marks what is still
 * to do and cursor keeps the place. TMovingStack::CanSetup tests the ports here, and for a sea hex
 * it looks in this very list, so the list must be filled before sea hexes are asked.
 */
#include "movement/setup_naval_values.h"

#include <cstdint>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

// Serves a single Run, which works out portNeed, allSubmarines and powers before the port tests
// and expansions that read them.
class TSetupNavalValues {
 public:
  TSetupNavalValues(Session& InSession, TMovingStack& InStack)
      : session(InSession),
        map(*InSession.map),
        seaAreas(*InSession.seaAreas),
        stack(InStack),
        list(*InStack.NavalHexList()),
        side(InStack.Side()) {}

  void Run();

 private:
  bool PortTakesStack(TSmallPoint Port) const;
  void AddPort(TSmallPoint Port);
  void Expand(std::int32_t Index);
  bool PowersMayPass(std::uint8_t From, std::uint8_t To) const;

  Session& session;
  TMap& map;
  TSeaAreaTable& seaAreas;
  TMovingStack& stack;
  TNavalHexRecordList& list;
  const TSides side;
  bool allSubmarines = false;
  std::int32_t portNeed = 0;
  std::vector<TMajorCountry*> powers;
  // No record before it needs expanding.
  std::int32_t cursor = 0;
};

TNavalHexRecord Record(TSmallPoint Hex, const TUnitLocationFull& Full) {
  TNavalHexRecord r;
  r.X = static_cast<std::uint16_t>(Hex.x);
  r.Y = static_cast<std::uint16_t>(Hex.y);
  r.HexFull = Full;
  r.DirectLast = kNoHex;
  r.AvoidLast = kNoHex;
  r.ValidMove = true;
  return r;
}

bool TSetupNavalValues::PortTakesStack(TSmallPoint Port) const {
  // Only a minor port is measured against portNeed: with a limit of 3, a need of 4 fails before
  // CanSetup is asked.
  if (map.GetPort(Port.x, Port.y) == TPortTypes::ptMinor &&
      map.NavalStackingLimits(Port.x, Port.y) < portNeed) {
    return false;
  }
  return stack.CanSetup(Port.x, Port.y) == TMoveResult::mvOK;
}

// The port, and the side's general box of each sea area beside it, one
// movement point and one range away.
void TSetupNavalValues::AddPort(TSmallPoint Port) {
  list.Add(Record(Port, MapLocationFullForSideXY(side, Port.x, Port.y)));
  const TCoastalData coast = map.GetAdjacentSeaAreaData(Port.x, Port.y);
  for (std::size_t i = 0; i < coast.AdjacentTotal && i < coast.Adjacent.size(); ++i) {
    const std::uint8_t id = coast.Adjacent[i];
    TNavalHexRecord box = Record(seaAreas.SeaAreaHex(id, 0, side), seaAreas.SeaAreaLocation(id, 0, side));
    box.DirectMP = 1;
    box.DirectRange = 1;
    box.DirectLast = Port;
    box.AvoidMP = 1;
    box.AvoidRange = 1;
    box.NeedsExpansion = true;
    list.Add(box);
  }
}

// One power that may not pass closes the way for the whole stack.
bool TSetupNavalValues::PowersMayPass(std::uint8_t From, std::uint8_t To) const {
  for (const TMajorCountry* power : powers) {
    if (!CanMoveBetweenSeaAreas(session, *power, From, To, allSubmarines)) return false;
  }
  return true;
}

// Every sea area beside the record's, one movement point and one range on.
void TSetupNavalValues::Expand(std::int32_t Index) {
  // What the loop needs is copied out of the record first, so this reference is not read again
  // once list.Add has been called.
  TNavalHexRecord& from = list.GetItemData(Index);
  from.NeedsExpansion = false;
  const std::uint8_t area = from.HexFull.SeaAreaID;
  const TSmallPoint here{static_cast<std::int16_t>(from.X), static_cast<std::int16_t>(from.Y)};
  const std::int32_t mp = from.DirectMP + 1;
  const std::int32_t range = from.DirectRange + 1;
  if (area >= seaAreas.Count()) return;
  const TAdjacentSeaAreaTable& next = seaAreas.GetItem(area)->AdjacentSeaAreas();
  for (std::int32_t i = 0; i < next.Count(); ++i) {
    const std::uint8_t to = next.GetItem(i);
    // A box beside a port costs 1, so its neighbours cost 2, and a stack with a naval movement of
    // 1 gets no further.
    if (stack.MaxNavalMovement < mp || stack.MaxNavalRange < range) continue;
    if (!PowersMayPass(area, to)) continue;
    const TSmallPoint box = seaAreas.SeaAreaHex(to, 0, side);
    std::int32_t at = -1;
    TNavalHexRecord* known = nullptr;
    if (list.SearchForData(box.x, box.y, at, known)) {
      // Only a strictly cheaper way replaces a record, which also lets the search come to an end.
      // A reopened record that lies before cursor would be passed over, so cursor goes back to it.
      if (mp < known->DirectMP) {
        known->DirectMP = known->AvoidMP = static_cast<std::uint8_t>(mp);
        known->DirectRange = known->AvoidRange = static_cast<std::uint16_t>(range);
        known->DirectLast = known->AvoidLast = here;
        known->NeedsExpansion = true;
        if (at < cursor) cursor = at;
      }
      continue;
    }
    TNavalHexRecord reached = Record(box, seaAreas.SeaAreaLocation(to, 0, side));
    reached.DirectMP = reached.AvoidMP = static_cast<std::uint8_t>(mp);
    reached.DirectRange = reached.AvoidRange = static_cast<std::uint16_t>(range);
    reached.DirectLast = reached.AvoidLast = here;
    reached.NeedsExpansion = true;
    list.Add(reached);
  }
}

void TSetupNavalValues::Run() {
  list.SetSorted(false);
  // Cleared before the units are tested, so that a stack refused below keeps no values from an
  // earlier call.
  list.Clear();
  if (stack.HasUnit([](const TUnit& u) { return !u.CanSetupAtSea(); })) return;
  allSubmarines = stack.HasAllUnit(ufilter::IsSubmarine);
  const std::int32_t ships = stack.UnitCount([](const TUnit& u) {
    return u.IsNavalUnit() && !u.AboardTransport() && !ufilter::IsConvoy(u);
  });
  // Two ships and three convoy points need 2 + (3 + 1) / 2 = 4; ships aboard a transport are not
  // counted.
  portNeed = ships + (stack.Convoy() + 1) / 2;
  MajorPowersOfStack(*session.countries, stack, powers);

  const TSiteList& ports = map.PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSite* port = ports.GetItem(i);
    if (port != nullptr && PortTakesStack(port->Location)) AddPort(port->Location);
  }
  // The first record that needs expanding, in list order, until none does.
  for (;;) {
    while (cursor < list.Count() && !list.GetItemData(cursor).NeedsExpansion) ++cursor;
    if (cursor == list.Count()) break;
    Expand(cursor);
  }
}

}  // namespace

// The constructor dereferences the list, map and sea areas, and Run the countries, so all are
// checked first. On this early return the list stays as it was.
void SetSetupNavalValues(TMovingStack& Stack) {
  Session& session = CurrentSession();
  if (Stack.NavalHexList() == nullptr || !session.map || !session.seaAreas || !session.countries) {
    return;
  }
  TSetupNavalValues(session, Stack).Run();
}

}  // namespace veltrana
