#pragma once
// Records of tried moves and attacks, territory changes, combat switches,
// digressions, messages to players and naval decisions and an offensive HQ's points (kinds 576 to 593
// but the undo kinds 582 to 584).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"
#include "tables/small_point.h"

namespace veltrana {

// Player positions 1 to 6 of the player table.
inline constexpr std::size_t kGRLPlayerPositions = 6;

struct TRL_TLA : TGRLRecord {
  static constexpr TGRLKindId Kind = 576;
  std::int32_t Player = 0;
  TSmallPoint Hex;
  std::uint16_t UnitCount = 0;
  std::vector<TGRLUnitItem> Units;  // unit, 0, 0
};

// The most path hexes a tried land move carries.
inline constexpr int kGRLMaxTryMovePath = 10;

struct TRL_TLM : TGRLRecord {
  static constexpr TGRLKindId Kind = 577;
  std::int32_t Player = 0;
  std::uint8_t ToUnitPlace = 0;
  std::int32_t ToColumn = 0;
  std::int32_t ToRow = 0;
  std::uint8_t ToProdTurn = 0;
  std::uint8_t FromUnitPlace = 0;
  std::int32_t FromColumn = 0;
  std::int32_t FromRow = 0;
  std::uint8_t FromProdTurn = 0;
  bool Overran = false;
  bool EntersVichy = false;
  bool MovedOffRail = false;
  std::uint16_t UnitCount = 0;
  std::uint8_t PathCount = 0;
  std::vector<TSmallPoint> Path;    // PathCount hexes, one field each
  std::vector<TGRLUnitItem> Units;  // unit, movement points the move costs it, 0
};

struct TRL_TNM : TGRLRecord {
  static constexpr TGRLKindId Kind = 578;
  std::uint8_t Player = 0;
  std::uint8_t ToUnitPlace = 0;
  std::int32_t ToColumn = 0;
  std::int32_t ToRow = 0;
  std::uint8_t ToProdTurn = 0;
  std::uint8_t FromUnitPlace = 0;
  std::int32_t FromColumn = 0;
  std::int32_t FromRow = 0;
  std::uint8_t FromProdTurn = 0;
  std::uint8_t SM = 0;
  bool EntersVichy = false;
  bool StartedAtSea = false;
  bool SaveUndo = false;
  bool InterceptionPossible = false;
  bool LoadedInPort = false;
  std::uint8_t MaxMP = 0;
  std::uint8_t MaxRange = 0;
  bool ClearAffectedUndo = false;
  std::uint8_t NavalMoves = 0;
  std::uint8_t UnitCount = 0;
  std::vector<TGRLUnitItem> Units;  // unit, movement used, range used
};

struct TRL_TRM : TGRLRecord {
  static constexpr TGRLKindId Kind = 579;
  std::int32_t Player = 0;
  std::uint8_t Side = 0;
  std::int32_t FromColumn = 0;
  std::int32_t FromRow = 0;
  std::int32_t ToColumn = 0;
  std::int32_t ToRow = 0;
  std::uint16_t UNum = 0;
  std::uint8_t RailCost = 0;
  bool RHostile = false;
  std::uint8_t Count = 0;
  // Two items per straits crossing: each side's hex with its hexside.
  std::vector<TGRLHexsideItem> Straits;
};

struct TRL_OccF : TGRLRecord {
  static constexpr TGRLKindId Kind = 580;
  std::uint8_t CNum = 0;
  std::uint8_t C_er = 0;
};

struct TRL_C2Mi : TGRLRecord {
  static constexpr TGRLKindId Kind = 581;
  std::uint8_t CNum = 0;
  std::uint8_t CNum2 = 0;
  std::uint8_t CNum3 = 0;  // always 0
};

struct TRL_CEng : TGRLRecord {
  static constexpr TGRLKindId Kind = 585;
  std::int32_t UNum = 0;
  bool Value = false;
};

// The code table gives this kind no code.
struct TRL_DoubleAttackFactors : TGRLRecord {
  static constexpr TGRLKindId Kind = 586;
  std::int32_t UNum = 0;
  bool Value = false;
};

struct TRL_UAff : TGRLRecord {
  static constexpr TGRLKindId Kind = 587;
  std::uint16_t UNum2 = 0;
  std::uint16_t AUnitID = 0;
  std::uint16_t AUnitMPUsed = 0;
};

struct TRL_SDig : TGRLRecord {
  static constexpr TGRLKindId Kind = 588;
  std::uint8_t Digression = 0;  // a TDigression
  std::uint8_t DigReturn = 0;   // a TDigressionReturns
};

struct TRL_Mess : TGRLRecord {
  static constexpr TGRLKindId Kind = 589;
  std::array<bool, kGRLPlayerPositions> PlayersReceiving{};
  std::string MessageString;
};

struct TRL_NCDe : TGRLRecord {
  static constexpr TGRLKindId Kind = 590;
  std::uint8_t NavalCombatIndex = 0;
  bool Initiate = false;
};

struct TRL_NDrp : TGRLRecord {
  static constexpr TGRLKindId Kind = 591;
  bool DropOffFlag = false;
  bool DropOffAnswer = false;
  std::int32_t UnitCount = 0;
  std::vector<TGRLUnitItem> Units;  // unit, movement used, range used
};

struct TRL_NCFS : TGRLRecord {
  static constexpr TGRLKindId Kind = 592;
  bool FightThrough = false;
};

// The offensive points left to a major power's offensive HQ, sent by the
// computer whose player doubles or un-doubles a unit, before its 586.
struct TRL_OfPt : TGRLRecord {
  static constexpr TGRLKindId Kind = 593;
  std::int32_t UNum = 0;     // the offensive HQ
  std::uint8_t Points = 0;   // its offensive points from now on
};

}  // namespace veltrana
