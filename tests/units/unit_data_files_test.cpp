// The unit data files: the four files of units and the three histories load
// in their order and formats; a damaged file is named with its line and
// leaves the session's units as they were; the writer's own layout.

#include "units/unit_data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../countries/country_fixture.h"
#include "game/options.h"
#include "support/temp_folder.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

namespace fs = std::filesystem;
using testing::fixture::Germany;

const std::string kUnitFiles = "Data/Unit Data/";

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UnitDataFiles : public testing::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    session().control.CreatingNewGame = true;
    CreateUnitStacks(session());
  }

  static std::string Fixture() { return std::string(VELTRANA_FIXTURES) + "/units"; }

  // A copy of the fixture files to damage.
  void CopyFixture() {
    for (const auto& entry : fs::directory_iterator(Fixture() + "/" + kUnitFiles)) {
      temp.AddFile(kUnitFiles + entry.path().filename().string(), Slurp(entry.path()));
    }
  }
  void Write(const std::string& name, const std::string& text) {
    temp.AddFile(kUnitFiles + name, text);
  }
  std::string Read(const std::string& name) const { return Slurp(temp.Path() / kUnitFiles / name); }

  TUnitTable& units() { return *session().gameUnits; }
  template <class T = TUnit>
  T& ById(int id) {
    const std::uint16_t position = units().UnitIDPosition(id);
    T* unit = dynamic_cast<T*>(position == 0 ? nullptr : units().GetItem(position - 1));
    EXPECT_NE(unit, nullptr) << "unit id " << id;
    return *unit;
  }

  testing::TempFolder temp;
};

TEST_F(UnitDataFiles, TheStandardFilesLoadEveryKindInFileOrder) {
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  // Air first, then land, naval and the synthetic-oil plants.
  const int order[] = {201, 202, 101, 102, 103, 104, 301, 302, 303, 304, 401, 402};
  ASSERT_EQ(units().Count(), 12);
  const TUnitStack& future = *UnitStacks(session()).FutureForcePoolStack;
  ASSERT_EQ(future.Count(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(units().GetItem(i)->UnitIDRead(), order[i]);
    EXPECT_EQ(units().UnitIDPosition(order[i]), i + 1);
    // Every new unit waits in the future force pool, in the order made.
    EXPECT_EQ(future.GetItem(i), units().GetItem(i));
    EXPECT_TRUE(units().GetItem(i)->InFutureForcePool);
  }
  EXPECT_EQ(loadStatus().Captions(),
            (std::vector<std::string>{"Loading Land Unit Data", "Loading Naval Unit Data",
                                      "Loading Special Unit Data"}));

  const auto& infantry = ById<TLandUnit>(101);
  EXPECT_EQ(infantry.Name(), "7th Infantry");
  EXPECT_EQ(infantry.AbbreviatedName, "7 Inf");
  EXPECT_EQ(infantry.Country(), Germany);
  EXPECT_EQ(infantry.Year(), 1939);
  EXPECT_EQ(infantry.Combat(), 4);
  EXPECT_EQ(infantry.Move(), 3);
  EXPECT_EQ(infantry.Reorg(), 1);
  EXPECT_TRUE(infantry.Elite());
  EXPECT_FALSE(infantry.Heavy());
  // An anti-tank row takes column 13 and passes over 11 and 12.
  const auto& antiTank = ById<TLandUnit>(102);
  EXPECT_EQ(antiTank.AntiTank(), TLandAntiTank::latAttDef);
  EXPECT_FALSE(antiTank.Elite());
  const auto& volunteers = ById<TLandUnit>(103);
  EXPECT_TRUE(volunteers.Small());
  EXPECT_EQ(volunteers.Reserve(), TLandReserve::lrCBV);
  EXPECT_EQ(volunteers.CityColumn(), 55);
  EXPECT_EQ(volunteers.CityRow(), 30);
  const auto& militia = ById<TLandUnit>(104);
  EXPECT_EQ(militia.Reserve(), TLandReserve::lrWar);
  EXPECT_EQ(militia.ReserveCountry(), 6);

  // A fighter moves by column 24, a carrier plane by column 25.
  const auto& fighter = ById<TAirUnit>(201);
  EXPECT_EQ(fighter.Move(), 3);
  EXPECT_EQ(fighter.Range(), 4);
  EXPECT_EQ(fighter.FLendLeaseSource, 0);
  const auto& zero = ById<TAirUnit>(202);
  EXPECT_EQ(zero.Class1(), 4);
  EXPECT_EQ(zero.ClassChanges(), 1);
  EXPECT_EQ(zero.ClassYear2(), 1942);
  EXPECT_EQ(zero.ClassClass2(), 5);
  EXPECT_EQ(zero.BaseCost(), 2);
  EXPECT_EQ(zero.FLendLeaseSource, 15);

  const auto& bismarck = ById<TNavalUnit>(301);
  EXPECT_EQ(bismarck.StoredAttack(), 9);
  EXPECT_EQ(bismarck.Defense(), 10);
  EXPECT_EQ(bismarck.Bombardment(), 3);
  EXPECT_TRUE(bismarck.Sunk());
  EXPECT_EQ(bismarck.SunkDay(), 27);
  EXPECT_EQ(bismarck.SunkMonth(), 5);
  EXPECT_EQ(bismarck.SunkYear(), 1941);
  EXPECT_EQ(ById<TNavalUnit>(304).Convoy(), 3);
  // Without Seawrack a flying submarine's capacity is not kept.
  EXPECT_EQ(ById<TNavalUnit>(303).Bombardment(), 0);

  const auto& leuna = ById<TSyntheticOilUnit>(401);
  EXPECT_EQ(leuna.Name(), "Leuna");
  EXPECT_EQ(leuna.BuildCost, 3);
  EXPECT_EQ(leuna.NewLocationHex, (TSmallPoint{0, 0}));
  EXPECT_EQ(ById<TSyntheticOilUnit>(402).NewLocationHex, (TSmallPoint{80, 40}));

  // Continuation lines join with a blank; a header followed directly by
  // another leaves the unit's history as it was.
  EXPECT_EQ(infantry.History, " Formed in Munich. Fought in Poland.");
  EXPECT_EQ(antiTank.History, "");
  EXPECT_EQ(volunteers.History, " Raised in London.");
  EXPECT_EQ(fighter.History, "The Emil.");
  EXPECT_EQ(zero.History, "The Zero.");
  EXPECT_EQ(bismarck.History, "Sunk in May 1941.");
  EXPECT_EQ(ById(304).History, "Merchant ships.");
}

TEST_F(UnitDataFiles, AFlyingSubmarineKeepsItsCapacityUnderSeawrack) {
  SetOption(TOptionalRule::Seawrack, true);
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  EXPECT_EQ(ById<TNavalUnit>(303).Bombardment(), 2);
}

TEST_F(UnitDataFiles, FileNamesTakeTheNameUpToItsFirstPeriod) {
  EXPECT_EQ(UnitDataFileName("Standard Units .CSV", "LND.CSV"), "Standard Units LND.CSV");
  EXPECT_EQ(UnitDataFileName("Units", "AIR.CSV"), "UnitsAIR.CSV");
  EXPECT_EQ(UnitDataFileName("C:\\Game\\Data\\Unit Data\\Standard Units .CSV", "NAV.CSV"),
            "C:\\Game\\Data\\Unit Data\\Standard Units NAV.CSV");
  // A period in a folder is not the file's.
  EXPECT_EQ(UnitDataFileName("/home/a.b/Units.v2.CSV", "SPC.CSV"), "/home/a.b/UnitsSPC.CSV");
}

TEST_F(UnitDataFiles, AShortRowRepeatsItsLastColumn) {
  CopyFixture();
  // Reserve 3 (brought in by a war): column 17 is column 15 read again.
  Write("Standard Units LND.CSV", "105,0,2,Short,S,1939,0,3,2,1,0,0,,3,7\r\n");
  Write("KROV Land.txt", "[105] S] Short.\r\n");
  ASSERT_TRUE(LoadGameUnits(session(), temp.Str()));
  EXPECT_EQ(ById<TLandUnit>(105).ReserveCountry(), 7);
}

TEST_F(UnitDataFiles, ADamagedFileIsNamedWithItsLineAndNoUnitIsKept) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;
    std::string where;
  };
  const Case cases[] = {
      {"not a number", "Standard Units LND.CSV",
       "101,0,2,Inf,I,1939,0,4,3,1,1,0,,0,,,\r\n102,0,2,Inf,I,1939,0,x,3,1,1,0,,0,,,\r\n",
       "Standard Units LND.CSV, line 2: column 8"},
      {"id 0", "Standard Units AIR.CSV",
       "0,54,2,F,F,1939,0,5,0,0,1,0,4,0,0,0,0,0,0,0,0,0,0,3,6,0,0,0,0,0,3,\r\n",
       "Standard Units AIR.CSV, line 1: column 1"},
      {"id past 8050", "Standard Units NAV.CSV",
       "8051,41,2,B,B,1940,0,9,1,10,4,6,4,3,0,0,0,0,0,0,3,0,2,0,0,0,0,0,0,0\r\n",
       "Standard Units NAV.CSV, line 1: column 1"},
      // An air row with a bad column no longer stops quietly half read.
      {"bad air column", "Standard Units AIR.CSV",
       "201,54,2,F,F,1939,0,5,0,0,1,0,r,0,0,0,0,0,0,0,0,0,0,3,6,0,0,0,0,0,3,\r\n",
       "Standard Units AIR.CSV, line 1: column 13"},
      {"a ship in the land file", "Standard Units LND.CSV",
       "101,41,2,B,B,1939,0,4,3,1,1,0,,0,,,\r\n", "Standard Units LND.CSV, line 1: column 2"},
      {"an id given twice", "Standard Units SPC.CSV", "101,61,2,Leuna,L,1939,3,,\r\n",
       "Standard Units SPC.CSV, line 1: unit id 101 is given twice"},
      {"text before the first unit", "KROV Land.txt", "Preface\r\n[101] x] Text\r\n",
       "KROV Land.txt, line 2: text stands before the first unit"},
      {"a header naming no unit", "KROV Air.txt", "[201] [F]Text\r\n[999] [G]More\r\n",
       "KROV Air.txt, line 2: no unit has the id 999"},
      {"a header without an id", "KROV Naval.txt", "[Bismarck]Text\r\n",
       "KROV Naval.txt, line 1: the header names no unit id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyFixture();
    Write(c.file, c.text);
    messages().ClearShown();
    auto* kept = new TUnitTable();
    session().gameUnits.reset(kept);
    EXPECT_FALSE(LoadGameUnits(session(), temp.Str()));
    ASSERT_EQ(messages().Shown().size(), 1u);
    EXPECT_EQ(messages().Shown()[0].id, unit_data_ids::kDamaged);
    EXPECT_NE(messages().Shown()[0].text.find(c.where), std::string::npos)
        << messages().Shown()[0].text;
    EXPECT_EQ(session().gameUnits.get(), kept);
    // The units made before the damage went with their table.
    EXPECT_EQ(UnitStacks(session()).FutureForcePoolStack->Count(), 0);
  }
}

TEST_F(UnitDataFiles, ANewGameTakesTheCounterPictureWordOfTheOldOne) {
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  ById(201).SetFromColumn(77);
  ById(101).SetFromColumn(77);
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  EXPECT_EQ(ById(201).FromColumn(), 77);
  // Land units start afresh.
  EXPECT_EQ(ById(101).FromColumn(), 0);
  EXPECT_EQ(UnitStacks(session()).FutureForcePoolStack->Count(), 12);
}

TEST_F(UnitDataFiles, TheWriterUsesALayoutOfItsOwn) {
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  temp.AddFolder("out");
  ASSERT_TRUE(units().WriteUnitCSV(temp.Str() + "/out/Dump.CSV"));
  const auto lines = [&](const std::string& name) { return Slurp(temp.Path() / "out" / name); };
  // Table position, type, country, name and year; then the kind's columns.
  EXPECT_EQ(lines("DumpLND.CSV").substr(0, 44), "2,0,2,7th Infantry,1939,0,4,3,1,1,0,,0,,,,\r\n");
  EXPECT_EQ(lines("DumpSPC.CSV"), "10,61,2,Leuna,1939,,3,0,0\r\n11,61,2,Poelitz,1940,,4,80,40\r\n");
  EXPECT_EQ(lines("DumpLDR.CSV"), "");
  const std::string naval = lines("DumpNAV.CSV");
  EXPECT_EQ(naval.substr(0, naval.find("\r\n")),
            "6,41,2,Bismarck,1940,0,9,1,10,4,6,4,3,3,3,0,0,0,0,3,0,2,0,0,0,-1,27,5,1941");
  for (const auto& entry : fs::directory_iterator(temp.Path() / "out")) {
    EXPECT_NE(entry.path().extension(), ".tmp");
  }
}

// A militia whose country has no city of its name is named with its file
// and line as the units load, on the trace; the load goes on.
TEST_F(UnitDataFiles, AMilitiaWithoutItsCityIsReportedWithFileAndLine) {
  session().map = std::make_unique<TMap>();
  session().map->Bind(session().countries.get(), nullptr);
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  EXPECT_TRUE(trace().Has("[Unit data]: Standard Units LND.CSV, line 4: the militia unit Moscow "
                          "has no city of that name in USSR."))
      << (trace().lines.empty() ? std::string() : trace().lines.back());
  EXPECT_TRUE(messages().Shown().empty());

  // With Moscow on the map, in the USSR, nothing is said.
  trace().lines.clear();
  TMap& map = *session().map;
  map.SetTerrain(80, 30, TTerrainTypes::teClear);
  map.SetHexCountryID(80, 30, testing::fixture::USSR);
  map.SetCity(80, 30, TCityTypes::cyCity);
  map.SetCityPortLabel(80, 30, map.AddLabel(new TMapLabel("MOSCOW", 80, 30, 0, 0, 0, 0, 0, 0, 8, 0)));
  map.FCityList.Add(TSiteClass::City, 80, 30, nullptr);
  ASSERT_TRUE(LoadGameUnits(session(), Fixture()));
  EXPECT_FALSE(trace().Has("[Unit data]"));
}

}  // namespace
}  // namespace veltrana
