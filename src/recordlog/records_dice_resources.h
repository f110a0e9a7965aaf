#pragma once
// Records of dice, new-game players, land attacks, naval interception, major
// power values and resources (kinds 548 to 575).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"
#include "recordlog/records_setup.h"
#include "tables/small_point.h"

namespace veltrana {

// The unit id that stands for no unit in a dice record.
inline constexpr std::uint16_t kGRLNoDiceUnit = 0x1FFF;

struct TRL_DcRl : TGRLRecord {
  static constexpr TGRLKindId Kind = 548;
  std::string Description;
  std::uint16_t Unit1ID = 0;
  std::uint16_t Unit2ID = 0;
  bool NPChit = false;
  std::string Value;
};

struct TRL_BoCh : TGRLRecord {
  static constexpr TGRLKindId Kind = 549;
  bool BidOrChoose = false;
};

struct TRL_PlCh : TGRLRecord {
  static constexpr TGRLKindId Kind = 550;
  std::array<bool, kGRLMajorPowerCount> CountrySet{};
  std::uint8_t PlayerNum = 0;
};

// Chat travels outside the record log: the kind has no line.
struct TRL_ChCr : TGRLRecord {
  static constexpr TGRLKindId Kind = 551;
};

struct TRL_ChSl : TGRLRecord {
  static constexpr TGRLKindId Kind = 552;
};

struct TRL_NOwn : TGRLRecord {
  static constexpr TGRLKindId Kind = 553;
  std::uint8_t Count = 0;
  std::vector<TGRLUnitItem> Units;  // unit, 0, the major power that decides
};

// The code table gives this kind no code.
struct TRL_UndoHexControl : TGRLRecord {
  static constexpr TGRLKindId Kind = 554;
  TSmallPoint Hex;
  std::uint8_t CNum = 0;
  std::int32_t AFactors = 0;
  bool UAxisEnteredNEI = false;
  bool UChangedBessarabia = false;
  bool UChangedFinnishBorderlands = false;
};

struct TRL_EnfP : TGRLRecord {
  static constexpr TGRLKindId Kind = 555;
  std::uint8_t CNum = 0;
};

struct TRL_URen : TGRLRecord {
  static constexpr TGRLKindId Kind = 556;
  std::int32_t CUnitID = 0;
  std::string NewName;
};

struct TRL_FcRp : TGRLRecord {
  static constexpr TGRLKindId Kind = 557;
  TSmallPoint Hex;
  std::uint8_t Permanent = 0;
  std::uint8_t FactoryType = 0;
};

struct TRL_FrCy : TGRLRecord {
  static constexpr TGRLKindId Kind = 558;
  std::int32_t UNum = 0;
  bool InFirstCycle = false;
};

// 559 and 560 share the code "HQAt": attack and defence.
struct TRL_HQAtA : TGRLRecord {
  static constexpr TGRLKindId Kind = 559;
  std::uint16_t UNum = 0;
  std::uint16_t CombatIndex = 0;
};

struct TRL_HQAtD : TGRLRecord {
  static constexpr TGRLKindId Kind = 560;
  std::uint16_t UNum = 0;
  std::uint16_t CombatIndex = 0;
};

struct TRL_LAAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 561;
  TSmallPoint Hex;
  std::uint16_t Count = 0;
  std::vector<TGRLUnitItem> Units;  // unit, 0, 0
};

struct TRL_LADl : TGRLRecord {
  static constexpr TGRLKindId Kind = 562;
  std::int32_t UNum = 0;
  bool OutOfSupply = false;
  bool DeleteInvading = false;
};

struct TRL_LCSn : TGRLRecord {
  static constexpr TGRLKindId Kind = 563;
  std::int32_t CombatIndex = 0;
};

struct TRL_NvIc : TGRLRecord {
  static constexpr TGRLKindId Kind = 564;
  std::uint8_t MajPow = 0;
  std::uint8_t SA = 0;
  std::uint8_t Section = 0;
  bool StartedAtSea = false;
  std::uint8_t MPUsed = 0;
  std::uint8_t RangeUsed = 0;
  std::uint8_t Count = 0;
  std::vector<TGRLUnitItem> Units;  // unit, movement used, range used
};

struct TRL_Off : TGRLRecord {
  static constexpr TGRLKindId Kind = 565;
  std::uint8_t MajPow = 0;
  std::int32_t Offensives = 0;
};

struct TRL_Odam : TGRLRecord {
  static constexpr TGRLKindId Kind = 566;
  TSmallPoint Hex;
};

struct TRL_Orep : TGRLRecord {
  static constexpr TGRLKindId Kind = 567;
  TSmallPoint Hex;
};

struct TRL_Pil : TGRLRecord {
  static constexpr TGRLKindId Kind = 568;
  std::uint8_t MajPow = 0;
  std::uint16_t AvailablePilots = 0;
};

struct TRL_PrSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 569;
  std::uint8_t MajPow = 0;
  std::uint16_t Production = 0;
};

struct TRL_CnPt : TGRLRecord {
  static constexpr TGRLKindId Kind = 570;
  std::uint16_t UNum = 0;
  std::uint8_t Convoy = 0;
};

// The keys that find a resource: the kind of its site, its hex, its owner
// (sites of kind 5 only, else 255) and its index in the hex.
struct TGRLResourceKeys : TGRLRecord {
  std::uint8_t RType = 0;
  std::int32_t FindCol = 0;
  std::int32_t FindRow = 0;
  std::uint8_t ROwner = 0;
  std::uint8_t ResIndex = 0;
};

struct TRL_RsAc : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 571;
  std::uint8_t Action = 0;
  std::uint8_t Which = 0;  // 0 current, 1 default, 2 override
};

struct TRL_RsDs : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 572;
  TSmallPoint Destination;
  std::uint8_t Which = 0;
};

struct TRL_RsTC : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 573;
  std::uint8_t TradeCountry = 0;  // 255 for none
};

struct TRL_RsFa : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 574;
  std::int32_t UniqueID = 0;  // only with Which 255: move this resource
  TSmallPoint Destination;
  std::uint8_t Which = 0;
};

struct TRL_RtHx : TGRLRecord {
  static constexpr TGRLKindId Kind = 575;
  std::uint8_t CNum = 0;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
  bool Returned = false;
};

}  // namespace veltrana
