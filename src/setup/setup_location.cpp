/*
 * Turns a set-up location into the caption a player reads. SetupLocationText switches on the kind:
 * some captions are assembled from the country tables, the phase or the location's own hex, and
 * the remaining kinds take a fixed string from kCaptions by their enum value. For the country and
 * city kind the call also changes the location it is given, dropping the countries that are not
 * allowed, so it is not a pure query.
 */
#include "game/setup_location.h"

#include <array>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "game/setup_groups.h"
#include "units/unit_game_moment.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TSetupLocationType;

// The captions of the kinds that name map areas, in kind order; empty where
// the caption is made otherwise.
constexpr std::array<std::string_view, kSetupLocationTypeCount> kCaptions = {
    "Anywhere",
    "Any controlled hex not in enemy ZOC",
    "",
    "",
    "Europe, Mid-East, Africa, W. Asia",
    "Eur, Mid-East, Afr (NOT Med/Black Sea/Persian G.)",
    "Europe, Mid-East, Africa: within Med",
    "Europe, Mid-East, Afr, USA East Coast",
    "Western Pacific",
    "America, W. Atlantic, E. Pacific",
    "Pacific or America",
    "Asia or Western/Central Pacific",
    "Pacific or USA",
    "Pacific, USA, or China",
    "Pacific or USA West Coast",
    "Africa",
    "USA, Europe, Mid-East, Africa, Pacific",
    "USA West Coast",
    "USA East Coast",
    "",
    "",
    "",
    "",
    "",
    "Naval Replacement",
    "",
    "China, within 9 hexes of a Communist city.",
    "",
    "",
    "",
    "Europe, Mid-East, Africa (NOT Rumania)",
    "Suez or Cape Town",
};

// An id without an area gives an empty name, so a caption built on it keeps just its fixed part,
// such as "/aligned countries".
std::string CountryName(TCountryID id) {
  const TGovernedArea* area = Countries().AllCountries.GetItem(id);
  return area != nullptr ? area->Name() : std::string();
}

// A country as a list caption writes it.
std::string ListName(const CountryState& countries, TCountryID id, bool Shorten) {
  const TGovernedArea* area = countries.AllCountries.GetItem(id);
  if (area == nullptr) return {};
  // France has the "Occ." form only while Vichy France is a legal country; otherwise it falls
  // through to its plain name.
  if (countries.Is(area, TMajorCountries::mcFrance)) {
    const TGovernedArea* vichy = countries.Major(TMajorCountries::mcVichyFrance);
    if (vichy != nullptr && vichy->LegalCountry()) return "Occ. France";
  }
  // Only the six countries in the table have a short form; others keep their full name even in a
  // long list.
  if (Shorten) {
    static constexpr std::pair<TNamedCountry, std::string_view> kShort[] = {
        {TNamedCountry::ncLatvia, "Lat."},     {TNamedCountry::ncEstonia, "Est."},
        {TNamedCountry::ncLithuania, "Lith."}, {TNamedCountry::ncPoland, "Pol."},
        {TNamedCountry::ncRumania, "Rum."},    {TNamedCountry::ncNetherlands, "Neth."},
    };
    for (const auto& [nc, text] : kShort) {
      if (countries.Is(area, nc)) return std::string(text);
    }
  }
  return area->Name();
}

// The allowed countries and the city joined as a list ("A, B or C"), then
// each excluded country (", but NOT D").
std::string CountryCityText(const TSetupLocation& Loc) {
  const CountryState& countries = Countries();
  // CountryCount is kept apart from the vector, so the smaller of the two bounds the loop.
  const int count = std::min<int>(Loc.CountryCount, static_cast<int>(Loc.CountryInfo.size()));
  // The count is taken before filtering, so unnamed and excluded entries also push a list over the
  // limit: five entries shorten, four do not.
  const bool shorten = count > 4;
  std::vector<std::string> allowed;
  std::vector<std::string> excluded;
  for (int i = 0; i < count; ++i) {
    const TSetupCountryInfo& entry = Loc.CountryInfo[static_cast<std::size_t>(i)];
    if (!entry.Named) continue;
    (entry.Allowed ? allowed : excluded).push_back(ListName(countries, entry.Country, shorten));
  }
  if (!Loc.CityName.empty()) allowed.push_back(Loc.CityName);
  std::string text;
  for (std::size_t k = 0; k < allowed.size(); ++k) {
    // With three names, k = 1 adds ", " and k = 2 adds " or ", giving "A, B or C"; a single name
    // gets no separator.
    if (k > 0) text += k + 1 == allowed.size() ? " or " : ", ";
    text += allowed[k];
  }
  for (const std::string& name : excluded) {
    if (!text.empty()) text += ", ";
    text += "but NOT " + name;
  }
  return text;
}

// Prunes the location to its allowed entries, in their old order, and sets CountryCount to match.
void KeepAllowedCountries(TSetupLocation& Loc) {
  std::vector<TSetupCountryInfo> kept;
  const int count = std::min<int>(Loc.CountryCount, static_cast<int>(Loc.CountryInfo.size()));
  for (int i = 0; i < count; ++i) {
    if (Loc.CountryInfo[static_cast<std::size_t>(i)].Allowed) {
      kept.push_back(Loc.CountryInfo[static_cast<std::size_t>(i)]);
    }
  }
  Loc.CountryCount = static_cast<std::uint8_t>(kept.size());
  // When no entry is allowed, the old vector stays in place and only CountryCount drops to 0, so
  // readers must go by the count and not by the vector's size.
  if (!kept.empty() || Loc.CountryInfo.empty()) {
    Loc.CountryInfo = std::move(kept);
  }
}

bool VichySetup(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pVichy &&
         game->VichySubPhase == TVichySubPhase::vspSetup;
}

std::string PartisanCaption(const std::string& Country) {
  return Country + ": enemy-controlled hex";
}

}  // namespace

std::string SetupLocationText(Session& session, TSetupLocation& Loc) {
  switch (Loc.LType) {
    case lAligned:
      return (Loc.CountryInfo.empty() ? std::string() : CountryName(Loc.CountryInfo[0].Country)) +
             "/aligned countries";
    case lEurope: {
      const TKROVGame* game = session.Game();
      const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
      const bool short_ = session.setup.scenario == TScenarioType::scBarbarossa ||
                          (local != nullptr && local->Value == TMajorCountries::mcUSSR);
      return short_ ? "Europe" : "Europe, Mid-East, Africa";
    }
    case lCountryCity: {
      std::string text;
      // The Vichy set-up replaces the location's own list with a fixed text; Corsica is mentioned
      // only if its bit is set in MetropolitanVichyFrance.
      if (VichySetup(session)) {
        const TKROVGame& game = *session.Game();
        const TGovernedArea* corsica = Countries().Named(TNamedCountry::ncCorsica);
        text = corsica != nullptr && game.MetropolitanVichyFrance.test(corsica->ID)
                   ? "Vichy France (includes Corsica)"
                   : "Vichy France";
      } else {
        text = CountryCityText(Loc);
      }
      // The text has to be built before this call, because the excluded entries behind ", but NOT
      // D" are lost here. A second call on the same location therefore no longer names them.
      KeepAllowedCountries(Loc);
      return text;
    }
    case lPorts: {
      const TSeaArea* area = session.seaAreas ? session.seaAreas->GetItem(Loc.SeaAreaID) : nullptr;
      return (area != nullptr ? area->Name() : std::string()) + " ports";
    }
    case lPartisan: {
      // During the set-up the country is the power now setting up, and the caption is empty if
      // there is none or no scrapping is offered. In other phases it comes from the current
      // partisan country.
      if (PhaseNow(session) == TPhase::pSetup) {
        const TMajorCountry* power = SetupCountryNow(session);
        return power != nullptr && ScrapOffered(session) ? PartisanCaption(power->Name())
                                                         : std::string();
      }
      return PartisanCaption(CountryName(session.partisans.CurrPartisanCountry));
    }
    case lSpecificHex:
      return HexLocationText(TSmallPoint{static_cast<std::int16_t>(Loc.SpecificColumn),
                                         static_cast<std::int16_t>(Loc.SpecificRow)});
    case lWarlordHex: {
      // The text puts the row before the column: row 12, column 40 reads "(12, 40)". The hex
      // passed as a TSmallPoint above has the column first.
      const std::string where =
          "(" + std::to_string(Loc.SpecificRow) + ", " + std::to_string(Loc.SpecificColumn) + ")";
      return PhaseNow(session) == TPhase::pSetup ? "Within 6 hexes of " + where
                                                 : "Must set up in " + where;
    }
    default:
      // LType must be below kSetupLocationTypeCount, as the index is not checked. A kind whose
      // table entry is blank and that has no case above yields an empty caption.
      return std::string(kCaptions[static_cast<std::size_t>(Loc.LType)]);
  }
}

}  // namespace veltrana
