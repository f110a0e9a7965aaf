#pragma once
// Effects of the set-up, player and decider records that the control of the
// game owns.

#include <cstdint>

#include "game/phase_types.h"

namespace veltrana {

class Session;
class TKROVGame;
struct TRL_Mode;
struct TRL_Scen;
struct TRL_OptR;
struct TRL_InGa;
struct TRL_PhDo;
struct TRL_SkpR;
struct TRL_Bid;
struct TRL_CAPO;
struct TRL_DisP;
struct TRL_Deci;
struct TRL_DeDo;
struct TRL_SkpA;
struct TRL_OPsP;
struct TRL_UInt;

void ApplyMode(Session& session, const TRL_Mode& record);
void ApplyScen(Session& session, const TRL_Scen& record);
void ApplyOptR(Session& session, const TRL_OptR& record);
void ApplyInGa(Session& session, const TRL_InGa& record);
void ApplyPhDo(Session& session, const TRL_PhDo& record);

// What a change to phase To (record 12) would do on this computer: Forward
// enters it; Repeat names the phase this computer is in (after the skips) or
// the one already on its way here, as two computers that both named the next
// phase do, and leaves the game as it is; Passed names a phase this turn has
// gone past (the sequence goes back only after the end of an action phase and
// the victory check), which no computer sends, and is refused; Late names a
// passed phase that a change made here in this turn and impulse named too:
// the late copy of a change both computers named, which changes nothing and
// is ignored. A query.
enum class TPhaseChangeFate : std::uint8_t { Forward, Repeat, Passed, Late };
TPhaseChangeFate PhaseChangeFate(const TKROVGame& game, TPhase To);
void ApplySkpR(Session& session, const TRL_SkpR& record);
void ApplyCAPO(Session& session, const TRL_CAPO& record);
void ApplyDisP(Session& session, const TRL_DisP& record);
void ApplyDeci(Session& session, const TRL_Deci& record);
void ApplyDeDo(Session& session, const TRL_DeDo& record);
void ApplySkpA(Session& session, const TRL_SkpA& record);
void ApplyOPsP(Session& session, const TRL_OPsP& record);
void ApplyUInt(Session& session, const TRL_UInt& record);

// The start of a scenario's data: its record, the major powers in play, and
// the scenario's folders under the user's folder, made when missing.
void SetScenarioDirectories(Session& session);

// Kinds kept in the log for the record of the game only.
template <class R>
void ApplyLogOnly(Session& /*session*/, const R& /*record*/) {}

}  // namespace veltrana
