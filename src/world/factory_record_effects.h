#pragma once
// The record effects of the map's factories and oil wells that the set-up
// tray makes when factory and damaged counters arrive.

namespace veltrana {

class Session;
struct TRL_FacD;
struct TRL_FacP;
struct TRL_FcRp;
struct TRL_Odam;
struct TRL_Orep;

// Record 523: factory FactoryType (its slot, 0 to 2) of the hex is deleted
// when it is green, else damaged, with a counter sent to repair.
void ApplyFactoryDestroyed(Session& session, const TRL_FacD& record);
// Record 525: a factory (green for FactoryType ftGreen, else blue) is added
// at the hex.
void ApplyFactoryPlaced(Session& session, const TRL_FacP& record);
// Record 557: the damaged factory FactoryType of the hex is repaired.
void ApplyFactoryRepaired(Session& session, const TRL_FcRp& record);
// Record 566: one producing oil well of the hex is damaged, its holder's
// repair counter sent to the repair pool.
void ApplyOilDamaged(Session& session, const TRL_Odam& record);
// Record 567: one damaged oil well of the hex is repaired.
void ApplyOilRepaired(Session& session, const TRL_Orep& record);

}  // namespace veltrana
