// Which major power commands a country's partisans: the nearest to the
// country's capital, unless a fixed rule names it.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "world/map_queries.h"

namespace veltrana {

namespace {

// Off the map a capital is out of reach of every major power.
constexpr int kFarAway = 10000;

bool OnTheMap(TSmallPoint Hex) {
  return Hex.x >= 0 && Hex.x < kMapColumns && Hex.y >= 0 && Hex.y < kMapRows;
}

int CapitalDistance(TSmallPoint Hex1, TSmallPoint Hex2) {
  if (!OnTheMap(Hex1) || !OnTheMap(Hex2)) return kFarAway;
  return PlainHexDistance(Hex1, Hex2);
}

TSmallPoint CapitalOf(const TGovernedArea* Area) {
  const TMinorCountry* minor = Area != nullptr ? Area->AsMinorCountry() : nullptr;
  return minor != nullptr ? minor->Capital() : kNoHex;
}

// The major power nearest to R's capital that is neither E nor on E's side;
// a power at war with E counts as nearer by 1000 hexes.
TMajorCountry* NearestMajorPower(const TGovernedArea* R, const TMajorCountry* E) {
  const CountryState& cs = Countries();
  const TMajorCountrySet inGame = CurrentSession().setup.legalMajorCountries;
  const TSmallPoint target = CapitalOf(R);
  TMajorCountry* best = nullptr;
  int bestScore = kFarAway;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    TMajorCountry* major = cs.Major(value);
    if (major == nullptr || !InMajorSet(inGame, value)) continue;
    if (E != nullptr && (major == E || major->Side() == E->Side())) continue;
    int score = CapitalDistance(major->Capital(), target);
    if (E != nullptr && major->GetRelations(E->ID) == TRelations::crWar) score -= 1000;
    if (score < bestScore) {
      bestScore = score;
      best = major;
    }
  }
  return best;
}

}  // namespace

TMajorCountry* TSubCountry::ControllingPartisanCountry() {
  if (FControllingPartisanCountry != nullptr) return FControllingPartisanCountry;
  const CountryState& cs = Countries();
  TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  const bool ussrLegal = ussr != nullptr && ussr->LegalCountry();
  TMajorCountry* found = nullptr;
  const TMinorCountry* minor = AsMinorCountry();
  if (ussrLegal && this == cs.Major(TMajorCountries::mcChina)) {
    found = ussr;
  } else if (ussrLegal && this == cs.Major(TMajorCountries::mcFrance) &&
             minor->CompletelyConquered) {
    found = ussr;
  } else if (RedPartisans() || ControllingMajorPower() == nullptr) {
    const TGovernedArea* reference = nullptr;
    const TMajorCountry* excluded = nullptr;
    if (minor != nullptr) {
      reference = minor;
      if (!RedPartisans()) {
        excluded = Conqueror;
      } else if (minor->LiberationDenied) {
        excluded = minor->Liberator;
      } else if (Conquered()) {
        excluded = Conqueror;
      } else {
        excluded = ControllingMajorPower();
      }
    } else {
      reference = HomeCountryCommonwealth();
    }
    found = NearestMajorPower(reference, excluded);
  } else {
    found = ControllingMajorPower();
  }
  FControllingPartisanCountry = found;
  return found;
}

}  // namespace veltrana
