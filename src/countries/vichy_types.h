#pragma once
// The steps of the Vichy phase and the administrative groups of French
// territory whose control it settles.

#include <cstddef>
#include <cstdint>

namespace veltrana {

enum class TVichySubPhase : std::uint8_t {
  vspBegin,
  vspControl,
  vspMoveNonFrenchLandAir,
  vspMoveNonFrenchNaval,
  vspMoveFrenchAtSea,
  vspMoveFrenchLandAirAxis,
  vspMoveFrenchNavalAxis,
  vspDestroyFrench,
  vspMoveFrenchLandAirAllied,
  vspMoveFrenchNavalAllied,
  vspProduction,
  vspSetup,
  vspMoveFrenchVichyOffMap,
  vspUnitControl,
  vspConquerFrance
};

enum class TVichyGroup : std::uint8_t {
  vgVichyFrance,
  vgMorocco,
  vgWAfrica,
  vgSyria,
  vgIndoChina,
  vgMadagascar,
  vgAsia,
  vgEAfrica,
  vgPacific,
  vgOther,
  vgNone
};

inline constexpr std::size_t kVichyGroupCount = static_cast<std::size_t>(TVichyGroup::vgNone) + 1;

}  // namespace veltrana
