/*
 * Plain data records for factory, corps, supply and warlord events, without behaviour of their
 * own. Each derives from TGRLRecord and carries its number in a static Kind, while
 * records_factory_supply.cpp binds the members to places in a line through member pointers. The
 * declaration there picks its field method by member type, so widening a member here means
 * changing the matching call as well. Several records have identical members and stay separate
 * types because the kind belongs to the type. Numbers and flags start at zero or false.
 */
#pragma once
// Records of factories, corps broken down and reformed, engineers, artillery,
// frogmen, build points, emergency and HQ supply, naval supply units, guards
// banner armies and Chinese warlords (kinds 523 to 547).

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// Names no country and no unit: the location and the slot together identify the factory.
struct TRL_FacD : TGRLRecord {
  static constexpr TGRLKindId Kind = 523;
  TUnitLocation NewLoc;          // the factory's hex, on the map
  std::uint8_t FactoryType = 0;  // the factory's slot in the hex, 0 to 2
};

struct TRL_FacR : TGRLRecord {
  static constexpr TGRLKindId Kind = 524;
  std::uint8_t CNum = 0;
  std::uint16_t UNum2 = 0;
  std::uint16_t UNum3 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// Unlike FacD, this record also tells which country the factory belongs to.
struct TRL_FacP : TGRLRecord {
  static constexpr TGRLKindId Kind = 525;
  std::uint8_t CNum = 0;
  std::uint8_t FactoryType = 0;
  TUnitLocation NewLoc;
};

// Three units share one pair of locations, so the record cannot give the divisions places of their
// own.
struct TRL_BrkC : TGRLRecord {
  static constexpr TGRLKindId Kind = 526;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;   // the corps
  std::uint16_t UNum2 = 0;  // and the two divisions that replace it
  std::uint16_t UNum3 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// Has the same members as FrmC and FrmD; only Kind separates the division's break-up from the two
// reforming kinds.
struct TRL_BrkD : TGRLRecord {
  static constexpr TGRLKindId Kind = 527;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_FrmC : TGRLRecord {
  static constexpr TGRLKindId Kind = 528;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_FrmD : TGRLRecord {
  static constexpr TGRLKindId Kind = 529;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// The unit acts on a hex and does not move, so a single point replaces the pair of locations.
struct TRL_EngF : TGRLRecord {
  static constexpr TGRLKindId Kind = 530;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
};

struct TRL_EngP : TGRLRecord {
  static constexpr TGRLKindId Kind = 531;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
};

struct TRL_ArtB : TGRLRecord {
  static constexpr TGRLKindId Kind = 532;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
};

// Extends the unit and hex members with the roll; a Roll of 0 is the starting value.
struct TRL_FrgR : TGRLRecord {
  static constexpr TGRLKindId Kind = 533;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
  std::uint8_t Roll = 0;
};

struct TRL_FrgX : TGRLRecord {
  static constexpr TGRLKindId Kind = 534;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// Has UNum2 and UNum3 but no UNum, and its declaration uses just these names.
struct TRL_FrgT : TGRLRecord {
  static constexpr TGRLKindId Kind = 535;
  std::uint8_t CNum = 0;
  std::uint16_t UNum2 = 0;
  std::uint16_t UNum3 = 0;
};

struct TRL_BPsL : TGRLRecord {
  static constexpr TGRLKindId Kind = 536;
};

struct TRL_CBVo : TGRLRecord {
  static constexpr TGRLKindId Kind = 537;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// Shares its single member with ESHQ; the kind alone tells the unit that receives supply from the
// HQ that provides it.
struct TRL_ESup : TGRLRecord {
  static constexpr TGRLKindId Kind = 538;
  std::uint16_t UNum = 0;
};

struct TRL_ESHQ : TGRLRecord {
  static constexpr TGRLKindId Kind = 539;
  std::uint16_t UNum = 0;
};

struct TRL_SpHQ : TGRLRecord {
  static constexpr TGRLKindId Kind = 540;
  std::uint16_t UNum = 0;
  bool Primary = false;
};

// Same members as NSDn, so the direction of the port's change lies in the kind and not in a flag.
struct TRL_NSUp : TGRLRecord {
  static constexpr TGRLKindId Kind = 541;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
};

struct TRL_NSDn : TGRLRecord {
  static constexpr TGRLKindId Kind = 542;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex;
};

// The members with suffix 2 describe the second unit; CNum is held once for both.
struct TRL_GBAR : TGRLRecord {
  static constexpr TGRLKindId Kind = 543;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  std::uint16_t UNum2 = 0;
  TUnitLocation OldLoc2;
  TUnitLocation NewLoc2;
};

struct TRL_CWCC : TGRLRecord {
  static constexpr TGRLKindId Kind = 544;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CWFX : TGRLRecord {
  static constexpr TGRLKindId Kind = 545;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// A builder must put the receiving country in CNum, not the one that loses the warlord.
struct TRL_CWCX : TGRLRecord {
  static constexpr TGRLKindId Kind = 546;
  std::uint8_t CNum = 0;  // the country the warlord passes to
  std::uint16_t UNum = 0;
};

struct TRL_CWAd : TGRLRecord {
  static constexpr TGRLKindId Kind = 547;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

}  // namespace veltrana
