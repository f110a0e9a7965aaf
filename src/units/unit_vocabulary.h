#pragma once
// The small enumerations and sets a unit's state is made of.

#include <cstdint>

namespace veltrana {

// A sea-box number within a sea area, 0 to 4 (0: not in a box).
using TSectionRange = std::uint8_t;

// Hexsides 0..5 as bits 0..5.
using THexsideRangeSet = std::uint8_t;

// How a unit is linked to its transports or its cargo.
enum class TTransType : std::uint8_t {
  trtyNone,
  trtyIng1,
  trtyIng2,
  trtyIng1U,
  trtyBy1,
  trtyBy2,
  trtyByR,
  trtyUnloaded1,
  trtyUnloaded2,
  trtyNormalUnload,
  trtyFromUnload,
  trtyFromInv,
  trtyFromAirRebase,
  trtyFromCarrier,
};

enum class TSupplyStatus : std::uint8_t { ussInSupply, ussOutOfSupply, ussIsolated };

// What TUnit.ApplySentryMode puts on sentry.
enum class TSentryMode : std::uint8_t { semoNone, semoConvoy };

// The subphases of an air-mission phase.
enum class TAirSubPhase : std::uint8_t {
  AspCAP,
  AspFlyA,
  AspFlyD,
  AspInterceptD,
  AspInterceptA,
  AspSurprise,
  AspAirAir,
  AspAntiAirD,
  AspAntiAirA,
  AspAttack,
  AspReturnA,
  AspReturnD,
  AspNone,
  AspDone,
};

// The mark a combat's losses put on a unit.
enum class TDestroyUnitType : std::uint8_t {
  duNone,
  duDestroy,
  duShatter,
  duRetreat,
  duRebase,
  duAbort,
  duDisrupt,
  duConquered,
  duConquer,
};

enum class TAirTransport : std::uint8_t { atrNone, atrNoPara, atrNormal, atrLargeNoPara, atrLarge };

enum class TFlyingBomb : std::uint8_t { afbombNone, afbombBlack, afbombWhite };

// Lend-lease state of an aircraft.
enum class TLLStatus : std::uint8_t {
  llNone,
  llAvailable,
  llRequested,
  llLeased,
  llNotAvailable,
  llLent,
};

// The set-up tray's groups of aircraft.
enum class TSetupAirUnitType : std::uint8_t {
  aF2,
  aF3,
  aC,
  aL2,
  aL3,
  aL4,
  aN2,
  aN3,
  aN4,
  aA2,
  aA3,
  aA4,
  aVW,
};

enum class TSubType : std::uint8_t {
  subtNormal,
  subtMilchow,
  subtSupply,
  subtSnorkel,
  subtWalther,
  subtFlying,
};

// A ship's naval combat result.
enum class TNavalUnitDamage : std::uint8_t {
  nudNone,
  nudHalfAbort,
  nudAbort,
  nudDamage,
  nudDamageHalfAbort,
  nudDamageAbort,
  nudBottom,
  nudDestroy,
};

enum class TLandUnitSize : std::uint8_t { lsDivision, lsCorps, lsArmy, lsArmyGroup };

enum class TLandReserve : std::uint8_t { lrNone, lrReserve, lrCity, lrWar, lrCBV, lrBanner };

enum class TLandAntiTank : std::uint8_t { latNone, latDef, latAttDef };

}  // namespace veltrana
