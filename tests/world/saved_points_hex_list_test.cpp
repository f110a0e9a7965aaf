// Hexes in the order the player reads them.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "countries/major_country.h"
#include "world/hex_list.h"
#include "world/map_queries.h"

namespace veltrana {
namespace {

// Answers the list's questions from a table filled by the test. The lookups use at(), which throws
// for a hex not entered, so each hex needs its entry before the list asks about it.
struct NamedHexes : TMapQueries {
  std::map<std::pair<int, int>, std::pair<TGovernedArea*, std::string>> hexes;
  TMajorCountry* local = nullptr;

  TGovernedArea* GetHexCountry(TSmallPoint Hex) const override { return GetHexHomeCountry(Hex); }
  TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const override {
    return hexes.at({Hex.x, Hex.y}).first;
  }
  std::uint8_t GetHexCountryID(TSmallPoint) const override { return 255; }
  TMajorCountry* GetHexControlMajorPower(TSmallPoint) const override { return nullptr; }
  std::string GetCityPortNameProper(TSmallPoint Hex) const override {
    return hexes.at({Hex.x, Hex.y}).second;
  }
  TMajorCountry* LocalMajorPower() const override { return local; }
};

TEST(SavedPointsHexList, LocalPowerFirstThenByCountryAndPlaceNames) {
  TMajorCountry germany("Germany"), italy("Italy");
  TMinorCountry austria("Austria");
  NamedHexes map;
  map.local = &italy;
  // The two UTF-8 bytes of the capital U with umlaut stand in a literal of their own, since the
  // hex escape would otherwise run on into the letters "be", which are hex digits too.
  map.hexes = {
      {{1, 1}, {&germany, "berlin"}},
      {{2, 1}, {&germany, "Zwickau"}},
      {{3, 1}, {&austria, "Wien"}},
      {{4, 1}, {&italy, "Roma"}},
      {{5, 1}, {&italy, "Milano"}},
      {{6, 1},
       {&germany,
        "\xC3\x9C"
        "berlingen"}},
  };
  TSavedPointsHexList list(map);
  for (int column = 1; column <= 6; ++column) list.Add(column, 1);
  list.Add(4, 1);  // the same hex again stands beside it

  std::vector<int> columns;
  for (std::int32_t i = 0; i < list.Count(); ++i) columns.push_back(list.GetItem(i).x);
  // Character codes: capitals before small letters, bytes above 127 last.
  EXPECT_EQ(columns, (std::vector<int>{5, 4, 4, 3, 2, 1, 6}));
}

}  // namespace
}  // namespace veltrana
