#pragma once
// A supply search asked as a question: whether a unit could trace supply,
// without the answer becoming part of the game. The searches write into the
// supply tables that every computer shares (the search state, the
// connections they append, the paths of the units searched), and a
// question may be asked on one computer only; a trial takes all of that
// back when it ends, also when a call inside throws: the change flags too,
// which the units a question puts down and takes up again raise. The tables
// themselves go again when there were none before.

#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "game/supply_flags.h"
#include "game/supply_types.h"

namespace veltrana {

class Session;
class TSupplySearch;
class TUnit;

class TSupplyTrial {
 public:
  explicit TSupplyTrial(Session& InSession);
  ~TSupplyTrial();
  TSupplyTrial(const TSupplyTrial&) = delete;
  TSupplyTrial& operator=(const TSupplyTrial&) = delete;

  // Remembers the unit's supply path as it stands, to be put back when the
  // trial ends. Keep a unit before its path is searched.
  void Keep(const TUnit& U);

 private:
  struct TKeptPath {
    std::int32_t Index = -1;
    bool Defined = false;
    bool FindPath = false;
    bool NeedsToFindPath = false;
    std::int32_t Connection = -1;
    TSupplyPathTypes SPType{};
    TMajorCountries CoopMP1{}, CoopMP2{}, CoopMP3{};
    std::uint8_t AlignC = 0;
  };

  Session& session;
  bool FHadTables;
  std::int32_t FConnections = 0;
  TSupplyFlags FFlags;
  std::unique_ptr<TSupplySearch> FOuterSearch;
  std::vector<TKeptPath> FKept;
};

}  // namespace veltrana
