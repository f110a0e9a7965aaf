#pragma once
// The tables of the supply network that units keep indices into: the supply
// paths (what supplies a unit or a source) and the supply sources. Entries
// are only ever appended, so an index stays valid for the whole game. This
// is as much of the network as the units need when they are made; the
// supply searches fill the rest.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltrana {

class Session;
class TSubCountry;

enum class TNodeTypes : std::uint8_t {
  nodCityPrimary,
  nodHQPrimaryTurn,
  nodHQPrimaryImpulse,
  nodCitySecondary,
  nodHQSecondary,
  nodCityTertiary,
  nodHQTertiary,
  nodPort,
  nodSeaArea,
  nodUnit,
};

struct TSupplyPath {
  bool Defined = false;
  bool NeedsToFindPath = false;
  std::int32_t Connection = -1;
};

class TSupplyPathTable {
 public:
  // Appends a path and answers its index.
  std::int32_t Add(const TSupplyPath& Path);
  std::int32_t Count() const { return static_cast<std::int32_t>(FPaths.size()); }
  // Unchecked, as the supply searches use it: the index must be below Count.
  TSupplyPath* GetItem(std::int32_t Index) { return &FPaths[static_cast<std::size_t>(Index)]; }

 private:
  std::vector<TSupplyPath> FPaths;
};

struct TSupply_Source {
  static constexpr int kCoopSlots = 4;
  static constexpr int kAlignedSlots = 20;

  std::string FName;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  // -1 for a city or capital, else the number of the HQ unit.
  std::int32_t UnitID = -1;
  TSubCountry* BelongsTo = nullptr;
  std::int32_t MasterIndex = -1;
  TNodeTypes SourceNodeType = TNodeTypes::nodCityPrimary;
  bool PrimarySupply = true;
  // The paths of a source that is not primary, indices into the path table.
  std::int32_t PurePathIndex = -1;
  std::int32_t MixedPathIndex = -1;
  std::array<std::int32_t, kCoopSlots> CoopPath{-1, -1, -1, -1};
  std::array<std::int32_t, kAlignedSlots> AlignedPath{};
};

class TSupplySources {
 public:
  // A source at the hex for the unit (UnitID -1 for a city) and the country
  // it serves, appended to the table. A source that is not primary owns 26
  // paths, appended to the path table in the order pure, mixed, four coop,
  // twenty aligned, each still to be found. Callers set SourceNodeType.
  TSupply_Source& Create(TSupplyPathTable& Paths, std::string Name, std::int32_t Column,
                         std::int32_t Row, std::int32_t UnitID, TSubCountry* Owner, bool Primary);
  std::int32_t Count() const { return static_cast<std::int32_t>(FSources.size()); }
  // Null for an index outside the table.
  TSupply_Source* GetItem(std::int32_t Index) const;

 private:
  std::vector<std::unique_ptr<TSupply_Source>> FSources;
};

// One set of supply tables per game.
struct TSupplyTables {
  TSupplyPathTable Paths;
  TSupplySources Sources;
};

// The session's supply tables, made when first asked for.
TSupplyTables& SupplyTables(Session& session);

}  // namespace veltrana
