#pragma once
// Vichy French land units that defect go back to their force pool: the
// deciding computer records them (record 483) and every computer applies it.

#include <vector>

namespace veltrana {

class Session;
class TUnit;
struct TRL_ViUD;

// Records the defection of Units (in this order) in a new transaction; with
// WithNotional the current land combat's notional unit defects too.
void RecordUnitRelocation(Session& session, const std::vector<TUnit*>& Units, bool WithNotional);

// The effect of record 483: the defecting units are shown and sent back to
// their force pool, the last first. A line naming a unit that does not
// exist is refused whole.
void ApplyVichyLandUnitDefection(Session& session, const TRL_ViUD& record);

}  // namespace veltrana
