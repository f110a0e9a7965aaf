/*
 * Tests the table of sea areas, from its two CSV files to the session that holds it. One file
 * gives each sea area its names, weather zone and box hexes, the other its neighbours; a failed
 * load leaves the table empty and shows one message. Adjacency then drives the range searches,
 * which return a set of sea areas and also leave the number of moves to each in the table's
 * Ranges, overwritten by the next search. The last tests resolve the names the rules use into ids
 * and check that the session receives a table only when the whole load succeeds.
 */
#include "world/sea_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "countries/major_country.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "game/file_name_checks.h"
#include "world/coast.h"
#include "world/map_queries.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using Hexes = std::vector<std::pair<int, int>>;

TSmallPoint SeaPoint(int c, int r) {
  return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

Hexes BoxesOf(const TSeaBoxSet& boxes, TSides side) {
  Hexes hexes;
  for (int k = 0; k < 5; ++k) hexes.emplace_back(boxes.Box(side, k).x, boxes.Box(side, k).y);
  return hexes;
}

const std::string kFixtures = std::string(VELTRANA_FIXTURES) + "/world";

TEST(SeaBoxes, EmptyBoxesAreLaidOutFromAlliedBoxZero) {
  struct Case {
    int row;
    Hexes allied, axis;
    std::pair<int, int> name;
  };
  // The name stands one column east and two rows below Allied box 0 in both cases, (100, 20)
  // giving (101, 22). Two rows down the parity is the same again, so it needs no shift for odd
  // rows.
  const Case cases[] = {
      {20,
       {{100, 20}, {101, 20}, {102, 20}, {103, 20}, {104, 20}},
       {{100, 21}, {101, 21}, {102, 21}, {103, 21}, {104, 21}},
       {101, 22}},
      // Below an odd row the Axis boxes sit one column further east.
      {21,
       {{100, 21}, {101, 21}, {102, 21}, {103, 21}, {104, 21}},
       {{101, 22}, {102, 22}, {103, 22}, {104, 22}, {105, 22}},
       {101, 23}},
  };
  for (const Case& c : cases) {
    TSeaBoxSet boxes;
    boxes.SetBox(TSides::sdAllied, 0, SeaPoint(100, c.row));
    // A box at (0, 0) counts as empty. The Axis boxes are not set at all, and their initial value
    // must count as empty as well.
    for (int k = 1; k < 5; ++k) boxes.SetBox(TSides::sdAllied, k, SeaPoint(0, 0));
    CompleteSeaBoxes(boxes);
    EXPECT_EQ(BoxesOf(boxes, TSides::sdAllied), c.allied);
    EXPECT_EQ(BoxesOf(boxes, TSides::sdAxis), c.axis);
    EXPECT_EQ(std::pair(int{boxes.NameLoc().x}, int{boxes.NameLoc().y}), c.name);
  }
}

TEST(SeaBoxes, GivenBoxesAndAMissingBoxZeroStayAsTheyAre) {
  TSeaBoxSet given;
  for (int k = 0; k < 5; ++k) {
    given.SetBox(TSides::sdAllied, k, SeaPoint(10 + k, 5));
    given.SetBox(TSides::sdAxis, k, SeaPoint(20 + k, 7));
  }
  TSeaBoxSet completed = given;
  CompleteSeaBoxes(completed);
  EXPECT_EQ(BoxesOf(completed, TSides::sdAxis), BoxesOf(given, TSides::sdAxis));
  // With every box given, nothing is laid out, and the name location is not derived either.
  EXPECT_EQ(completed.NameLoc(), SeaPoint(0, 0));

  TSeaBoxSet none;
  for (int k = 0; k < 5; ++k) {
    none.SetBox(TSides::sdAllied, k, SeaPoint(0, 0));
    none.SetBox(TSides::sdAxis, k, SeaPoint(0, 0));
  }
  // Allied box 0 is the anchor for all the others, so without it every box stays at (0, 0).
  CompleteSeaBoxes(none);
  EXPECT_EQ(BoxesOf(none, TSides::sdAxis), (Hexes(5, {0, 0})));
  EXPECT_EQ(BoxesOf(none, TSides::sdAllied), (Hexes(5, {0, 0})));
}

class SeaAreaLoadTest : public testing::SessionTest {
 protected:
  TSeaAreaTable table;

  // Writes the two files into a fresh folder and answers its path.
  std::string WriteFiles(const std::string& sea, const std::string& adjacency) {
    // The test's name and the number of folders made so far keep the paths apart, since one test
    // may call this many times.
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("veltrana_sea_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(folders_.size()));
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before a load reads it.
    std::ofstream(folder / "SEA.CSV") << sea;
    std::ofstream(folder / "ADJ.CSV") << adjacency;
    folders_.push_back(folder);
    return folder.string();
  }
  // Cleaning up here also covers a test that an ASSERT ends early.
  ~SeaAreaLoadTest() override {
    for (const auto& folder : folders_) std::filesystem::remove_all(folder);
  }

 private:
  std::vector<std::filesystem::path> folders_;
};

TEST_F(SeaAreaLoadTest, ReadsTheSeaAreasWithTheirBoxesAndAdjacency) {
  ASSERT_TRUE(table.LoadFromCSV(kFixtures + "/SEA.CSV", kFixtures + "/ADJ.CSV"));
  EXPECT_TRUE(messages().Shown().empty());
  ASSERT_EQ(table.Count(), 4);

  const TSeaArea& north = *table.GetItem(0);
  EXPECT_EQ(north.Name(), "North Sea");
  EXPECT_EQ(north.ShortName, "NS");
  EXPECT_EQ(north.GMapName, "North Sea");
  EXPECT_EQ(north.WeatherZone, TWeatherZones::wzNTemperate);
  EXPECT_EQ(north.CenterHex(), SeaPoint(180, 40));           // column first
  EXPECT_EQ(north.SeaBoxes().NameLoc(), SeaPoint(181, 38));  // row first
  EXPECT_EQ(BoxesOf(north.SeaBoxes(), TSides::sdAxis),
            (Hexes{{180, 41}, {181, 41}, {182, 41}, {183, 41}, {184, 41}}));
  EXPECT_EQ(north.SeaAreaGroup, 2);
  EXPECT_TRUE(north.GetAdjacent(1));
  EXPECT_TRUE(north.GetAdjacent(2));
  EXPECT_FALSE(north.GetAdjacent(3));
  for (const TSmallPoint hex : north.DefaultConvoyHex) EXPECT_EQ(hex, kNoHex);

  // Empty boxes completed from Allied box 0, on an even and on an odd row.
  EXPECT_EQ(BoxesOf(table.GetItem(1)->SeaBoxes(), TSides::sdAxis),
            (Hexes{{100, 21}, {101, 21}, {102, 21}, {103, 21}, {104, 21}}));
  EXPECT_EQ(BoxesOf(table.GetItem(2)->SeaBoxes(), TSides::sdAxis),
            (Hexes{{101, 22}, {102, 22}, {103, 22}, {104, 22}, {105, 22}}));
  EXPECT_EQ(table.GetItem(2)->SeaBoxes().NameLoc(), SeaPoint(101, 23));
  EXPECT_EQ(table.GetItem(2)->SeaAreaGroup, 0);  // empty group field
  // This sea area has no Allied box 0 to lay boxes out from, so its boxes stay empty and the load
  // still succeeds.
  EXPECT_EQ(BoxesOf(table.GetItem(3)->SeaBoxes(), TSides::sdAllied), (Hexes(5, {0, 0})));
  EXPECT_EQ(table.GetItem(3)->SeaAreaGroup, 3);
}

TEST_F(SeaAreaLoadTest, FindsSeaAreasAndBoxes) {
  ASSERT_TRUE(table.LoadFromCSV(kFixtures + "/SEA.CSV", kFixtures + "/ADJ.CSV"));
  EXPECT_EQ(table.FindSAID("Bay of Biscay"), 2);
  EXPECT_EQ(table.FindSAID("north sea"), -1);  // case counts
  EXPECT_EQ(table.FindData("Caspian Sea"), table.GetItem(3));
  EXPECT_EQ(table.FindData("Nowhere"), nullptr);

  // With true the list is sorted by name, with false it keeps the table's order. Each name carries
  // its sea area, so a sorted place can still be traced back to the table.
  const auto names = table.NameList(true);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0].first, "Baltic Sea");
  EXPECT_EQ(names[0].second, table.GetItem(1));
  EXPECT_EQ(names[3].first, "North Sea");
  EXPECT_EQ(table.NameList(false)[0].first, "North Sea");

  EXPECT_EQ(table.SeaAreaHex(0, 4, TSides::sdAllied), SeaPoint(184, 40));
  EXPECT_EQ(table.SeaAreaHex(0, 0, TSides::sdAxis), SeaPoint(180, 41));
  // Boxes run from 0 to 4 and this table's sea areas from 0 to 3; a number outside either range
  // gives kNoHex.
  EXPECT_EQ(table.SeaAreaHex(0, 5, TSides::sdAxis), kNoHex);
  EXPECT_EQ(table.SeaAreaHex(4, 0, TSides::sdAxis), kNoHex);
  EXPECT_EQ(table.SeaAreaHex(-1, 0, TSides::sdAxis), kNoHex);

  // Both start at values that the hit must replace, so the check proves they were written. A hex
  // that is no box leaves the number from the earlier hit, so a caller has to preset it to notice
  // a miss.
  std::int32_t box = 9;
  TSides side = TSides::sdNone;
  table.GetItem(0)->FindSeaBox(183, 41, box, side);
  EXPECT_EQ(box, 3);
  EXPECT_EQ(side, TSides::sdAxis);
  table.GetItem(0)->FindSeaBox(1, 1, box, side);
  EXPECT_EQ(box, 3);  // unchanged
}

TEST_F(SeaAreaLoadTest, BadInputFailsTheLoadNamingFileAndLine) {
  // A valid row with all its boxes empty. Cases that put it first have their fault in the second
  // row or in the adjacency file, which proves that the line is counted.
  const std::string good = "0,A,a,a,1,1,1,,,,,,,,,,,,,,,,,,,,,,,,1\n";
  struct Case {
    std::string sea, adjacency, file, where;
  };
  // Ids must rise from row to row and fit in a byte. The last field takes the rest of its line, so
  // a surplus "1,7" is read as one bad number. An adjacency row holds a name, a count and that
  // many ids: "A,2,0" promises two and gives one, so the second reads as empty. Each sea area
  // needs such a row, and each id in it must exist.
  const Case cases[] = {
      {"x,A,a,a,1,1,1,,,,,,,,,,,,,,,,,,,,,,,,1\n", "A,0\n", "SEA.CSV", "line 1: 'x'"},
      {good + "0,B,b,b,1,1,1,\n", "A,0\nB,0\n", "SEA.CSV", "line 2: sea area 0 stands after"},
      {good + "256,B,b,b,1,1,1,\n", "A,0\nB,0\n", "SEA.CSV", "line 2: sea area 256 is not"},
      {good + "1,B,b,b,9,1,1,\n", "A,0\nB,0\n", "SEA.CSV", "line 2: weather zone 9"},
      {good + "1,B,b,b,,1,1,\n", "A,0\nB,0\n", "SEA.CSV", "line 2: '' is not"},
      {"0,A,a,a,1,1,1,,,,,,,,,,,,,,,,,,,,,,,,1,7\n", "A,0\n", "SEA.CSV", "line 1: '1,7'"},
      {"0,A,a,a,1,1z,1,\n", "A,0\n", "SEA.CSV", "line 1: '1z'"},
      {good + "1,B,b,b,1,1,1,\n", "A,0\n", "ADJ.CSV", "line 2: the file ends"},
      {good, "A,two,1\n", "ADJ.CSV", "line 1: 'two'"},
      {good, "A,2,0\n", "ADJ.CSV", "line 1: '' is not"},
      {good, "A,1,3\n", "ADJ.CSV", "line 1: sea area 3 does not exist"},
  };
  for (const Case& c : cases) {
    const std::string folder = WriteFiles(c.sea, c.adjacency);
    TSeaAreaTable fresh;
    // Messages pile up over the cases, so the count before the load is what shows that a failure
    // adds exactly one.
    const std::size_t shownBefore = messages().Shown().size();
    EXPECT_FALSE(fresh.LoadFromCSV(folder + "/SEA.CSV", folder + "/ADJ.CSV")) << c.where;
    EXPECT_EQ(fresh.Count(), 0) << "nothing half-loaded";
    ASSERT_EQ(messages().Shown().size(), shownBefore + 1) << c.where;
    const std::string text = messages().Shown().back().text;
    EXPECT_EQ(messages().Shown().back().id, "world.load.failed");
    EXPECT_NE(text.find(c.file + ", " + c.where), std::string::npos) << text;
  }
  EXPECT_FALSE(table.LoadFromCSV(kFixtures + "/NONE.CSV", kFixtures + "/ADJ.CSV"));
  EXPECT_NE(messages().Shown().back().text.find("NONE.CSV: the file cannot be opened"),
            std::string::npos);
}

// Sea areas 0..5 in a chain 0-1-2-3-4, with 5 adjacent to 0 only.
class SeaAreaChain : public ::testing::Test {
 protected:
  TSeaAreaTable table;
  void SetUp() override {
    for (int i = 0; i < 6; ++i) {
      auto* seaArea = new TSeaArea("Sea " + std::to_string(i));
      seaArea->ID = static_cast<std::uint8_t>(i);
      table.Add(seaArea);
    }
    // All six sea areas must be in the table before any are linked, because SetAdjacent reaches
    // the neighbour through the table to set the link on its side too.
    for (int i = 0; i < 4; ++i) table.GetItem(i)->SetAdjacent(i + 1, true, table);
    table.GetItem(5)->SetAdjacent(0, true, table);
  }
};

TEST_F(SeaAreaChain, AdjacencyStaysSymmetric) {
  table.GetItem(3)->SetAdjacent(5, true, table);
  EXPECT_TRUE(table.GetItem(5)->GetAdjacent(3));
  table.GetItem(3)->SetAdjacent(5, true, table);  // already so: nothing
  // Sea areas 0 and 3; the repeated call above would make it three if it added a second entry.
  EXPECT_EQ(table.GetItem(5)->AdjacentSeaAreas().Count(), 2);
  // The link was made from 3 and is removed from 5, so either end can undo it for both.
  table.GetItem(5)->SetAdjacent(3, false, table);
  EXPECT_FALSE(table.GetItem(3)->GetAdjacent(5));
  EXPECT_TRUE(table.GetItem(0)->GetAdjacent(5));
}

TEST_F(SeaAreaChain, RangeFromAPortCountsTheFewestMoves) {
  const std::uint8_t port[] = {2};
  // A port's own sea area already costs one move, so a range of 0 reaches nothing.
  EXPECT_TRUE(table.SeaAreasRangeFromPort(0, port).none());
  const TSeaAreaSet one = table.SeaAreasRangeFromPort(1, port);
  EXPECT_EQ(one.count(), 1u);
  EXPECT_TRUE(one.test(2));
  // From sea area 2 the moves are 1 for itself, 2 for areas 1 and 3, and 3 for areas 0 and 4, five
  // in all.
  const TSeaAreaSet three = table.SeaAreasRangeFromPort(3, port);
  EXPECT_EQ(three.count(), 5u);
  EXPECT_EQ(table.Ranges[2], 1);
  EXPECT_EQ(table.Ranges[0], 3);
  EXPECT_EQ(table.Ranges[4], 3);
  EXPECT_EQ(table.Ranges[5], 255);  // four moves away
  const std::uint8_t twoPorts[] = {4, 5};
  // Each sea area takes its nearest port: 0 is next to 5 and 3 is next to 4, both two moves. Area
  // 1 would need three, and its 2 from the search before must not survive.
  table.SeaAreasRangeFromPort(2, twoPorts);
  EXPECT_EQ(table.Ranges[0], 2);
  EXPECT_EQ(table.Ranges[3], 2);
  EXPECT_EQ(table.Ranges[1], 255);
}

TCoastalData Coastal(int column, int row, std::vector<std::uint8_t> seaAreas) {
  TCoastalData data;
  data.Column = static_cast<std::int16_t>(column);
  data.Row = static_cast<std::int16_t>(row);
  // AdjacentTotal tells how many entries of Adjacent count, so it has to match what the loop fills
  // in.
  data.AdjacentTotal = static_cast<std::uint8_t>(seaAreas.size());
  for (std::size_t i = 0; i < seaAreas.size(); ++i) data.Adjacent[i] = seaAreas[i];
  return data;
}

// Coastal hexes on the chain: (10, 5) on sea area 0, (20, 5) on 4, (30, 6) on
// 2 and 3, (40, 7) on 5.
struct ChainMap : TMapQueries {
  TMajorCountry* control = nullptr;
  TGovernedArea* GetHexCountry(TSmallPoint) const override { return nullptr; }
  TGovernedArea* GetHexHomeCountry(TSmallPoint) const override { return nullptr; }
  // Only the hex in column 30 belongs to country 7, and only the one in column 10 can have a
  // controlling power. Each country filter below therefore picks a single hex.
  std::uint8_t GetHexCountryID(TSmallPoint Hex) const override { return Hex.x == 30 ? 7 : 8; }
  TMajorCountry* GetHexControlMajorPower(TSmallPoint Hex) const override {
    return Hex.x == 10 ? control : nullptr;
  }
  std::string GetCityPortNameProper(TSmallPoint) const override { return {}; }
  TMajorCountry* LocalMajorPower() const override { return nullptr; }
};

TEST_F(SeaAreaChain, RangesFromTheCoastalHexesThatPassAFilter) {
  TArrayOfCHexRows coast;
  coast.Add(Coastal(10, 5, {0}));
  coast.Add(Coastal(20, 5, {4}));
  coast.Add(Coastal(30, 6, {2, 3}));
  coast.Add(Coastal(40, 7, {5}));
  const auto ids = [](const TSeaAreaSet& set) {
    std::vector<int> found;
    for (int i = 0; i < 256; ++i) {
      if (set.test(static_cast<std::size_t>(i))) found.push_back(i);
    }
    return found;
  };

  EXPECT_EQ(ids(table.SeaAreasRangeFromPort(1, 30, 6, coast)), (std::vector<int>{2, 3}));
  EXPECT_TRUE(table.SeaAreasRangeFromPort(3, 31, 6, coast).none());  // not coastal
  // The port hex lies on sea area 0, and the second move adds its neighbours 1 and 5.
  EXPECT_EQ(ids(table.SeaAreasRangeFromPortHex(2, SeaPoint(10, 5), coast)),
            (std::vector<int>{0, 1, 5}));

  // Columns 15 to 35: the hexes on sea areas 4, 2 and 3; the fewest moves
  // from either.
  const std::uint32_t columns15to35 = SeaPoint(15, 35).Packed();
  EXPECT_EQ(ids(table.SeaAreasRangeFromPortColumnRange(2, columns15to35, coast)),
            (std::vector<int>{1, 2, 3, 4}));
  // Area 4 is a port's own sea area. Area 1 is one move beyond area 2, and area 0 would need a
  // third move, so it keeps 255.
  EXPECT_EQ(table.Ranges[4], 1);
  EXPECT_EQ(table.Ranges[1], 2);
  EXPECT_EQ(table.Ranges[0], 255);
  // The complement of the same range leaves columns 10 and 40, which lie on sea areas 0 and 5.
  EXPECT_EQ(ids(table.SeaAreasRangeFromPortNotColumnRange(1, columns15to35, coast)),
            (std::vector<int>{0, 5}));
  EXPECT_EQ(table.Ranges[2], 255);

  ChainMap map;
  EXPECT_EQ(ids(table.SeaAreasRangeFromPortCountry(1, 7, coast, map)), (std::vector<int>{2, 3}));
  TMajorCountry germany("Germany");
  map.control = &germany;
  EXPECT_EQ(ids(table.SeaAreasRangeFromPortControlCountry(1, &germany, coast, map)),
            (std::vector<int>{0}));
  // The filter still matches column 10, but a range of 0 reaches nothing, and the 1 that the
  // previous search left for area 0 is reset to 255.
  EXPECT_TRUE(table.SeaAreasRangeFromPortControlCountry(0, &germany, coast, map).none());
  EXPECT_EQ(table.Ranges[0], 255);
}

TEST_F(SeaAreaLoadTest, WeatherAndFullLocationsOfBoxes) {
  ASSERT_TRUE(table.LoadFromCSV(kFixtures + "/SEA.CSV", kFixtures + "/ADJ.CSV"));
  // Weather is kept by zone in the session, so the storm reaches sea area 0 through its zone while
  // area 2, in another zone, stays fine.
  session().weather[static_cast<std::size_t>(TWeatherZones::wzNTemperate)] = TWeatherTypes::wStorm;
  EXPECT_EQ(table.GetItem(0)->SeaAreaWeather(), TWeatherTypes::wStorm);
  EXPECT_EQ(table.GetItem(2)->SeaAreaWeather(), TWeatherTypes::wFine);

  const TUnitLocationFull axis3 = table.SeaAreaLocation(0, 3, TSides::sdAxis);
  EXPECT_EQ(axis3.UnitPlace, TUnitPlacement::upOnMap);
  EXPECT_TRUE(axis3.OnMap);
  EXPECT_TRUE(axis3.AtSea);
  EXPECT_FALSE(axis3.OnLand);
  EXPECT_EQ(axis3.Hex, SeaPoint(183, 41));
  EXPECT_EQ(std::pair(axis3.Column, axis3.Row), std::pair(183, 41));
  EXPECT_EQ(axis3.SeaAreaID, 0);
  EXPECT_EQ(axis3.Section, 3);
  // The reference hex is box 0 of the same side, whichever box was asked for; the Allied location
  // below refers to Allied box 0 in the same way.
  EXPECT_EQ(std::pair(axis3.RefCol, axis3.RefRow), std::pair(180, 41));  // Axis box 0
  const TUnitLocationFull allied = table.SeaAreaLocation(0, 2, TSides::sdAllied);
  EXPECT_EQ(std::pair(allied.RefCol, allied.RefRow), std::pair(180, 40));

  // Box 5 does not exist, so the location is neither at sea nor on land and its reference is (-1,
  // -1).
  const TUnitLocationFull none = table.SeaAreaLocation(0, 5, TSides::sdAxis);
  EXPECT_FALSE(none.AtSea);
  EXPECT_FALSE(none.OnLand);
  EXPECT_EQ(none.Hex, kNoHex);
  EXPECT_EQ(std::pair(none.RefCol, none.RefRow), std::pair(-1, -1));
}

TEST(SeaAreaIDs, EveryNameTheRulesUseMustBeFound) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  TSeaAreaTable table;
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    // Listed backwards, so that an id is not its place in the list of names.
    table.Add(new TSeaArea(TSeaAreaIDs::kNames[TSeaAreaIDs::kCount - 1 - i]));
  }
  TSeaAreaIDs ids;
  ASSERT_TRUE(InitSeaAreaIDs(table, "SEA.CSV", ids));
  // With the list reversed, the first name gets the last id, 55, and the last name gets 0.
  EXPECT_EQ(ids.Of("Antipodes"), 55);
  EXPECT_EQ(ids.Of("Western Mediterranean Sea"), 0);

  // The second space is enough to make the name unknown, since names must match exactly.
  table.FindData("North Sea")->SetName("North  Sea");
  TSeaAreaIDs before = ids;
  EXPECT_FALSE(InitSeaAreaIDs(table, "SEA.CSV", ids));
  // A failed search leaves the ids from the earlier success untouched.
  EXPECT_EQ(ids.ids, before.ids);
  ASSERT_EQ(computer.messages().Shown().size(), 1u);
  EXPECT_NE(computer.messages().Shown()[0].text.find("SEA.CSV, line 57: Cannot find sea area "
                                                     "\"North Sea\"."),
            std::string::npos);
}

TEST_F(SeaAreaLoadTest, TheSessionGetsOnlyAWholeLoad) {
  EXPECT_FALSE(LoadSeaAreas(session(), kFixtures + "/"));  // the fixture lacks most names
  EXPECT_EQ(session().seaAreas, nullptr);
  EXPECT_EQ(session().seaAreaIDs, nullptr);

  // Ids of the file with gaps: the table takes each sea area's index as id.
  std::string sea, adjacency;
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    // File ids are 0, 3, 6 and so on, and the adjacency rows use the same numbering. The last row
    // wraps round to id 0, so every neighbour named exists.
    sea += std::to_string(i * 3) + "," + TSeaAreaIDs::kNames[i] + ",s,g,0,1,1,\n";
    adjacency += "x,1," + std::to_string((i + 1) % TSeaAreaIDs::kCount * 3) + "\n";
  }
  ASSERT_TRUE(LoadSeaAreas(session(), WriteFiles(sea, adjacency) + "/"));
  ASSERT_NE(session().seaAreas, nullptr);
  EXPECT_EQ(session().seaAreas->Count(), 56);
  EXPECT_EQ(session().seaAreaIDs->Of("North Sea"), 37);
  const TSeaArea& northSea = *session().seaAreas->GetItem(37);
  EXPECT_EQ(northSea.ID, 37);
  // North Sea has file id 111 and names 114, which becomes index 38. Area 36 names North Sea in
  // its own row, yet the count stays 1: a load takes each row as written and adds no link in
  // return.
  ASSERT_EQ(northSea.AdjacentSeaAreas().Count(), 1);
  EXPECT_EQ(northSea.AdjacentSeaAreas().GetItem(0), 38);
}

TEST_F(SeaAreaLoadTest, FilesAreNamedAsTheRulesWriteThemAndCheckedFirst) {
  testing::TempFolder folder;
  std::string sea, adjacency;
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    sea += std::to_string(i) + "," + TSeaAreaIDs::kNames[i] + ",s,g,0,1,1,\r\n";
    adjacency += "x,0\r\n";
  }
  folder.AddFile("Data/Map Data/Standard Map SEA.CSV", sea);

  // The adjacency file is missing: its check tells the player, nothing loads.
  const std::string stem = folder.Str() + "\\data\\MAP DATA\\Standard Map ";
  EXPECT_FALSE(LoadSeaAreas(session(), stem));
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().id, file_check_ids::kFileNotFound);
  EXPECT_EQ(session().seaAreas, nullptr);

  folder.AddFile("Data/Map Data/Standard Map ADJ.CSV", adjacency);
  // The same stem now loads, and the rows ending in a carriage return and a line feed are read
  // like the plain ones.
  ASSERT_TRUE(LoadSeaAreas(session(), stem));
  EXPECT_EQ(session().seaAreas->GetItem(55)->Name(), "Western Mediterranean Sea");
}

}  // namespace
}  // namespace veltrana
