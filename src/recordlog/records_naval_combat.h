/*
 * Plain data records for one stretch of the game log, from kamikaze attacks and task forces
 * through interception to naval combat. Each type carries its kind number as a static constant, so
 * code given the type alone can find the number and no instance spends space on it. Layouts used
 * by more than one kind are templates over that number: two aliases of one template are unrelated
 * types, yet a change to the template reaches both. Scalar fields start at zero or false, so a
 * partly filled record still has defined values.
 */
#pragma once
// Records of kamikaze attacks, task forces, naval interception and naval
// combat (kinds 167 to 216). Kinds that share a line layout share a template;
// each kind is still a type of its own, named TRL_<code>.

#include <cstdint>
#include <vector>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

namespace grl_naval_combat {

// Adds no fields to the base record: for 182, 186, 188 and 192 the kind number itself is the
// message.
template <TGRLKindId K>
struct THeaderOnly : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
};

// Names a unit but no country, unlike TCountryUnit. Used by 167, 181, 195 and 214, so a field
// added here would appear in all four.
template <TGRLKindId K>
struct TUnitNum : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint16_t UNum = 0;
};

// The country comes before the unit, an order that the task force and relocation templates keep as
// well. Kinds 172, 205, 206 and 207 use it.
template <TGRLKindId K>
struct TCountryUnit : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
};

// A unit joining or leaving a task force; the byte is written as 0.
template <TGRLKindId K>
struct TTaskForceUnit : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint16_t UNum = 0;
};

template <TGRLKindId K>
struct TSide : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
};

// TSide with one more byte, for 184 and 185. It does not derive from TSide, so code written for
// the one does not accept the other.
template <TGRLKindId K>
struct TSideByte : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  std::uint8_t Byte1 = 0;
};

// The results-table cell looked up for the side fired at.
template <TGRLKindId K>
struct TCombatResults : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t Side = 0;
  // The cell's column and row are kept beside the results, so a reader can show the cell without
  // doing the lookup again.
  std::uint8_t LookupColumn = 0;
  std::uint8_t LookupRow = 0;
  std::uint8_t Result1 = 0;
  std::uint8_t Result2 = 0;
  std::uint8_t Result3 = 0;
};

// A unit moved from one location to another by a combat result.
template <TGRLKindId K>
struct TUnitRelocated : TGRLRecord {
  static constexpr TGRLKindId Kind = K;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

}  // namespace grl_naval_combat

using TRL_KaNv = grl_naval_combat::TUnitNum<167>;
using TRL_UJTF = grl_naval_combat::TTaskForceUnit<168>;
using TRL_ULTF = grl_naval_combat::TTaskForceUnit<169>;

// Starts like TRL_NIMv, with a country, a byte and two hexes, but ends in six bytes where that one
// has four, so one fixed layout cannot serve both.
struct TRL_TFMv : TGRLRecord {
  static constexpr TGRLKindId Kind = 170;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
  std::uint8_t Byte6 = 0;
  std::uint8_t Byte7 = 0;
};

struct TRL_TFM2 : TGRLRecord {
  static constexpr TGRLKindId Kind = 171;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  // Signed and 32 bits wide, unlike the byte fields around it, so it can hold negative values and
  // values above 255.
  std::int32_t Integer1 = 0;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
};

using TRL_UNDM = grl_naval_combat::TCountryUnit<172>;

struct TRL_NEmb : TGRLRecord {
  static constexpr TGRLKindId Kind = 173;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;  // the naval unit
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  // A second unit beside the naval one in UNum. CNum is the only country in the record, though two
  // units are named.
  std::uint16_t UNum2 = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
  bool Bool1 = false;
};

// The intercepting player's search roll against the sea area's number.
struct TRL_NIAt : TGRLRecord {
  static constexpr TGRLKindId Kind = 174;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  bool Bool1 = false;
  bool CommitSubs = false;
  std::uint8_t Byte1 = 0;
  std::int32_t SeaArea = 0;
  std::int32_t SearchNumber = 0;
  std::int32_t DieMod = 0;
  std::uint8_t Roll = 0;
  // The outcome is stored with its inputs, so a reader need not know how roll, modifier and search
  // number are compared.
  bool Succeeded = false;
};

struct TRL_NISt : TGRLRecord {
  static constexpr TGRLKindId Kind = 175;
  std::uint8_t CNum = 0;
  TSmallPoint Hex;
  bool Bool1 = false;
  bool StartedAtSea = false;
};

struct TRL_NIFi : TGRLRecord {
  static constexpr TGRLKindId Kind = 176;
  std::uint8_t CNum = 0;
  TSmallPoint Hex;
  std::uint8_t Roll = 0;
  bool CommitSubs = false;
};

struct TRL_NIMv : TGRLRecord {
  static constexpr TGRLKindId Kind = 177;
  std::uint8_t CNum = 0;
  std::uint8_t Byte1 = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
  std::uint8_t Byte2 = 0;
  std::uint8_t Byte3 = 0;
  std::uint8_t Byte4 = 0;
  std::uint8_t Byte5 = 0;
};

struct TRL_NCIn : TGRLRecord {
  static constexpr TGRLKindId Kind = 178;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  bool Bool1 = false;
};

struct TRL_NCNv : TGRLRecord {
  static constexpr TGRLKindId Kind = 179;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TSmallPoint FromHex;
  TSmallPoint ToHex;
};

struct TRL_NCSY : TGRLRecord {
  static constexpr TGRLKindId Kind = 180;
  std::uint8_t MajPow = 0;
  std::uint8_t Side = 0;
  TSmallPoint Hex;  // the attacked port; no hex in a naval combat
  bool CommitSubs = false;
};

using TRL_NCUY = grl_naval_combat::TUnitNum<181>;
using TRL_NCUD = grl_naval_combat::THeaderOnly<182>;

struct TRL_NCSR : TGRLRecord {
  static constexpr TGRLKindId Kind = 183;
  std::uint8_t InitRoll = 0;
  // Signed, while the roll is a byte that cannot go below 0. Held apart, a roll of 3 and a
  // modifier of -1 can both be read back, which a bare 2 would not allow.
  std::int32_t InitModifier = 0;
  std::uint8_t NonInitRoll = 0;
  std::int32_t NonInitModifier = 0;
};

using TRL_NCFa = grl_naval_combat::TSideByte<184>;
using TRL_NCSu = grl_naval_combat::TSideByte<185>;
using TRL_NC0S = grl_naval_combat::THeaderOnly<186>;
using TRL_NC1S = grl_naval_combat::TSide<187>;
using TRL_NC2S = grl_naval_combat::THeaderOnly<188>;

struct TRL_NCPB : TGRLRecord {
  static constexpr TGRLKindId Kind = 189;
  std::uint8_t Side = 0;
  // A set, not a number: types are combined by setting several bits, so bits 0 and 2 together read
  // as 5 and the five lowest bits as 31.
  std::uint8_t IncludedTypes = 0;  // five bits, one per combat type
};

struct TRL_NCSP : TGRLRecord {
  static constexpr TGRLKindId Kind = 190;
  std::uint8_t AxisSurprise = 0;
  std::uint8_t AlliedSurprise = 0;
  std::uint8_t MajPow = 0;
  std::uint8_t SurprisePoints = 0;
};

// A byte count, so never more purchases than that.
inline constexpr int kGRLMaxSurprisePurchases = 255;

// The surprise points a side spends: one field per purchase, in the order
// bought, then the three totals the spending dialog leaves.
struct TRL_NCSE : TGRLRecord {
  static constexpr TGRLKindId Kind = 191;
  std::uint8_t Side = 0;
  // Stands for the length of Purchases, but is a separate member that whoever fills the record
  // must keep in step. As a byte it wraps at 256, so a list of 256 would be counted as 0.
  std::uint8_t Count = 0;
  // Order matters and duplicates carry meaning, since each element is one purchase: buying the
  // same type twice gives two equal entries.
  std::vector<std::uint8_t> Purchases;  // TSpendSurpriseType values
  std::uint8_t UsedTotal = 0;
  std::uint8_t Value2 = 0;
  std::uint8_t Value3 = 0;
};

using TRL_NCRe = grl_naval_combat::THeaderOnly<192>;

struct TRL_NCTD : TGRLRecord {
  static constexpr TGRLKindId Kind = 193;
  std::uint8_t DecisionPoint = 0;
};

struct TRL_NCTy : TGRLRecord {
  static constexpr TGRLKindId Kind = 194;
  std::uint8_t CombatType = 0;
  std::uint8_t SurfaceForced = 0;  // 1 when surface combat was the only choice
};

using TRL_NCIU = grl_naval_combat::TUnitNum<195>;
using TRL_NCDn = grl_naval_combat::TSide<196>;

struct TRL_NCFB : TGRLRecord {
  static constexpr TGRLKindId Kind = 197;
  std::uint16_t UNum = 0;
  std::uint8_t Role = 0;
};

using TRL_NCFD = grl_naval_combat::TSide<198>;

struct TRL_NCAT : TGRLRecord {
  static constexpr TGRLKindId Kind = 199;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
};

struct TRL_NCAR : TGRLRecord {
  static constexpr TGRLKindId Kind = 200;
  std::uint8_t Roll = 0;
};

using TRL_NCAi = grl_naval_combat::TCombatResults<201>;
using TRL_NCbS = grl_naval_combat::TCombatResults<202>;
using TRL_NCbA = grl_naval_combat::TCombatResults<203>;
using TRL_NCrf = grl_naval_combat::TCombatResults<204>;
using TRL_NCXS = grl_naval_combat::TCountryUnit<205>;
using TRL_NCDS = grl_naval_combat::TCountryUnit<206>;
using TRL_NCAS = grl_naval_combat::TCountryUnit<207>;

struct TRL_NCUR : TGRLRecord {
  static constexpr TGRLKindId Kind = 208;
  std::uint16_t UNum = 0;
  std::uint8_t Roll = 0;
};

struct TRL_NCAD : TGRLRecord {
  static constexpr TGRLKindId Kind = 209;
  std::uint16_t UNum = 0;
  std::uint8_t Attempted = 0;
  std::uint8_t Effected = 0;  // a TNavalUnitDamage
  bool IncreaseTarget = false;
};

using TRL_NCXX = grl_naval_combat::TUnitRelocated<210>;
using TRL_NCDD = grl_naval_combat::TUnitRelocated<211>;

struct TRL_NCCA : TGRLRecord {
  static constexpr TGRLKindId Kind = 212;
  std::uint16_t UNum = 0;
  bool KeepResult = false;
  bool Bool1 = false;
};

struct TRL_NCAA : TGRLRecord {
  static constexpr TGRLKindId Kind = 213;
  std::uint8_t MajPow = 0;
  std::uint8_t Side = 0;
  bool Stays = false;
};

using TRL_NCUA = grl_naval_combat::TUnitNum<214>;

// Two units but one pair of locations, in contrast to TRL_SHUX, which has a pair for each unit.
struct TRL_NCDP : TGRLRecord {
  static constexpr TGRLKindId Kind = 215;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  std::uint16_t UNum2 = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
};

struct TRL_SHUX : TGRLRecord {
  static constexpr TGRLKindId Kind = 216;
  std::uint8_t CNum = 0;
  std::uint16_t UNum = 0;
  TUnitLocation OldLoc;
  TUnitLocation NewLoc;
  // The second unit comes after the first one's locations, so each unit number is followed by its
  // own old and new place.
  std::uint16_t UNum2 = 0;
  TUnitLocation OldLoc2;
  TUnitLocation NewLoc2;
};

}  // namespace veltrana
