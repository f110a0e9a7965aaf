/*
 * Computes rule figures on demand from the current session and country tables and caches nothing,
 * so each call reflects the year, relations and map of that moment. The multiple starts from a
 * year table and gathers increments in a fixed order, because a cap and a halving sit between
 * them. Both public lending limits run through one rule function and differ only in the US entry
 * options they pass. The trade check builds a set of sea areas, from which the message and
 * DefaultingOnTrade are both derived.
 */
#include "countries/major_power_economy.h"

#include <algorithm>
#include <array>
#include <vector>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_options.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/country_unit_list.h"
#include "units/map_unit_walk.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// In quarters, 1939 to 1948, by TMajorCountries.
constexpr std::array<std::array<std::uint8_t, 10>, kMajorCountryCount> kMultipleQuarters = {{
    {3, 3, 4, 5, 6, 6, 6, 6, 6, 6},  // Germany
    {2, 3, 4, 5, 6, 6, 6, 6, 6, 6},  // Italy
    {3, 4, 4, 5, 6, 6, 6, 6, 6, 6},  // Japan
    {2, 3, 4, 5, 6, 6, 6, 6, 6, 6},  // Vichy France
    {1, 2, 2, 3, 3, 4, 4, 4, 4, 4},  // China
    {2, 3, 4, 5, 6, 6, 6, 6, 6, 6},  // Commonwealth
    {2, 3, 4, 5, 6, 6, 6, 6, 6, 6},  // France
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // United States
    {1, 2, 2, 3, 4, 5, 6, 6, 6, 6},  // USSR
}};

// The table holds quarters and the result eighths, so a quarter step is 2: Germany in 1939 has 3
// quarters, which gives 6, a multiple of 0.75.
constexpr TProductionEighths kQuarter = 2;
// Halving this cap gives 9 eighths, a value that whole quarters could not hold.
constexpr TProductionEighths kUSMultipleCap = 18;  // 2.25

// A session without US entry options counts as having chosen none, so every rule that hangs on an
// option takes its unchosen branch.
bool OptionChosen(Session& session, TUSEntryOption Option) {
  return session.usEntryOptions != nullptr && USEntryOptions(session).OptionChosen(Option);
}

// Reads only A's relation towards B, so the argument order matters wherever the two sides could
// differ.
bool AtWar(const TMajorCountry& A, const TMajorCountry& B) {
  return A.GetRelations(B.ID) == TRelations::crWar;
}

// The named city's hex is held by the power or a country it controls.
bool PowerHolds(const Session& session, const TMajorCountry& Power, std::string_view City) {
  if (!session.map || !session.map->NamedPlaces) return false;
  const TSmallPoint hex = session.map->NamedPlaces->Of(City);
  // A city without a legal hex counts as not held, and the test must come before the map is asked
  // about that position.
  if (hex == kNoHex || !TMap::LegalHex(hex.x, hex.y)) return false;
  const TGovernedArea* holder = session.map->GetHexControl(hex.x, hex.y);
  return holder != nullptr &&
         (holder == &Power || holder->ControllingMajorPower() == &Power);
}

// The country whose units say who is an enemy of P at home.
const TSubCountry* HomeUnitsCountry(const CountryState& cs, const TMajorCountry& P) {
  const auto named = [&cs](TNamedCountry nc) -> const TSubCountry* {
    const TGovernedArea* area = cs.Named(nc);
    return area != nullptr ? area->AsSubCountry() : nullptr;
  };
  // The country returned here only supplies the unit that is asked about hostility; the home
  // territory is still taken from P itself.
  if (P.Value == MC::mcChina) return named(TNamedCountry::ncNationalistChina);
  if (P.Value == MC::mcCommonwealth) return named(TNamedCountry::ncUnitedKingdom);
  return &P;
}

// An enemy land unit in supply, not bombarding, stands in P's home.
bool EnemyInHomeTerritory(const Session& session, const TMajorCountry& P) {
  const CountryState& cs = Countries();
  const TSubCountry* homeUnits = HomeUnitsCountry(cs, P);
  if (homeUnits == nullptr || !session.map) return false;
  const TCountryUnitList& list = homeUnits->CUnits();
  // Without a reference unit nobody can be told apart as an enemy, so the answer is false whatever
  // stands in the home.
  if (list.Count() == 0) return false;
  // The first unit speaks for the whole country, which relies on all its units having the same
  // enemies.
  const TUnit* reference = list.GetItem(0);
  if (reference == nullptr) return false;
  const TGovernedArea* home = P.HomeCountrySupply();
  // The Commonwealth has a second home to watch, that of the United Kingdom, beside its own supply
  // home.
  const TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
  const TGovernedArea* ukHome =
      P.Value == MC::mcCommonwealth && uk != nullptr ? uk->HomeCountrySupply() : nullptr;
  // An enemy in Siberia does not count against the USSR, so that country is dropped before its
  // home territory is compared.
  const TGovernedArea* siberia =
      P.Value == MC::mcUSSR ? cs.Named(TNamedCountry::ncSiberia) : nullptr;
  const TMap& map = *session.map;
  return AnyMapUnit(session.unitStacks.get(), [&](const TUnit& U) {
    // The range test relies on the order of TUnitType: the types that count lie from utInfantry to
    // utLeader.
    if (U.AtSea || U.UnitType() < TUnitType::utInfantry || U.UnitType() > TUnitType::utLeader)
      return false;
    if (U.SupplyStatus() != TSupplyStatus::ussInSupply || U.Bombarding()) return false;
    if (!reference->EnemyUnit(U)) return false;
    const TGovernedArea* country = map.GetHexCountry(U.Column(), U.Row());
    if (country == nullptr) return false;
    if (siberia != nullptr && country == siberia) return false;
    const TGovernedArea* territory = country->HomeCountryOrTerritory();
    return territory != nullptr && (territory == home || (ukHome != nullptr && territory == ukHome));
  });
}

// The lending rules, with the three US entry options that open lending to
// China, to the western Allies and to the USSR.
struct TLendingOptions {
  TUSEntryOption China, WAllies, USSR;
};

// Settles the cases in layers: the same power, side and legality first, then Vichy France as
// lender, then a switch on the receiver. The option set decides which US choices matter, and the
// wars decide between 1, 5 and no limit.
std::int32_t LendingLimit(const TMajorCountry& L, const TMajorCountry& M,
                          const TLendingOptions& Options) {
  constexpr std::int32_t kNoLimit = kUnlimitedLending;
  if (&L == &M) return 0;
  if (L.Side() != M.Side() || !L.LegalMajorCountry() || !M.LegalMajorCountry()) return 0;
  Session& session = CurrentSession();
  const CountryState& cs = Countries();
  const TKROVGame* game = session.Game();
  // Vichy France as lender is settled here for every receiver, so the switch below need not
  // consider it.
  if (L.Value == MC::mcVichyFrance) {
    return game != nullptr && game->VichyHostile() ? kNoLimit : 0;
  }
  const TMajorCountry* germany = cs.Major(MC::mcGermany);
  const TMajorCountry* japan = cs.Major(MC::mcJapan);
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  const TMajorCountry* ussr = cs.Major(MC::mcUSSR);
  const auto atWar = [](const TMajorCountry* A, const TMajorCountry* B) {
    return A != nullptr && B != nullptr && AtWar(*A, *B);
  };
  // The war chain of lend-lease to the USSR.
  const auto warChain = [&]() -> std::int32_t {
    // With the option chosen, a USSR at peace with Germany gives 1, a USSR at war while the United
    // States is not gives 5, and both at war gives no limit.
    if (!atWar(ussr, germany)) return 1;
    if (!atWar(us, germany)) return 5;
    return kNoLimit;
  };
  const auto neutral = [](const TMajorCountry* C) { return C == nullptr || C->Neutral(); };
  const bool ussrOption = OptionChosen(session, Options.USSR);
  // Lend-lease with the USSR, either way.
  const auto sovietLending = [&](const TMajorCountry* Other) -> std::int32_t {
    // The option overrides neutrality: a neutral USSR at peace with Germany gets 1 through the war
    // chain, where without the option it would get 0.
    if (ussrOption) return warChain();
    return neutral(ussr) || neutral(Other) ? 0 : 1;
  };
  switch (M.Value) {
    case MC::mcGermany:
    case MC::mcItaly:
    case MC::mcJapan:
      return L.Neutral() || M.Neutral() ? 0 : kNoLimit;
    case MC::mcVichyFrance:
      // Only the power the game names as controller may lend to Vichy France; being on the same
      // side is not enough.
      return game != nullptr && game->VichyFranceController == &L ? kNoLimit : 0;
    case MC::mcChina:
      if (!OptionChosen(session, Options.China)) return 0;
      // The lender's own war with Japan lifts the limit, and the option is required of every
      // lender, not just the United States.
      return atWar(&L, japan) ? kNoLimit : 5;
    case MC::mcCommonwealth:
    case MC::mcFrance:
      if (L.Value == MC::mcUnitedStates) {
        if (!OptionChosen(session, Options.WAllies)) return 0;
        return atWar(us, germany) ? kNoLimit : 5;
      }
      if (L.Value == MC::mcUSSR) return sovietLending(&M);
      return L.Neutral() || M.Neutral() ? 0 : kNoLimit;
    case MC::mcUnitedStates:
      if (L.Value == MC::mcUSSR) return sovietLending(us);
      if (L.Value == MC::mcCommonwealth || L.Value == MC::mcFrance) {
        return L.Neutral() || neutral(us) ? 0 : kNoLimit;
      }
      return 0;
    case MC::mcUSSR:
      if (ussrOption) return warChain();
      // The option is known to be unchosen here, so this gives 0 or 1 and looks at the neutrality
      // of both powers; the line below looks only at the USSR's.
      if (L.Value == MC::mcUnitedStates) return sovietLending(us);
      return neutral(ussr) ? 0 : 1;
  }
  return 0;
}

}  // namespace

TProductionEighths ProductionMultiple(const TMajorCountry& P) {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  const int year = game != nullptr ? game->Year() : 1939;
  // Before 1939 the table has no column: the first one serves.
  const int column = std::clamp(year, 1939, 1948) - 1939;
  // Years after 1948 use the last column, so 1951 reads index 9. Without a game the year is 1939.
  TProductionEighths multiple =
      kMultipleQuarters[static_cast<std::size_t>(P.Value)][static_cast<std::size_t>(column)] *
      kQuarter;
  if (P.EnemyAttack) multiple += kQuarter;
  if (P.Value == MC::mcUnitedStates) {
    if (OptionChosen(session, TUSEntryOption::useGearUp)) multiple += kQuarter;
    if (OptionChosen(session, TUSEntryOption::useWarAppropriations)) multiple += kQuarter;
    if (!P.Neutral()) {
      multiple += kQuarter;
      if (P.AtWarWithAllUnconquered(true)) multiple += kQuarter;
    }
    const TPoliticalState& politics = Politics(session);
    if (politics.WarAppropriationsPassed) {
      // One step for each year counted, so 3 years add 6 eighths on top of the option's own step.
      multiple += kQuarter * politics.WarAppropriationsYears;
    }
    // The cap covers all the steps above it. Base 2, both options, war and war with all give 10; 5
    // years of appropriations bring 20, which is cut to 18.
    multiple = std::min(multiple, kUSMultipleCap);
  }
  if (P.Value == MC::mcUSSR) {
    // Either city is enough and both together still give one step. The 1943 bonus below adds to
    // it: base 8 becomes 10, then 12 with all three cities.
    if (year >= 1942 && (PowerHolds(session, P, "Minsk") || PowerHolds(session, P, "Kiev"))) {
      multiple += kQuarter;
    }
    if (year >= 1943 && PowerHolds(session, P, "Leningrad") &&
        PowerHolds(session, P, "Moscow") && PowerHolds(session, P, "Stalingrad")) {
      multiple += kQuarter;
    }
  }
  // Halves after the cap and before the home territory step, so a capped 18 becomes 9 and an enemy
  // at home makes it 11. Another order would change the result.
  if (P.Value == MC::mcUnitedStates && session.setup.scenario == TScenarioType::scDayOfInfamy) {
    multiple /= 2;
  }
  if (EnemyInHomeTerritory(session, P)) multiple += kQuarter;
  return multiple;
}

std::int32_t BuildPointLendingLimit(const TMajorCountry& Lender, const TMajorCountry& M) {
  // The braces fill TLendingOptions by position: China, western Allies, USSR.
  return LendingLimit(Lender, M,
                      {TUSEntryOption::useLLChina, TUSEntryOption::useLLWAllies,
                       TUSEntryOption::useLLUSSR});
}

std::int32_t ResourceLendingLimit(const TMajorCountry& Lender, const TMajorCountry& M) {
  return LendingLimit(Lender, M,
                      {TUSEntryOption::useResourcesChina, TUSEntryOption::useResourcesWAllies,
                       TUSEntryOption::useResourcesUSSR});
}

TSeaAreaSet DefaultingOnTradeSet(const TMajorCountry& P) {
  TSeaAreaSet result;
  Session& session = CurrentSession();
  const TTradeAgreementTable* agreements = session.tradeAgreements.get();
  if (agreements == nullptr || session.seaAreas == nullptr || session.seaAreaIDs == nullptr)
    return result;
  if (P.Value != MC::mcJapan && P.Value != MC::mcUnitedStates) return result;
  const CountryState& cs = Countries();
  const TMajorCountry* japan = cs.Major(MC::mcJapan);
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  // Both directions of the trade are added into one convoy requirement: 1 build point and 3
  // resources ask for 4 convoys. A negative index from FindTA means no such agreement.
  std::int32_t amount = 0;
  if (const std::int32_t i = agreements->FindTA(japan, us); i >= 0) {
    amount += agreements->GetItem(i)->TradeBuildPoints();
  }
  if (const std::int32_t i = agreements->FindTA(us, japan); i >= 0) {
    amount += agreements->GetItem(i)->TradeResources();
  }
  if (amount <= 0) return result;
  std::vector<const char*> seas;
  if (P.Value == MC::mcJapan) {
    seas = {"Japanese Coast"};
  } else {
    seas = {"West Coast", "Mendocino", "Hawaiian Islands", "Central Pacific"};
  }
  for (const char* name : seas) {
    const std::uint8_t id = session.seaAreaIDs->Of(name);
    const TSeaArea* sea = id < session.seaAreas->Count() ? session.seaAreas->GetItem(id) : nullptr;
    // Each area must carry the whole amount by itself, and only P's own convoys count. With 4
    // required, an area with 3 is flagged however many sail elsewhere.
    if (sea != nullptr && sea->GetConvoyCountAtSea(P.Value) < amount) result.set(id);
  }
  return result;
}

std::string DefaultingOnTradeString(const TMajorCountry& P) {
  const TSeaAreaSet set = DefaultingOnTradeSet(P);
  if (set.none()) return {};
  // A non-empty set proves that the sea area table exists, because DefaultingOnTradeSet returns an
  // empty one without it. Keep the test above this dereference.
  const TSeaAreaTable& seas = *CurrentSession().seaAreas;
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < seas.Count(); ++i) {
    if (set.test(static_cast<std::size_t>(i))) names.push_back(seas.GetItem(i)->Name());
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the last name is joined with "and", so three areas read "A, B and C" and two read "A
    // and B".
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return P.Name() + " is in violation of the Japan-United States trade agreement.  It does not "
                    "have enough convoys in the " +
         list + " sea " + (names.size() == 1 ? "area" : "areas") + ".";
}

bool TMajorCountry::DefaultingOnTrade() const { return DefaultingOnTradeSet(*this).any(); }

}  // namespace veltrana
