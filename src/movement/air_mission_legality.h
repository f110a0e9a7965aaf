#pragma once
// The part of the move check that judges air missions, combat declarations,
// support, invasions, unloading and air rebases (air_mission_legality.cpp),
// and the air destination check that returns to base, naval air support and
// naval combat aborts share. Each is a query like the move check itself.

#include "units/move_results.h"
#include "game/phase_types.h"
#include "units/unit_location.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMovingStack;
class TUnit;

// The sub-checks of the move check that these phases use as well.
class TMoveSubChecks {
 public:
  virtual TMoveResult FriendlyCountryEntry() const = 0;
  virtual TMoveResult PreEntryRestrictions() const = 0;
  // Friendly country entry, partisans, warlords and the pre-entry restrictions.
  virtual TMoveResult LandTransit() const = 0;
  // The minor-country limits of the hex: mvMinorLimit or mvForeignCommitment.
  virtual TMoveResult MinorCheck() const = 0;

 protected:
  ~TMoveSubChecks() = default;
};

// The phases this part judges.
bool AirMissionLegalityPhase(TPhase Phase);

// Whether the stack, picked up wherever it was, may fly to Dest: its sea
// area and section, the hex's controller, enemy units, the range (doubled
// when ExtendedRange) and stacking. mvOK for a stack led by no air unit.
TMoveResult AirDestinationCheck(const TMovingStack& Stack, const TUnitLocationFull& Dest,
                                bool ExtendedRange);

// The answer of the move check for Dest in the air-mission, combat
// declaration, support, invasion, unloading, shore bombardment and air
// rebase phases. Disrupt tells a legal move that disorganises a unit.
TMoveResult AirPhaseCheck(const TMovingStack& Stack, const TUnitLocationFull& Dest,
                          const TMoveSubChecks& Checks, bool& Disrupt);

// Under "Internment" an air unit of a minor country may land in a neutral,
// unconquered minor country.
bool InternmentLanding(const Session& session, const TUnit& Unit, const TGovernedArea* Country);

}  // namespace veltrana
