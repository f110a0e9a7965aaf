#pragma once
// Resources as sites: what the site orders read of them. The economy's rules
// for resources (actions, destinations, trade) build on these classes.

#include <cstdint>

#include "world/site.h"

namespace veltrana {

class TGameRes : public TSite {
 public:
  using TSite::TSite;
  TSiteClass ClassKind() const override { return TSiteClass::GameRes; }

  // Whether the resource keeps its old destination when it is saved.
  virtual bool SaveOldDestination() const { return false; }

  TGovernedArea* FTradeCountry = nullptr;
  TMajorCountry* Curr_Country = nullptr;  // the power receiving it now
  TFactoryHex* DefaultFactory = nullptr;
  TGovernedArea* LastCountry = nullptr;
  bool DefaultActive = false;
  std::int32_t ResourceIndex = 0;
  std::int32_t UniqID = 0;
  TGovernedArea* Source_Country = nullptr;
};

class TOilResource : public TGameRes {
 public:
  using TGameRes::TGameRes;
  TSiteClass ClassKind() const override { return TSiteClass::OilResource; }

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

  const TSite* RSearch = nullptr;
  TSiteClass RSearchType = TSiteClass::GameRes;
  bool UseResourceIndexes = false;
  bool IgnoreResourceTypes = false;
};

}  // namespace veltrana
