#pragma once
// The United States occupies Greenland and Iceland, or Northern Ireland:
// the US entry options that do it, and the start of the scenarios in which
// it has happened.

namespace veltrana {

class Session;

// The option useOccupyGreenland is marked chosen; Greenland and Iceland
// become territories of the United States, which controls their land; the
// other Allied powers' units there must leave. During play supply is worked
// out again and the options dialog comes back (or the units relocate first).
void OccupyGreenlandIceland(Session& session);

// The option useOccupyNorthernIreland is marked chosen; the United States
// controls Northern Ireland and its land hexes that are free or held by
// the Allies, whose other powers' units there must leave. During play as
// for Greenland.
void OccupyNorthernIreland(Session& session);

}  // namespace veltrana
