/*
 * Fills the session's country sets for a new game from the chosen scenario and its legal major
 * powers. SetLegalCountries builds the legal set first, by adding whole continents or named
 * countries and then taking exceptions out, and derives the active set and the area of play from
 * it. Additions by name, by continent or by power all pass through AddCountry, which reads the
 * relations stored with a major power, so those must be in place before. The order of the steps
 * matters, since later sets are copies or unions of earlier ones.
 */
#include "setup/legal_countries.h"

#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "setup/political_setup.h"

namespace veltrana {

namespace {

using enum TScenarioType;
using TNameList = std::initializer_list<std::string_view>;

// The country joins Set; a major power brings the sub-countries and
// territories aligned with it or in its force pool.
void AddCountry(const CountryState& cs, TCountrySet& Set, const TGovernedArea& Country) {
  // A country that is no major power brings nothing else. For a power, the whole table is searched
  // one level deep: what it brings is set directly and brings nothing in turn. A minor country is
  // passed over even when it is aligned with the power, so it has to come in by name or by
  // continent.
  Set.set(Country.ID);
  const TMajorCountry* major = Country.AsMajorCountry();
  if (major == nullptr) return;
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    const TGovernedArea* other = cs.AllCountries.GetItem(id);
    if (other == nullptr || other->AsMinorCountry() != nullptr) continue;
    // The relation is read from the power's side, by the other country's ID.
    const TRelations relation = major->StoredRelation(other->ID);
    if (relation == TRelations::crAligned || relation == TRelations::crForcePool) {
      Set.set(other->ID);
    }
  }
}

// Every country with the continent's flag, with what it brings.
void AddContinentCountries(Session& session, bool TGovernedArea::*Continent) {
  // Continent is a pointer to one of the flags of TGovernedArea, so one loop serves all
  // continents. A flagged major power also brings its aligned areas that lie elsewhere, which is
  // one reason the callers take countries out only afterwards.
  const CountryState& cs = *session.countries;
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    const TGovernedArea* country = cs.AllCountries.GetItem(id);
    if (country != nullptr && country->*Continent) {
      AddCountry(cs, session.setup.legalCountries, *country);
    }
  }
}

// A name without a country is skipped and the rest of the list still counts.
void AddCountriesTo(Session& session, TCountrySet& Set, TNameList Names) {
  for (std::string_view name : Names) {
    if (const TGovernedArea* country = FindStartingCountry(session, name)) {
      AddCountry(*session.countries, Set, *country);
    }
  }
}

}  // namespace

void AddLegalCountries(Session& session, TNameList Names) {
  AddCountriesTo(session, session.setup.legalCountries, Names);
}

// Writes to the active set alone, so a country can be active without being legal.
void AddActiveCountries(Session& session, TNameList Names) {
  AddCountriesTo(session, session.setup.activeCountries, Names);
}

// Takes out just the named country, not what it brought in: the reverse of adding a major power
// needs its areas named as well. Find gives kNoCountryID for an unknown name, which must not reach
// reset as an index.
void RemoveLegalCountries(Session& session, TNameList Names) {
  for (std::string_view name : Names) {
    const TCountryID id = session.countries->AllCountries.Find(name);
    if (id != kNoCountryID) session.setup.legalCountries.reset(id);
  }
}

// Starts from an empty set, so nothing of an earlier game's choice stays. Needs
// legalMajorCountries and the scenario set, and the countries loaded with their relations.
void SetLegalCountries(Session& session) {
  GameSetup& setup = session.setup;
  CountryState& cs = *session.countries;
  setup.legalCountries.reset();
  // The legal powers and their areas are the base for all scenarios; the switch below adds to it
  // or takes from it. A place without a power is skipped.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
    if (power != nullptr && InMajorSet(setup.legalMajorCountries, power->Value)) {
      AddCountry(cs, setup.legalCountries, *power);
    }
  }
  switch (setup.scenario) {
    case scBarbarossa:
      AddLegalCountries(session, {"Germany", "Austria", "Czechoslovakia", "Hungary", "Rumania",
                                  "Poland", "Finland", "USSR", "Estonia", "Latvia", "Lithuania",
                                  "Bulgaria", "Yugoslavia", "Ukraine", "Sudetenland", "Rhineland"});
      break;
    // The continents used here leave out Europe, so European countries that are wanted are named.
    // The removal has to follow the additions, or the continents would bring the removed countries
    // back.
    case scGuadalcanal:
      AddContinentCountries(session, &TGovernedArea::Africa);
      AddContinentCountries(session, &TGovernedArea::Asia);
      AddContinentCountries(session, &TGovernedArea::Pacific);
      AddContinentCountries(session, &TGovernedArea::America);
      AddLegalCountries(session, {"Netherlands", "Netherlands East Indies", "United Kingdom"});
      RemoveLegalCountries(
          session, {"China", "Korea", "Manchuria", "Mongolia", "USSR", "Siberia", "Persia"});
      break;
    case scFascistTide:
      AddContinentCountries(session, &TGovernedArea::Europe);
      AddContinentCountries(session, &TGovernedArea::Asia);
      AddContinentCountries(session, &TGovernedArea::Africa);
      AddContinentCountries(session, &TGovernedArea::America);
      RemoveLegalCountries(session, {"China", "Korea", "Manchuria", "Tibet", "India", "Burma",
                                     "Siam", "French Indo-China", "Malaya", "Afghanistan", "Nepal",
                                     "Netherlands East Indies"});
      break;
    // All of Africa comes in with its continent and the named part goes out again, so an African
    // country missing from the list below stays legal.
    case scDayOfInfamy:
      AddContinentCountries(session, &TGovernedArea::Africa);
      AddContinentCountries(session, &TGovernedArea::Asia);
      AddContinentCountries(session, &TGovernedArea::Pacific);
      AddContinentCountries(session, &TGovernedArea::America);
      RemoveLegalCountries(session, {"Anglo-Egyptian Sudan",
                                     "Angola",
                                     "Bechuanaland",
                                     "Belgian Congo",
                                     "Cameroons",
                                     "Chad",
                                     "Dahomey",
                                     "Egypt",
                                     "Eritrea",
                                     "Ethiopia",
                                     "French Guinea",
                                     "French Somaliland",
                                     "French Sudan",
                                     "Gabon",
                                     "Gambia",
                                     "Gold Coast",
                                     "Iraq",
                                     "Ivory Coast",
                                     "Liberia",
                                     "Libya",
                                     "Mauritania",
                                     "Middle Congo",
                                     "Morocco",
                                     "Niger Colony",
                                     "Nigeria",
                                     "Northern Rhodesia",
                                     "Nyasaland",
                                     "Portuguese Guinea",
                                     "Senegal",
                                     "Sierra Leone",
                                     "South West Africa",
                                     "Southern Rhodesia",
                                     "Spanish Morocco",
                                     "Spanish Sahara",
                                     "Togo",
                                     "Tunisia",
                                     "Ubangi-Shari",
                                     "Uganda",
                                     "Upper Volta"});
      break;
    case scMissedTheBus:
    case scLebensraum:
    case scWakingGiant:
    case scBruteForce:
    case scDarkness:
    case scDeclineAndFall:
    case scGlobalWar:
      // Sets each ID of the table, even one whose place holds no country; the loops that follow
      // test for that.
      for (int id = 0; id < cs.AllCountries.Count(); ++id) setup.legalCountries.set(id);
      break;
    default:
      // The game set-up goes on after the message, with only the legal powers and what they
      // brought.
      session.Messages().Show(platform::MessageKind::Error, legal_countries_ids::kUnknownScenario,
                              "GameData.SetLegalCountries - unknown scenario.");
      break;
  }
  // A copy, taken at this point: changes made to the legal set further down do not reach the
  // active set, and those of the next switch do not reach the legal one.
  setup.activeCountries = setup.legalCountries;
  switch (setup.scenario) {
    case scBarbarossa:
      // These two take part in the scenario but are not active at its start, so they leave only
      // the copy.
      for (TNamedCountry nc : {TNamedCountry::ncYugoslavia, TNamedCountry::ncBulgaria}) {
        if (const TGovernedArea* country = cs.Named(nc)) setup.activeCountries.reset(country->ID);
      }
      break;
    case scGuadalcanal:
      AddActiveCountries(session, {"Netherlands"});
      break;
    case scFascistTide:
      // India shows the difference between the sets: the first switch took it out of the legal set
      // by name, and here it becomes active all the same.
      AddActiveCountries(session, {"India", "Australia", "New Zealand"});
      break;
    case scDayOfInfamy:
      AddActiveCountries(session, {"United Kingdom", "Netherlands"});
      break;
    default:
      break;
  }
  for (int id = 0; id < cs.AllCountries.Count(); ++id) {
    TGovernedArea* country = cs.AllCountries.GetItem(id);
    if (country == nullptr) continue;
    // A sub-country follows its parent, even if a list above took it out by name. The parent's bit
    // is read from the set as it stands by now, after the scenario's removals.
    if (country->IsExactly(TCountryClass::SubCountry) && country->Parent() != nullptr &&
        setup.legalCountries.test(country->Parent()->ID)) {
      setup.legalCountries.set(country->ID);
    }
    TMinorCountry* minor =
        country->IsExactly(TCountryClass::MinorCountry) ? country->AsMinorCountry() : nullptr;
    // Only a neutral minor country gets a convoy: one that takes part, has no conqueror and no
    // controlling power, and has convoy points. With 0 points nothing is picked.
    if (minor != nullptr && setup.legalCountries.test(minor->ID) && minor->Conqueror == nullptr &&
        minor->ControllingMajorPower() == nullptr && minor->ConvoyPoints > 0) {
      PickConvoy(*minor, minor->ConvoyPoints);
    }
  }
  // Runs after the loop above, which could otherwise put sub-countries back. Scenarios that remove
  // China by name, such as scGuadalcanal, leave behind what China brought, so these two are named
  // here.
  const TMajorCountry* china = cs.Major(TMajorCountries::mcChina);
  if (china == nullptr || !setup.legalCountries.test(china->ID)) {
    RemoveLegalCountries(session, {"Nationalist China", "Communist China"});
  }
  // Emptied for all scenarios, so that the extra countries of an earlier scBarbarossa game do not
  // stay in the area of play.
  setup.extraCountries.reset();
  if (setup.scenario == scBarbarossa) {
    for (TNamedCountry nc : {TNamedCountry::ncAlbania, TNamedCountry::ncGreece}) {
      if (const TGovernedArea* country = cs.Named(nc)) setup.extraCountries.set(country->ID);
    }
    // Italy is set by its ID alone and not through AddCountry, so its aligned areas do not come
    // along.
    if (const TGovernedArea* italy = cs.Major(TMajorCountries::mcItaly)) {
      setup.extraCountries.set(italy->ID);
    }
  }
  // Has to be last, as it joins the finished sets: in scBarbarossa Greece is in the area of play
  // through the extra set, without being made legal by it. The active set plays no part here.
  setup.gameAreaCountries = setup.legalCountries | setup.extraCountries;
}

}  // namespace veltrana
