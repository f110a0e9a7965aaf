#pragma once
// Effects of the unit records that the units carry out themselves: a
// temporary carrier plane (26), a unit's tag (41), its organisation (55)
// and the role of an aircraft (197).

#include <cstdint>
#include <string_view>

namespace veltrana {

class Session;
class TUnit;
struct TRL_UCrA;
struct TRL_UTag;
struct TRL_OrSt;
struct TRL_NCFB;

// The unit a record names; a number that names none is refused with a trace
// line, for a received line is never trusted to name a unit.
TUnit* RecordedUnit(Session& session, std::int32_t UNum, std::string_view Code);

// Answers the plane it created.
TUnit* ApplyUCrA(Session& session, const TRL_UCrA& record);
void ApplyUTag(Session& session, const TRL_UTag& record);
void ApplyNCFB(Session& session, const TRL_NCFB& record);

}  // namespace veltrana
