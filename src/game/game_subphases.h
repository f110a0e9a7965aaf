#pragma once
// The digressions of the game and the subphases of a naval combat, by their
// ordinals as the game object keeps them.

#include <cstdint>

namespace veltrana {

enum class TDigression : std::uint8_t {
  digRelocate,
  digOverrun,
  digReturnToBase,
  digNavalInterception,
  digNavalCombatAbort,
  digFixOverstacking,
  digCollapseVichy,
};

enum class TNavalCombatSubPhase : std::uint8_t {
  NCspChooseSeaArea,
  NCspNavalAirSupportA,
  NCspNavalAirSupportD,
  NCspCommitSubs,
  NCspSearch,
  NCspOrveskAbort,
  NCspIncludeSeaBoxes,
  NCspIncludeUSUnits,
  NCspSurprise,
  NCspChooseType,
  NCspAirAir,
  NCspKamikaze,
  NCspAntiAirD,
  NCspAntiAirA,
  NCspNavalAirA,
  NCspNavalAirD,
  NCspASWPreFireD,
  NCspASWPreFireA,
  NCspSurfaceA,
  NCspSurfaceD,
  NCspASWD,
  NCspSubA,
  NCspASWA,
  NCspSubD,
  NCspEndRound,
  NCspAbortA,
  NCspAbortD,
  NCspNextRound,
};

}  // namespace veltrana
