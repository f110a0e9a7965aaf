#pragma once
// The small actions around the air phases: the air units' mission marks
// cleared when a phase starts, the anti-aircraft fire cleared when an air
// phase ends (record 164), a lost pilot counted (record 150) and the
// Japanese bombers of a naval combat that fly as kamikazes (record 167).

#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

// Every air unit on the map loses its night mission, its bomber role when
// it flew as a bomber, and the movement it used; a changed unit is redrawn.
void ResetAirUnitMissions(Session& session);

// The master computer writes record 164, whose effect disorganises every
// unit that fired anti-aircraft; any other computer writes nothing.
void RecordAirMissionPhaseEnd(Session& session);

// The pilot of U dies with it (record 150, in the transaction of the loss
// being recorded). The callers write it under the Pilots optional rule.
void RecordUnitDestroyed(Session& session, const TUnit& U);

// The kamikaze subphase of a naval combat whose units are NCHStack: the
// player picks which of its Japanese bombers fly as kamikazes, and each
// picked bomber gets record 167. Nothing is asked or written when the
// combat holds no Japanese bomber.
void ChooseKamikazeBombers(Session& session, const TUnitStack& NCHStack);

// The effects, on every computer.
void CountPilotLost(Session& session, const TRL_PDie& record);
void ApplyClAA(Session& session, const TRL_ClAA& record);
void ApplyKaNv(Session& session, const TRL_KaNv& record);

}  // namespace veltrana
