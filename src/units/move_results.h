#pragma once
// The answer of the movement rules to one move of a moving stack (the move,
// set-up, attack, mission, support, rebase, retreat or advance it would
// make), and the message the map shows for a refused one.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/vichy_types.h"
#include "game/phase_types.h"
#include "game/scenario_data.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

// The values keep their order: saved state and peers see the ordinals.
// Apart from mvOK and mvDisruptedExt each names the rule that forbids the move.
enum class TMoveResult : std::uint8_t {
  mvOK,                         // 0
  mvDisruptedExt,               // 1
  mvNoLandMove,                 // 2
  mvIllegalCountry,             // 3
  mvNeutral,                    // 4
  mvNeutralMove,                // 5
  mvNeutralNotAtWar,            // 6
  mvVichyOutsideVichy,          // 7
  mvPact,                       // 8
  mvMP,                         // 9
  mvMoveToPort,                 // 10
  mvMoveToPortWithinRange,      // 11
  mvMoveThroughEnemySeaArea,    // 12
  mvNoAbortPort,                // 13
  mvAbortAirNaval,              // 14
  mvNoRelocateHex,              // 15
  mvOverrunAdjacent,            // 16
  mvNoOverrun,                  // 17
  mvQattara,                    // 18
  mvNoBreakthrough,             // 19
  mvPartisan,                   // 20
  mvStackingNoCoop,             // 21
  mvStackingLand,               // 22
  mvStackingRailwayGun,         // 23
  mvStackingAir,                // 24
  mvStackingFlyingBoat,         // 25
  mvStackingNaval,              // 26
  mvCityCapacityFactory,        // 27
  mvStackingOil,                // 28
  mvStackingBuildPoints,        // 29
  mvSurfaceSubs,                // 30
  mvIllegalSeaArea,             // 31
  mvNoSeaArea,                  // 32
  mvPassThruSeaArea,            // 33
  mvNotAllSameSection,          // 34
  mvNoDropOff,                  // 35
  mvEnemyZOC,                   // 36
  mvAttack,                     // 37
  mvAttackNoCoop,               // 38
  mvBombardAdjacent,            // 39
  mvBombardWeather,             // 40
  mvBombardAlpine,              // 41
  mvNavalAirNotSeaArea,         // 42
  mvNavalAirOtherSeaArea,       // 43
  mvNavalAirSection0,           // 44
  mvAirMissions,                // 45
  mvAirWeather,                 // 46
  mvAirNoBombers,               // 47
  mvAirSurprisedGroundSupport,  // 48
  mvAirSurprisedIntercept,      // 49
  mvAirSurprisedHex,            // 50
  mvNightPortAttack,            // 51
  mvNightNavalAir,              // 52
  mvNavalMoves,                 // 53
  mvRailMoves,                  // 54
  mvLandMoves,                  // 55
  mvLandAttacks,                // 56
  mvOutOfRange,                 // 57
  mvCombatSeaArea,              // 58
  mvNoShoreBombardment,         // 59
  mvNoShoreBombardmentFactors,  // 60
  mvLandAirInSeaArea,           // 61
  mvNoCarrier,                  // 62
  mvOnlyInSameHex,              // 63
  mvNoTarget,                   // 64
  mvNotLoaded,                  // 65
  mvNotSupplyLoaded,            // 66
  mvNoExistingPara,             // 67
  mvHexControl,                 // 68
  mvEnemyUnit,                  // 69
  mvMinorLimit,                 // 70
  mvForeignCommitment,          // 71
  mvNoRetreat,                  // 72
  mvNoStation,                  // 73
  mvNoRailMove,                 // 74
  mvNoHomeCity,                 // 75
  mvHQSupportD,                 // 76
  mvHQSupportA,                 // 77
  mvHQSupportDNoCoop,           // 78
  mvHasHQSupportA,              // 79
  mvHasHQSupportD,              // 80
  mvNoDebark,                   // 81
  mvNoUnload,                   // 82
  mvNoInvasion,                 // 83
  mvNotClosest,                 // 84
  mvSetupSeaArea,               // 85
  mvSetupLakeHex,               // 86
  mvSetupThisSeaArea,           // 87
  mvSetupControl,               // 88
  mvSetupTerritorial,           // 89
  mvSetupEnemyUnit,             // 90
  mvSetupAligned,               // 91
  mvSetupEurope,                // 92
  mvSetupEuropeNotRumania,      // 93
  mvSetupEuropeAsia,            // 94
  mvSetupEuropeNoMed,           // 95
  mvSetupEuropeMed,             // 96
  mvSetupEuropeUSAEastCoast,    // 97
  mvSetupPacific,               // 98
  mvSetupAmerica,               // 99
  mvFactoryNeedsCity,           // 100
  mvOneFactoryOnly,             // 101
  mvSetupPacificAmerica,        // 102
  mvSetupPacificAsia,           // 103
  mvSetupPacificUSA,            // 104
  mvSetupPacificUSAChina,       // 105
  mvSetupPacificUSAWestCoast,   // 106
  mvSetupAfrica,                // 107
  mvSetupUSAEuropePacific,      // 108
  mvSetupUSAWestCoast,          // 109
  mvSetupUSAEastCoast,          // 110
  mvSetupCountryCity,           // 111
  mvSetupPorts,                 // 112
  mvSetupPartisan,              // 113
  mvSetupCommunist,             // 114
  mvReinforcementCity,          // 115
  mvReinforcementPort,          // 116
  mvReinforcementCityPort,      // 117
  mvReinforcementUSIreland,     // 118
  mvReinforcementOffCity,       // 119
  mvReinforcementEnemyZOC,      // 120
  mvReinforcementMilitia,       // 121
  mvCWNEI,                      // 122
  mvCWPacific,                  // 123
  mvUSGuam,                     // 124
  mvUSPearlHarbor,              // 125
  mvUSPhilippines,              // 126
  mvSpecificHex,                // 127
  mvWarlordHex,                 // 128
  mvWarlordRange,               // 129
  mvFranceOnly,                 // 130
  mvNotAFriendlyHex,            // 131
  mvNoPort,                     // 132
  mvFascistTide,                // 133
  mvEnterVichy,                 // 134
};
inline constexpr int kMoveResultCount = 135;
inline constexpr TMoveResult kMoveOK = TMoveResult::mvOK;

// mvOK, or mvDisruptedExt: legal, though a unit arrives disorganised.
inline bool MoveResultLegal(TMoveResult Res) {
  return Res == TMoveResult::mvOK || Res == TMoveResult::mvDisruptedExt;
}

// The keyboard and mouse state a legality check reads, handed in by the
// caller (the map windows pass the live state), never read by the check: the
// answer depends on the game and its arguments only. ShiftState holds 1
// Shift, 2 Alt, 4 Ctrl, 8 left button; MoveCtrlKey is the interface option
// "Move Ctrl Key". Without CheckShift no key counts as held.
struct TMoveKeys {
  static constexpr std::uint8_t kShift = 1;
  static constexpr std::uint8_t kAlt = 2;
  static constexpr std::uint8_t kCtrl = 4;
  static constexpr std::uint8_t kLeftButton = 8;
  bool CheckShift = false;
  std::uint8_t ShiftState = 0;
  bool MoveCtrlKey = false;
  // Ctrl counts as held (to pass through a sea area).
  bool CtrlHeld() const;
};

// What the messages of a few answers name or depend on, taken from the game,
// the moving stack and the destination by whoever shows the message.
struct TMoveMessageFacts {
  TPhase Phase = TPhase::pSetup;
  TVichySubPhase VichySubPhase = TVichySubPhase::vspBegin;  // read in pVichy only
  TAirSubPhase AirSubPhase = TAirSubPhase::AspNone;
  TScenarioType Scenario = TScenarioType::scBarbarossa;
  // The game's naval units may move in this phase.
  bool NavalUnitsMovingPossible = false;
  // The "Carrier planes" optional rule is in force.
  bool CarrierPlanesRule = false;
  // The local major power is the USSR.
  bool LocalMajorPowerUSSR = false;
  // The destination is a sea hex.
  bool DestinationAtSea = false;
  // The destination's sea area and the scenario, by name (mvIllegalSeaArea).
  std::string SeaAreaName;
  std::string ScenarioName;
  // Where the stack was picked up: at sea the sea area's name, else the hex.
  bool PickUpAtSea = false;
  std::string PickUpSeaAreaName;
  TSmallPoint PickUpHex{-1, -1};
  // The sea area of the current naval combat.
  std::string CombatSeaAreaName;
  // The country named by the minor-country and country-entry checks.
  std::string ErrorCountryName;
  // The closest legal hexes of a relocation, nearest first.
  std::vector<TSmallPoint> ClosestLegalHexes;
  // The set-up group name of the first moving unit.
  std::string SetupGroupName;
  // The first moving unit's country, and the partisan set-up hexes of its
  // country (China for Communist China).
  std::string UnitCountryName;
  std::vector<TSmallPoint> PartisanSetupHexes;
  // The display text of the example off-city hex, empty when none is known.
  std::string OffCityExampleHexText;
  // The moving stack holds an air unit.
  bool StackHasAirUnit = false;
};

// The message of a refused move; empty for the legal answers.
std::string MoveResultMessage(TMoveResult Res, const TMoveMessageFacts& Facts);

// A partisan without a place to set up is destroyed: the message of
// mvSetupPartisan says so, and whoever shows it marks the stack as having
// no valid hex (NoValidAirRTBHex).
bool PartisanHasNoSetupPlace(TMoveResult Res, const TMoveMessageFacts& Facts);

}  // namespace veltrana
