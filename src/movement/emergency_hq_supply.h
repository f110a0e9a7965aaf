#pragma once
// Whether a headquarters could give emergency supply: to an out-of-supply
// unit that traces to it, or to the notional unit of an invasion out of
// supply. Queries: the supply searches run as trials and record nothing.

namespace veltrana {

class Session;
class TUnit;

// Some unit on the map traces supply to HQ.
bool SomeUnitTracesSupplyTo(Session& session, const TUnit& HQ);

// Some invasion of the land combat list, in list order, whose notional unit
// is included, out of supply and of a country HQ cooperates with, would be
// supplied by HQ alone.
bool HQSuppliesAnInvasionNotional(Session& session, const TUnit& HQ);

}  // namespace veltrana
