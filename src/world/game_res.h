#pragma once
// Resources as sites: what the site orders read of them. The economy's rules
// for resources (actions, destinations, trade) build on these classes.

#include <array>
#include <cstdint>

#include "world/site.h"

namespace veltrana {

// What a resource does this turn.
enum class TResourceAction : std::uint8_t {
  raIdle,
  raProduction,
  raSave,
  raUsed,
  raLost_EZOC,
  raLost_Part,
  raLost_Dam,
  raLost_Strat,
  raLost_NoPath,
  raInsufficient_BPs,
  raLost_Excess_BP,
  raLost_Seized,
};

class TGameRes : public TSite {
 public:
  using TSite::TSite;
  TSiteClass ClassKind() const override { return TSiteClass::GameRes; }

  // Whether the resource keeps its old destination when it is saved.
  virtual bool SaveOldDestination() const { return false; }

  TGovernedArea* FTradeCountry = nullptr;
  TMajorCountry* Curr_Country = nullptr;         // the power receiving it now
  TMajorCountry* SendingTradeCountry = nullptr;  // in a trade, the power that sends
  TMajorCountry* ReceivingTradeCountry = nullptr;
  // The current decision and the default one.
  TResourceAction FAction = TResourceAction::raIdle;
  TSmallPoint FDestination = kNoHex;
  TResourceAction FDefaultAction = TResourceAction::raProduction;
  TSmallPoint FDefaultDestination = kNoHex;
  TFactoryHex* DefaultFactory = nullptr;
  TGovernedArea* LastCountry = nullptr;
  bool DefaultActive = false;
  std::uint8_t OilWells = 0;  // on a permanent resource site
  std::uint8_t Mines = 0;
  std::int32_t ResourceIndex = 0;
  std::int32_t UniqID = 0;
  TGovernedArea* Source_Country = nullptr;
  bool IsUSSR = false;          // a Soviet resource of Barbarossa (resUSSR)
  std::uint16_t UnitID = 8191;  // the counter it stands for
};

class TOilResource : public TGameRes {
 public:
  using TGameRes::TGameRes;
  TSiteClass ClassKind() const override { return TSiteClass::OilResource; }

  bool Damaged = false;
  bool ProductionLost = false;
};

class TSynthOilResource : public TOilResource {
 public:
  using TOilResource::TOilResource;
  TSiteClass ClassKind() const override { return TSiteClass::SynthOilResource; }
};

class TOilPointResource : public TGameRes {
 public:
  using TGameRes::TGameRes;
  TSiteClass ClassKind() const override { return TSiteClass::OilPointResource; }
};

class TBuildResource : public TGameRes {
 public:
  using TGameRes::TGameRes;
  TSiteClass ClassKind() const override { return TSiteClass::BuildResource; }
};

class TBuildPointResource : public TBuildResource {
 public:
  using TBuildResource::TBuildResource;
  TSiteClass ClassKind() const override { return TSiteClass::BuildPointResource; }
};

// The resources of the game. Its search key counts, in the orders, as a
// resource of class RSearchType.
class TGameResList : public TSiteList {
 public:
  using TSiteList::TSiteList;

  // Adds one resource of the class at the hex with the next unique id and
  // answers its index in the list. IsUSSR marks the Soviet resources of
  // Barbarossa; UnitID is the counter it stands for (8191 none).
  std::int32_t AddResource(TSiteClass RType, std::int32_t InitColumn, std::int32_t InitRow,
                           TMajorCountry* InitOwner, std::int32_t InitIndex, bool IsUSSR,
                           std::uint16_t UnitID = 8191);
  // The resource of exactly that class, hex and owner, with that index (any
  // index for -1).
  bool Search(TSiteClass RType, std::int32_t FindCol, std::int32_t FindRow,
              const TMajorCountry* ROwner, std::int32_t ResIndex, TGameRes*& Res) const;
  using TSiteList::Search;

  // The oil resources of the hex whose production is lost: all of them
  // (synthetic plants too) / the synthetic plants only.
  std::uint8_t OilResourcesLost(std::int32_t RColumn, std::int32_t RRow) const;
  std::uint8_t OilResourcesSynthLost(std::int32_t RColumn, std::int32_t RRow) const;

  // The next unique id; the map load starts it at 1.
  std::int32_t NextUniqID = 1;
  // The saved oil points each major power owns, by TMajorCountries.
  std::array<std::uint16_t, 9> TotalSavedOil{};
  // The saving flags the last record 86 carried for build and oil points.
  bool SavingBuildPoints = false;
  bool SavingOilPoints = false;

  const TSite* RSearch = nullptr;
  TSiteClass RSearchType = TSiteClass::GameRes;
  bool UseResourceIndexes = false;
  bool IgnoreResourceTypes = false;
};

// The map's permanent resource sites: the oil wells and mines of each hex
// that has any, by location.
class TPermResourceList : public TSiteList {
 public:
  using TSiteList::TSiteList;

  // The wells and mines of the hex; 0 without a site.
  std::uint8_t GetOilWells(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetMines(std::int32_t Column, std::int32_t Row) const;
  // Set on the hex's site; nothing without one.
  void SetOilWells(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  void SetMines(std::int32_t Column, std::int32_t Row, std::uint8_t Value);

  TGameRes* Find(std::int32_t Column, std::int32_t Row) const;
};

}  // namespace veltrana
