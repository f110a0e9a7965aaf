#pragma once
// The digressions of the game, the subphases of a naval combat, of the
// reinforcement and of the declaration of war, by their ordinals as the game
// object keeps them.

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

// What happens when a digression is over: the point of the interrupted
// phase it returns to.
enum class TDigressionReturns : std::uint8_t {
  drPactBorder,
  drOccupy,
  drUSEntry,
  drConquer,
  drPeace,
  drLiberation,
  drVichy,
  drOverrun,
  drCollapseVichy,
  drPartisan,
  drLandCombatHexControl,
  drNotional,
  drAirReturnToBase,
  drAirReturnToBaseEndOfCombat,
  drAirReturnToBaseA2A,
  drAirReturnToBaseAA,
  drAvoidCombatAntiAir,
  drNavalCombatLandAirAbort,
  drNavalCombatEndRound,
  drNavalCombatAbort,
  drNavalMovePhase,
};

// The steps of a land combat's resolution, in order.
enum class TLandCombatResSubPhase : std::uint8_t {
  LCRspLandCombatSelection,
  LCRspDefSnowUnits,
  LCRspAttSnowUnits,
  LCRspChooseCombatType,
  LCRspLandCombatResolution,
  LCRspConvertShattered,
  LCRspAssignLosses,
  LCRspHexControl,
  LCRspRetreats,
  LCRspAdvanceAfterCombat,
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

// The subphases a major power walks through in the reinforcement phase.
enum class TReinforceSubPhase : std::uint8_t {
  RspAnnualAdds,
  RspScrap,
  RspReplacements,
  RspAirReserve,
  RspPlaceUnits,
  RspRemoveAir,
  RspDone,
  RspWait,
};

// The subphases of the declaration-of-war phase.
enum class TDOWSubPhase : std::uint8_t {
  DspDOWMajor,
  DspDOWMinor,
  DspUSEntry,
  DspNeutralityPacts,
  DspReserves,
  DspChooseAligner,
  DspSetupAttackedMinor,
  DspAlignMinor,
  DspSetupAlignedMinor,
  DspDone,
  DspWait,
};

}  // namespace veltrana
