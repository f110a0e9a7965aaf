// Where neutrality keeps a unit out, and the places whose entry by an Axis
// land unit forces a United States entry option.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

// Siberia counts as the USSR, so its units share the exceptions for Eastern Poland and the Baltic
// states.
bool IsUSSR(const CountryState& cs, const TGovernedArea* Area) {
  return cs.Is(Area, TMajorCountries::mcUSSR) || cs.Is(Area, TNamedCountry::ncSiberia);
}

// A TMinorCountry pointer can also stand for a major power, so the exact class is asked. Null
// gives false, which the Internment test relies on before it reads the host.
bool ExactlyMinor(const TGovernedArea* Area) {
  return Area != nullptr && Area->IsExactly(TCountryClass::MinorCountry);
}

// Whether the unit U, of country C, may not be in the hex.
bool Prohibited(const TUnit& U, const TGovernedArea& C, std::int32_t Column, std::int32_t Row) {
  Session& session = U.GameSession();
  const CountryState& cs = *session.countries;
  const TMap& map = *session.map;
  const TMinorCountry* h = C.HomeCountry();
  const TGovernedArea* hexCountry = map.GetHexCountry(Column, Row);
  const TGovernedArea* hexHome = map.GetHexHomeCountry(Column, Row);
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  // While Vichy France is a legal country, its home hexes are open to units of every country,
  // before any other rule is asked.
  if (vichy != nullptr && vichy->LegalCountry() && hexHome == vichy) return false;
  // Territorials are settled entirely in this branch and never reach the test of relations. They
  // may go anywhere once their controlling country has left neutrality, and into any conquered
  // country before that.
  if (U.StoredUnitType() == TUnitType::utTerritorial) {
    const TMajorCountry* controller = h != nullptr ? h->ControllingTerritorialCountry() : nullptr;
    if ((controller != nullptr && !controller->Neutral()) ||
        (hexCountry != nullptr && hexCountry->Conquered())) {
      return false;
    }
    // Until then they are held to their home country; a unit without one is kept out everywhere.
    return h == nullptr || hexHome != h->HomeCountry();
  }
  // Aircraft of a minor country may enter a neutral, unconquered minor, which the relations test
  // at the end could forbid.
  if (OptionOn(TOptionalRule::Internment) && U.IsAirUnit()) {
    const TGovernedArea* own = C.HomeCountryCommonwealth();
    const TMinorCountry* host = hexHome != nullptr ? hexHome->AsMinorCountry() : nullptr;
    if (ExactlyMinor(own) && ExactlyMinor(host) && host->Neutral() && !host->Conquered()) {
      return false;
    }
  }
  if (IsUSSR(cs, h)) {
    if (cs.Is(hexCountry, TNamedCountry::ncEasternPoland)) {
      const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
      const bool polandConquered = poland != nullptr && poland->Conquered();
      // Eastern Poland is open to the USSR only until it has been taken or Poland is conquered.
      // After that the hex falls under the general rule below.
      if (!cs.EasternPolandTaken && !polandConquered) return false;
    }
    const TMinorCountry* baltic = hexCountry != nullptr ? hexCountry->AsMinorCountry() : nullptr;
    // The Baltic states open up only after Eastern Poland is taken, and each one only while its
    // NeverInWar holds.
    if (cs.EasternPolandTaken && !cs.BalticStatesTaken &&
        (cs.Is(hexCountry, TNamedCountry::ncEstonia) ||
         cs.Is(hexCountry, TNamedCountry::ncLatvia) ||
         cs.Is(hexCountry, TNamedCountry::ncLithuania)) &&
        baltic != nullptr && baltic->NeverInWar()) {
      return false;
    }
  }
  // From here on only a unit whose home country is neutral and not completely conquered can be
  // kept out.
  if (h == nullptr || !h->Neutral() || h->CompletelyConquered) return false;
  const TGovernedArea* controller = map.GetHexControl(Column, Row);
  // A neutral may not enter a hex that nobody controls.
  if (controller == nullptr) return true;
  const TMajorCountry* controllerPower = controller->ControllingMajorPower();
  if (controllerPower == h->ControllingMajorPower()) return false;
  // A major power is asked for its own relations with the hex's controller. For a minor the
  // question is turned round and put to the major power behind the controller; if there is none,
  // the hex is open.
  if (const TMajorCountry* major = h->AsMajorCountry()) {
    return major->GetRelations(controller->ID) == TRelations::crNeutral;
  }
  return controllerPower != nullptr &&
         controllerPower->GetRelations(h->ID) == TRelations::crNeutral;
}

}  // namespace

bool TUnit::NeutralProhibitedHex(std::int32_t Column, std::int32_t Row) const {
  Session& session = GameSession();
  const CountryState& cs = *session.countries;
  const TGovernedArea* c = CountryObject();
  if (c == nullptr || session.map == nullptr) return false;
  if (cs.Is(c, TNamedCountry::ncAOI)) {
    // Italian East Africa may go wherever one of its parts may.
    bool anyPart = false;
    for (TNamedCountry part : {TNamedCountry::ncEthiopia, TNamedCountry::ncEritrea,
                               TNamedCountry::ncItalianSomaliland}) {
      const TGovernedArea* area = cs.Named(part);
      if (area == nullptr) continue;
      anyPart = true;
      if (!Prohibited(*this, *area, Column, Row)) return false;
    }
    // With none of the three parts present nothing is prohibited; otherwise every part found was
    // refused.
    return anyPart;
  }
  // Communist China is judged by the relations of China, or by its own when China is not there.
  if (cs.Is(c, TNamedCountry::ncCommunistChina)) {
    if (const TGovernedArea* china = cs.Major(TMajorCountries::mcChina)) c = china;
  }
  return Prohibited(*this, *c, Column, Row);
}

// At most one option is taken per call, in the order of the tests. A hex that fits several tests
// moves on to the next one when the earlier option had already been taken.
void TUnit::CheckAxisReinforcing(TSmallPoint Hex) {
  if (!IsLandUnit() || Side() != TSides::sdAxis || StoredUnitType() == TUnitType::utPartisan) {
    return;
  }
  Session& session = GameSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y)) return;
  const CountryState& cs = *session.countries;
  const TGovernedArea* k = map->GetHexCountry(Hex.x, Hex.y);
  TUSEntryOptions& options = USEntryOptions(session);
  // True only when the option is newly taken, which is what ends the search.
  const auto take = [&options](TUSEntryOption Option) {
    if (options.OptionTaken(Option)) return false;
    options.TakeOption(Option);
    return true;
  };
  const bool commonwealthPacific =
      k != nullptr && k->IsTerritory() && k->Pacific &&
      cs.Is(k->ControllingMajorPower(), TMajorCountries::mcCommonwealth);
  const bool guam = map->NamedPlaces != nullptr && map->NamedPlaces->Of("Guam") == Hex;
  if (cs.Is(k, TNamedCountry::ncHongKong) || commonwealthPacific) {
    if (take(TUSEntryOption::useReinforcePacific)) return;
  }
  if (cs.Is(k, TNamedCountry::ncNetherlandsEastIndies)) {
    if (take(TUSEntryOption::useReinforceNEI)) {
      // Marked only when this very entry took the option, not when it had been taken before.
      if (UndoData != nullptr) UndoData->UAxisEnteredNEI = true;
      return;
    }
  }
  if (guam || cs.Is(k, TNamedCountry::ncMarshallIslands)) {
    if (take(TUSEntryOption::useReinforceGuam)) return;
  }
  if (cs.Is(k, TNamedCountry::ncPhilippines)) take(TUSEntryOption::useReinforcePhilippines);
}

}  // namespace veltrana
