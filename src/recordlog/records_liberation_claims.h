/*
 * Gives each of the 39 kinds its own plain data struct, derived from TGRLRecord and tagged with a
 * compile-time Kind. DeclareRecords_liberation_claims pairs each struct with a text code and
 * reaches the fields through member pointers, so a member renamed or retyped here has to be
 * changed there too. Numbers start at 0 and flags at false, so a field nobody fills looks the same
 * as a real 0 or false. The kinds run from 484 to 522 without a gap or a repeat, and a new struct
 * needs a number outside that range.
 */
#pragma once
// Records of liberation, reconquest and surrender, the creation of the
// Ukraine, victory points, the Soviet occupations, the Nazi-Soviet pact and
// the territorial claims (kinds 484 to 522).

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

struct TRL_Libr : TGRLRecord {
  static constexpr TGRLKindId Kind = 484;
  bool Liberate = false;  // false: the major power refuses to liberate it
  std::uint8_t Liberator = 0;
  std::uint8_t CNum = 0;
};

// OldCtrl and NewCtrl are the old and new controlling country, here and below.
struct TRL_LiCC : TGRLRecord {
  // Kind is static, so it belongs to the type and takes no room in a record; templates can read it
  // from the struct without having an instance.
  static constexpr TGRLKindId Kind = 485;
  std::uint8_t CNum = 0;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

struct TRL_LiCU : TGRLRecord {
  static constexpr TGRLKindId Kind = 486;
  std::uint16_t UNum = 0;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

// Both locations are kept, so the record shows where the unit came from as well as where it went,
// without a look at the current game state.
struct TRL_LiFP : TGRLRecord {
  static constexpr TGRLKindId Kind = 487;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_LiHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 488;
  TSmallPoint Hex;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

struct TRL_LiHo : TGRLRecord {
  static constexpr TGRLKindId Kind = 489;
  std::uint8_t CNum = 0;
  std::uint8_t NewHome = 0;
};

struct TRL_LiNC : TGRLRecord {
  static constexpr TGRLKindId Kind = 490;
  std::uint8_t CNum = 0;
  // Nothing in the struct orders the two countries. A search for a pair has to try both ways
  // round, since 3 with 5 and 5 with 3 describe the same lack of cooperation.
  std::uint8_t CNum2 = 0;
};

struct TRL_ReCq : TGRLRecord {
  static constexpr TGRLKindId Kind = 491;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_RCqX : TGRLRecord {
  static constexpr TGRLKindId Kind = 492;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

struct TRL_LiPa : TGRLRecord {
  static constexpr TGRLKindId Kind = 493;
  std::uint8_t CNum = 0;
};

struct TRL_Surr : TGRLRecord {
  static constexpr TGRLKindId Kind = 494;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_OffU : TGRLRecord {
  static constexpr TGRLKindId Kind = 495;
  std::uint8_t MajPow = 0;
};

struct TRL_UkUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 496;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_UkHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 497;
  TSmallPoint Hex;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

struct TRL_UkUA : TGRLRecord {
  static constexpr TGRLKindId Kind = 498;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_UkXX : TGRLRecord {
  static constexpr TGRLKindId Kind = 499;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_UkPa : TGRLRecord {
  static constexpr TGRLKindId Kind = 500;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_AutV : TGRLRecord {
  static constexpr TGRLKindId Kind = 501;
  std::uint8_t Side = 0;
};

struct TRL_VPSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 502;
  std::uint8_t MajPow = 0;
  std::uint16_t VPs = 0;
};

struct TRL_VpCh : TGRLRecord {
  static constexpr TGRLKindId Kind = 503;
  std::uint8_t MajPow = 0;
  std::uint16_t VPs = 0;
  // The type is unsigned, so a loss of 3 assigned here is held as 65533. Added to a total of 10
  // that gives 65543, which comes back to 7 only when the sum is cut to 16 bits again.
  std::uint16_t Change = 0;
};

struct TRL_VPts : TGRLRecord {
  static constexpr TGRLKindId Kind = 504;
  std::uint8_t MajPow = 0;
  std::uint16_t VPs = 0;
  std::uint16_t VPsAdjusted = 0;
  std::uint16_t VPsFinal = 0;
};

// An empty struct is still needed, because the table is filled by type and the Kind is read from
// the type.
struct TRL_OcPo : TGRLRecord {
  static constexpr TGRLKindId Kind = 505;
};

struct TRL_OcPR : TGRLRecord {
  static constexpr TGRLKindId Kind = 506;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_OcPI : TGRLRecord {
  static constexpr TGRLKindId Kind = 507;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_OcPF : TGRLRecord {
  static constexpr TGRLKindId Kind = 508;
};

struct TRL_OcUA : TGRLRecord {
  static constexpr TGRLKindId Kind = 509;
};

struct TRL_OcBa : TGRLRecord {
  static constexpr TGRLKindId Kind = 510;
};

struct TRL_NSAx : TGRLRecord {
  static constexpr TGRLKindId Kind = 511;
};

struct TRL_NSUS : TGRLRecord {
  static constexpr TGRLKindId Kind = 512;
};

struct TRL_NSBk : TGRLRecord {
  static constexpr TGRLKindId Kind = 513;
  std::uint8_t MajPow = 0;
};

struct TRL_ClFi : TGRLRecord {
  static constexpr TGRLKindId Kind = 514;
};

struct TRL_ClFD : TGRLRecord {
  static constexpr TGRLKindId Kind = 515;
  bool Allow = false;  // Germany's answer to the claim
};

// Describes a single hex; the grant itself is the Allow flag of TRL_ClFD, and nothing in this
// struct links back to it.
struct TRL_CFHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 516;
  TSmallPoint Hex;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

struct TRL_ClRu : TGRLRecord {
  static constexpr TGRLKindId Kind = 517;
};

struct TRL_ClRD : TGRLRecord {
  static constexpr TGRLKindId Kind = 518;
  bool Allow = false;
};

struct TRL_CRHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 519;
  TSmallPoint Hex;
  std::uint8_t OldCtrl = 0;
  std::uint8_t NewCtrl = 0;
};

struct TRL_ClHB : TGRLRecord {
  static constexpr TGRLKindId Kind = 520;
  bool Allow = false;
};

struct TRL_ClNI : TGRLRecord {
  static constexpr TGRLKindId Kind = 521;
};

// Answers TRL_ClNI, which has no fields, so the two are tied together only by their kinds.
struct TRL_ClND : TGRLRecord {
  static constexpr TGRLKindId Kind = 522;
  bool Allow = false;
};

}  // namespace veltrana
