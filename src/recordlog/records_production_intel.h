/*
 * Holds the data of each log line in this range as a struct of fixed fields, with the kind number
 * as a static constant. The structs only store values: the order and names on the line come from
 * the declarations, which reach the members by pointer. Structs with equal members stay separate
 * types because each stands for a kind of its own, and a helper template that declares several of
 * them depends on their members having the same names. Renaming or retyping a member therefore has
 * to be matched in the declarations. Scalars start at zero or false.
 */
#pragma once
// Records of units returning to base, oil, resources and build points,
// production, building and converting units, and intelligence (kinds 385 to
// 398 and 400 to 442).
//
// Most of these kinds are built by no action; their fields that carry no
// name are named by type and position (Byte1, Word1, Hex1, Loc1, Flag1), and
// a pair of countries is CNum2 and CNum3, the globals that fill them.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// TRL_UARB has the same members, and one helper declares both; rename a member in one struct and
// the helper no longer compiles for it.
struct TRL_UNRB : TGRLRecord {
  static constexpr TGRLKindId Kind = 385;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

// Holds unit locations where TRL_UNRB holds hexes, so the two take different declaration helpers.
struct TRL_UNRX : TGRLRecord {
  static constexpr TGRLKindId Kind = 386;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// One of four structs that place a unit at a hex and share a helper; the others are TRL_MCSu,
// TRL_OilB and TRL_OilD.
struct TRL_MCPo : TGRLRecord {
  static constexpr TGRLKindId Kind = 387;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
};

struct TRL_MCSu : TGRLRecord {
  static constexpr TGRLKindId Kind = 388;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
};

struct TRL_MCUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 389;
  std::uint8_t CNum = 0;
  // Two unit numbers but no plain UNum, so the helpers that ask for UNum cannot declare this
  // struct.
  std::uint16_t UNum2 = 0;
  std::uint16_t UNum3 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_UARB : TGRLRecord {
  static constexpr TGRLKindId Kind = 390;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

struct TRL_UARX : TGRLRecord {
  static constexpr TGRLKindId Kind = 391;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// The first four members equal those of TRL_UNRB. Hex1 is a third hex, placed between Word1 and
// Word2.
struct TRL_UROT : TGRLRecord {
  static constexpr TGRLKindId Kind = 392;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
  std::uint16_t Word1 = 0;
  TSmallPoint Hex1;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
};

// Oil used, wasted or saved: 393 to 395.
struct TRL_OilM : TGRLRecord {
  static constexpr TGRLKindId Kind = 393;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
  std::uint16_t Word1 = 0;
};

// The same members as TRL_OilM. The form is written out in each struct, so a change to it has to
// be made in all three, 393 to 395.
struct TRL_OilR : TGRLRecord {
  static constexpr TGRLKindId Kind = 394;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
  std::uint16_t Word1 = 0;
};

struct TRL_OilS : TGRLRecord {
  static constexpr TGRLKindId Kind = 395;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
  std::uint16_t Word1 = 0;
};

// Two countries in place of one, which sets it apart from the three oil structs before it.
struct TRL_OilC : TGRLRecord {
  static constexpr TGRLKindId Kind = 396;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
  std::uint16_t Word1 = 0;
};

struct TRL_OilB : TGRLRecord {
  static constexpr TGRLKindId Kind = 397;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
};

struct TRL_OilD : TGRLRecord {
  static constexpr TGRLKindId Kind = 398;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint Hex1;
};

// The numbers jump from 398 to 400 here: 399 is not among these kinds, so a number cannot be
// worked out by counting structs.
struct TRL_RMSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 400;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
};

// This struct, TRL_RMSe and TRL_RMDe begin with the same six members, which a shared helper
// declares. They differ in the number of words after them: five, three and two.
struct TRL_RMEm : TGRLRecord {
  static constexpr TGRLKindId Kind = 401;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  bool Flag1 = false;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
  std::uint16_t Word4 = 0;
  std::uint16_t Word5 = 0;
};

struct TRL_RMSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 402;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  bool Flag1 = false;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
};

struct TRL_RMDe : TGRLRecord {
  static constexpr TGRLKindId Kind = 403;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  bool Flag1 = false;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
};

struct TRL_RMSS : TGRLRecord {
  static constexpr TGRLKindId Kind = 404;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TRL_RMFF : TGRLRecord {
  static constexpr TGRLKindId Kind = 405;
  std::uint8_t Byte1 = 0;
};

struct TRL_Prod : TGRLRecord {
  static constexpr TGRLKindId Kind = 406;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
};

struct TRL_PrMS : TGRLRecord {
  static constexpr TGRLKindId Kind = 407;
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
};

struct TRL_PrMI : TGRLRecord {
  static constexpr TGRLKindId Kind = 408;
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
};

struct TRL_PrMA : TGRLRecord {
  static constexpr TGRLKindId Kind = 409;
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
};

struct TRL_PrLo : TGRLRecord {
  static constexpr TGRLKindId Kind = 410;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint16_t Word1 = 0;
};

struct TRL_LELe : TGRLRecord {
  static constexpr TGRLKindId Kind = 411;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
};

struct TRL_GrLm : TGRLRecord {
  static constexpr TGRLKindId Kind = 412;
  std::uint8_t MajPow = 0;
  std::uint8_t GearingType = 0;  // a TGearingType
  std::uint8_t Value = 0;        // the limit of that type for the next turn
};

struct TRL_BldU : TGRLRecord {
  static constexpr TGRLKindId Kind = 413;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;  // in production, for the turn the unit arrives in
  std::uint8_t Byte1 = 0;
  // A byte, so 0 to 255 turns fit; being unsigned, a count taken below 0 would wrap to 255.
  std::uint8_t TurnsToGo = 0;
  // Has no counterpart in TRL_URpr, which otherwise keeps the turn count and the year in the same
  // order.
  bool InFirstCycle = false;
  std::uint16_t YearDue = 0;
};

struct TRL_URpr : TGRLRecord {
  static constexpr TGRLKindId Kind = 414;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  std::uint8_t Value = 0;
  std::uint8_t TurnsToGo = 0;
  std::uint16_t YearDue = 0;
};

struct TRL_BldA : TGRLRecord {
  static constexpr TGRLKindId Kind = 415;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // Comes before the locations, whereas TRL_BldU has its Byte1 after them; the same name does not
  // mean the same place on the line.
  std::uint8_t Byte1 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_BInt : TGRLRecord {
  static constexpr TGRLKindId Kind = 416;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
};

// One unit converted into another: 417 to 419.
struct TRL_BldH : TGRLRecord {
  static constexpr TGRLKindId Kind = 417;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
  // Opens the second group: this word and the two locations after it repeat the pattern of Word1,
  // Loc1 and Loc2.
  std::uint16_t Word2 = 0;
  TUnitLocation Loc3;
  TUnitLocation Loc4;
};

// Member for member equal to TRL_BldH, as is TRL_BldR; the kind number alone decides which
// conversion a record stands for.
struct TRL_BldS : TGRLRecord {
  static constexpr TGRLKindId Kind = 418;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
  std::uint16_t Word2 = 0;
  TUnitLocation Loc3;
  TUnitLocation Loc4;
};

struct TRL_BldR : TGRLRecord {
  static constexpr TGRLKindId Kind = 419;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
  std::uint16_t Word2 = 0;
  TUnitLocation Loc3;
  TUnitLocation Loc4;
};

// Two units converted into one: 420 and 421.
struct TRL_CoTk : TGRLRecord {
  static constexpr TGRLKindId Kind = 420;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
  std::uint16_t Word2 = 0;
  // Has no counterpart in the structs for 417 to 419. Here three words go with two pairs of
  // locations, so words and pairs no longer match one to one.
  std::uint16_t Word3 = 0;
  TUnitLocation Loc3;
  TUnitLocation Loc4;
};

struct TRL_TkCo : TGRLRecord {
  static constexpr TGRLKindId Kind = 421;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t Word1 = 0;
  TUnitLocation Loc1;
  TUnitLocation Loc2;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
  TUnitLocation Loc3;
  TUnitLocation Loc4;
};

// FromHex and ToHex are the step of this one entry. A trip over hexes A, B and C would be two
// records, A to B and then B to C.
struct TRL_BMRa : TGRLRecord {
  static constexpr TGRLKindId Kind = 422;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

// The same members as TRL_RMSt; one is for a build point, the other for a resource.
struct TRL_BMSt : TGRLRecord {
  static constexpr TGRLKindId Kind = 423;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
};

// Like TRL_RMEm but with no Flag1, so the helper for resource voyages cannot declare it. TRL_BMSe
// and TRL_BMDe start with the same five members and have fewer words.
struct TRL_BMEm : TGRLRecord {
  static constexpr TGRLKindId Kind = 424;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
  std::uint16_t Word4 = 0;
  std::uint16_t Word5 = 0;
};

struct TRL_BMSe : TGRLRecord {
  static constexpr TGRLKindId Kind = 425;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint16_t Word3 = 0;
};

struct TRL_BMDe : TGRLRecord {
  static constexpr TGRLKindId Kind = 426;
  std::uint8_t CNum = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
  TSmallPoint Hex3;
  TSmallPoint Hex4;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
};

struct TRL_SBld : TGRLRecord {
  static constexpr TGRLKindId Kind = 427;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  TSmallPoint Hex1;
};

struct TRL_CBld : TGRLRecord {
  static constexpr TGRLKindId Kind = 428;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint8_t Byte1 = 0;
  // Named Hex, not Hex1, so a helper that asks for Hex1 would not fit this struct.
  TSmallPoint Hex;
};

struct TRL_PBld : TGRLRecord {
  static constexpr TGRLKindId Kind = 429;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

struct TRL_IntO : TGRLRecord {
  static constexpr TGRLKindId Kind = 430;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// No member is named as a country or major power; the six bytes are told apart only by position.
struct TRL_IntR : TGRLRecord {
  static constexpr TGRLKindId Kind = 431;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
  std::uint8_t Byte6 = 0;
};

struct TRL_IntC : TGRLRecord {
  static constexpr TGRLKindId Kind = 432;
  std::uint8_t MajPow = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Value = 0;  // the major power's intelligence points
};

struct TRL_In01 : TGRLRecord {
  static constexpr TGRLKindId Kind = 433;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint16_t Word1 = 0;
};

// The same members as TRL_UNRX and TRL_UARX, declared by the same helper.
struct TRL_In02 : TGRLRecord {
  static constexpr TGRLKindId Kind = 434;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_In03 : TGRLRecord {
  static constexpr TGRLKindId Kind = 435;
  std::uint8_t CNum = 0;
  // Unsigned, so -1 cannot be held here as such; stored directly it would read back as 65535.
  std::uint16_t Word1 = 0;
};

struct TRL_In04 : TGRLRecord {
  static constexpr TGRLKindId Kind = 436;
  std::uint8_t CNum = 0;
};

struct TRL_In05 : TGRLRecord {
  static constexpr TGRLKindId Kind = 437;
  std::uint8_t CNum = 0;
  std::uint8_t Roll = 0;
};

// TRL_In08 has the same members and one helper serves both, so renaming Roll or Side here alone
// breaks the shared declaration.
struct TRL_In06 : TGRLRecord {
  static constexpr TGRLKindId Kind = 438;
  std::uint8_t CNum = 0;
  std::uint8_t Roll = 0;
  std::uint8_t Side = 0;
};

struct TRL_In07 : TGRLRecord {
  static constexpr TGRLKindId Kind = 439;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint8_t Roll = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

struct TRL_In08 : TGRLRecord {
  static constexpr TGRLKindId Kind = 440;
  std::uint8_t CNum = 0;
  std::uint8_t Roll = 0;
  std::uint8_t Side = 0;
};

struct TRL_In09 : TGRLRecord {
  static constexpr TGRLKindId Kind = 441;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
};

// The members of TRL_In07 in the same order, but without Roll, so the four bytes follow the
// countries directly.
struct TRL_In10 : TGRLRecord {
  static constexpr TGRLKindId Kind = 442;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

}  // namespace veltrana
