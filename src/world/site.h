#pragma once
// Places on the map with an owner: objectives, cities, ports, shipping hexes,
// factory hexes and resources, and the owning list in which the map keeps
// each kind. A list is kept in one of sixteen orders that the production,
// trade, resource and factory dialogs choose.

#include <array>
#include <cstdint>
#include <vector>
#include <memory>

#include "tables/pointer_table.h"
#include "tables/small_point.h"

namespace veltrana {

class TGovernedArea;
class TMajorCountry;
class TMapQueries;
class TGameRes;

// The exact class of a site; several orders rank sites by it.
enum class TSiteClass : std::uint8_t {
  Site,
  Objective,
  BPReceivingSite,
  City,
  Port,
  ShippingHex,
  FactoryHex,
  GameRes,
  OilResource,
  SynthOilResource,
  OilPointResource,
  BuildResource,
  BuildPointResource,
};

class TSite {
 public:
  TSite(std::int32_t InitColumn, std::int32_t InitRow);
  virtual ~TSite() = default;
  TSite(const TSite&) = delete;
  TSite& operator=(const TSite&) = delete;

  virtual TSiteClass ClassKind() const { return TSiteClass::Site; }
  bool IsResource() const { return ClassKind() >= TSiteClass::GameRes; }
  TGameRes* AsResource();
  const TGameRes* AsResource() const;

  TMajorCountry* Owner() const { return FOwner; }
  // A first owner becomes the original owner too; after Vichy France has
  // collapsed its sites count France as their original owner.
  virtual void SetOwner(TMajorCountry* Value);
  TMajorCountry* OriginalOwner() const { return FOriginalOwner; }
  void SetOriginalOwner(TMajorCountry* Value) { FOriginalOwner = Value; }

  TSmallPoint Location;
  bool Port_Checked_To_Goal = false;

 protected:
  TMajorCountry* FOriginalOwner = nullptr;
  TMajorCountry* FOwner = nullptr;
};

class TObjective : public TSite {
 public:
  using TSite::TSite;
  TSiteClass ClassKind() const override { return TSiteClass::Objective; }
};

class TBPReceivingSite : public TSite {
 public:
  using TSite::TSite;
  TSiteClass ClassKind() const override { return TSiteClass::BPReceivingSite; }

  std::uint8_t ReceivingAvailable = 0;  // build points it can still receive
};

class TCity : public TBPReceivingSite {
 public:
  using TBPReceivingSite::TBPReceivingSite;
  TSiteClass ClassKind() const override { return TSiteClass::City; }

  bool NoControl = false;
  std::int32_t SSIndex = -1;
};

class TPort : public TBPReceivingSite {
 public:
  using TBPReceivingSite::TBPReceivingSite;
  TSiteClass ClassKind() const override { return TSiteClass::Port; }
};

class TShippingHex : public TSite {
 public:
  using TSite::TSite;
  TSiteClass ClassKind() const override { return TSiteClass::ShippingHex; }

  std::uint8_t Shipped = 0;
};

enum class TSingleFactoryTypes : std::uint8_t;

// The factories of one hex: up to three, numbered red first, then blue, then
// green; the damaged ones of a colour are its first. A change of sides
// creates and removes the factory units that stand for them, through game
// records.
class TFactoryHex : public TBPReceivingSite {
 public:
  using TBPReceivingSite::TBPReceivingSite;
  TSiteClass ClassKind() const override { return TSiteClass::FactoryHex; }

  std::int32_t TotalFact() const { return RedFact + BlueFact + GreenFact; }
  std::int32_t TotalProductionLost() const;
  // The colour of factory F; ftNone for F above 2.
  TSingleFactoryTypes SingleType(std::int32_t F) const;
  // Whether factory F is damaged (a green one never is).
  bool Damaged(std::int32_t F) const;
  // A factory unit leaves the hex: a blue factory when it is permanent and
  // the hex has one, else a green one when it has one. While a move is
  // undone in an online game this goes through a record (264), so that
  // every computer takes the same factory away.
  void RemoveFactory(bool PermanentFac);
  // The change itself, without a record (the record's effect).
  void TakeFactoryAway(bool PermanentFac);
  // Across sides the factory units in the pools follow the change: the
  // liberator's reserve copies go, damaged ones in repair and production are
  // destroyed or repaired, and the undamaged factories give counters to the
  // new owner (red) or to the hex's home power (blue and green).
  void SetOwner(TMajorCountry* Value) override;

  std::uint8_t RedFact = 0;
  std::uint8_t BlueFact = 0;
  std::uint8_t GreenFact = 0;
  std::uint8_t RedDamaged = 0;
  std::uint8_t BlueDamaged = 0;
  bool GreenDestroyed = false;
  bool Captured = false;
  std::int32_t PrintedFactory = 0;
  std::uint8_t UsableCount = 0;
  std::uint8_t LendingAvailable = 0;
  std::array<std::uint8_t, 9> ProductionLost{};
};

// A new site of the class at the hex.
std::unique_ptr<TSite> CreateSite(TSiteClass SType, std::int32_t InitColumn, std::int32_t InitRow);

enum class TSiteSortType : std::uint8_t {
  ssLocation,
  ssAvailableCountry,
  ssCountry,
  ssDistance,
  ssOwner,
  ssSourceCountry,
  ssDestinationCountry,
  ssTradeResourceDefault,
  ssTradeResourceLast,
  ssTradeResource,
  ssResourceType,
  ssSave,
  ssFactorySource,
  ssFactoryDest,
  ssUniqID,
  ssNone,
};

// Owns its sites and keeps them in the order of SortType (none under ssNone).
// The orders that look at the map (countries of hexes, distances) ask Map;
// without one a hex has no country and distances cross the wrap only.
class TSiteList : public TObjectTable<TSite> {
 public:
  explicit TSiteList(const TMapQueries* Map = nullptr);
  ~TSiteList() override = default;

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // Index is stored in a resource's ResourceIndex unless it is -1.
  std::int32_t Add(TSiteClass SType, std::int32_t InitColumn, std::int32_t InitRow,
                   TMajorCountry* InitOwner, std::int32_t Index = -1);
  std::int32_t AddSite(TSite* Site) { return TObjectTable::Add(Site); }
  // Deletes the first site of exactly that class at the hex, found by a
  // search in the current order (meant for lists in location order).
  void DeleteSite(TSiteClass SType, std::int32_t DColumn, std::int32_t DRow);

  // The first site at the hex in the current order; null when none.
  TSite* Search(std::int32_t FindColumn, std::int32_t FindRow) const;
  bool Search(std::int32_t Column, std::int32_t Row, TSite*& Site) const;
  std::int32_t SearchIndex(std::int32_t FindColumn, std::int32_t FindRow) const;
  using TObjectTable::Search;

  TSiteSortType SortType() const { return FSortType; }
  void SetSortType(TSiteSortType Value);
  // The order is Value's, as it was when the sites were read back in the
  // order they stand: the list is left as it is, unsorted.
  void KeepOrderAs(TSiteSortType Value) {
    SetSorted(false);
    FSortType = Value;
  }
  // The sites in the order ssSave gives them, the list itself untouched.
  std::vector<const TSite*> InSaveOrder() const;

  const TMapQueries* Map() const { return FMap; }
  void SetMap(const TMapQueries* Value) { FMap = Value; }

  // Read by the orders that name them; set before choosing such an order.
  TGovernedArea* SortCountry = nullptr;
  TGovernedArea* SortDestCountry = nullptr;
  TSmallPoint SortLocation = kNoHex;
  TMajorCountry* SortOwner = nullptr;

 protected:
  TSiteSortType FSortType = TSiteSortType::ssLocation;

 private:
  std::int32_t LocationOrder(const TSite& A, const TSite& B) const;
  std::int32_t Distance(const TSite& Site) const;
  std::int32_t FactoryRank(const TSite& Site) const;
  std::int32_t TradeOrder(const TSite& A, const TSite& B) const;
  std::int32_t ResourceTypeRank1(const TSite& Site) const;
  bool IsMapResourceList() const;

  const TMapQueries* FMap;
};

class TObjectiveList : public TSiteList {
 public:
  explicit TObjectiveList(const TMapQueries* Map = nullptr) : TSiteList(Map) {
    SetObjectType(&typeid(TObjective));
  }
};

}  // namespace veltrana
