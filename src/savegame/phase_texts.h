#pragma once
// The names of the phases and subphases as saved-game headers and automatic
// save names show them.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/phase_types.h"

namespace veltrana {

class Session;

std::string_view PhaseName(TPhase phase);
// By ordinal; an ordinal past the table gives "".
std::string_view AirSubPhaseName(std::uint8_t subPhase);
std::string_view NavalCombatSubPhaseName(std::uint8_t subPhase);
std::string_view ReinforcementSubPhaseName(std::uint8_t subPhase);
std::string_view DeclareWarSubPhaseName(std::uint8_t subPhase);
std::string_view LandCombatResolutionSubPhaseName(std::uint8_t subPhase);
std::string_view VichySubPhaseName(std::uint8_t subPhase);

// The text of the current subphase ("None" in a phase without subphases).
std::string GetSubPhaseText(const Session& session);

}  // namespace veltrana
