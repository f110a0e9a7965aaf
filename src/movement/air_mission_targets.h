#pragma once
// Whether a unit of an air mission's stack finds a target in a hex
// (TMovingStack::UnitInTargetRange). The ground support rule reads the land
// combat of the hex: its part after the combat is found is here for the
// land combats to call with the combat's units.

#include "units/unit_vocabulary.h"

namespace veltrana {

class TMapStack;
class TMovingStack;
class TUnit;
class TUnitStack;

// U of the Mission's stack may support (or, protecting, cover) the land
// combat whose units are CombatUnits, fought in the hex whose stack is S.
// Sets the unit filters' reference to U.
bool GroundSupportTarget(const TMovingStack& Mission, const TUnit& U, TAirSubPhase SP,
                         const TMapStack& S, const TUnitStack& CombatUnits);

}  // namespace veltrana
