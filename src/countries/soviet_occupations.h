#pragma once
// The USSR occupies Eastern Poland (record 505, with one record 507 per
// Allied unit it interns there) or the Baltic states (510); Japan closes the
// Burma Road (383, 384). Each computer changes control and moves the units
// alike, so the records an effect makes on the way are not sent. A
// relocation that follows is a digression the master starts; no effect
// waits for it.

#include "game/game_subphases.h"

namespace veltrana {

class Session;
struct TRL_OcPo;
struct TRL_OcPI;
struct TRL_OcBa;
struct TRL_EA6a;
struct TRL_EA6b;

void ApplyUSSROccupiesEasternPoland(Session& session, const TRL_OcPo& record);
void ApplyPolishUnitInterned(Session& session, const TRL_OcPI& record);
void ApplyUSSROccupiesBalticStates(Session& session, const TRL_OcBa& record);
void ApplyBurmaRoadClosedMilitarily(Session& session, const TRL_EA6a& record);
void ApplyBurmaRoadClosedPolitically(Session& session, const TRL_EA6b& record);

// Starts the relocation digression (on the master) when units wait to be
// relocated, else wakes the control step. Nothing waits for it.
void RelocateIfAny(Session& session, TDigressionReturns Return);

}  // namespace veltrana
