#pragma once
// The supply recompute: the one entry into all supply work. It runs those
// steps of the network build that the change flags make necessary, always
// lets the unit searches find paths for the units whose path was spoilt, and
// clears the flags.

#include <cstdint>

namespace veltrana {

class Session;

// Sees the steps of the recompute as they run: 0 for the choice of supply
// countries, 1 to 22 for the steps in their fixed order.
class TSupplyStepRecorder {
 public:
  virtual ~TSupplyStepRecorder() = default;
  virtual void StepRan(int Step) = 0;
};

// ShowSources: the supply command's display follows. UndoUnit: the unit
// whose undo data collects the supply status changes, -1 for none.
void DetermineSupply(Session& session, bool ShowSources = false, std::int32_t UndoUnit = -1);
// Everything changed: new game and restore, before their first recompute.
void SetAllSupplyChanged(Session& session);
// The first recompute of a game just made or restored: the countries that
// never take part fixed, everything noted as changed, and the whole network
// built. While a restore runs (RestoringGame) no path is kept: every rail,
// tertiary and unit path is searched again.
void DetermineSupplyAfterLoad(Session& session);
// A land unit ended sea invasion or paradrop status at the change of
// impulse: both sides' land networks and paths may have changed.
void MarkSupplyChangedBothSides(Session& session);

}  // namespace veltrana
