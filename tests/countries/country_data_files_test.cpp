// Loading the four country files: the fixture's 22 countries come out at
// their ids with their exact classes, parents, controllers, named countries
// and sets; bad files end the load with the file and line at fault and leave
// the session without countries.

#include "countries/country_data_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "countries/major_power_names.h"
#include "countries/major_power_sets.h"
#include "country_fixture.h"
#include "support/temp_folder.h"

namespace veltrana {
namespace {

using testing::CountryFixtureFolder;
using testing::CountryTest;
using namespace testing::fixture;
using enum TCountryClass;
using MC = TMajorCountries;

// The table picks countries of all four classes. A minor or major country is its own parent, while
// a territory or sub-country names another: AOI's parent is Italy, Communist China's is China.
TEST_F(CountryTest, EveryCountryLoadsAtItsIdWithItsExactClass) {
  struct Expected {
    TCountryID id;
    const char* name;
    TCountryClass kind;
    TCountryID parent;
  };
  const Expected table[] = {
      {Poland, "Poland", MinorCountry, Poland},
      {AOI, "AOI", Territory, Italy},
      {Germany, "Germany", MajorCountry, Germany},
      {Australia, "Australia", SubCountry, Commonwealth},
      {Spain, "Spain", MinorCountry, Spain},
      {EasternPoland, "Eastern Poland", Territory, Poland},
      {CommunistChina, "Communist China", SubCountry, China},
      {SpanishNationalists, "Spanish Nationalists", SubCountry, Spain},
      {Ethiopia, "Ethiopia", MinorCountry, Ethiopia},
      {NationalistChina, "Nationalist China", SubCountry, China},
      {USSR, "USSR", MajorCountry, USSR},
      {Corsica, "Corsica", Territory, France},
  };
  ASSERT_EQ(countries().AllCountries.Count(), 22);
  for (int id = 0; id < 22; ++id) EXPECT_EQ(country(static_cast<TCountryID>(id))->ID, id);
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    TGovernedArea* area = country(c.id);
    EXPECT_EQ(area->Name(), c.name);
    EXPECT_TRUE(area->IsExactly(c.kind));
    EXPECT_EQ(area->Parent(), country(c.parent));
  }
  // One past the end and -1 both give null, so a lookup need not check its range first.
  EXPECT_EQ(countries().AllCountries.GetItem(22), nullptr);
  EXPECT_EQ(countries().AllCountries.GetItem(-1), nullptr);
}

// Austria's row mixes the accepted spellings of colours and truth values. Red sits in the lowest
// byte of a colour, so clRed, 0x0000FF and decimal 255 are one and the same number.
TEST_F(CountryTest, RowFieldsAreReadColumnByColumn) {
  const TMinorCountry* austria = minor(Austria);
  EXPECT_EQ(austria->CenterHex(), (TSmallPoint{160, 40}));
  EXPECT_TRUE(austria->Europe);
  EXPECT_FALSE(austria->Africa);
  EXPECT_EQ(austria->CityPortCount, 2);
  EXPECT_EQ(austria->Abbrev, "AU");
  EXPECT_EQ(austria->UnitColor, 0x0000FF);   // clRed
  EXPECT_EQ(austria->IconColor, 0x00FF00);   // $00FF00
  EXPECT_EQ(austria->LandIconFColor, 255);   // decimal
  EXPECT_EQ(austria->TextColor2, 0xFFFFFF);  // $FFFFFF
  EXPECT_FALSE(austria->OutlineElite);       // False
  EXPECT_TRUE(austria->UseArmyInfantry);     // TRUE
  EXPECT_FALSE(austria->UseArmyArmor);       // 0
  EXPECT_EQ(austria->Partisans, 1);
  EXPECT_EQ(austria->PartisanChance, 2);
  EXPECT_DOUBLE_EQ(austria->Garrison, 0.5);
  EXPECT_DOUBLE_EQ(minor(Poland)->Garrison, 0.25);
  EXPECT_EQ(austria->OriginalCapitalField(), (TSmallPoint{161, 41}));
  EXPECT_TRUE(minor(Ethiopia)->PartisanActive);         // -1
  EXPECT_EQ(country(EasternPoland)->CityPortCount, 0);  // empty
  EXPECT_TRUE(country(NationalistChina)->AsSubCountry()->Contested);
  // Only the sub-country has a force pool power here; Austria, a minor country seen through the
  // same type, has none.
  EXPECT_EQ(country(Australia)->AsSubCountry()->ForcePoolMP(), major(MC::mcCommonwealth));
  EXPECT_EQ(minor(Austria)->AsSubCountry()->ForcePoolMP(), nullptr);
  EXPECT_EQ(minor(Ethiopia)->Conqueror, major(MC::mcItaly));
  EXPECT_EQ(country(AOI)->ControlStart(), major(MC::mcItaly));
}

// A stored year equal to the start year still counts as neutral, an earlier one does not. Zero is
// a case of its own: as a plain number it would lie before 1941, yet Poland counts as neutral.
TEST_F(CountryTest, NeutralThisYearComparesTheYearWithTheScenarioStart) {
  // Barbarossa starts in 1941.
  EXPECT_TRUE(minor(Poland)->NeutralThisYear());    // 0
  EXPECT_TRUE(minor(Ethiopia)->NeutralThisYear());  // 1941, the start year
  EXPECT_FALSE(minor(Austria)->NeutralThisYear());  // 1940
  EXPECT_FALSE(minor(Spain)->NeutralThisYear());    // 1940
}

// The walk climbs from parent to parent until it meets a major power, as from Corsica to France.
// Eastern Poland climbs to Poland, which has no controller, so callers must expect null.
TEST_F(CountryTest, ControllersFollowTheParentsToAMajorPower) {
  EXPECT_EQ(country(AOI)->ControllingMajorPower(), major(MC::mcItaly));
  EXPECT_EQ(country(Australia)->ControllingMajorPower(), major(MC::mcCommonwealth));
  EXPECT_EQ(country(Corsica)->ControllingMajorPower(), major(MC::mcFrance));
  EXPECT_EQ(major(MC::mcUSSR)->ControllingMajorPower(), major(MC::mcUSSR));
  // A chain that ends at a minor country leaves it without controller.
  EXPECT_EQ(country(EasternPoland)->ControllingMajorPower(), nullptr);
  EXPECT_EQ(minor(Spain)->ControllingMajorPower(), nullptr);
}

// The position in MajorPowers has to equal the enum value, because the loop casts its index to it.
// The first four places, Germany to Vichy France, are the Axis and the other five the Allies.
TEST_F(CountryTest, MajorPowersAreBoundInTheirOrderWithSidesAndRelations) {
  const TCountryID ids[] = {Germany,      Italy,  Japan,        VichyFrance, China,
                            Commonwealth, France, UnitedStates, USSR};
  ASSERT_EQ(countries().MajorPowers.Count(), 9);
  for (int i = 0; i < 9; ++i) {
    const auto mc = static_cast<MC>(i);
    TMajorCountry* power = major(mc);
    SCOPED_TRACE(power->Name());
    EXPECT_EQ(power->ID, ids[i]);
    EXPECT_EQ(power->Value, mc);
    EXPECT_EQ(power->Side(), i < 4 ? TSides::sdAxis : TSides::sdAllied);
    EXPECT_EQ(power->StoredRelation(power->ID), TRelations::crForcePool);
    EXPECT_EQ(power->StoredRelation(Poland), TRelations::crNeutral);
    EXPECT_EQ(power->DefaultAction, TMPAction::aNone);
    EXPECT_TRUE(countries().MajorPowerIDs.test(ids[i]));
  }
  EXPECT_EQ(countries().MajorPowerIDs.count(), 9u);
  EXPECT_EQ(countries().CommonwealthId, Commonwealth);
}

// The name is looked up in the loaded country at each call, so renaming the country shows at once.
TEST_F(CountryTest, MajorPowerNamesComeFromTheLoadedCountries) {
  EXPECT_EQ(MajorPowerName(MC::mcVichyFrance), "Vichy France");
  major(MC::mcVichyFrance)->SetName("Etat Francais");
  EXPECT_EQ(MajorPowerName(MC::mcVichyFrance), "Etat Francais");
  EXPECT_EQ(MajorPowerSetToText(MajorSetOf(MC::mcGermany, MC::mcUSSR)), "Germany/USSR");
}

// A named country missing from the files is null rather than an error, so code that uses Named
// must test for it.
TEST_F(CountryTest, NamedCountriesAndFixedSets) {
  using enum TNamedCountry;
  EXPECT_EQ(countries().Named(ncAustria), country(Austria));
  EXPECT_EQ(countries().Named(ncCorsica), country(Corsica));
  EXPECT_EQ(countries().Named(ncCommunistChina), country(CommunistChina));
  EXPECT_EQ(countries().Named(ncSweden), nullptr);  // not in the files
  EXPECT_EQ(countries().Named(ncZara), nullptr);

  // The two sets differ by the Commonwealth itself, which is not one of its own members. The table
  // holds the members alone.
  EXPECT_EQ(countries().CommonwealthMembers, TCountrySet().set(Australia).set(UnitedKingdom));
  EXPECT_EQ(countries().CommonwealthCountries,
            TCountrySet().set(Australia).set(UnitedKingdom).set(Commonwealth));
  ASSERT_EQ(countries().CommonwealthMemberTable.Count(), 2);
  EXPECT_EQ(countries().CommonwealthMemberTable.GetItem(0), country(Australia));
  EXPECT_EQ(countries().CommonwealthMemberTable.GetItem(1), country(UnitedKingdom));
  EXPECT_EQ(countries().AOICountries, TCountrySet().set(Ethiopia).set(Eritrea));
  EXPECT_EQ(countries().FrenchColonies, TCountrySet().set(Corsica));
  EXPECT_TRUE(countries().ScandinavianCountries.none());

  // NoCountry is a real object with the id kNoCountryID and an empty name, unlike the null that
  // Named and GetItem give.
  const TMinorCountry* none = countries().AllCountries.NoCountry.get();
  EXPECT_EQ(none->ID, kNoCountryID);
  EXPECT_EQ(none->Name(), "");
}

TEST_F(CountryTest, SpainWearsTheColoursOfTheSpanishNationalists) {
  const TUnitColors nationalists = country(SpanishNationalists)->AsSubCountry()->UnitColors();
  EXPECT_EQ(nationalists.UnitColor, 0x000080);
  EXPECT_EQ(nationalists.TextColor3, 0x00FFFF);
  EXPECT_EQ(minor(Spain)->UnitColors(), nationalists);
}

// The files are read from territories up to major powers, so a territory can be read before its
// parent: AOI comes from the first file, Italy from the last. Parents can therefore be resolved
// only after the fourth file, in the steps that follow.
TEST(CountryLoad, StatusCaptionsFollowTheLoad) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  std::vector<std::string> captions;
  LoadSessionCountries(computer.session, CountryFixtureFolder(),
                       [&](std::string_view caption) { captions.emplace_back(caption); });
  const std::vector<std::string> expected{
      "Loading Territory Data",    "Loading Sub-Country Data",     "Loading Minor Country Data",
      "Loading Major Powers Data", "Post-Processing Country Data", "Assigning Units to Countries",
      "Building Country Tables"};
  EXPECT_EQ(captions, expected);
}

// The flag has to be set before the load. Germany's relation to Poland then stays crWar, where an
// ordinary load leaves crNeutral; its relation to itself is crForcePool either way.
TEST(CountryLoad, ARestoreLeavesTheRelationsToTheSavedGame) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  computer.session.control.RestoringGame = true;
  LoadSessionCountries(computer.session, CountryFixtureFolder());
  const TMajorCountry* germany = computer.session.countries->Major(MC::mcGermany);
  EXPECT_EQ(germany->StoredRelation(Poland), TRelations::crWar);
  EXPECT_EQ(germany->StoredRelation(Germany), TRelations::crForcePool);
}

// A copy of the fixture's four files with some lines replaced.
struct Edit {
  std::string file;
  int line;  // 1-based; 0 appends a line
  std::string text;
};

class BrokenCountryFiles : public ::testing::Test {
 protected:
  // Starts again from a fresh copy at each call, so the edits of one case do not reach the next.
  void Write(const std::vector<Edit>& edits) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const auto& entry : std::filesystem::directory_iterator(CountryFixtureFolder())) {
      std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    for (const Edit& edit : edits) {
      std::ifstream in(folder_ / edit.file, std::ios::binary);
      std::vector<std::string> lines;
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      in.close();
      if (edit.line == 0) {
        lines.push_back(edit.text);
      } else {
        lines.at(static_cast<std::size_t>(edit.line - 1)) = edit.text;
      }
      std::ofstream out(folder_ / edit.file, std::ios::binary | std::ios::trunc);
      for (const auto& l : lines) out << l << '\n';
    }
  }

  // The order of declaration matters: scope needs the computer's session and folder_ needs temp_.
  // Destruction runs backwards, ending the scope before its session goes.
  testing::Computer computer;
  SessionScope scope{computer.session};
  // Tests run in parallel, also from other checkouts: each has a folder of its own.
  testing::TempFolder temp_;
  std::filesystem::path folder_ = temp_.Path();
};

// Germany's row of the fixture with one field replaced.
std::string GermanyWith(int column, const std::string& value) {
  // The row has the full 40 fields and ends in a value, which matters because getline would drop
  // an empty last field.
  const std::string germany =
      "2,Germany,2,2,102,52,1,0,0,0,0,2,,,x,,GE,r,2,clRed,$00FF00,255,clBlack,clWhite,$FFFFFF,0,"
      "False,TRUE,0,0,0,False,5,False,1.5,0,102,62,True,0";
  std::vector<std::string> fields;
  std::stringstream in(germany);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  // Columns count from 1. The value goes in unquoted, so a comma in it adds a field: 1,5 in column
  // 35 makes 41 fields and pushes the True of column 39 into column 40, where a year is expected.
  fields.at(static_cast<std::size_t>(column - 1)) = value;
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + fields[i];
  return row;
}

TEST_F(BrokenCountryFiles, BadRowsNameTheirFileAndLineAndLoadNothing) {
  struct Case {
    std::vector<Edit> edits;
    const char* file;     // reported
    int line;             // reported
    const char* message;  // a part of the report
  };
  // Some rows pass one check to fail at the next. Id 30 leaves a gap after 21, but 22 is the next
  // free id, so that row fails by its name. A territory that is its own parent reaches no country,
  // while Eastern Poland and AOI naming each other form a circle. An appended empty line counts as
  // a row of one field.
  const Case cases[] = {
      {{{"CMa.CSV", 2, "2,Germany,2,2,102,52,1,0,0,0,0,2,,,x,,GE"}},
       "CMa.CSV",
       2,
       "the row has 17 fields where 40 are needed"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,0,,175,36,1,0,0,0,0"}},
       "CGA.CSV",
       2,
       "the row has 11 fields where 13 are needed"},
      {{{"CMa.CSV", 0, ""}}, "CMa.CSV", 10, "the row has 1 field where 40 are needed"},
      {{{"CMa.CSV", 2, GermanyWith(1, "")}},
       "CMa.CSV",
       2,
       "column 1 (ID): \"\" is not a country id"},
      {{{"CMa.CSV", 2, GermanyWith(1, "255")}}, "CMa.CSV", 2, "column 1 (ID): \"255\""},
      {{{"CMa.CSV", 2, GermanyWith(1, "2x")}}, "CMa.CSV", 2, "column 1 (ID)"},
      {{{"CMa.CSV", 2, GermanyWith(5, "1.5")}}, "CMa.CSV", 2, "column 5 (CenterHex column)"},
      {{{"CMa.CSV", 2, GermanyWith(7, "Yes")}},
       "CMa.CSV",
       2,
       "column 7 (Europe): \"Yes\" is not True or False"},
      {{{"CMa.CSV", 2, GermanyWith(20, "clPink")}}, "CMa.CSV", 2, "column 20 (UnitColor)"},
      {{{"CMa.CSV", 2, GermanyWith(20, "$GG")}}, "CMa.CSV", 2, "column 20 (UnitColor)"},
      {{{"CMa.CSV", 2, GermanyWith(35, "nan")}}, "CMa.CSV", 2, "column 35 (Garrison)"},
      // A decimal comma splits the field and shifts the columns after it.
      {{{"CMa.CSV", 2, GermanyWith(35, "1,5")}}, "CMa.CSV", 2, "column 40 (neutrality year)"},
      {{{"CMa.CSV", 2, GermanyWith(39, "maybe")}}, "CMa.CSV", 2, "column 39 (reserved)"},
      {{{"CMa.CSV", 2, GermanyWith(3, "300")}}, "CMa.CSV", 2, "column 3 (Parent)"},
      {{{"CMi.CSV", 0, GermanyWith(1, "13")}},
       "CMa.CSV",
       3,
       "the country id 13 is already used by \"Germany\" (CMi.CSV, line 5)"},
      {{{"CMi.CSV", 0, GermanyWith(1, "30")}}, "CMi.CSV", 5, "the country id 30 leaves a gap"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,22,,175,36,1,0,0,0,0,,"}},
       "CGA.CSV",
       2,
       "the parent 22 of \"Eastern Poland\" is not a country"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,0,5,175,36,1,0,0,0,0,,"}},
       "CGA.CSV",
       2,
       "ControlStart \"Spain\" of \"Eastern Poland\" is not a major power"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,,,175,36,1,0,0,0,0,,"}},
       "CGA.CSV",
       2,
       "the parents of \"Eastern Poland\" reach no minor or major country"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,7,,175,36,1,0,0,0,0,,"}},
       "CGA.CSV",
       2,
       "the parents of \"Eastern Poland\" reach no minor or major country"},
      {{{"CGA.CSV", 2, "7,Eastern Poland,1,,175,36,1,0,0,0,0,,"},
        {"CGA.CSV", 3, "1,AOI,7,4,203,118,0,1,0,0,0,0,"}},
       "CGA.CSV",
       3,
       "the parents of \"AOI\" run in a circle"},
      {{{"CGA.CSV", 2, "7,Poland,0,,175,36,1,0,0,0,0,,"}},
       "CGA.CSV",
       2,
       "the name \"Poland\" is already used by id 0 (CMi.CSV, line 3)"},
      // The row that misspells a major power is the one at fault.
      {{{"CMa.CSV", 2, GermanyWith(2, "Greater Germany")}},
       "CMa.CSV",
       2,
       "CMa.CSV, line 2: \"Greater Germany\" is not one of the nine major powers"},
      {{{"CMa.CSV", 2, GermanyWith(2, "Greater Germany")},
        {"CMi.CSV", 1,
         "12,Germany,12,,160,40,1,0,0,0,0,2,,,x,,AU,r,,0,0,0,0,0,0,0,0,0,0,1,2,"
         "0,0,0,0.5,0,161,41,1,1940"}},
       "CMi.CSV",
       1,
       "\"Germany\" must be a major power"},
      {{{"CMa.CSV", 0, GermanyWith(1, "22").replace(3, 7, "Prussia")}},
       "CMa.CSV",
       10,
       "\"Prussia\" is not one of the nine major powers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Write(c.edits);
    try {
      LoadSessionCountries(computer.session, folder_);
      ADD_FAILURE() << "the load did not fail";
    } catch (const ECountryDataError& error) {
      EXPECT_EQ(error.FileName(), c.file);
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(computer.session.countries, nullptr);
  }
}

// A new state may replace the old one only after the whole load has succeeded. The edited row has
// just two fields, which ends the load, and comparing addresses shows that the very same object
// stayed.
TEST_F(BrokenCountryFiles, AFailedLoadKeepsTheCountriesTheSessionHad) {
  LoadSessionCountries(computer.session, CountryFixtureFolder());
  const CountryState* before = computer.session.countries.get();
  Write({{"CSu.CSV", 1, "21,Nationalist China"}});
  EXPECT_THROW(LoadSessionCountries(computer.session, folder_), ECountryDataError);
  EXPECT_EQ(computer.session.countries.get(), before);
}

TEST_F(BrokenCountryFiles, AMissingFileIsReported) {
  Write({});
  std::filesystem::remove(folder_ / "CSu.CSV");
  try {
    LoadSessionCountries(computer.session, folder_);
    ADD_FAILURE() << "the load did not fail";
  } catch (const ECountryDataError& error) {
    EXPECT_EQ(error.FileName(), "CSu.CSV");
    EXPECT_EQ(error.Line(), 0);
  }
}

// With kind 5 nothing is built and no row is faulted, though one field and four fields are both
// fewer than the 13 a territory needs.
TEST(CountryLoad, OtherKindsReadTheirLinesAndBuildNothing) {
  TCountryLoad load;
  std::istringstream file("anything at all\n,,,\n");
  LoadFromCSV(5, file, "X.CSV", load);
  EXPECT_EQ(load.RowCount, 0);
}

// The row has two fields beyond the 13 a territory needs. LoadFromCSV does not judge parents:
// Crete names itself as parent, which a full load refuses for a territory, yet the row is accepted
// here.
TEST(CountryLoad, ExtraFieldsAreIgnoredAndLineEndsStripped) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  TCountryLoad load;
  std::istringstream file("3,Crete,3,,1,2,1,0,0,0,0,,,extra,fields\r\n");
  LoadFromCSV(1, file, "CGA.CSV", load);
  ASSERT_EQ(load.RowCount, 1);
  EXPECT_EQ(load.Rows[0].Object->Name(), "Crete");
  // An absent conqueror is kNoCountryID, not 0, which is a real country's id.
  EXPECT_EQ(load.Rows[0].Conqueror, kNoCountryID);
  // The index leads from a country id to its place in Rows: id 3 is the first row read, so place
  // 0.
  EXPECT_EQ(load.CountryIdIndex[3], 0);
}

}  // namespace
}  // namespace veltrana
