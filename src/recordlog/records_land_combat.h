#pragma once
// Records of land attacks, notional units, shore bombardment and the
// resolution of a land combat, and the split-off convoy (kinds 301 to 303,
// 314, 315 and 318 to 339). Fields named by their type and place are never
// filled by any action.

#include <cstdint>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// A unit of a land combat leaving its place.
struct TGRLLandUnitMoveFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TGRLLandCombatIndexFields : TGRLRecord {
  std::int32_t CombatIndex = 0;
};

struct TGRLLandValueFields : TGRLRecord {
  bool Value = false;
};

struct TGRLLandHQSupportFields : TGRLRecord {
  std::uint8_t CombatIndex = 0;
  bool Supported = false;
};

struct TRL_LAtA : TGRLRecord {
  static constexpr TGRLKindId Kind = 301;
  std::uint8_t CNum = 0;
  TSmallPoint Hex;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TRL_LAtU : TGRLRecord {
  static constexpr TGRLKindId Kind = 302;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
};

struct TRL_LANo : TGRLRecord {
  static constexpr TGRLKindId Kind = 303;
  std::uint8_t CNum = 0;
  TSmallPoint Hex;
  bool Value = false;
};

struct TRL_LAHQ : TGRLRecord {
  static constexpr TGRLKindId Kind = 314;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

// The bombarding naval units; both bytes of each item are 0.
struct TRL_LASB : TGRLRecord {
  static constexpr TGRLKindId Kind = 315;
  TSmallPoint Hex;
  std::uint16_t UnitCount = 0;
  std::vector<TGRLUnitItem> Units;
};

struct TRL_LCHx : TGRLLandCombatIndexFields {
  static constexpr TGRLKindId Kind = 318;
};

struct TRL_LCAB : TGRLLandValueFields {
  static constexpr TGRLKindId Kind = 319;
};

struct TRL_LCRS : TGRLRecord {
  static constexpr TGRLKindId Kind = 320;
};

struct TRL_LCCo : TGRLLandValueFields {
  static constexpr TGRLKindId Kind = 321;
};

// Fraction and FracRoll in thousandths.
struct TRL_LCFO : TGRLRecord {
  static constexpr TGRLKindId Kind = 322;
  std::int32_t Fraction = 0;
  std::int32_t FracRoll = 0;
  bool FracSucceeds = false;
};

struct TRL_LCDO : TGRLLandCombatIndexFields {
  static constexpr TGRLKindId Kind = 323;
};

struct TRL_LCDF : TGRLLandValueFields {
  static constexpr TGRLKindId Kind = 324;
};

struct TRL_LCSA : TGRLRecord {
  static constexpr TGRLKindId Kind = 325;
};

struct TRL_LCSD : TGRLRecord {
  static constexpr TGRLKindId Kind = 326;
};

struct TRL_LCHA : TGRLLandHQSupportFields {
  static constexpr TGRLKindId Kind = 327;
};

struct TRL_LCHD : TGRLLandHQSupportFields {
  static constexpr TGRLKindId Kind = 328;
};

struct TRL_HQDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 329;
};

// The column and modifiers of a resolution; the modifiers flagged "hundredths"
// are the real values times 100 rounded half up, the others truncated.
struct TRL_LCRT : TGRLRecord {
  static constexpr TGRLKindId Kind = 330;
  std::uint8_t Column = 0;
  std::int32_t NetDRMHundredths = 0;
  std::int32_t NetDRM = 0;
  std::int32_t CombatRatio = 0;
  std::int32_t TerrainCity = 0;
  std::int32_t Weather = 0;  // hundredths
  std::int32_t Disorganized = 0;
  std::int32_t HQSupport = 0;
  std::int32_t Armor = 0;
  std::int32_t Paradrop = 0;  // hundredths
  std::int32_t FractionalOdds = 0;
  std::int32_t Territorials = 0;
  std::int32_t AlliedFriction = 0;
  std::int32_t TotalShifts = 0;
  std::int32_t TerrainShifts = 0;
  std::int32_t WeatherShifts = 0;
  std::int32_t HQShifts = 0;
  std::int32_t FractionalShifts = 0;
};

// The combat result without its invading fields, which each computer counts.
struct TRL_LCSR : TGRLRecord {
  static constexpr TGRLKindId Kind = 331;
  std::uint8_t LUnitsA = 0;
  std::uint8_t LUnitsD = 0;
  std::uint8_t LRetreat = 0;
  bool LStayUp = false;
  bool LHalfStayUp = false;
  bool LExtraLoss = false;
  bool LSnowA = false;
  bool LSnowD = false;
  bool LCombatEngineers = false;
  bool LArmor = false;
  std::uint8_t LDisruptCount = 0;
  bool LNotionalDestroyed = false;
};

struct TRL_LCHR : TGRLRecord {
  static constexpr TGRLKindId Kind = 332;
  std::uint16_t UNum = 0;
  std::uint8_t Roll = 0;
  bool Bool1 = false;
};

struct TRL_LCRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 333;
  std::uint8_t Roll = 0;
  std::uint8_t ModifiedRoll = 0;
};

// The new convoy's location is written field by field, column before row,
// unlike a location field.
struct TRL_CrMo : TGRLRecord {
  static constexpr TGRLKindId Kind = 334;
  std::uint16_t UNum = 0;
  std::uint8_t NewLocPlace = 0;
  std::int32_t NewLocColumn = 0;
  std::int32_t NewLocRow = 0;
  std::uint8_t NewLocProdTurn = 0;
  std::uint16_t YearArrives = 0;
  std::uint16_t FromUnit = 0;
  bool MovedInImpulse = false;
  bool MovedInTurn = false;
};

struct TRL_LCUX : TGRLLandUnitMoveFields {
  static constexpr TGRLKindId Kind = 335;
};

struct TRL_LCDi : TGRLRecord {
  static constexpr TGRLKindId Kind = 336;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_LCSh : TGRLLandUnitMoveFields {
  static constexpr TGRLKindId Kind = 337;
};

struct TRL_LCRe : TGRLLandUnitMoveFields {
  static constexpr TGRLKindId Kind = 338;
};

struct TRL_LCDn : TGRLRecord {
  static constexpr TGRLKindId Kind = 339;
  std::uint8_t Side = 0;
};

}  // namespace veltrana
