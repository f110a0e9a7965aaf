#pragma once
// Records of neutrality pact markers, the United States entry options and
// actions, new owners of conquered naval units and the Burma Road (kinds 367
// to 384). Fields named by their type and place are never filled by any
// action.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// A unit leaving a country that is occupied, or taken over by an option.
struct TGRLUSEntryUnitMoveFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TGRLUSEntryUnitLocFields : TGRLRecord {
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TGRLUSEntryTwoBoolsFields : TGRLRecord {
  bool Bool1 = false;
  bool Bool2 = false;
};

struct TRL_NPMS : TGRLRecord {
  static constexpr TGRLKindId Kind = 367;
  std::uint8_t PactIndex = 0;
  std::uint8_t MajPow = 0;
  std::uint8_t Value = 0;
  bool Offensive = false;
};

// MoveKind is the field "Kind" of the line: 0 and 1 move a marker between the
// pools of one pact country, 2 and 3 to another pact.
struct TRL_NPMM : TGRLRecord {
  static constexpr TGRLKindId Kind = 368;
  std::uint8_t MajPow = 0;
  std::uint8_t PactIndex = 0;
  std::int32_t DestPactIndex = 0;  // -1 for a move within the pact
  bool Country1 = false;
  bool DestCountry1 = false;
  std::uint8_t MoveKind = 0;
  std::uint8_t MarkerIndex = 0;
  std::uint8_t Value = 0;
};

struct TRL_NPMC : TGRLRecord {
  static constexpr TGRLKindId Kind = 369;
  std::uint8_t MajPow = 0;
  std::uint8_t MarkerIndex = 0;
  bool Bool1 = false;
};

struct TRL_EOCh : TGRLRecord {
  static constexpr TGRLKindId Kind = 370;
  std::uint8_t Option = 0;
  std::uint8_t Target = 0;
};

struct TRL_EORo : TGRLRecord {
  static constexpr TGRLKindId Kind = 371;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  bool Bool1 = false;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
  std::uint8_t Byte6 = 0;
  std::uint8_t Byte7 = 0;
  std::uint8_t Byte8 = 0;
};

struct TRL_EO4a : TGRLUSEntryUnitLocFields {
  static constexpr TGRLKindId Kind = 372;
};

struct TRL_EO4b : TGRLUSEntryUnitLocFields {
  static constexpr TGRLKindId Kind = 373;
};

struct TRL_NOwD : TGRLRecord {
  static constexpr TGRLKindId Kind = 374;
  std::uint8_t Side = 0;
};

struct TRL_EO09 : TGRLUSEntryTwoBoolsFields {
  static constexpr TGRLKindId Kind = 375;
};

struct TRL_EO24 : TGRLUSEntryTwoBoolsFields {
  static constexpr TGRLKindId Kind = 376;
};

struct TRL_EO30 : TGRLRecord {
  static constexpr TGRLKindId Kind = 377;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_EO44 : TGRLRecord {
  static constexpr TGRLKindId Kind = 378;
};

// ActionValue is an integer carried as a hex: its high 16 bits in the row,
// its low 16 bits in the column (TSmallPoint::Packed gives it back).
struct TRL_EACh : TGRLRecord {
  static constexpr TGRLKindId Kind = 379;
  std::uint8_t Action = 0;
  std::uint8_t MajPow = 0;
  std::uint8_t CNum = 0;
  TSmallPoint ActionValue;
};

struct TRL_EARo : TGRLRecord {
  static constexpr TGRLKindId Kind = 380;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  bool Bool1 = false;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
  std::uint8_t Byte6 = 0;
  std::uint8_t Byte7 = 0;
  std::uint8_t Byte8 = 0;
  std::uint8_t Byte9 = 0;
  std::uint8_t Byte10 = 0;
  std::uint8_t Byte11 = 0;
  std::uint8_t Byte12 = 0;
  std::uint8_t Byte13 = 0;
  std::uint8_t Byte14 = 0;
};

struct TRL_EA01 : TGRLUSEntryUnitMoveFields {
  static constexpr TGRLKindId Kind = 381;
};

struct TRL_EA05 : TGRLUSEntryUnitMoveFields {
  static constexpr TGRLKindId Kind = 382;
};

struct TRL_EA6a : TGRLUSEntryTwoBoolsFields {
  static constexpr TGRLKindId Kind = 383;
};

struct TRL_EA6b : TGRLUSEntryTwoBoolsFields {
  static constexpr TGRLKindId Kind = 384;
};

}  // namespace veltrana
