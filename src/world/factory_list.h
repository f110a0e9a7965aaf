#pragma once
// The map's factory hexes: how many red, blue and green factories each hex
// holds. Damage, capture and the owner's changes come with production.

#include <cstdint>

#include "world/site.h"

namespace veltrana {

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

  // The counts become those of Value's letters; damage, capture, usable and
  // lending counts and the production lost are cleared. Nothing for ftN or a
  // hex without an entry.
  void SetFactoryType(std::int32_t Column, std::int32_t Row, TFactoryTypes Value);
  std::int32_t GetFactoryCount(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesRed(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesBlue(std::int32_t Column, std::int32_t Row) const;
  std::int32_t GetFactoriesGreen(std::int32_t Column, std::int32_t Row) const;
  // The colour of factory F (0..2) of the hex: its red factories first,
  // then blue, then green; ftNone without an entry or for F above 2.
  TSingleFactoryTypes GetFactorySingleType(std::int32_t Column, std::int32_t Row,
                                           std::int32_t F) const;
  bool GetCaptured(std::int32_t Column, std::int32_t Row) const;
  void SetCaptured(std::int32_t Column, std::int32_t Row, bool Value);
  std::int32_t GetPrintedFactory(std::int32_t Column, std::int32_t Row) const;
  void SetPrintedFactory(std::int32_t Column, std::int32_t Row, std::int32_t Value);
};

}  // namespace veltrana
