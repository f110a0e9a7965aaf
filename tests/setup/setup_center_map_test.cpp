// Where the map goes when a set-up group is picked in the tray, on the
// shipped world of Barbarossa.

#include <string>
#include <vector>

#include "countries/minor_country.h"
#include "shipped_setup_fixture.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using TLoc = TSetupLocationType;

// Every test starts with Barbarossa loaded and Germany setting up. The helpers build locations by
// hand and ask a stack for its hex, so no set-up list has to run. Names given to them must exist
// in the shipped data, because the result of Area is dereferenced directly.
class SetupCenterMapTest : public ShippedSetupTest {
 protected:
  void SetUp() override {
    // A failed load is fatal here, and GoogleTest then skips the test body, so no test runs on a
    // half-loaded world.
    ASSERT_TRUE(LoadScenario(TScenarioType::scBarbarossa));
    SettingUp(MC::mcGermany);
  }
  TGovernedArea* Area(const char* name) {
    return session().countries->AllCountries.FindData(name);
  }
  // Takes the first unit in the country's list, or null when the list is empty; the area must be a
  // sub-country.
  TUnit* UnitOf(const char* country) {
    const TCountryUnitList& units = Area(country)->AsSubCountry()->CUnits();
    return units.Count() > 0 ? units.GetItem(0) : nullptr;
  }
  TSmallPoint Named(const char* name) { return session().map->NamedPlaces->Of(name); }
  // The country's ID narrows the name search. At least one match is required, since front() on an
  // empty list is undefined.
  TSmallPoint City(const char* name, const char* country) {
    return session().map->CityMatches(name, Area(country)->ID, false).front();
  }
  // The hex of a group at Loc whose first unit is of that country.
  TSmallPoint HexFor(TSetupLocation Loc, const char* country, bool viewerListsUnits = true) {
    // A null country skips Add, so the hex is then asked of an empty stack.
    TSetupStack stack(Loc, 1);
    if (country != nullptr) stack.Add(UnitOf(country));
    return stack.CenterMapHex(viewerListsUnits);
  }
  static TSetupLocation Kind(TLoc kind) {
    TSetupLocation loc;
    loc.LType = kind;
    return loc;
  }
  TSetupLocation Aligned(const char* name) {
    TSetupLocation loc = Kind(TLoc::lAligned);
    loc.CountryInfo.push_back({Area(name)->ID, true, true});
    // CountryInfo can hold entries that are not in use, so the count has to be set along with the
    // entry.
    loc.CountryCount = 1;
    return loc;
  }
  TSetupLocation Countries(std::vector<const char*> names) {
    TSetupLocation loc = Kind(TLoc::lCountryCity);
    for (const char* name : names) loc.CountryInfo.push_back({Area(name)->ID, true, true});
    loc.CountryCount = static_cast<std::uint8_t>(names.size());
    return loc;
  }
};

TEST_F(SetupCenterMapTest, TheHexFollowsTheLocationAndTheFirstUnit) {
  struct Case {
    const char* what;
    TSetupLocation loc;
    const char* unitCountry;
    TSmallPoint hex;
  };
  // The expected hexes are looked up while this list is built, so it needs the world SetUp loaded.
  // With a German unit in nearly every row, differing hexes come from the location; the bare
  // lAligned row falls back on the unit.
  const std::vector<Case> cases{
      {"Communist Chinese units go to Sian anywhere", Kind(TLoc::lAny), "Communist China",
       Named("Sian")},
      {"the Soviet European front of 1941", Kind(TLoc::lEurope), "USSR", Named("Minsk")},
      {"the Soviet Far East", Kind(TLoc::lPacificAsia), "USSR", Named("Vladivostok")},
      {"the Pacific", Kind(TLoc::lPacific), "Germany", City("Honolulu", "United States")},
      {"the American west coast", Kind(TLoc::lUSAWestCoast), "Germany",
       City("Los Angeles", "United States")},
      {"Fascist Tide's area", Kind(TLoc::lFascistTide), "Germany", Named("Suez")},
      {"Belgium is shown from Paris", Countries({"Belgium"}), "Germany", Named("Paris")},
      {"a lone minor country: its capital", Countries({"Rumania"}), "Germany",
       Area("Rumania")->AsMinorCountry()->Capital()},
      {"a country without hexes gives none, and the map stays", Countries({"AOI"}), "Germany",
       kNoHex},
      {"an aligned-countries group: its country's capital", Aligned("Rumania"), "Germany",
       Area("Rumania")->AsMinorCountry()->Capital()},
      {"a restored aligned-countries group keeps no country: its first unit's home",
       Kind(TLoc::lAligned), "Germany", Area("Germany")->AsMinorCountry()->Capital()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops a failed lookup from passing as a match between two default points. The AOI row also
    // relies on kNoHex differing from the default point.
    ASSERT_NE(c.hex, TSmallPoint{}) << "the place is on the map";
    EXPECT_EQ(HexFor(c.loc, c.unitCountry), c.hex);
  }
  // Asking for the hex only computes it; no view has been told to move.
  EXPECT_TRUE(views().notices.empty());
  // Past a minor country the first city of a country with hexes.
  const TSmallPoint german = HexFor(Countries({"Germany"}), "Germany");
  // Only a German city hex is required, not a particular one, so the order in which cities are
  // searched stays free.
  EXPECT_EQ(session().map->GetHexCountryID(german.x, german.y), Area("Germany")->ID);
  EXPECT_NE(session().map->GetCity(german.x, german.y), TCityTypes::cyNone);
}

TEST_F(SetupCenterMapTest, ElsewhereTheMiddleOfTheCountrySettingUpWhenTheListShowsAUnit) {
  const TSmallPoint centre = HexFor(Kind(TLoc::lAny), "Germany");
  EXPECT_EQ(centre, CountryCentre(session()));
  EXPECT_EQ(session().map->GetHexCountryID(centre.x, centre.y), Area("Germany")->ID);
  // The tray's list shows no unit: the map stays.
  EXPECT_EQ(HexFor(Kind(TLoc::lAny), "Germany", false), kNoHex);
  // A country spread over more than 100 columns is centred on its capital.
  const TSmallPoint berlin = Area("Germany")->AsMinorCountry()->Capital();
  // Without this, two missing hexes would compare equal below.
  ASSERT_NE(berlin, kNoHex);
  // The centre is already German, so one more German hex 101 columns east makes the country span
  // over 100 columns. This changes the session's map, so the checks on the true centre must come
  // first.
  session().map->SetHexCountryID(centre.x + 101, centre.y, Area("Germany")->ID);
  EXPECT_EQ(CountryCentre(session()), berlin);
  // So is one without hexes of its own (the Commonwealth's are its members').
  SettingUp(MC::mcCommonwealth);
  EXPECT_EQ(CountryCentre(session()), Area("Commonwealth")->AsMinorCountry()->Capital());
}

TEST_F(SetupCenterMapTest, TheSelectedMapIsAskedToCentreOnlyWhenThereIsAHex) {
  TSetupStack stack(Kind(TLoc::lFascistTide), 1);
  stack.Add(UnitOf("Germany"));
  stack.CenterMap(true);
  const TSmallPoint suez = Named("Suez");
  // Comparing the whole list proves that exactly one request was sent, with the column before the
  // row.
  EXPECT_EQ(views().notices, (std::vector<std::string>{"CenterSelectedMapOn " +
                                                       std::to_string(suez.x) + "," +
                                                       std::to_string(suez.y)}));
  // Cleared so that the last check sees only what the second stack sends.
  views().notices.clear();
  TSetupStack elsewhere(Kind(TLoc::lAny), 2);
  elsewhere.Add(UnitOf("Germany"));
  // With lAny and no unit listed the hex is kNoHex, as the test above shows, so no request may
  // follow.
  elsewhere.CenterMap(false);
  EXPECT_TRUE(views().notices.empty());
}

}  // namespace
}  // namespace veltrana::testing
