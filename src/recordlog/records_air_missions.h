/*
 * Plain data holders for the air mission records. A layout that several kinds share is a base
 * struct without a number, and each TRL_ struct derived from it adds its own Kind, which makes it
 * a separate type for DeclareRecords_air_missions to declare. Layouts with one user stand in the
 * TRL_ struct itself. The declaring templates reach the fields by name through the derived type,
 * so adding a field to a base affects all its kinds, and it also needs a call in the matching
 * template to become part of the declared layout.
 */
#pragma once
// Records of the air transport, paradrop, ground support and air resupply
// missions, of loading and unloading transports, rebasing and reorganisation
// (kinds 275 to 300, 304 to 313, 341 to 349 and 399). Fields named by their
// type and place are never filled by any action.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// A unit flying (or carried) from one hex to another.
struct TGRLAirFlightFields : TGRLRecord {
  // The struct has no Kind, so it is a layout and not a record kind. A pointer to one of its
  // members converts to a pointer to a member of a derived struct, which lets one template declare
  // them all.
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

// Kept apart from the way station layout by the missing Bool1.
struct TGRLAirFlightTwoBytesFields : TGRLAirFlightFields {
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TGRLAirWayStationFields : TGRLAirFlightFields {
  bool Bool1 = false;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// Repeats the way station fields and adds two bytes, but does not derive from that struct, so
// neither type can stand in for the other.
struct TGRLAirMissionFlightFields : TGRLAirFlightFields {
  bool Bool1 = false;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

// An anti-aircraft unit firing at an air attack hex; AAFactors in hundredths.
struct TGRLAirAAFireFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // Signed, with 1.5 factors held as 150. The hundredths keep fractions exact to two places
  // without floating point.
  std::int32_t AAFactors = 0;
  TSmallPoint Hex;
  bool Night = false;
};

// Has no hex or unit to tie the indices to a particular fire.
struct TGRLAirAATableFields : TGRLRecord {
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TGRLAirAARollFields : TGRLRecord {
  std::uint8_t Roll = 0;
};

// Used by the two kinds that report ground support from a unit, LAup and LAAB.
struct TGRLAirUnitWordFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint16_t Word1 = 0;
};

// Has two words where other layouts have a UNum, so code written for records with that member does
// not compile for these.
struct TGRLAirTwoWordsFields : TGRLRecord {
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
  std::uint16_t Word2 = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// Air transport.
struct TRL_CAPT : TGRLAirFlightFields {
  // The number appears in this one place; the calls that declare the kind pass a code and a
  // description but no number.
  static constexpr TGRLKindId Kind = 275;
};
struct TRL_WSTR : TGRLAirWayStationFields {
  static constexpr TGRLKindId Kind = 276;
};
struct TRL_UATR : TGRLAirMissionFlightFields {
  static constexpr TGRLKindId Kind = 277;
};
struct TRL_UAIT : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 278;
};
struct TRL_ATAA : TGRLAirAAFireFields {
  static constexpr TGRLKindId Kind = 280;
};
struct TRL_ATAT : TGRLAirAATableFields {
  static constexpr TGRLKindId Kind = 281;
};
struct TRL_ATAR : TGRLAirAARollFields {
  static constexpr TGRLKindId Kind = 282;
};

// Paradrop.
struct TRL_CAPd : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 289;
};
struct TRL_WSPd : TGRLAirWayStationFields {
  static constexpr TGRLKindId Kind = 290;
};
struct TRL_ACPd : TGRLAirMissionFlightFields {
  static constexpr TGRLKindId Kind = 291;
};
struct TRL_UAId : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 292;
};
struct TRL_PdAA : TGRLAirAAFireFields {
  static constexpr TGRLKindId Kind = 293;
};
struct TRL_PdAT : TGRLAirAATableFields {
  static constexpr TGRLKindId Kind = 294;
};
struct TRL_PdAR : TGRLAirAARollFields {
  static constexpr TGRLKindId Kind = 295;
};

// Ground support; its mission flight has the way station's layout.
struct TRL_CAPu : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 304;
};
struct TRL_WSup : TGRLAirWayStationFields {
  static constexpr TGRLKindId Kind = 305;
};
struct TRL_UAup : TGRLAirWayStationFields {
  // Deriving from TGRLAirWayStationFields leaves this flight without the Byte3 and Byte4 of the
  // other three missions. Changing the base would also require another template at its
  // declaration.
  static constexpr TGRLKindId Kind = 306;
};
struct TRL_UAIu : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 307;
};
struct TRL_upAA : TGRLAirAAFireFields {
  static constexpr TGRLKindId Kind = 308;
};
struct TRL_upAT : TGRLAirAATableFields {
  static constexpr TGRLKindId Kind = 309;
};
struct TRL_upAR : TGRLAirAARollFields {
  static constexpr TGRLKindId Kind = 310;
};

// Air resupply.
struct TRL_CPAR : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 342;
};
struct TRL_WSRs : TGRLAirWayStationFields {
  static constexpr TGRLKindId Kind = 343;
};
struct TRL_UARs : TGRLAirMissionFlightFields {
  static constexpr TGRLKindId Kind = 344;
};
struct TRL_UAIR : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 345;
};
struct TRL_ARAA : TGRLAirAAFireFields {
  static constexpr TGRLKindId Kind = 346;
};
struct TRL_ARAT : TGRLAirAATableFields {
  static constexpr TGRLKindId Kind = 347;
};
struct TRL_ARAR : TGRLAirAARollFields {
  static constexpr TGRLKindId Kind = 348;
};

// Loading, unloading and debarking.
struct TRL_AEmb : TGRLRecord {
  // The numbers in this group fall between those of the missions: 279 lies between the
  // interception and anti-aircraft kinds of air transport. The grouping here is by subject, not by
  // number.
  static constexpr TGRLKindId Kind = 279;
  std::uint16_t UNum = 0;
  // The carrier's unit number, of the same type as UNum and next to it, so take care which is
  // assigned to which.
  std::uint16_t Transport = 0;
  bool InSupply = false;
};

struct TRL_LATR : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 283;
};

struct TRL_ADeb : TGRLRecord {
  static constexpr TGRLKindId Kind = 284;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint16_t Transport = 0;
  bool Night = false;
  // The hex of arrival; no hex of departure is kept.
  TSmallPoint ToHex;
};

struct TRL_ATDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 285;
};

// Does not derive from the flight layout, because its unit and hexes are not held under the names
// UNum, FromHex and ToHex.
struct TRL_NDeb : TGRLRecord {
  static constexpr TGRLKindId Kind = 286;
  std::uint8_t CNum = 0;
  std::uint16_t Word1 = 0;
  bool Bool1 = false;
  std::int32_t Int1 = 0;
  TSmallPoint Hex1;
  TSmallPoint Hex2;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TRL_UDeb : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 287;
};

struct TRL_IAtt : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 288;
  // Declared here and not inherited from the mission flight layout, which would bring in a Bool1
  // as well.
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

struct TRL_PdLd : TGRLAirTwoWordsFields {
  static constexpr TGRLKindId Kind = 296;
};

struct TRL_PdUL : TGRLAirFlightFields {
  static constexpr TGRLKindId Kind = 297;
};

struct TRL_PdAC : TGRLAirFlightTwoBytesFields {
  static constexpr TGRLKindId Kind = 298;
};

// Empty apart from its number, so the end of the drops is told by the arrival of the record and by
// no field.
struct TRL_PdDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 299;
};

struct TRL_PdUA : TGRLRecord {
  static constexpr TGRLKindId Kind = 300;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // Locations and not hexes, so this struct cannot use TGRLAirFlightFields, whose FromHex and
  // ToHex are TSmallPoint.
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_LAup : TGRLAirUnitWordFields {
  static constexpr TGRLKindId Kind = 311;
};

struct TRL_LAAB : TGRLAirUnitWordFields {
  static constexpr TGRLKindId Kind = 312;
};

// Ground support factors of a land combat, in hundredths rounded half up.
struct TRL_upDo : TGRLRecord {
  static constexpr TGRLKindId Kind = 313;
  TSmallPoint Hex;
  // Half up means that 3.125 factors, which are 312.5 hundredths, become 313, while 3.124 become
  // 312.
  std::int32_t AttackerSupport = 0;
  std::int32_t DefenderSupport = 0;
};

// Rebasing has the same base as the air cavalry attack, PdAC; the number is what differs.
struct TRL_UREB : TGRLAirFlightTwoBytesFields {
  static constexpr TGRLKindId Kind = 341;
};

struct TRL_UReo : TGRLAirTwoWordsFields {
  static constexpr TGRLKindId Kind = 349;
};

// Two unit numbers and nothing else; the country has to come from the units.
struct TRL_DBar : TGRLRecord {
  static constexpr TGRLKindId Kind = 399;
  std::uint16_t UNum = 0;
  std::uint16_t Transport = 0;
};

}  // namespace veltrana
