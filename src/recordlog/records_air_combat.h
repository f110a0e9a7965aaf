/*
 * Plain data holders for the records of air combat: fields with defaults, plus a kind number fixed
 * at compile time. Where kinds share a layout, they are aliases of one template that takes the
 * number as its parameter, so each is still a distinct type that DeclareRecords_air_combat can
 * declare with its own code and description. The structs outside the inner namespace serve one
 * kind each. The member names are a contract with those declarations, which take pointers such as
 * &R::UNum and stop compiling when a member is missing or renamed.
 */
#pragma once
// Records of port attacks, air-to-air combat, pilots and anti-aircraft fire
// (kinds 120 to 166). Kinds that share a line layout share a template; each
// kind is still a type of its own, named TRL_<code>.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

namespace grl_air_combat {

// A unit flying from one hex to another.
template <TGRLKindId K>
struct TFlight : TGRLRecord {
  // Belongs to the type and not to the object, so it takes no room in a record and cannot be
  // changed at run time. The flight templates below inherit it.
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // The hexes have no initialiser here, unlike the numbers above, so their starting value is
  // whatever TSmallPoint itself gives.
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

// A flight to a way station; both bytes are written as 0.
template <TGRLKindId K>
struct TWayStationFlight : TFlight<K> {
  // Kind comes from the base, which is handed the same K: TWayStationFlight<121>::Kind is 121.
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

// A mission flight or its last leg; the four bytes are written as 0.
template <TGRLKindId K>
struct TMissionFlight : TFlight<K> {
  // Derives from TFlight and not from TWayStationFlight, although the first two bytes have the
  // same names, so a mission flight cannot be passed where a way station flight is expected.
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
};

// Adds no field to TGRLRecord; the kind is the whole message.
template <TGRLKindId K>
struct THeaderOnly : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
};

template <TGRLKindId K>
struct TSide : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
};

// Gives neither side nor country, so code that handles such a record has to get them from
// somewhere else.
template <TGRLKindId K>
struct TUnitNum : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint16_t UNum = 0;
};

// A unit number together with its country, for kinds where TUnitNum says too little.
template <TGRLKindId K>
struct TCountryUnit : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

template <TGRLKindId K>
struct TCombatIndex : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::int32_t CombatIndex = 0;
};

// One unit's place in its side's fighter or bomber line.
template <TGRLKindId K>
struct TArrangedUnit : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  std::uint16_t UNum = 0;
  // A byte, so a line can number its places from 0 to 255.
  std::uint8_t Position = 0;
};

// The master's air-to-air roll for one side and what the table gave.
template <TGRLKindId K>
struct TAirCombatResult : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t FiringMajPow = 0;
  std::uint8_t TargetMajPow = 0;
  std::uint8_t Roll = 0;
  bool DefenderFires = false;
  std::uint8_t Result1 = 0;
  std::uint8_t Result2 = 0;
  // Starts as false, so a record in which it is never set reads as a pilot who was not killed.
  bool PilotKilled = false;
  std::uint8_t State = 0;
};

template <TGRLKindId K>
struct TClearedThrough : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  std::uint16_t UNum = 0;
};

// Carries the pilot's fate with the unit. TAbortedInCombat below is the same without that field.
template <TGRLKindId K>
struct TDestroyedInCombat : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  bool Fighter = false;
  bool PilotKilled = false;
  std::uint16_t UNum = 0;
};

template <TGRLKindId K>
struct TAbortedInCombat : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  bool Fighter = false;
  std::uint16_t UNum = 0;
};

// Table indices that no action writes any more.
template <TGRLKindId K>
struct TTwoBytes : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

}  // namespace grl_air_combat

using TRL_CAPP = grl_air_combat::TFlight<120>;
using TRL_WSPo = grl_air_combat::TWayStationFlight<121>;
using TRL_UAPo = grl_air_combat::TMissionFlight<122>;
using TRL_UAIP = grl_air_combat::TFlight<123>;

// Here the number is written out and not passed as a parameter. The compiler does not object when
// two types have the same Kind, so a new number has to be checked against the others by hand.
struct TRL_PoSR : TGRLRecord {
  static constexpr TGRLKindId Kind = 124;
  TSmallPoint Hex;
  std::uint8_t AxisTotal = 0;
  std::uint8_t AlliedRoll = 0;
  std::uint8_t AlliedTotal = 0;
  std::uint8_t AxisRoll = 0;
};

struct TRL_PoSP : TGRLRecord {
  static constexpr TGRLKindId Kind = 125;
  TSmallPoint Hex;
  std::uint8_t MajPow = 0;
  std::uint8_t SurprisePoints = 0;
};

struct TRL_PoSE : TGRLRecord {
  static constexpr TGRLKindId Kind = 126;
  std::uint8_t Side = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint16_t Word1 = 0;
};

using TRL_ACSu = grl_air_combat::TCombatIndex<127>;
using TRL_ACSD = grl_air_combat::TCombatIndex<128>;

// TCombatIndex with a round added; the combat and the round together say which round is meant.
struct TRL_ACRd : TGRLRecord {
  static constexpr TGRLKindId Kind = 129;
  std::int32_t CombatIndex = 0;
  std::uint8_t CombatRound = 0;
};

using TRL_ACDn = grl_air_combat::TSide<130>;
using TRL_ACMC = grl_air_combat::THeaderOnly<131>;
using TRL_ACPA = grl_air_combat::THeaderOnly<132>;
using TRL_ArRy = grl_air_combat::TSide<133>;
using TRL_ACFP = grl_air_combat::TArrangedUnit<134>;
using TRL_ACBP = grl_air_combat::TArrangedUnit<135>;
using TRL_ArDn = grl_air_combat::TSide<136>;
using TRL_ACAu = grl_air_combat::TSide<137>;

// A side's request for its air-to-air dice; the factors are x 1,000,000.
struct TRL_ACDi : TGRLRecord {
  static constexpr TGRLKindId Kind = 138;
  bool DefenderFires = false;
  bool NoRoll = false;
  std::uint8_t FiringSide = 0;
  std::uint8_t FiringMajPow = 0;
  std::uint8_t TargetMajPow = 0;
  // A factor of 2.5 is stored as 2500000. A std::int32_t ends at 2147483647, so the scale leaves
  // room for factors up to about 2147.48; anything larger would not fit.
  std::int32_t FiringFactor = 0;
  std::int32_t TargetFactor = 0;
};

using TRL_ACRx = grl_air_combat::TAirCombatResult<139>;
using TRL_ACRi = grl_air_combat::TAirCombatResult<140>;
using TRL_ACAC = grl_air_combat::TClearedThrough<141>;
using TRL_ACDC = grl_air_combat::TClearedThrough<142>;
using TRL_ACAX = grl_air_combat::TDestroyedInCombat<143>;
using TRL_ACDX = grl_air_combat::TDestroyedInCombat<144>;
using TRL_ACXX = grl_air_combat::TUnitNum<145>;
using TRL_ACAA = grl_air_combat::TAbortedInCombat<146>;
using TRL_ACDA = grl_air_combat::TAbortedInCombat<147>;

struct TRL_ACBo : TGRLRecord {
  static constexpr TGRLKindId Kind = 148;
  std::uint8_t Side = 0;
  std::uint16_t UNum = 0;
  // Same type as UNum, so the compiler does not notice if the two units are filled the wrong way
  // round.
  std::uint16_t UNum2 = 0;
};

using TRL_PLiv = grl_air_combat::TUnitNum<149>;
using TRL_PDie = grl_air_combat::TUnitNum<150>;

// Names no side and no combat; it holds the unit, whether it is a fighter, and the same
// PilotKilled and State fields as TAirCombatResult.
struct TRL_ACIU : TGRLRecord {
  static constexpr TGRLKindId Kind = 151;
  bool PilotKilled = false;
  std::uint8_t State = 0;
  std::uint16_t UNum = 0;
  bool Fighter = false;
};

using TRL_ACUD = grl_air_combat::THeaderOnly<152>;
using TRL_ACAb = grl_air_combat::TSide<153>;
using TRL_ACSt = grl_air_combat::TSide<154>;
using TRL_DoAA = grl_air_combat::TUnitNum<155>;

// Anti-aircraft factors in hundredths; negative to take back what was given.
struct TRL_PoAA : TGRLRecord {
  static constexpr TGRLKindId Kind = 156;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // Has to be signed: 3.5 factors are given as 350 and taken back as -350.
  std::int32_t AAFactors = 0;
  TSmallPoint Hex;
};

struct TRL_PoAT : TGRLRecord {
  static constexpr TGRLKindId Kind = 157;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  std::int32_t Integer1 = 0;
};

struct TRL_PoAR : TGRLRecord {
  static constexpr TGRLKindId Kind = 158;
  std::uint8_t DamagePoints = 0;
};

struct TRL_AADm : TGRLRecord {
  static constexpr TGRLKindId Kind = 159;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint8_t Effect = 0;
  std::uint8_t DamageLeft = 0;
};

using TRL_PoTL = grl_air_combat::TTwoBytes<160>;

struct TRL_PoNR : TGRLRecord {
  static constexpr TGRLKindId Kind = 161;
  std::uint8_t Roll = 0;
};

using TRL_PoDs = grl_air_combat::TCountryUnit<162>;

struct TRL_AURB : TGRLRecord {
  static constexpr TGRLKindId Kind = 163;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  // A TUnitLocation and not the TSmallPoint of the flights, which is why the declaration uses
  // another letter for it.
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

using TRL_ClAA = grl_air_combat::THeaderOnly<164>;
using TRL_WSNv = grl_air_combat::TWayStationFlight<165>;
using TRL_UANv = grl_air_combat::TMissionFlight<166>;

}  // namespace veltrana
