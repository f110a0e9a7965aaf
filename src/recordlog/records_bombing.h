#pragma once
// Records of a flying unit's mission marks and of strategic bombing, carpet
// bombing and ground strike (kinds 217 to 261). Kinds that share a line
// layout share a template; each kind is still a type of its own, named
// TRL_<code>.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"

namespace veltrana {

namespace grl_bombing {

template <TGRLKindId K>
struct THeaderOnly : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
};

// A night, extended-range or forced extended-range mark set or cleared.
template <TGRLKindId K>
struct TUnitMark : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint16_t UNum = 0;
  bool Value = false;
};

template <TGRLKindId K>
struct TCountryUnit : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

// A unit flying from one hex to another.
template <TGRLKindId K>
struct TFlight : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

// A flight to a way station; the Boolean and the bytes are written as 0.
template <TGRLKindId K>
struct TWayStationFlight : TFlight<K> {
  bool Bool1 = false;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// A mission flight or its last leg; the Boolean and the bytes are written as 0.
template <TGRLKindId K>
struct TMissionFlight : TFlight<K> {
  bool Bool1 = false;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

// Anti-aircraft factors given to an air attack hex, in hundredths; negative
// to take back what was given.
template <TGRLKindId K>
struct TAntiAirDefends : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::int32_t AAFactors = 0;
  TSmallPoint Hex;
  bool Night = false;
};

template <TGRLKindId K>
struct TTwoBytes : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

template <TGRLKindId K>
struct TRoll : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Roll = 0;
};

// One kind of loss that a strategic bombing roll caused, as a report.
template <TGRLKindId K>
struct TBombingLoss : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t MajPow = 0;
  TSmallPoint Hex;
  std::uint8_t Count = 0;
};

}  // namespace grl_bombing

using TRL_Nght = grl_bombing::TUnitMark<217>;
using TRL_Extd = grl_bombing::TUnitMark<218>;
using TRL_ExtF = grl_bombing::TUnitMark<219>;

using TRL_CAPS = grl_bombing::TFlight<220>;
using TRL_WSSB = grl_bombing::TWayStationFlight<221>;
using TRL_UASB = grl_bombing::TMissionFlight<222>;
using TRL_UAIS = grl_bombing::TFlight<223>;
using TRL_SBAA = grl_bombing::TAntiAirDefends<224>;
using TRL_SBAT = grl_bombing::TTwoBytes<225>;
using TRL_SBAR = grl_bombing::TRoll<226>;

// The master's strategic bombing roll and the two values of its result.
struct TRL_SBRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 227;
  TSmallPoint Hex;
  std::uint8_t Roll = 0;  // before modification
  std::int32_t Modification = 0;
  std::uint8_t Factors = 0;
  std::uint8_t ResultPoints = 0;
  std::uint8_t ResultHits = 0;
};

using TRL_SBPL = grl_bombing::TBombingLoss<228>;
using TRL_SBSL = grl_bombing::TBombingLoss<229>;
using TRL_SBOL = grl_bombing::TBombingLoss<230>;
using TRL_SBOS = grl_bombing::TBombingLoss<231>;
using TRL_SBBS = grl_bombing::TBombingLoss<232>;
using TRL_SBGF = grl_bombing::TBombingLoss<233>;
using TRL_SBBF = grl_bombing::TBombingLoss<234>;
using TRL_SBRF = grl_bombing::TBombingLoss<235>;

struct TRL_SBSO : TGRLRecord {
  static constexpr TGRLKindId Kind = 236;
  std::uint8_t MajPow = 0;
  TSmallPoint Hex;
};

using TRL_SBOH = grl_bombing::TBombingLoss<237>;
using TRL_SBVD = grl_bombing::TCountryUnit<238>;
using TRL_SBAD = grl_bombing::TCountryUnit<239>;

struct TRL_SBSu : TGRLRecord {
  static constexpr TGRLKindId Kind = 240;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
  std::uint8_t Byte1 = 0;
};

using TRL_SBDo = grl_bombing::THeaderOnly<241>;

using TRL_CAPC = grl_bombing::TFlight<242>;
using TRL_WSCB = grl_bombing::TWayStationFlight<243>;
using TRL_UACB = grl_bombing::TMissionFlight<244>;
using TRL_UAIC = grl_bombing::TFlight<245>;
using TRL_CBAA = grl_bombing::TAntiAirDefends<246>;
using TRL_CBAT = grl_bombing::TTwoBytes<247>;
using TRL_CBAR = grl_bombing::TRoll<248>;

struct TRL_CBRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 249;
  TSmallPoint Hex;
  std::uint8_t Roll = 0;
  std::uint8_t Modification = 0;
  std::uint8_t Factors = 0;
  std::uint8_t UnitsDestroyed = 0;
};

struct TRL_CBUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 250;
  TSmallPoint Hex;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

using TRL_CBDo = grl_bombing::THeaderOnly<251>;

struct TRL_CBSu : TGRLRecord {
  static constexpr TGRLKindId Kind = 252;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

using TRL_CAPi = grl_bombing::TFlight<253>;
using TRL_WSri = grl_bombing::TWayStationFlight<254>;
using TRL_UAri = grl_bombing::TMissionFlight<255>;
using TRL_UAIi = grl_bombing::TFlight<256>;
using TRL_riAA = grl_bombing::TAntiAirDefends<257>;
using TRL_riAT = grl_bombing::TTwoBytes<258>;
using TRL_riAR = grl_bombing::TRoll<259>;

// One ground strike die against one unit of the target hex.
struct TRL_riRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 260;
  std::uint16_t AttackerUNum = 0;
  std::uint8_t TargetNumber = 0;
  std::uint16_t TargetUNum = 0;
  std::uint8_t Roll = 0;
  bool Success = false;
};

using TRL_riDo = grl_bombing::THeaderOnly<261>;

}  // namespace veltrana
