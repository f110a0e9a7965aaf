#pragma once
// Records of rail moves of factories, unit toggles, bidding for major-power
// groups, hex control and unit selection (kinds 262 to 274, 316 and 317).

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// A unit's rail move between two hexes; the two bytes are never filled.
struct TGRLRailHexFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// A unit and the new state of one of its switches.
struct TGRLUnitToggleFields : TGRLRecord {
  std::uint16_t UNum = 0;
  bool Value = false;
};

struct TRL_RaiL : TGRLRailHexFields {
  static constexpr TGRLKindId Kind = 262;
};

struct TRL_RaiA : TGRLRailHexFields {
  static constexpr TGRLKindId Kind = 263;
};

struct TRL_RaiF : TGRLRecord {
  static constexpr TGRLKindId Kind = 264;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TRL_RtoB : TGRLUnitToggleFields {
  static constexpr TGRLKindId Kind = 265;
};

struct TRL_BidW : TGRLRecord {
  static constexpr TGRLKindId Kind = 266;
  bool AutoIn = false;
};

struct TRL_BidD : TGRLRecord {
  static constexpr TGRLKindId Kind = 267;
  bool AutoIn = false;
  std::uint16_t Group = 0;
};

struct TRL_Over : TGRLUnitToggleFields {
  static constexpr TGRLKindId Kind = 268;
};

struct TRL_Snty : TGRLUnitToggleFields {
  static constexpr TGRLKindId Kind = 269;
};

struct TRL_Stay : TGRLUnitToggleFields {
  static constexpr TGRLKindId Kind = 270;
};

struct TRL_BidH : TGRLRecord {
  static constexpr TGRLKindId Kind = 271;
  std::uint8_t Player = 0;
  std::int32_t Bid = 0;
  bool Auto = false;
};

struct TRL_BidS : TGRLRecord {
  static constexpr TGRLKindId Kind = 272;
  std::uint8_t Player = 0;
};

struct TRL_HexC : TGRLRecord {
  static constexpr TGRLKindId Kind = 273;
  TSmallPoint Hex;
  std::uint8_t CNum = 0;
};

struct TRL_USup : TGRLRecord {
  static constexpr TGRLKindId Kind = 274;
  std::uint16_t UNum = 0;
  bool Bool1 = false;  // never filled
};

struct TRL_CnMo : TGRLRecord {
  static constexpr TGRLKindId Kind = 316;
  bool Value = false;
};

struct TRL_USld : TGRLUnitToggleFields {
  static constexpr TGRLKindId Kind = 317;
};

}  // namespace veltrana
