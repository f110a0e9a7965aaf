/*
 * Defines one plain struct for each kind, derived from TGRLRecord and tied to its number by a
 * static Kind. Structs with identical fields stay separate types, because the type is what carries
 * the number. The declarations for these kinds refer to the fields by member pointer, so a field
 * renamed or retyped here has to be changed there as well. Fields of built-in type start at zero
 * or false, so a new record holds no stray values before it is filled.
 */
#pragma once
// Records of the conquest of a country and its units, peace, new home
// countries, and the installation, collapse and liberation of Vichy France
// (kinds 443 to 483).

#include <cstdint>
#include <string>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// C_er is the conquering country and C_ed the conquered one, here and below.
struct TRL_Conq : TGRLRecord {
  // Kind is static, so it belongs to the type and takes no room in a record; it must stay unique
  // among the kinds.
  static constexpr TGRLKindId Kind = 443;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
  bool Comp_Conq = false;
};

// The basic unit move: country, unit, and where it was and is. Thirteen other structs here repeat
// these four fields under their own Kind.
struct TRL_CqUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 444;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CqHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 445;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
  // A map point, not a TUnitLocation, because control belongs to a hex and not to a unit.
  TSmallPoint Hex;
};

struct TRL_CqCR : TGRLRecord {
  static constexpr TGRLKindId Kind = 446;
  // The unit number is 16 bits wide, up to 65535, while countries and rolls are mostly bytes.
  std::uint16_t UNum = 0;
  std::uint8_t Roll = 0;
};

struct TRL_CqUC : TGRLRecord {
  static constexpr TGRLKindId Kind = 447;
  std::uint16_t UNum = 0;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_CqUR : TGRLRecord {
  static constexpr TGRLKindId Kind = 448;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CqNR : TGRLRecord {
  static constexpr TGRLKindId Kind = 449;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CqAR : TGRLRecord {
  static constexpr TGRLKindId Kind = 450;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// Three countries in one record: the conquered one, its conqueror and the new home.
struct TRL_CqHo : TGRLRecord {
  static constexpr TGRLKindId Kind = 451;
  std::uint8_t CNum = 0;
  std::uint8_t C_er = 0;
  std::uint8_t NewHome = 0;
};

struct TRL_CqUL : TGRLRecord {
  static constexpr TGRLKindId Kind = 452;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // The die as a number only; nothing in this struct says whether the unit survived.
  std::uint8_t Roll = 0;
};

struct TRL_CqUD : TGRLRecord {
  static constexpr TGRLKindId Kind = 453;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_CqPe : TGRLRecord {
  static constexpr TGRLKindId Kind = 454;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_CqNe : TGRLRecord {
  static constexpr TGRLKindId Kind = 455;
  std::uint8_t CNum = 0;
};

struct TRL_CqCh : TGRLRecord {
  static constexpr TGRLKindId Kind = 456;
  std::uint8_t CNum = 0;
  std::uint8_t MajPow = 0;
};

struct TRL_MinS : TGRLRecord {
  static constexpr TGRLKindId Kind = 457;
  std::uint8_t CNum = 0;
  std::uint8_t MajPow = 0;
};

// The two sides of an agreed peace, so the conqueror and conquered reading of C_er and C_ed does
// not fit here.
struct TRL_MuPe : TGRLRecord {
  static constexpr TGRLKindId Kind = 458;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_CoPe : TGRLRecord {
  static constexpr TGRLKindId Kind = 459;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_PeUR : TGRLRecord {
  static constexpr TGRLKindId Kind = 460;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_PeUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 461;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_NeHo : TGRLRecord {
  static constexpr TGRLKindId Kind = 462;
  std::uint8_t CNum = 0;  // the conquered country
};

struct TRL_ViDe : TGRLRecord {
  static constexpr TGRLKindId Kind = 463;
  std::uint8_t CNum = 0;  // the major power installing it, Germany or Italy
};

// Adds no field, so it reports that control changed without naming a hex or a country.
struct TRL_ViHC : TGRLRecord {
  static constexpr TGRLKindId Kind = 464;
};

struct TRL_ViRo : TGRLRecord {
  static constexpr TGRLKindId Kind = 465;
  std::uint8_t Roll = 0;  // 0 when no die was rolled
  // Unsigned, so a modifier is stored as 0 to 65535 and cannot be negative.
  std::uint16_t Modifier = 0;
  std::uint8_t Group = 0;  // a TVichyGroup
  bool GoesVichy = false;
};

struct TRL_ViCC : TGRLRecord {
  static constexpr TGRLKindId Kind = 466;
  std::uint8_t CNum = 0;
  std::uint8_t MajPow = 0;
};

struct TRL_ViHo : TGRLRecord {
  static constexpr TGRLKindId Kind = 467;
  std::uint8_t CNum = 0;
  // The value 255 is the largest a byte can hold and is set aside, so it cannot also number a
  // country here. The default 0 does not mean that there is no home.
  std::uint8_t NewHome = 0;  // 255: none to choose
};

struct TRL_ViUR : TGRLRecord {
  static constexpr TGRLKindId Kind = 468;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViNT : TGRLRecord {
  static constexpr TGRLKindId Kind = 469;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViAT : TGRLRecord {
  static constexpr TGRLKindId Kind = 470;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViNR : TGRLRecord {
  static constexpr TGRLKindId Kind = 471;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// The unit was cargo at sea, but the struct has no field for the ship that carried it.
struct TRL_ViLR : TGRLRecord {
  static constexpr TGRLKindId Kind = 472;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViUC : TGRLRecord {
  static constexpr TGRLKindId Kind = 473;
  std::uint16_t UNum = 0;
  // Integers here, where the other kinds carry countries as bytes.
  std::int32_t C_er = 0;
  std::int32_t C_ed = 0;
};

// Identifies the unit by UNum alone, as TRL_ViXX does, where the move records also give the
// country.
struct TRL_ViUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 474;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViXX : TGRLRecord {
  static constexpr TGRLKindId Kind = 475;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViPe : TGRLRecord {
  static constexpr TGRLKindId Kind = 476;
  std::uint8_t C_er = 0;
  std::uint8_t C_ed = 0;
};

struct TRL_ViHs : TGRLRecord {
  static constexpr TGRLKindId Kind = 477;
  std::uint8_t MajPow = 0;
};

// The power is the sole field; the country that collapses is implied by the kind.
struct TRL_ViCo : TGRLRecord {
  static constexpr TGRLKindId Kind = 478;
  std::uint8_t MajPow = 0;
};

struct TRL_ViAl : TGRLRecord {
  static constexpr TGRLKindId Kind = 479;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_ViLi : TGRLRecord {
  static constexpr TGRLKindId Kind = 480;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

// CNum is the territory being transferred; unlike TRL_ViCC, the second country is held in C_er
// instead of MajPow.
struct TRL_ViFF : TGRLRecord {
  static constexpr TGRLKindId Kind = 481;
  std::uint8_t CNum = 0;
  std::uint8_t C_er = 0;
};

// One record for one unit's die, so testing three units takes three records.
struct TRL_ViCR : TGRLRecord {
  static constexpr TGRLKindId Kind = 482;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint8_t Roll = 0;
  std::uint16_t Modifier = 0;
};

// Covers several units at once. With the notional unit and units 12 and 40 defecting, UNums is
// "T,12,40"; with unit 12 alone it is "F,12". The first item is therefore a flag and must not be
// parsed as a unit number.
struct TRL_ViUD : TGRLRecord {
  static constexpr TGRLKindId Kind = 483;
  // "T" when the current land combat's notional unit defects too, else
  // "F"; then ",<unit id>" for each defecting unit.
  std::string UNums;
  // Shared by every unit in UNums, so units that defect from different places cannot be told apart
  // within one record.
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

}  // namespace veltrana
