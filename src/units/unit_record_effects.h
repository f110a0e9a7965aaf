#pragma once
// Effects of the unit records that the units carry out themselves: a
// temporary carrier plane (26), a unit's tag (41), its organisation (55)
// and the role of an aircraft (197).

namespace veltrana {

class Session;
class TUnit;
struct TRL_UCrA;
struct TRL_UTag;
struct TRL_OrSt;
struct TRL_NCFB;

// Answers the plane it created.
TUnit* ApplyUCrA(Session& session, const TRL_UCrA& record);
void ApplyUTag(Session& session, const TRL_UTag& record);
void ApplyNCFB(Session& session, const TRL_NCFB& record);

}  // namespace veltrana
