#pragma once
// The map's factory hexes: how many red, blue and green factories each hex
// holds, which of them are damaged, controlled, producing or captured. A hex
// without an entry has no factories: every query answers 0, false or ftNone.

#include <cstdint>

#include "world/site.h"

namespace veltrana {

class Session;
struct TRL_RaiF;
struct TRL_RaiA;

// A hex's factories by letters: R red, B blue, G green.
enum class TFactoryTypes : std::uint8_t {
  ftN,
  ftR,
  ftB,
  ftG,
  ftRB,
  ftRG,
  ftBB,
  ftBG,
  ftGG,
  ftRBB,
  ftRBG,
  ftRGG,
  ftRR,
  ftRRB,
  ftRRG,
  ftRRR,
};
inline constexpr int kFactoryTypeCount = 16;

// The colour of one factory of a hex.
enum class TSingleFactoryTypes : std::uint8_t { ftNone, ftRed, ftBlue, ftGreen };

class TFactoryList : public TSiteList {
 public:
  explicit TFactoryList(const TMapQueries* Map = nullptr) : TSiteList(Map) {
    SetObjectType(&typeid(TFactoryHex));
  }

  // The entry of the hex, null when it has none.
  TFactoryHex* Search(std::int32_t FindCol, std::int32_t FindRow) const;
  bool Search(std::int32_t FindCol, std::int32_t FindRow, TFactoryHex*& FH) const;
  using TSiteList::Search;

  // One more factory, green or blue; the hex gets an entry (owned by its
  // factory controller) when it has none. Logged as a change of the map
  // unless a saved game is being restored.
  void FactoryAdd(std::int32_t Column, std::int32_t Row, bool IsGreen);
  // Factory Index goes: a red or blue one lowers its count, a green one is
  // destroyed. Logged like FactoryAdd.
  void FactoryDelete(std::int32_t Column, std::int32_t Row, std::int32_t Index);
  void FactoryRepair(std::int32_t Column, std::int32_t Row, std::int32_t FIndex);
  // Factory Index is damaged, and a damaged-factory counter for it goes to
  // the repair pool: of the factory controller for a red factory, else of
  // the hex's home country (Commonwealth members as the Commonwealth).
  void FactoryDamage(std::int32_t FColumn, std::int32_t FRow, std::int32_t Index);
  // The factory units in production bound for the hex.
  std::int32_t FactoriesMovingTo(std::int32_t MColumn, std::int32_t MRow) const;

  // China for a hex held by Communist China, else the hex's controlling
  // major power.
  TMajorCountry* GetFactoryHexControl(std::int32_t Column, std::int32_t Row) const;
  // The factory controller is the hex's country, or aligned with it (Germany
  // holds conquered Italy's).
  bool GetFactoryHexControlled(std::int32_t Column, std::int32_t Row) const;

  // The counts become those of Value's letters; damage, capture, usable and
  // lending counts and the production lost are cleared. Nothing for ftN or a
  // hex without an entry.
  void SetFactoryType(std::int32_t Column, std::int32_t Row, TFactoryTypes Value);
  // ftNone for F above 2.
  TSingleFactoryTypes GetFactorySingleType(std::int32_t Column, std::int32_t Row,
                                           std::int32_t F) const;
  bool GetFactoryDamaged(std::int32_t Column, std::int32_t Row, std::int32_t F) const;
  // Red or blue: one more (or one fewer) damaged of the colour, within its
  // count. Green: damage destroys it.
  void SetFactoryDamaged(std::int32_t FColumn, std::int32_t FRow, std::int32_t F, bool Value);
  // Red: not damaged; blue: controlled and not damaged; green: controlled.
  bool GetFactoryProduction(std::int32_t Column, std::int32_t Row, std::int32_t F) const;

  std::int32_t GetFactoryCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesRed(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesBlue(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesGreen(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesRedUndamaged(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesRedUsable(std::int32_t Column, std::int32_t Row) const {
    return GetFactoriesRedUndamaged(Column, Row);
  }
  std::int32_t GetFactoriesRedProduction(std::int32_t Column, std::int32_t Row) const {
    return GetFactoriesRedUndamaged(Column, Row);
  }
  std::int32_t GetFactoriesBlueUndamaged(std::int32_t Column, std::int32_t Row) const;
  // Only while the hex is controlled.
  std::int32_t GetFactoriesBlueUsable(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesBlueProduction(std::int32_t Column, std::int32_t Row) const {
    return GetFactoriesBlueUsable(Column, Row);
  }
  std::int32_t GetFactoriesGreenUsable(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesGreenProduction(std::int32_t Column, std::int32_t Row) const {
    return GetFactoriesGreenUsable(Column, Row);
  }
  // The blue and green factories an enemy holds, the damaged blue ones left
  // out.
  std::int32_t GetFactoryCapturedCount(std::int32_t Column, std::int32_t Row) const;
  // All while controlled, else the red ones.
  std::int32_t GetFactoryControlledCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoryControlledAndUndamagedCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoryProductionCount(std::int32_t Column, std::int32_t Row) const {
    return GetFactoryControlledAndUndamagedCount(Column, Row);
  }
  std::int32_t GetFactoryUsableCount(std::int32_t Column, std::int32_t Row) const {
    return GetFactoryControlledAndUndamagedCount(Column, Row);
  }
  std::int32_t GetFactoryProductionLost(std::int32_t Column, std::int32_t Row) const;
  // What strategic bombing may aim at.
  std::int32_t GetFactoryTargetCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoryTargetProductionCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoryUndamagedCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoryUsableDamagedCount(std::int32_t Column, std::int32_t Row) const;

  bool GetCaptured(std::int32_t Column, std::int32_t Row) const;
  void SetCaptured(std::int32_t Column, std::int32_t Row, bool Value);
  std::int32_t GetPrintedFactory(std::int32_t Column, std::int32_t Row) const;
  void SetPrintedFactory(std::int32_t Column, std::int32_t Row, std::int32_t Value);
};

// The effect of record 264: the factory hex of NewLoc loses a blue factory
// (OldLoc no hex: a permanent factory) or else a green one.
void ApplyRaiF(Session& session, const TRL_RaiF& record);
void ApplyRaiA(Session& session, const TRL_RaiA& record);

}  // namespace veltrana
