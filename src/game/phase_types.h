#pragma once
// The phases of a turn in playing order.

#include <bitset>
#include <cstdint>

namespace veltrana {

enum class TPhase : std::uint8_t {
  pSetup,
  pReinforcement,
  pLending,
  pInitiative,
  pWeather,
  pDeclareWar,
  pChooseAction,
  pPortAttack,
  pNavalAir,
  pNavalMovement,
  pNavalCombatA,
  pNavalCombatD,
  pStrategicBombardment,
  pCarpetBombing,
  pGroundStrike,
  pRailMovement,
  pLandMovement,
  pAirTransport,
  pUnloadLandUnits,
  pInvasion,
  pParadrop,
  pLandCombatDeclaration,
  pIgnoreNotional,
  pEmergencyHQSupply,
  pShoreBombardmentD,
  pShoreBombardmentA,
  pHQSupportD,
  pHQSupportA,
  pGroundSupport,
  pLandCombatResolution,
  pAirRebase,
  pAirReorganization,
  pHQReorganization,
  pTRSSupply,
  pEndOfAction,
  pPartisan,
  pEntry,
  pUSEntry,
  pProdPlanningPrelim,
  pStayAtSeaA,
  pStayAtSeaD,
  pReturnToBaseA,
  pReturnToBaseD,
  pUseOil,
  pFinalReorganization,
  pBreakDown,
  pProdPlanningFinal,
  pSearchAndSeizure,
  pScrapDestroyed,
  pNavalRepair,
  pProduction,
  pReform,
  pIntelligence,
  pUkraine,
  pConquest,
  pMinorSupport,
  pMutualPeace,
  pVichy,
  pLiberation,
  pSurrender,
  pFactoryDestruction,
  pVictory,
  pGameEnd,
  pQuit,
  pNone,
};

inline constexpr int kPhaseCount = 65;

// A set of phases, bit n for the phase of ordinal n.
using TPhaseSet = std::bitset<kPhaseCount>;

// The air-mission phases, which keep an air subphase of their own.
constexpr bool IsAirMissionPhase(TPhase p) {
  using enum TPhase;
  return p == pPortAttack || p == pStrategicBombardment || p == pCarpetBombing ||
         p == pGroundStrike || p == pAirTransport || p == pParadrop || p == pGroundSupport ||
         p == pAirReorganization;
}

}  // namespace veltrana
