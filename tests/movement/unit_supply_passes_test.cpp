// The passes over every stack: who searches, who shares a search, who is
// exempt, who is tried again in the second pass, and what a path kept from
// an earlier recompute must still satisfy (validation link by link).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "movement/supply_validation.h"
#include "game/unit_supply_passes.h"
#include "game/unit_supply_search.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "supply_fixture.h"
#include "support/temp_folder.h"
#include "units/unit_stack.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// Gives the pass tests a block of German land and helpers that place sources and leaders in it.
// Some tests run the passes and look at statuses, paths and connection counts; others build a
// connection by hand and hand it to the validation, with no search involved.
class UnitSupplyPassesTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    // Columns and rows 10 to 30 become German, 21 by 21 hexes, and the German units and sources of
    // the tests stand inside this block.
    for (std::int32_t c = 10; c <= 30; ++c)
      for (std::int32_t r = 10; r <= 30; ++r) Own(c, r, Germany);
  }
  std::int32_t Source(std::int32_t Column, std::int32_t Row, bool Primary = true) {
    TSupply_Source& source = tables().Sources.Create(tables().Paths, "City", Column, Row, -1,
                                                     major(MC::mcGermany), Primary);
    // Only a primary source is entered in Germany's list of primary supply cities; a secondary one
    // exists in the source table alone and is reached by its index.
    if (Primary) major(MC::mcGermany)->PriSupCities.Add(source.MasterIndex);
    return source.MasterIndex;
  }
  TLandUnit* Leader(std::int32_t Column, std::int32_t Row, TCountryID Country = Germany) {
    return Unit(TUnitType::utLeader, Column, Row, Country);
  }
  // A basic link of n hexes east from the hex, to a primary source at its end.
  std::int32_t Line(TSmallPoint From, int Hexes, TSupplyLinkTypes Kind) {
    TSmallPoint hex = From;
    std::vector<TLinkHex> hexes;
    for (int i = 0; i < Hexes; ++i) {
      // The start hex carries 6 and every later one carries 3, the same number that AdjacentHex is
      // given to step on. The third value counts the hexes from 0.
      hexes.push_back({hex.x, hex.y, i, static_cast<std::uint8_t>(i == 0 ? 6 : 3)});
      // No step is taken after the last hex, so the variable ends on the link's final hex and the
      // source is created there. Five hexes thus mean four steps.
      if (i + 1 < Hexes) hex = TMap::AdjacentHex(hex.x, hex.y, 3);
    }
    const std::int32_t source = Source(hex.x, hex.y);
    TSupplyConnection& conn =
        tables().Connections.Add(TConnectionTypes::ptUnitPrimary, source, false);
    TSupplyLink& link =
        conn.Links.Add(Kind, {TNodeTypes::nodUnit, From.x, From.y},
                       {TNodeTypes::nodCityPrimary, hex.x, hex.y}, TSupplyTypes::sptPrimary, true);
    link.LandLink->assign(hexes.begin(), hexes.end());
    // The connection was just appended, so its index is the count less one. Callers keep this
    // index, not the reference.
    return tables().Connections.Count() - 1;
  }
  // Wraps the connection in a path that belongs to no unit and validates it for Germany. Start is
  // where the unit is said to stand, and it need not be where the link begins.
  bool Validate(std::int32_t Connection, std::int32_t Range, TSmallPoint Start) {
    TSupplyPath path;
    path.Defined = true;
    path.Connection = Connection;
    return ValidateSupplyPath(session(), path, *major(MC::mcGermany), false, Range, Start);
  }
  bool InSupply(const TUnit& U) { return U.SupplyStatus() == TSupplyStatus::ussInSupply; }
};

TEST_F(UnitSupplyPassesTest, UnitsOfOneCountryInAHexSearchOnce) {
  const std::int32_t source = Source(22, 20);
  TLandUnit* a = Leader(20, 20);
  TLandUnit* b = Leader(20, 20);
  TLandUnit* c = Leader(20, 20);
  // All three start out of supply, so the status checked below must have been set by the pass.
  for (TUnit* u : {static_cast<TUnit*>(a), static_cast<TUnit*>(b), static_cast<TUnit*>(c)})
    u->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  FindSupplyForAllUnits(session(), true);
  // A search that finds a path adds a connection; one connection for three units shows that two of
  // them took over the first one's result.
  EXPECT_EQ(tables().Connections.Count(), 1);
  // The stack may be null if no unit was entered for the source, so this is asserted before its
  // count is read.
  const TUnitStack* supplied = tables().Sources.GetItem(source)->SuppliedUnitsPrime.Peek();
  ASSERT_NE(supplied, nullptr);
  EXPECT_EQ(supplied->Count(), 3);
  for (TUnit* u : {static_cast<TUnit*>(a), static_cast<TUnit*>(b), static_cast<TUnit*>(c)}) {
    EXPECT_TRUE(InSupply(*u));
    EXPECT_TRUE(PathOf(*u).Defined);
    EXPECT_EQ(PathOf(*u).Connection, 0);
  }
  EXPECT_EQ(tables().Connections.GetItem(0)->SuppliedUnits.Peek()->Count(), 3);
}

TEST_F(UnitSupplyPassesTest, AMinorsUnitIsTriedAgainInTheSecondPass) {
  for (std::int32_t c = 40; c <= 46; ++c)
    for (std::int32_t r = 10; r <= 16; ++r) Own(c, r, Poland);
  // Poland gets a controlling major power other than Germany, so the two units here belong to
  // different sides of the search.
  minor(Poland)->SetControllingMajorPower(major(MC::mcFrance));
  Source(28, 28);  // far from both
  TLandUnit* german = Leader(12, 12);
  TLandUnit* polish = Leader(43, 13, Poland);
  FindSupplyForAllUnits(session(), true);
  EXPECT_FALSE(InSupply(*german));
  EXPECT_FALSE(InSupply(*polish));
  // FindPath says whether the unit is still to be tried. The failed first pass clears it for the
  // major power's unit and leaves it set for the minor's.
  EXPECT_FALSE(PathOf(*german).FindPath);
  EXPECT_TRUE(PathOf(*polish).FindPath);
  EXPECT_TRUE(major(MC::mcGermany)->OOSUnits.UnitInStack(german));
  EXPECT_TRUE(minor(Poland)->OOSUnits.UnitInStack(polish));
  // Sources next to both before the second pass: only the Polish unit
  // searches again and finds one.
  Source(13, 12);
  // The Source helper creates sources for Germany, so the Polish one is made by hand and entered
  // in Poland's own list of primary cities.
  TSupply_Source& krakow =
      tables().Sources.Create(tables().Paths, "City", 44, 13, -1, minor(Poland), true);
  minor(Poland)->PriSupCities.Add(krakow.MasterIndex);
  FindSupplyForAllUnits(session(), false);
  EXPECT_FALSE(PathOf(*polish).FindPath);
  EXPECT_TRUE(InSupply(*polish));
  // A German source now lies next to this unit, yet it stays out of supply because its FindPath
  // was cleared and the second pass leaves it alone.
  EXPECT_FALSE(InSupply(*german));
}

TEST_F(UnitSupplyPassesTest, GermanAndSSUnitsShareASearch) {
  auto* ss = AddCountry<TMinorCountry>("German SS");
  ss->SetControllingMajorPower(major(MC::mcGermany));
  Source(22, 20);
  for (bool ssFirst : {false, true}) {
    SCOPED_TRACE(ssFirst ? "SS first" : "German first");
    // The second round uses row 24 because the units of the first round still stand in row 20 and
    // would join the same hex.
    const std::int32_t row = ssFirst ? 24 : 20;
    if (ssFirst) Source(22, row);
    TLandUnit* first = Leader(20, row, ssFirst ? ss->ID : Germany);
    TLandUnit* second = Leader(20, row, ssFirst ? Germany : ss->ID);
    const std::int32_t before = tables().Connections.Count();
    FindSupplyForAllUnits(session(), true);
    // The second round's pass meets the first round's units again, yet the count rises by just
    // one: the new pair shares one search and the old pair adds none.
    EXPECT_EQ(tables().Connections.Count(), before + 1);
    EXPECT_TRUE(InSupply(*first));
    EXPECT_TRUE(InSupply(*second));
    EXPECT_EQ(PathOf(*second).Connection, PathOf(*first).Connection);
  }
}

TEST_F(UnitSupplyPassesTest, NoUnitIsSearchedWhileANavalStackIsRebuilt) {
  Source(22, 20);
  TLandUnit* unit = Leader(20, 20);
  TLandUnit* invading = Unit(TUnitType::utInfantry, 20, 20, Germany);
  invading->SetInvading(true);
  invading->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  tables().NavalStackRebuild = true;
  FindSupplyForAllUnits(session(), true);
  EXPECT_EQ(tables().Connections.Count(), 0);
  EXPECT_FALSE(InSupply(*unit));
  // The exempt unit is settled without a search, so the flag that holds back searches does not
  // keep it from being put in supply.
  EXPECT_TRUE(InSupply(*invading));
  // With the flag down the same call finds the source, so the pass held back before did not mark
  // the unit as finished.
  tables().NavalStackRebuild = false;
  FindSupplyForAllUnits(session(), true);
  EXPECT_TRUE(InSupply(*unit));
}

TEST_F(UnitSupplyPassesTest, AnExemptUnitIsInSupplyWithoutASearch) {
  // This test creates no source at all, so being in supply at the end can't come from a path.
  TLandUnit* invading = Unit(TUnitType::utInfantry, 20, 20, Germany);
  invading->SetInvading(true);
  invading->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  FindSupplyForAllUnits(session(), true);
  EXPECT_TRUE(InSupply(*invading));
  EXPECT_EQ(tables().Connections.Count(), 0);
  EXPECT_TRUE(SupplyExemptUnit(session(), *invading));
}

// A kept path that still validates stays, in a restore as in play (the
// restore's kept paths are those its file gave); one not defined is
// searched.
TEST_F(UnitSupplyPassesTest, AKeptPathStaysAlsoInARestore) {
  Source(22, 20);
  TLandUnit* unit = Leader(20, 20);
  FindSupplyForAllUnits(session(), true);
  ASSERT_EQ(PathOf(*unit).Connection, 0);
  for (const bool restoring : {false, true}) {
    SCOPED_TRACE(restoring);
    // The pass above has dealt with the unit, so it is marked for another try; otherwise the call
    // would not show that the old path is checked and kept.
    PathOf(*unit).FindPath = true;
    session().control.RestoringGame = restoring;
    EXPECT_TRUE(FindSupplyPathU(*unit, true, nullptr, unit->Column(), unit->Row()));
    session().control.RestoringGame = false;
    EXPECT_EQ(tables().Connections.Count(), 1);
    EXPECT_EQ(PathOf(*unit).Connection, 0);
  }
  // A restore of a file that kept no path for the unit searches it.
  PathOf(*unit).Defined = false;
  session().control.RestoringGame = true;
  EXPECT_TRUE(FindSupplyPathU(*unit, true, nullptr, unit->Column(), unit->Row()));
  session().control.RestoringGame = false;
  // The search adds a new connection, number 1, and does not go back to connection 0, although
  // that one still leads to the same source.
  EXPECT_EQ(tables().Connections.Count(), 2);
  EXPECT_EQ(PathOf(*unit).Connection, 1);
}

// A recompute records every unit it settles (record 40, a transaction
// each), exempt units in both passes; the lines are in the record log when
// it returns, and only a hex where a status changed is redrawn.
TEST_F(UnitSupplyPassesTest, ARecomputeLogsItsRecordsAndRedrawsOnlyChangedHexes) {
  testing::TempFolder folder;
  // The folder must be set before the log's name is formed, so that the log is written inside the
  // temporary folder.
  program().userFolder = folder.Str();
  FormRecordLogFileName(session());
  // OpenRecordLog answers false when the log is open and ready, which is why the test goes on only
  // after false.
  ASSERT_FALSE(OpenRecordLog(session()));
  Source(22, 20);
  TLandUnit* kept = Leader(20, 20);  // in supply, and found again
  TLandUnit* stays = Leader(12, 28);  // out of supply, and found nothing
  TLandUnit* lost = Leader(26, 12);   // in supply, and found nothing
  TLandUnit* exempt = Unit(TUnitType::utInfantry, 14, 14, Germany);
  exempt->SetInvading(true);
  stays->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  for (TUnit* u : {static_cast<TUnit*>(kept), static_cast<TUnit*>(lost),
                   static_cast<TUnit*>(exempt)})
    u->SetSupplyStatus(TSupplyStatus::ussInSupply);
  flags().SupplyDetermined = true;
  flags().ClearSupplyChanged();
  // The three units that need a search are marked for it; the exempt one is left out, since it is
  // settled without a path.
  for (TUnit* u : {static_cast<TUnit*>(kept), static_cast<TUnit*>(stays),
                   static_cast<TUnit*>(lost)})
    PathOf(*u).Mark();
  flags().UnitPathsValid = false;
  views().redrawnHexes.clear();
  DetermineSupply(session());

  EXPECT_TRUE(InSupply(*kept));
  EXPECT_FALSE(InSupply(*lost));
  // Only the unit at 26, 12 changes, from in supply to out. The other three end with the status
  // they began with, so their hexes are not redrawn.
  ASSERT_EQ(views().redrawnHexes.size(), 1u);
  EXPECT_EQ(views().redrawnHexes[0].column, 26);
  EXPECT_EQ(views().redrawnHexes[0].row, 12);
  // Row by row: the first pass settles every unit, the second only the
  // exempt one again (the others are a major power's).
  std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> supp;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("40,", 0) == 0) supp.push_back(line);
  // Builds the expected line. Entry stands twice because each record is a transaction of its own:
  // entry 7 for unit 2 in supply gives 40,7,7,0,2,0,0. The file is read in binary, so the carriage
  // return stays at the end.
  const auto line = [](std::int32_t Entry, const TUnit& U, const char* Out) {
    return "40," + std::to_string(Entry) + "," + std::to_string(Entry) + ",0," +
           std::to_string(U.ID) + "," + Out + ",0\r";
  };
  ASSERT_EQ(supp.size(), 5u);
  // The first entry number is read from the log, since earlier records may have used some; the
  // five lines must then count up from it without a gap.
  const std::int32_t first = std::stoi(supp[0].substr(3));
  // The order follows the rows: 12, 14, 20 and 28, and then the exempt unit once more. Here -1
  // stands for out of supply and 0 for in supply.
  EXPECT_EQ(supp, (std::vector<std::string>{line(first, *lost, "-1"),
                                            line(first + 1, *exempt, "0"),
                                            line(first + 2, *kept, "0"),
                                            line(first + 3, *stays, "-1"),
                                            line(first + 4, *exempt, "0")}));
  // The log is closed before the temporary folder that holds its file goes out of scope.
  CloseRecordLog(session());
}

TEST_F(UnitSupplyPassesTest, ValidationCountsStepsAgainstTheRange) {
  struct Case {
    const char* name;
    // The count includes the start hex, so the steps are one fewer: 5 hexes are 4 steps and fit
    // range 4, while 6 hexes are 5 steps and do not. Nine rail hexes pass at the same range.
    int hexes;
    TSupplyLinkTypes kind;
    bool valid;
  };
  const Case cases[] = {
      {"four steps at range four", 5, TSupplyLinkTypes::sltBasic, true},
      {"five steps at range four", 6, TSupplyLinkTypes::sltBasic, false},
      {"a rail link counts nothing", 9, TSupplyLinkTypes::sltRail, true},
  };
  std::int16_t row = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSmallPoint start{12, row};
    // The three lines start in rows 12, 15 and 18, so no case runs through the hexes of another.
    row = static_cast<std::int16_t>(row + 3);
    EXPECT_EQ(Validate(Line(start, c.hexes, c.kind), 4, start), c.valid);
  }
}

TEST_F(UnitSupplyPassesTest, ValidationFailsWhenTheStartMovedOrTheChainLoops) {
  const TSmallPoint start{12, 12};
  const std::int32_t line = Line(start, 3, TSupplyLinkTypes::sltBasic);
  EXPECT_TRUE(Validate(line, 4, start));
  // The connection and the range are those that just passed; only the start has moved to a
  // neighbouring hex, so the mismatch with the link's first hex is what fails.
  EXPECT_FALSE(Validate(line, 4, TMap::AdjacentHex(start.x, start.y, 0)));

  // Two secondary sources in one hex, each supplied through the other.
  const TSmallPoint hex{20, 20};
  const std::int32_t s1 = Source(hex.x, hex.y, false);
  const std::int32_t s2 = Source(hex.x, hex.y, false);
  // Makes a connection with a single link of one hex. It has no steps to count, so the range can't
  // be what fails the validation below.
  const auto conn = [&](TConnectionTypes Type, std::int32_t To, TSmallPoint From) {
    TSupplyConnection& c = tables().Connections.Add(Type, To, false);
    c.Links
        .Add(TSupplyLinkTypes::sltBasic, {TNodeTypes::nodUnit, From.x, From.y},
             {TNodeTypes::nodCitySecondary, hex.x, hex.y}, TSupplyTypes::sptSecondary, true)
        .LandLink->push_back({From.x, From.y, 0, 6});
    return tables().Connections.Count() - 1;
  };
  const std::int32_t unitConn = conn(TConnectionTypes::ptUnitSecondary, s1, hex);
  const std::int32_t loop = conn(TConnectionTypes::ptTertiarySecondary, s2, hex);
  // Both sources get the same pure path, which ends at s2. From the unit the chain runs to s1,
  // then to s2, and from there to s2 again, without reaching a primary source.
  for (std::int32_t s : {s1, s2}) {
    TSupplyPath& pure = *tables().Paths.GetItem(tables().Sources.GetItem(s)->PurePathIndex);
    pure.Defined = true;
    pure.Connection = loop;
  }
  // The validation must notice that it comes back to a source and answer false; following the
  // paths without that check would not end.
  EXPECT_FALSE(Validate(unitConn, 4, hex));
}

}  // namespace
}  // namespace veltrana
