#pragma once
// The record effects of the map's factories and oil wells that the set-up
// tray makes when factory and damaged counters arrive.

namespace veltrana {

class Session;
struct TRL_FacP;
struct TRL_FcRp;
struct TRL_Orep;

// Record 525: a factory (green for FactoryType ftGreen, else blue) is added
// at the hex.
void ApplyFactoryPlaced(Session& session, const TRL_FacP& record);
// Record 557: the damaged factory FactoryType of the hex is repaired.
void ApplyFactoryRepaired(Session& session, const TRL_FcRp& record);
// Record 567: one damaged oil well of the hex is repaired.
void ApplyOilRepaired(Session& session, const TRL_Orep& record);

}  // namespace veltrana
