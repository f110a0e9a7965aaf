#pragma once
// What the ends of the impulse's phases ask of the air missions: the damaged
// ships handled, and the air units' mission flags reset.

#include <vector>

namespace veltrana {

class Session;
class TMapStack;
class TUnitStackTable;

// The hexes' own non-empty stacks in the order of the whole-map passes
// (column by column, each from its first row), from the grid's kept list.
void NonEmptyStacksByColumn(const TUnitStackTable& Grid, std::vector<TMapStack*>& Out);

// Every damaged ship on the map, each hex's stack from its last unit to its
// first: in a port it goes to repair (record 211, a transaction of its own),
// at sea it aborts. Every computer that ends the phase does this itself, so
// the records are not sent. True when a record was written.
bool ProcessDamagedNavalUnits(Session& session);

// Every air unit loses its night mission, its forced extended range and,
// unless it is at sea, its extended flight; its role is undecided again.
void ResetAirMissionFlags(Session& session);

}  // namespace veltrana
