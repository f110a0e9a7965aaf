#pragma once
// Records of units, pools and placement (kinds 25 to 87): creating units,
// moving them between the map and the off-map pools, single unit properties,
// lend-lease of air units, trade agreements and the ends of the relocation,
// overrun, return-to-base and naval interception digressions.
//
// CNum fields are country numbers, UNum fields unit numbers. OldLoc is where
// a unit was, NewLoc where it goes.

#include <cstdint>
#include <string>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

struct TRL_UCre : TGRLRecord {
  static constexpr TGRLKindId Kind = 25;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;     // the same country but for convoys
  std::uint8_t UnitType = 0;  // a TUnitType ordinal
  bool Flag = false;
  std::uint8_t Value = 0;   // strength, points or oil value
  std::uint8_t Value2 = 0;  // movement of a division
};

struct TRL_UCrA : TGRLRecord {
  static constexpr TGRLKindId Kind = 26;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;  // the carrier
};

struct TRL_UCrF : TGRLRecord {
  static constexpr TGRLKindId Kind = 27;
  std::uint8_t CNum = 0;
  bool Flag = false;
  bool Flag2 = false;
  bool Flag3 = false;
  std::uint8_t Value = 0;
};

struct TRL_UCrP : TGRLRecord {
  static constexpr TGRLKindId Kind = 28;
  std::uint8_t CNum = 0;
  std::uint8_t Strength = 0;
  std::uint8_t Movement = 0;
};

struct TRL_LLRq : TGRLRecord {
  static constexpr TGRLKindId Kind = 29;
  bool Request = false;  // false cancels the request
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
  std::uint16_t UNum = 0;
};

struct TRL_LLDe : TGRLRecord {
  static constexpr TGRLKindId Kind = 30;
  bool Permit = false;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;  // the requested unit
  std::uint8_t CNum2 = 0;
  std::uint16_t UNum2 = 0;  // the unit given in exchange
};

struct TRL_LLDd : TGRLRecord {
  static constexpr TGRLKindId Kind = 31;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint8_t CNum2 = 0;
  std::uint16_t UNum2 = 0;
};

struct TRL_USel : TGRLRecord {
  static constexpr TGRLKindId Kind = 32;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_PSel : TGRLRecord {
  static constexpr TGRLKindId Kind = 33;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;  // a pilot counter, or 0
};

struct TRL_CSel : TGRLRecord {
  static constexpr TGRLKindId Kind = 34;
  std::uint8_t CNum = 0;
};

struct TRL_FSel : TGRLRecord {
  static constexpr TGRLKindId Kind = 35;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_OSel : TGRLRecord {
  static constexpr TGRLKindId Kind = 36;
  std::uint8_t CNum = 0;
};

// The line calls the first field "Kind"; the member is named apart from the
// record's own kind number.
struct TRL_MSel : TGRLRecord {
  static constexpr TGRLKindId Kind = 37;
  std::uint8_t MarkerKind = 0;  // what happens to the marker, 0 to 12
  std::uint8_t Marker = 0;      // the marker, or its position in the pool it leaves
  std::uint8_t MarkerValue = 0;
};

struct TRL_UPlc : TGRLRecord {
  static constexpr TGRLKindId Kind = 38;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  bool Flag = false;
};

struct TRL_PPlc : TGRLRecord {
  static constexpr TGRLKindId Kind = 39;
  std::uint16_t UNum = 0;
  bool Value = false;
};

struct TRL_Supp : TGRLRecord {
  static constexpr TGRLKindId Kind = 40;
  std::uint16_t UNum = 0;
  bool OutOfSupply = false;
  bool Isolated = false;
};

struct TRL_UTag : TGRLRecord {
  static constexpr TGRLKindId Kind = 41;
  std::uint16_t UNum = 0;
  std::uint16_t Tag = 0;
};

struct TRL_FyOn : TGRLRecord {
  static constexpr TGRLKindId Kind = 42;
  std::uint8_t CNum = 0;
  std::uint16_t UNum2 = 0;  // the carrier air unit, 10000 for none
  std::uint16_t UNum3 = 0;  // the carrier
};

struct TRL_UnAl : TGRLRecord {
  static constexpr TGRLKindId Kind = 43;
  bool Flag = false;
};

struct TRL_FyDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 44;
  std::uint8_t CNum = 0;  // the local major power
  std::uint8_t Value = 0;
};

struct TRL_FPlc : TGRLRecord {
  static constexpr TGRLKindId Kind = 45;
  TUnitLocation Loc;
  std::uint8_t Hexside = 0;
};

struct TRL_FDel : TGRLRecord {
  static constexpr TGRLKindId Kind = 46;
  TUnitLocation Loc;
  std::uint8_t Hexside = 0;
  bool Flag = false;
};

struct TRL_MPlE : TGRLRecord {
  static constexpr TGRLKindId Kind = 47;
  std::uint8_t Marker = 0;
};

struct TRL_MPlP : TGRLRecord {
  static constexpr TGRLKindId Kind = 48;
  std::uint8_t Marker = 0;
};

struct TRL_StHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 49;
  TSmallPoint Hex;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
};

struct TRL_StHo : TGRLRecord {
  static constexpr TGRLKindId Kind = 50;
  std::uint8_t MajPow = 0;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
};

struct TRL_UAAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 51;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_MAAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 52;
  std::uint8_t CNum = 0;
};

struct TRL_USAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 53;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_Stry : TGRLRecord {
  static constexpr TGRLKindId Kind = 54;
  std::uint16_t UNum = 0;
  bool Flag = false;
};

struct TRL_OrSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 55;
  std::uint16_t UNum = 0;
  bool Disrupted = false;
};

struct TRL_UDes : TGRLRecord {
  static constexpr TGRLKindId Kind = 56;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::string Reason;  // added to the message
  bool ShowMess = false;
};

struct TRL_URel : TGRLRecord {
  static constexpr TGRLKindId Kind = 57;
  std::uint16_t UNum = 0;
};

struct TRL_URbs : TGRLRecord {
  static constexpr TGRLKindId Kind = 58;
  std::uint16_t UNum = 0;
};

struct TRL_URet : TGRLRecord {
  static constexpr TGRLKindId Kind = 59;
  std::uint16_t UNum = 0;
};

struct TRL_URTB : TGRLRecord {
  static constexpr TGRLKindId Kind = 60;
  std::uint16_t UNum = 0;
};

struct TRL_Scrp : TGRLRecord {
  static constexpr TGRLKindId Kind = 61;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint16_t UNum2 = 0;
  std::uint16_t UNum3 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_UScp : TGRLRecord {
  static constexpr TGRLKindId Kind = 62;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_SCMP : TGRLRecord {
  static constexpr TGRLKindId Kind = 63;
};

struct TRL_SCDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 64;
};

struct TRL_RLDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 65;
};

struct TRL_ORDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 66;
};

struct TRL_RBDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 67;
};

struct TRL_NIDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 68;
  bool NIAttempted = false;
  bool NIIntercepted = false;
  bool NIStopped = false;
};

struct TRL_NADo : TGRLRecord {
  static constexpr TGRLKindId Kind = 69;
};

struct TRL_URep : TGRLRecord {
  static constexpr TGRLKindId Kind = 70;
  std::uint16_t UNum = 0;
  bool Value = false;
};

struct TRL_URei : TGRLRecord {
  static constexpr TGRLKindId Kind = 71;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_PRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 72;
  std::uint8_t CNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 73;
  std::uint8_t CNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_FRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 74;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ORei : TGRLRecord {
  static constexpr TGRLKindId Kind = 75;
  std::uint8_t CNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_DRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 76;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint16_t Value = 0;
  std::uint8_t Value2 = 0;
  std::uint16_t Value3 = 0;
  std::uint8_t Value4 = 0;
};

struct TRL_RRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 77;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_HRei : TGRLRecord {
  static constexpr TGRLKindId Kind = 78;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_Trad : TGRLRecord {
  static constexpr TGRLKindId Kind = 79;
  std::uint8_t Source = 0;  // major powers
  std::uint8_t Dest = 0;
  std::uint8_t Resources = 0;
  std::uint8_t MinOilResources = 0;
  std::uint8_t BuildPoints = 0;
  std::uint8_t TradeLength = 0;
  bool Modify = false;
};

struct TRL_StrX : TGRLRecord {
  static constexpr TGRLKindId Kind = 80;
  std::uint8_t Side = 0;
  std::uint8_t Count = 0;
  // Each crossed straits hexside, given from both of its hexes.
  std::vector<TGRLHexsideItem> Crossings;
};

struct TRL_CMap : TGRLRecord {
  static constexpr TGRLKindId Kind = 81;
  std::uint8_t MajPow = 0;
};

struct TRL_Sect : TGRLRecord {
  static constexpr TGRLKindId Kind = 82;
  std::uint16_t UNum = 0;
  std::uint8_t Section = 0;
};

struct TRL_DRoS : TGRLRecord {
  static constexpr TGRLKindId Kind = 83;
  std::uint16_t UNum = 0;
  bool Value = false;
};

struct TRL_ChCo : TGRLRecord {
  static constexpr TGRLKindId Kind = 84;
  std::uint16_t UNum = 0;
  std::uint8_t CNum = 0;       // the new country
  bool SourceCountry = false;  // the source country changes, not the country
  bool Flag = false;
};

struct TRL_ChMo : TGRLRecord {
  static constexpr TGRLKindId Kind = 85;
  std::uint16_t UNum = 0;
  bool MovedInImpulse = false;
  bool MovedInTurn = false;
  std::uint8_t MPUsed = 0;
  std::uint8_t RangeUsed = 0;
};

struct TRL_ChPt : TGRLRecord {
  static constexpr TGRLKindId Kind = 86;
  bool Oil = false;
  bool Flag = false;
  std::uint16_t UNum = 0;
  TUnitLocation Loc;
  std::uint8_t Points = 0;
};

// The unit number travels as a 32-bit integer; its effect uses the low 16 bits.
struct TRL_UDel : TGRLRecord {
  static constexpr TGRLKindId Kind = 87;
  std::int32_t UNum = 0;
};

}  // namespace veltrana
