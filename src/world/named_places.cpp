/*
 * Turns a fixed list of place names into map hexes and keeps them for code that asks by name. The
 * constructor sets every hex to kNoHex and fills the hex lists that don't depend on names;
 * InitNamedPlaces then searches the map's cities and records each hex, reporting names it can't
 * find or finds in several countries. FillSupplyPorts and the functions that add or remove the
 * extra Chinese cities and ports read those results through Of, so InitNamedPlaces has to run
 * before them.
 */
#include "world/named_places.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "world/map.h"

namespace veltrana {

// The position of a name is also its index in Hexes: "Aden" is entry 0, so its hex is Hexes[0].
// Other tables here refer to places by spelling, accents included, so a respelled entry must be
// changed in them as well, or Of will no longer match it.
const std::array<std::string_view, TNamedPlaces::kCount> TNamedPlaces::kNames{
    "Aden",          "Amsterdam",    "Archangel",      "Athens",
    "Baghdad",       "Belfast",      "Belgrade",       "Berbera",
    "Berlin",        "Birmingham",   "Brest",          "Calcutta",
    "Canberra",      "Cape Town",    "Chengchow",      "Chungking",
    "Copenhagen",    "Colombo",      "Colón",          "Dakar",
    "Delhi",         "Diégo Suarez", "Dnepropetrovsk", "Dutch Harbor",
    "Frederikshavn", "Gibraltar",    "Guam",           "Honolulu",
    "Istanbul",      "Kalinin",      "Kharkov",        "Kiel",
    "Kiev",          "Kristiansand", "Lanchow",        "Leningrad",
    "Libreville",    "London",       "Manila",         "Marseilles",
    "Minsk",         "Moscow",       "Munich",         "Murmansk",
    "Noumea",        "Oslo",         "Pago Pago",      "Panama City",
    "Panderma",      "Paris",        "Perm",           "Plymouth",
    "Pretoria",      "Rabaul",       "Riyadh",         "Rome",
    "Sevastopol",    "Sian",         "Singapore",      "Stalingrad",
    "Stalino",       "Suez",         "Sverdlovsk",     "Taihoku",
    "Tangier",       "Teheran",      "Tula",           "Tokyo",
    "Tripoli",       "Vichy",        "Vitebsk",        "Vladivostok",
    "Wellington",    "Ningsia",      "Sining",         "Tianshui",
    "Tungkwan",      "Yenan",        "Nanyang",        "Ankang",
    "Ichang",        "Nanchang",     "Chihkiang",      "Hengyang",
    "Kweilin",       "Kaifeng",      "Paoting",        "Soochow",
    "Suchow",        "Chefoo",       "Haichow",        "Wenchow",
    "Amoy",          "Swatow",       "Pakhoi",         "Canton",
    "Shanghai",      "Tientsin",     "Hanoi",          "Pusan",
    "Rangoon",       "Bombay",       "Ominato",        "Osaka",
    "Fukuoka",       "Norfolk",      "San Diego",      "New Orleans",
    "Vancouver",     "Québec",       "Moosonee",       "Puerto San José",
    "Liverpool",     "Boma",         "Adelaide",       "Brisbane",
    "Hobart",        "Christchurch", "Königsberg",     "La Spezia",
    "Trieste",       "Constanta",    "Bordeaux",       "Danzig",
    "Stettin",       "Lisbon",       "Cádiz",          "Taranto",
    "Salonica",      "Bergen",       "Trondheim",      "Narvik",
    "Petsamo",       "Helsinki",     "Hankø",          "Gothenburg",
    "Stockholm",     "Tallinn",      "Riga",           "Odessa",
    "Rostov",        "Batum",        "Kirov",          "Kuybyshev",
    "Ufa",           "Chelyabinsk",  "Magnitogorsk",   "Tyumen",
    "Astrakhan",     "Omsk",         "Akmolinsk",      "Karaganda",
    "Baku",          "Krasnovodsk",  "Beirut",         "Basra",
    "Bandar Shapur",
};

// Each name must also stand in kNames, since its hex is found through Of. These places get a city,
// while the ports in the next table get only a port.
const std::array<std::string_view, 16> kAdditionalChineseCities{
    "Ningsia",  "Sining",    "Tianshui", "Yenan",   "Tungkwan", "Nanyang", "Ankang",  "Ichang",
    "Nanchang", "Chihkiang", "Hengyang", "Kweilin", "Kaifeng",  "Suchow",  "Paoting", "Soochow"};
const std::array<std::string_view, 6> kAdditionalChinesePorts{"Chefoo", "Haichow", "Wenchow",
                                                              "Amoy",   "Swatow",  "Pakhoi"};

namespace {

// Places looked up in one country only.
struct TPlaceCountry {
  std::string_view Place;
  std::string_view Country;
};
// The country is given by name and turned into an ID during the lookup, so it must be spelled as
// AllCountries.Find expects. Other places are searched for without a country.
constexpr std::array<TPlaceCountry, 2> kPlacesInCountry{{
    {"Birmingham", "United Kingdom"},
    {"Tripoli", "Libya"},
}};

// Shared ending of four of the supply port lists. Its order counts, because it is appended
// unchanged after the ports each of those powers tries first.
constexpr std::array<std::string_view, 32> kGermanTail{
    "Kristiansand", "Oslo",          "Bergen",      "Trondheim",   "Narvik",     "Petsamo",
    "Helsinki",     "Hankø",         "Gothenburg",  "Stockholm",   "Murmansk",   "Archangel",
    "Leningrad",    "Tallinn",       "Riga",        "Odessa",      "Sevastopol", "Rostov",
    "Batum",        "Astrakhan",     "Baku",        "Krasnovodsk", "Beirut",     "Suez",
    "Basra",        "Bandar Shapur", "Vladivostok", "Tientsin",    "Pusan",      "Shanghai",
    "Canton",       "Hanoi"};

// Appends the shared tail to the power's own head, keeping both orders: a head of 17 ports gives a
// list of 49. The views point at string literals, so they stay valid after the initializer list is
// gone.
std::vector<std::string_view> WithTail(std::initializer_list<std::string_view> Head) {
  std::vector<std::string_view> ports(Head);
  ports.insert(ports.end(), kGermanTail.begin(), kGermanTail.end());
  return ports;
}

// The supply ports of each major power, in the order sea supply tries them.
std::array<std::vector<std::string_view>, kMajorCountryCount> SupplyPortNames() {
  // The lists are matched to major powers purely by position, and FillSupplyPorts uses the same
  // index for its site lists. Moving or inserting a list would hand every later power the wrong
  // ports.
  return {
      WithTail({"Stettin", "Kiel", "Königsberg", "Danzig", "Constanta", "Brest", "Bordeaux",
                "La Spezia", "Trieste", "Athens", "Marseilles", "Gibraltar", "Lisbon", "Cádiz",
                "Taranto", "Salonica", "Istanbul"}),
      WithTail({"La Spezia", "Trieste", "Taranto", "Athens", "Salonica", "Marseilles", "Constanta",
                "Kiel", "Stettin", "Königsberg", "Danzig", "Brest", "Bordeaux", "Gibraltar",
                "Lisbon", "Cádiz", "Istanbul"}),
      {"Ominato", "Tokyo", "Osaka", "Fukuoka"},
      WithTail({"Marseilles", "La Spezia", "Trieste", "Taranto", "Athens", "Salonica", "Bordeaux",
                "Brest", "Kiel", "Stettin", "Danzig", "Königsberg", "Gibraltar", "Lisbon", "Cádiz",
                "Constanta", "Istanbul"}),
      {"Canton", "Shanghai", "Tientsin", "Hanoi", "Vladivostok", "Pusan", "Rangoon", "Calcutta",
       "Bombay"},
      {"Liverpool", "Plymouth", "Cape Town", "Boma", "Bombay", "Calcutta", "Adelaide", "Brisbane",
       "Hobart", "Wellington", "Christchurch", "Vancouver", "Québec", "Moosonee", "Norfolk",
       "San Diego", "New Orleans", "Puerto San José"},
      WithTail({"Marseilles", "Brest", "Bordeaux", "La Spezia", "Trieste", "Taranto", "Athens",
                "Salonica", "Gibraltar", "Lisbon", "Cádiz", "Istanbul", "Kiel", "Stettin",
                "Königsberg", "Danzig", "Constanta"}),
      {"Norfolk", "San Diego", "New Orleans", "Vancouver", "Québec", "Moosonee", "Belfast",
       "Puerto San José"},
      {"Leningrad",     "Murmansk",     "Archangel", "Tallinn",    "Riga",      "Odessa",
       "Sevastopol",    "Rostov",       "Batum",     "Astrakhan",  "Baku",      "Krasnovodsk",
       "Vladivostok",   "Tientsin",     "Pusan",     "Shanghai",   "Canton",    "Hanoi",
       "Bandar Shapur", "Basra",        "Petsamo",   "Helsinki",   "Hankø",     "Stockholm",
       "Gothenburg",    "Kristiansand", "Oslo",      "Bergen",     "Trondheim", "Narvik",
       "Istanbul",      "Constanta",    "Salonica",  "Athens",     "Beirut",    "Suez",
       "La Spezia",     "Trieste",      "Taranto",   "Marseilles", "Brest",     "Bordeaux",
       "Königsberg",    "Danzig",       "Stettin",   "Kiel",       "Gibraltar", "Lisbon",
       "Cádiz"},
  };
}

void AddHexes(THexList& List, std::initializer_list<TSmallPoint> Hexes) {
  for (const TSmallPoint hex : Hexes) List.AddHex(hex);
}

// A hex without a country gives an empty name, which sorts before any real one. When a place has
// several matches, such a hex is therefore preferred.
std::string CountryName(const TMap& Map, TSmallPoint Hex) {
  const TGovernedArea* country = Map.GetHexCountry(Hex.x, Hex.y);
  return country == nullptr ? std::string() : country->Name();
}

}  // namespace

// Prepares everything that needs no map: unresolved hexes, fixed hex lists and empty supply port
// lists. The site lists must exist before FillSupplyPorts, which uses the pointers without testing
// them.
TNamedPlaces::TNamedPlaces() {
  // Until InitNamedPlaces has run, Of answers kNoHex even for names in the table.
  Hexes.fill(kNoHex);
  // Coordinates are column, then row, so the first gate hex is column 133, row 92. These lists are
  // tied to the map's grid and are not touched by the name lookup.
  AddHexes(ResourceRouteGateHexes, {{133, 92}, {134, 93}});
  AddHexes(ResourceRouteBarredHexes,
           {{131, 88}, {131, 89}, {132, 90}, {132, 91}, {136, 91}, {136, 92}, {135, 92}});
  AddHexes(KielCanalHexes, {{36, 46}, {37, 46}, {35, 47}, {36, 47}});
  AddHexes(PanamaCanalHexes, {{308, 105}, {308, 106}, {309, 106}});
  AddHexes(SuezCanalHexes, {{60, 82}, {61, 82}, {60, 83}, {61, 83}});
  AddHexes(FascistTideSiberiaHexes, {{79, 35},
                                     {80, 45},
                                     {85, 43},
                                     {90, 42},
                                     {87, 45},
                                     {94, 38},
                                     {77, 58},
                                     {101, 43},
                                     {99, 50},
                                     {101, 53}});
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    MajorPowerSupplyPorts[static_cast<std::size_t>(mc)] = std::make_unique<TSiteList>();
    auto inOrder = std::make_unique<TSiteList>();
    // Sorting is switched off while the list is still empty, so ports stay in the order they are
    // added. The companion list above keeps its default sort type.
    inOrder->SetSortType(TSiteSortType::ssNone);
    MajorPowerSupplyPortsInOrder[static_cast<std::size_t>(mc)] = std::move(inOrder);
  }
}

// Destroying the owned site lists requires TSiteList to be a complete type, as it is at this
// point.
TNamedPlaces::~TNamedPlaces() = default;

// Scans the table for an exact, case-sensitive match. kNoHex can mean either that the name is not
// in the table or that the place has no hex on the map, so callers can't tell the two apart.
TSmallPoint TNamedPlaces::Of(std::string_view Name) const {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kNames[i] == Name) return Hexes[i];
  }
  return kNoHex;
}

// Resolves every name in table order. Missing and Ambiguous are appended to, not cleared, so a
// caller that reuses them keeps the earlier entries.
void InitNamedPlaces(TMap& Map, TNamedPlaces& Places, std::vector<std::string>& Missing,
                     std::vector<TNamedPlaceAmbiguity>& Ambiguous) {
  const CountryState* countries = Map.Countries();
  // Built once and passed to every search, so the loop does not build the index again for each
  // name.
  const TMap::TCityNameIndex names = Map.CityNameIndex();
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    const std::string name(TNamedPlaces::kNames[i]);
    // 255 means no country restriction, but it is also what Find returns for an unknown country.
    // Changing that result to 254 keeps a restricted place from being searched for across the
    // whole map. If there is no country state at all, the restriction is dropped and 255 stays.
    std::uint8_t country = 255;
    for (const TPlaceCountry& pc : kPlacesInCountry) {
      if (pc.Place != name || countries == nullptr) continue;
      country = countries->AllCountries.Find(pc.Country);
      // Without that country the place cannot be in it.
      if (country == 255) country = 254;
    }
    std::vector<TSmallPoint> matches = Map.CityMatches(names, name, country);
    // Cleared before the result is known, so a repeated call can't leave a hex from an earlier map
    // behind a name that is now missing.
    Places.Hexes[i] = kNoHex;
    if (matches.empty()) {
      Missing.push_back(name);
      continue;
    }
    // Only an unrestricted search is sorted and checked for ambiguity. A place tied to one country
    // takes the first match found, even if there are several.
    if (country == 255 && matches.size() > 1) {
      // The first by country name; among hexes of one country, the first found.
      std::stable_sort(matches.begin(), matches.end(), [&Map](TSmallPoint a, TSmallPoint b) {
        return CountryName(Map, a) < CountryName(Map, b);
      });
      bool severalCountries = false;
      for (const TSmallPoint hex : matches) {
        severalCountries =
            severalCountries || CountryName(Map, hex) != CountryName(Map, matches[0]);
      }
      // An ambiguous place is reported but still resolved. Matches in France, Belgium and France
      // sort to Belgium, France, France: all three are reported in that order, and the Belgian hex
      // is used.
      if (severalCountries) Ambiguous.push_back({name, matches});
    }
    Places.Hexes[i] = matches.front();
  }
}

// Adds each port to both lists of its power, one with the default sort type and one in the order
// tried. Nothing is emptied first, so a second call would add the ports again.
void FillSupplyPorts(TNamedPlaces& Places) {
  const auto names = SupplyPortNames();
  for (std::size_t mc = 0; mc < names.size(); ++mc) {
    for (const std::string_view port : names[mc]) {
      const TSmallPoint hex = Places.Of(port);
      Places.MajorPowerSupplyPorts[mc]->Add(TSiteClass::Port, hex.x, hex.y, nullptr, -1);
      Places.MajorPowerSupplyPortsInOrder[mc]->Add(TSiteClass::Port, hex.x, hex.y, nullptr, -1);
    }
  }
}

namespace {

// Does nothing when the hex has no usable label. The range test must come before GetDeleted, so
// that the label list is asked only about existing indexes: with 50 labels, 0 to 49.
// SetWidthHeight follows SetSize so that it runs with the new size in place.
void SetLabelSize(TMap& Map, TSmallPoint Hex, std::int16_t Size) {
  const std::int32_t label = Map.GetCityPortLabel(Hex.x, Hex.y);
  if (label < 0 || label >= Map.Labels.Count() || Map.Labels.GetDeleted(label)) return;
  TMapLabel* l = Map.Labels.GetItem(label);
  l->SetSize(Size);
  l->SetWidthHeight();
}

}  // namespace

// Places whose hex is not legal are skipped, leaving both map and label alone. The others become
// cities or minor ports, with their labels set to size 10.
void ApplyAdditionalChineseCities(TMap& Map, const TNamedPlaces& Places) {
  for (const std::string_view city : kAdditionalChineseCities) {
    const TSmallPoint hex = Places.Of(city);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    Map.SetCity(hex.x, hex.y, TCityTypes::cyCity);
    SetLabelSize(Map, hex, 10);
  }
  for (const std::string_view port : kAdditionalChinesePorts) {
    const TSmallPoint hex = Places.Of(port);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    Map.SetPort(hex.x, hex.y, TPortTypes::ptMinor);
    SetLabelSize(Map, hex, 10);
  }
}

// Counterpart of ApplyAdditionalChineseCities, walking the same two tables. It writes fixed
// values, no city or port and label size 8, and does not restore what the hex held before, so the
// two functions must keep their tables and sizes in step.
void RemoveAdditionalChineseCities(TMap& Map, const TNamedPlaces& Places) {
  for (const std::string_view city : kAdditionalChineseCities) {
    const TSmallPoint hex = Places.Of(city);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    Map.SetCity(hex.x, hex.y, TCityTypes::cyNone);
    SetLabelSize(Map, hex, 8);
  }
  for (const std::string_view port : kAdditionalChinesePorts) {
    const TSmallPoint hex = Places.Of(port);
    if (!TMap::LegalHex(hex.x, hex.y)) continue;
    Map.SetPort(hex.x, hex.y, TPortTypes::ptNone);
    SetLabelSize(Map, hex, 8);
  }
}

}  // namespace veltrana
