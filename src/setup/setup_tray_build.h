#pragma once
// What the set-up tray holds: BuildSetupTray decides which units the power
// setting up may now put on the map and where, by phase, and fills the
// groups (setup_groups.h) that the tray shows. It runs on the computer of
// the power setting up; what it does to the game goes through records.

#include "game/setup_location.h"

namespace veltrana {

class Session;
class TMinorCountry;
class TUnit;

void BuildSetupTray(Session& session);

// The declaration-of-war phase's tray of a minor country entering the war
// (subphases DspSetupAttackedMinor and DspSetupAlignedMinor).
void BuildEnteringMinorTray(Session& session, TMinorCountry& Minor);

// A unit arrives in the tray: its group is found by its location, or the
// unit is delayed, sent to a pool or turned into what it stands for.
// OwnGroup: the unit starts a group of its own.
void ArriveUnit(Session& session, TUnit& U, bool OwnGroup);

// The home country a unit arrives in when it comes to its own aligned-
// countries group (a convoy piece): the United Kingdom's home for the
// Commonwealth's units, else the unit's own home country.
TCountryID ArrivalHomeCountry(Session& session, const TUnit& U);

// Two locations are one group.
bool LocationsEqual(const TSetupLocation& A, const TSetupLocation& B);

// The one-time start adjustments of the scenario (pact chits, transfers),
// made by the master computer at the first tray of the set-up.
void MakeStartAdjustments(Session& session);

}  // namespace veltrana
