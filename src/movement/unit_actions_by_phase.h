#pragma once
// What happens when the player takes up a selectable unit, by digression,
// air subphase and phase: it is picked up into the moving stack, or it
// opens the phase's dialog, or it toggles its staying at sea; and the
// clearing of the units' transport states.

#include <cstdint>
#include <functional>

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// The phase's action for a unit the player takes up. PickingUpStack: the
// map handler takes a whole stack unit by unit and looks after the sounds
// and the movement values itself.
void ReturnAirUnitToBase(Session& session, TUnit& U, bool PickingUpStack = false);

// Whether a major power defaults on a trade agreement (the trade rules').
using TTradeDefaultTest = std::function<bool(const TMajorCountry&)>;

// In the stay-at-sea phases: a unit staying at sea returns (a box up), one
// returning stays (a box down). A convoy, an escort or a supply submarine
// whose return would break the Japan-United States trade agreement asks
// first; on No it keeps staying. Record 81 ends every toggle. DefaultsOnTrade
// answers the trade rules' question (by default the major power's own).
void ToggleStayingAtSea(Session& session, TUnit& U, const TTradeDefaultTest& DefaultsOnTrade = {});

// Every unit on the map whose transport type has its bit in Mask becomes
// trtyNone; with trtyFromAirRebase in the mask, trtyByR becomes trtyBy1.
void ResetTransportTypes(Session& session, std::uint16_t Mask);

}  // namespace veltrana
