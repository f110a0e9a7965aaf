#pragma once
// The conquest of a country by a given major power, and the record effects
// that take a conquered country's units out of the game and give a
// liberated country's units back. While a new game is created directly the
// conquest only sets the conqueror; during play it is the conquest of
// conquest_play.h.

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TUnit;
struct TRL_CqUX;
struct TRL_LiFP;

void ConquerACountry(Session& session, TMajorCountry& CMC, TGovernedArea& Cnt, bool Completely,
                     bool Surrendered, bool VichyCollapse, bool VichyForming);

// The unit, unless already conquered, removed or scrapped, becomes its
// source country's again and goes to the conquered pool; a named ship takes
// its replacement along.
void ApplyRemoveConqueredUnit(TUnit& U);
// Record 444.
void ApplyCqUX(Session& session, const TRL_CqUX& record);

// Record 487: a unit of a liberated country goes to the force pool, an
// aircraft of a lend-lease group to the lend-lease pool (the future force
// pool while its year has not come); a named ship takes its replacement
// along.
void ApplyLiberatedUnitsToForcePool(Session& session, const TRL_LiFP& record);

}  // namespace veltrana
