#pragma once
// The two supply commands of an HQ in the unit menu: expending a supply unit
// stacked with the HQ, which makes the HQ a primary supply source, and
// emergency supply for the out-of-supply units and the notional defenders
// of invasions that trace to it. Each asks with the unit selection dialog,
// then builds the records of the choice on the asking computer; finding the
// candidates changes nothing.

namespace veltrana {

class Session;
class TUnit;

// Expend Supply Unit: 38 (the supply unit to the force pool), then 540.
void AExpendSupplyUnitExecute(Session& session, TUnit& HQ);

// Emergency HQ Supply: 539, then per chosen unit 538 (or 563 for an
// invasion's notional defender).
void AEmergencyHQSupplyExecute(Session& session, TUnit& HQ);

namespace hq_supply_ids {
inline constexpr const char* kExpend = "hq_supply.expend";
inline constexpr const char* kEmergency = "hq_supply.emergency";
inline constexpr const char* kNoneNeeded = "hq_supply.none_needed";
}  // namespace hq_supply_ids

}  // namespace veltrana
