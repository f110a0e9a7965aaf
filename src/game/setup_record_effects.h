#pragma once
// Effects of the set-up, player and decider records that the control of the
// game owns.

namespace veltrana {

class Session;
struct TRL_Mode;
struct TRL_Scen;
struct TRL_OptR;
struct TRL_InGa;
struct TRL_PhDo;
struct TRL_SkpR;

void ApplyMode(Session& session, const TRL_Mode& record);
void ApplyScen(Session& session, const TRL_Scen& record);
void ApplyOptR(Session& session, const TRL_OptR& record);
void ApplyInGa(Session& session, const TRL_InGa& record);
void ApplyPhDo(Session& session, const TRL_PhDo& record);
void ApplySkpR(Session& session, const TRL_SkpR& record);

}  // namespace veltrana
