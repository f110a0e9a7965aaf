// Construction and the small accessors of the lower country classes.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/scenario_data.h"
#include "units/country_unit_list.h"
#include "units/unit.h"

namespace veltrana {

// Builds the sub, minor and major country objects and answers questions about their capital,
// legality, neutrality and relations. Much of the state lies outside the objects: the session's
// setup, game and country table are read on each call, so an answer can change without the country
// itself being touched. A change of relation is stored first, then cached partisan controllers and
// air distances are dropped, and last the trade that a return to neutrality ends. That order
// matters, because the trade step judges neutrality from the relations just stored.
TSubCountry::TSubCountry(std::string InitName)
    : TGovernedArea(std::move(InitName)), FCUnits(std::make_unique<TCountryUnitList>()) {}

// Defined here, where TCountryUnitList is a complete type, as destroying the list held by FCUnits
// requires.
TSubCountry::~TSubCountry() = default;

TUnitColors TSubCountry::UnitColors() const {
  return {UnitColor, IconColor, LandIconFColor, LandIconBColor, TextColor1, TextColor2, TextColor3};
}

void TSubCountry::SetUnitColors(const TUnitColors& Value) {
  UnitColor = Value.UnitColor;
  IconColor = Value.IconColor;
  LandIconFColor = Value.LandIconFColor;
  LandIconBColor = Value.LandIconBColor;
  TextColor1 = Value.TextColor1;
  TextColor2 = Value.TextColor2;
  TextColor3 = Value.TextColor3;
}

TMinorCountry::TMinorCountry(std::string InitName) : TSubCountry(std::move(InitName)) {}

TMinorCountry::~TMinorCountry() = default;

bool TMinorCountry::WasTerritory() const {
  return Countries().AllCountries.Converted.test(ID);
}

// Climbs from a converted territory to its parent first, then prefers a new home, then the home
// country's seat, then the country's own FCapital.
TSmallPoint TMinorCountry::Capital() const {
  const CountryState& countries = Countries();
  const TMinorCountry* country = this;
  // Parents are followed a bounded way, so that no data can loop forever.
  for (int depth = 0; depth < 256 && country->WasTerritory(); ++depth) {
    const TMinorCountry* parent =
        country->Parent() != nullptr ? country->Parent()->AsMinorCountry() : nullptr;
    // A converted territory whose parent is missing or no minor country has no capital, so callers
    // must be ready for kNoHex.
    if (parent == nullptr) return kNoHex;
    // A country that is its own parent ends the climb and is judged by its own data.
    if (parent == country) break;
    country = parent;
  }
  // Reads the new home's FCapital directly, so a new home of that country is not followed in turn.
  // ApplyViHo sets NewHomeCountry before it asks for the capital to mark on the map.
  if (country->NewHomeCountry != nullptr) return country->NewHomeCountry->FCapital;
  const TGovernedArea* home = countries.Is(country, TMajorCountries::mcCommonwealth)
                                  ? countries.Named(TNamedCountry::ncUnitedKingdom)
                                  : country->HomeCountrySupply();
  const TMinorCountry* seat = home != nullptr ? home->AsMinorCountry() : nullptr;
  // A seat that is no country of its own (the United Kingdom, a part of the
  // Commonwealth in the country files) leaves the country its own capital.
  return seat != nullptr ? seat->FCapital : country->FCapital;
}

TMajorCountry::TMajorCountry(std::string InitName) : TMinorCountry(std::move(InitName)) {
  Gearing.fill(255);
}

TMajorCountry::~TMajorCountry() = default;

// ApplyCqAk takes a completely conquered power out of this set, and from then on the answer is
// false.
bool TMajorCountry::LegalMajorCountry() const {
  return InMajorSet(CurrentSession().setup.legalMajorCountries, Value);
}

bool TMajorCountry::HostileToVichyFrance() const {
  const TKROVGame* game = CurrentSession().Game();
  return game != nullptr && InMajorSet(game->VichyHostileTo, Value);
}

bool TMajorCountry::Active() const {
  const TKROVGame* game = CurrentSession().Game();
  return LegalCountry() && game != nullptr && InMajorSet(game->FDeciderMPGroup, Value);
}

bool TMajorCountry::Local() const {
  return Player != nullptr && Player->Local();
}

bool TMajorCountry::MasterKROV() const {
  return Player != nullptr && Player->MasterKROV();
}

bool TMajorCountry::LegalCountry() const {
  return TGovernedArea::LegalCountry() && LegalMajorCountry();
}

// Only war with another legal major power counts; war with a minor country leaves the power
// neutral. The scenario exceptions come first and hold whatever the relations say.
bool TMajorCountry::Neutral() const {
  const TScenarioType scenario = CurrentSession().setup.scenario;
  if (scenario == TScenarioType::scBarbarossa && Value == TMajorCountries::mcGermany) return false;
  if (scenario == TScenarioType::scDayOfInfamy &&
      (Value == TMajorCountries::mcCommonwealth || Value == TMajorCountries::mcUSSR)) {
    return false;
  }
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* other = cs.Major(static_cast<TMajorCountries>(mc));
    // A power that has left the legal set is passed over, so a war with it alone no longer keeps
    // this one from being neutral.
    if (!other || other == this || !other->LegalMajorCountry()) continue;
    if (StoredRelation(other->ID) == TRelations::crWar) return false;
  }
  return true;
}

void TMajorCountry::CAPSkipAll() {
  // Clears marks for other phases too, so exactly the eight phases below are set afterwards.
  CAP.reset();
  using enum TPhase;
  for (TPhase phase : {pPortAttack, pStrategicBombardment, pCarpetBombing, pGroundStrike,
                       pAirTransport, pParadrop, pGroundSupport, pAirReorganization}) {
    CAP.set(static_cast<std::size_t>(phase));
  }
}

// The relation as the rules see it, which can differ from the stored one. RID indexes the table
// unchecked and must be a valid country id.
TRelations TMajorCountry::GetRelations(TCountryID RID) const {
  const TRelations stored = FRelations[RID];
  // Tested before conquest, so a complete conquest never hides crForcePool.
  if (stored == TRelations::crForcePool) return stored;
  const auto completelyConquered = [](const TGovernedArea* area) {
    const TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
    return minor != nullptr && minor->CompletelyConquered;
  };
  const TGovernedArea* other = HasCountries() ? Countries().AllCountries.GetItem(RID) : nullptr;
  // If either side is completely conquered, a stored crWar reads as crNeutral, while the table
  // keeps crWar.
  if (CompletelyConquered || completelyConquered(other)) return TRelations::crNeutral;
  return stored;
}

// Writes only this power's entry; the other country's own entry towards it is left alone.
void TMajorCountry::SetRelations(TCountryID RID, TRelations Value) {
  const TRelations old = FRelations[RID];
  if (old == Value) return;
  FRelations[RID] = Value;
  const TGameControl& flags = CurrentSession().control;
  // While a game is restored or freed the value is stored, but no cache or trade is touched.
  if (flags.RestoringGame || flags.FreeingGame || !HasCountries()) return;
  const TCountryTable& all = Countries().AllCountries;
  const TGovernedArea* other = all.GetItem(RID);
  if (other != nullptr && other->IsExactly(TCountryClass::MajorCountry)) {
    // Who commands red partisans may change with the war: found again when
    // next asked.
    for (int i = 0; i < all.Count(); ++i) {
      TSubCountry* sub = all.GetItem(i)->AsSubCountry();
      if (sub == nullptr || !sub->RedPartisans()) continue;
      const TMajorCountry* cached = sub->CachedPartisanCountry();
      // Clears the cached commander if it is this power or the partisans' own country; other
      // cached answers stay.
      if (cached == this || cached == sub) sub->SetControllingPartisanCountry(nullptr);
    }
  }
  // Any relation may change which ground is neutral for some power's planes:
  // every cache goes, so that no computer answers from an older world.
  for (std::int32_t i = 0; i < kMajorCountryCount; ++i) {
    if (TMajorCountry* power = Countries().Major(static_cast<TMajorCountries>(i))) {
      power->AirDistances.Clear();
    }
  }
  // The new-game creation raises the control step's flag.
  if (flags.CreatingNewGame) return;
  // Only a turn to neutral towards a major power can end the side trade, so other changes stop
  // here.
  if (other != nullptr && other->IsExactly(TCountryClass::MajorCountry) &&
      Value == TRelations::crNeutral) {
    DropSideTrade();
  }
}

void TMajorCountry::DropSideTrade() {
  // Italy or the USSR, neutral again, trades no more with the other powers
  // of its side, the United States apart.
  if (this->Value != TMajorCountries::mcItaly && this->Value != TMajorCountries::mcUSSR) return;
  // Peace with one power is not enough: if Italy is at war with France and the Commonwealth, both
  // legal, and makes peace with France, Neutral() is still false and the trade stays.
  if (!Neutral()) return;
  TTradeAgreementTable* agreements = CurrentSession().tradeAgreements.get();
  if (agreements == nullptr) return;
  // Gives false for a missing country or a plain minor, so trade with minor countries is kept.
  const auto partner = [this](const TMinorCountry* country) {
    const TMajorCountry* power = country != nullptr ? country->AsMajorCountry() : nullptr;
    return power != nullptr && power != this && power->Side() == Side() &&
           power->Value != TMajorCountries::mcUnitedStates;
  };
  // Runs from the end so that a deletion cannot disturb the indices still to be visited.
  for (std::int32_t i = agreements->Count() - 1; i >= 0; --i) {
    if (agreements->GetDeleted(i)) continue;
    TTradeAgreement* agreement = agreements->GetItem(i);
    // The agreement goes whichever end this power holds, source or destination.
    if ((agreement->CountrySource == this && partner(agreement->CountryDest)) ||
        (agreement->CountryDest == this && partner(agreement->CountrySource))) {
      agreements->Delete(agreement);
    }
  }
}

}  // namespace veltrana
