#pragma once
// Lists of map hexes that the rules build and search: the general sorted hex
// list with its two area fillers, a table of hex lists, a hex-keyed table of
// small values and the per-power list of hexes where submarines started.

#include <cstdint>
#include <span>

#include "tables/pointer_table.h"
#include "tables/typed_tables.h"

namespace veltrana {

class TWithinRangeContext;
class TMapQueries;

// Ordered by packed hex (row, then column); equal hexes may stand side by side.
class THexList : public TSmallPointTable {
 public:
  THexList();
  // CreateList: a list of the given hexes.
  explicit THexList(std::span<const TSmallPoint> Hexes);

  std::int32_t AddHex(TSmallPoint Hex) { return TSmallPointTable::Add(Hex); }
  std::int32_t Add(std::int32_t Column, std::int32_t Row) {
    return TSmallPointTable::Add(Column, Row);
  }
  void AddHexes(std::span<const TSmallPoint> Hexes);
  // A sorted list: the hex still goes to its sorted place.
  std::int32_t InsertHex(std::int32_t Index, TSmallPoint Hex) { return Insert(Index, Hex); }
  std::int32_t Insert(std::int32_t Index, std::int32_t Column, std::int32_t Row);
  using TSmallPointTable::Insert;

  // Scans from the front; Index is -1 when the hex is absent.
  bool Search(std::int32_t Column, std::int32_t Row) const;
  bool SearchHex(TSmallPoint Hex) const { return Search(Hex.x, Hex.y); }
  bool SearchHexIndex(TSmallPoint Hex, std::int32_t& Index) const;
  bool SearchIndex(std::int32_t Column, std::int32_t Row, std::int32_t& Index) const;
  using TSmallPointTable::Search;

  // Deletes the first item equal to the hex, if any.
  void DeleteHex(TSmallPoint Hex);
  void DeleteHex(std::int32_t Column, std::int32_t Row);

  // Every map hex within Distance steps of Start, the columns wrapping east to
  // west. Rows off the map are left out, and the start hex is listed once:
  // always when Distance > 0, and at Distance 0 only with IncludeStart.
  void ComputeDistance(TSmallPoint Start, std::int32_t Distance, bool IncludeStart);

  // Flood fill: every map hex reachable from Start in at most Range steps,
  // not entering hexes neutral to CheckingCountry (255: none). With
  // UseFunction it stops at the first new hex that passes the destination
  // test and answers true. IncludeStart is not read.
  bool ComputeWithinRange(TSmallPoint Start, std::uint8_t CheckingCountry, std::int32_t Range,
                          bool IncludeStart, bool UseFunction, TWithinRangeContext& Context);
};

// What a range search asks of the map, the countries and the movement rules.
class TWithinRangeContext {
 public:
  virtual ~TWithinRangeContext() = default;

  struct TPlace {
    bool AtSea = false;  // in a sea area
    bool OnMap = false;  // on a map hex
    std::uint8_t SeaAreaID = 255;
  };
  virtual TPlace StartPlace(TSmallPoint Start) = 0;
  // The sea area's edge hexes, in their order.
  virtual const THexList& EdgeHexes(std::uint8_t SeaAreaID) = 0;
  virtual bool CountryNeutralHex(std::uint8_t Country, TSmallPoint Hex) = 0;
  // Whether the unit under consideration may use the hex as its destination.
  virtual bool DestinationTest(TSmallPoint Hex) = 0;
};

// Hexes in the order the player reads them: those of one home country by
// city or port name, the local major power's first, the others by the name of
// their home country. Names compare by character codes.
class TSavedPointsHexList : public THexList {
 public:
  explicit TSavedPointsHexList(const TMapQueries& Map) : FMap(Map) {}
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

 private:
  const TMapQueries& FMap;
};

// Owns its lists.
class THexListTable : public TObjectTable<THexList> {};

// A hex and one small value read as a byte, a Boolean, a word or an integer.
struct TUtilHexRecord {
  TSmallPoint UHex;
  std::int32_t I = 0;  // B, Bool and W are its low bytes

  std::uint8_t B() const { return static_cast<std::uint8_t>(I & 0xFF); }
  bool Bool() const { return B() != 0; }
  std::uint16_t W() const { return static_cast<std::uint16_t>(I & 0xFFFF); }
};

// Sorted by hex, one record per hex: a second Add of a hex raises
// ETableDuplicate.
class TUtilHexes : public TRecordTable<TUtilHexRecord> {
 public:
  TUtilHexes();
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  std::int32_t Add(TSmallPoint Hex, std::uint8_t AB);
  std::int32_t Add(TSmallPoint Hex, bool ABool);
  std::int32_t Add(TSmallPoint Hex, std::uint16_t AW);
  std::int32_t Add(TSmallPoint Hex, std::int32_t AI);

  // Data is zero (false) when the hex is absent.
  bool SearchForData(TSmallPoint Hex, std::uint8_t& Data) const;
  bool SearchForData(TSmallPoint Hex, bool& Data) const;
  bool SearchForData(TSmallPoint Hex, std::uint16_t& Data) const;
  bool SearchForData(TSmallPoint Hex, std::int32_t& Data) const;

 private:
  std::int32_t AddValue(TSmallPoint Hex, std::int32_t Value);
  const TUtilHexRecord* Find(TSmallPoint Hex) const;
};

struct TSubStartingHex {
  std::int16_t Column = 0;
  std::int16_t Row = 0;
  std::uint8_t Count = 0;
  std::uint8_t Filler[3] = {};
};

// The hexes where a power's submarines started a move, each with the number
// of submarines that did.
class TSubStartingHexList : public TRecordTable<TSubStartingHex> {
 public:
  TSubStartingHexList() { SetSorted(true); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  void Add(std::int32_t AColumn, std::int32_t ARow);
  void Delete(std::int32_t DColumn, std::int32_t DRow);
  bool Find(std::int32_t SColumn, std::int32_t SRow) const;

 private:
  bool IndexOfHex(std::int32_t Column, std::int32_t Row, std::int32_t& Index) const;
};

}  // namespace veltrana
