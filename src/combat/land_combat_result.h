#pragma once
// The outcome of a land combat as it travels between the computers: the
// odds used (record 330), the roll (333), the fractional odds roll (322),
// the Vichy defection (324) and the looked-up cell (331). The master
// computer alone rolls and builds them; their effects, the same on every
// computer, fit the result to the hex and write the lines the players read.

#include <cstdint>

#include "combat/land_combat_odds.h"
#include "game/land_combat_result.h"

namespace veltrana {

class Session;
struct TRL_LCDF;
struct TRL_LCFO;
struct TRL_LCRT;
struct TRL_LCRo;
struct TRL_LCSR;

// Record effects.
void SetAllDefected(Session& session, const TRL_LCDF& record);
void SetFracColumn(Session& session, const TRL_LCFO& record);
void LandCombatCRT(Session& session, const TRL_LCRT& record);
void LandCombatRoll(Session& session, const TRL_LCRo& record);
void ShowResult(Session& session, const TRL_LCSR& record);

// Every defender is gone, or goes, with the result.
bool AllOppositionEliminated(const Session& session);

// The master computer's resolution of the current combat, once its Vichy
// units have had their chance to defect: the odds with the fractional roll
// (322), the odds used (330), the roll (333) and the result (331).
void ResolveCurrentLandCombat(Session& session);

// Record 331 with a result, applied here and sent to every computer.
void TransmitLCSR(Session& session, const TLandCombatResult& Result);

// What record 330 carries of the odds.
TRL_LCRT OddsRecord(const TLandCombatOdds& Odds, std::int32_t DRM, std::uint8_t Column);

}  // namespace veltrana
