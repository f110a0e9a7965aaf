#pragma once
// The search before a port attack's air combats: for every attacked port
// both sides roll, and the better total wins surprise points. The master
// computer rolls and writes both results (records 124 and 125); every
// computer then holds them in the port's surprise hex.

#include "tables/small_point.h"

namespace veltrana {

class Session;
struct TAirAttackHex;
struct TRL_PoSR;
struct TRL_PoSP;

// Every attacked hex not searched yet, the last one first; on the master
// computer only (the others wait for its records).
void RollPortAttackSurprises(Session& session);
// The search of one attacked hex: both rolls, then records 124 and 125.
void RollPortAttackSurprise(Session& session, TAirAttackHex& Attacked);

// What the phasing side's aircraft in the hex search with: 3 for a plane
// flying from land, its carrier's search number for a carrier plane; 0
// without any.
int PortAttackSearchValue(const Session& session, TSmallPoint Hex);
// What the port searches with: 5 for a major port neither captured as a
// port nor as a factory hex, else 3.
int PortDefenceSearchValue(const Session& session, TSmallPoint Hex);

// --- Record effects ----------------------------------------------------------------------
void ApplyPoSR(Session& session, const TRL_PoSR& record);
void ApplyPoSP(Session& session, const TRL_PoSP& record);

}  // namespace veltrana
