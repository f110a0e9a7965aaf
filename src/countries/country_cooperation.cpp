// Which countries cooperate: whose units may stand and fight together, and
// in whose territory a country's troops need no foreign troop commitment.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

namespace {

TGovernedArea* CountryAt(TCountryID Cnt) {
  return Countries().AllCountries.GetItem(Cnt);
}

TCountryID IdOf(const TGovernedArea* Area) {
  return Area != nullptr ? Area->ID : kNoCountryID;
}

// In Barbarossa Italy answers for itself, not as Germany's.
const TMajorCountry* CooperationController(const TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  const CountryState& cs = Countries();
  // Italy alone is excepted: an area that Italy controls still answers through
  // ControllingMajorPower.
  if (CurrentSession().setup.scenario == TScenarioType::scBarbarossa &&
      cs.Is(Area, TMajorCountries::mcItaly)) {
    return Area->AsMajorCountry();
  }
  return Area->ControllingMajorPower();
}

bool LiberationDeniedBy(const TMajorCountry& Country, const TMajorCountry& Liberator) {
  return Country.Liberator == &Liberator && Country.LiberationDenied;
}

// The United States fights beside France once Germany and Italy are each
// its enemy or conquered.
bool UnitedStatesAgainstTheAxis(const TMajorCountry& UnitedStates) {
  const CountryState& cs = Countries();
  for (TMajorCountries mc : {TMajorCountries::mcGermany, TMajorCountries::mcItaly}) {
    const TMajorCountry* axis = cs.Major(mc);
    if (axis == nullptr) return false;
    // War with Germany and a conquered Italy pass together; peace with an unconquered Italy fails
    // even when Germany is at war with the United States.
    if (UnitedStates.GetRelations(axis->ID) != TRelations::crWar && !axis->Conquered()) {
      return false;
    }
  }
  return true;
}

// The Commonwealth and France cooperate once Vichy France has been created,
// outside the Vichy phase itself.
bool FreeFranceCooperates() {
  const TKROVGame* game = CurrentSession().Game();
  return game != nullptr && game->VichyCreated && game->Phase() != TPhase::pVichy;
}

}  // namespace

// Settles the question in a fixed order: the country itself, Communist China, the area ncAOI, then
// the home country or the controlling power. An earlier answer shuts out the later rules.
bool TSubCountry::CooperatesWith(TCountryID Cnt) const {
  if (Cnt == ID) return true;
  const CountryState& cs = Countries();
  const TGovernedArea* other = CountryAt(Cnt);
  // The test for the same ID has gone before, so Communist China still cooperates with itself;
  // here it is refused to others, whichever side asks.
  if (cs.Is(other, TNamedCountry::ncCommunistChina) ||
      cs.Is(this, TNamedCountry::ncCommunistChina)) {
    return false;
  }
  const TGovernedArea* aoi = cs.Named(TNamedCountry::ncAOI);
  const TSubCountry* aoiSub = aoi != nullptr ? aoi->AsSubCountry() : nullptr;
  // Turns the question around so that the rules for ncAOI stand in one place below. In the second
  // call other is a different country than ncAOI, so it cannot turn around again.
  if (aoiSub != nullptr && other == aoi) return aoiSub->CooperatesWith(ID);
  if (this != aoi) {
    if (!HasHexes || IsAtLeast(TCountryClass::MinorCountry)) {
      // The test against this keeps a country that is its own home from asking itself without end.
      const TMinorCountry* home = HomeCountry();
      return home != nullptr && home != this && home->CooperatesWith(Cnt);
    }
    return Cnt == IdOf(ControllingMajorPower());
  }
  const TMinorCountry* italy = HomeCountry();
  if (italy != nullptr && italy->CooperatesWith(Cnt)) return true;
  for (TNamedCountry nc : {TNamedCountry::ncLibya, TNamedCountry::ncEthiopia,
                           TNamedCountry::ncEritrea, TNamedCountry::ncItalianSomaliland}) {
    if (cs.Is(other, nc)) return other->ControllingMajorPower() == ControllingMajorPower();
  }
  return false;
}

bool TMinorCountry::CooperatesWith(TCountryID Cnt) const {
  const CountryState& cs = Countries();
  if (cs.CommonwealthCountries.test(ID)) {
    const TMajorCountry* commonwealth = cs.Major(TMajorCountries::mcCommonwealth);
    // The Commonwealth's answer serves for its members; CommonwealthCountries also holds the
    // Commonwealth's own ID, hence the test against this.
    if (commonwealth != nullptr && commonwealth != this) return commonwealth->CooperatesWith(Cnt);
  }
  const TGovernedArea* other = CountryAt(Cnt);
  if (other == nullptr) return false;
  const TGovernedArea* aoi = cs.Named(TNamedCountry::ncAOI);
  if (aoi != nullptr && other == aoi && aoi->AsSubCountry() != nullptr) {
    return aoi->AsSubCountry()->CooperatesWith(ID);
  }
  const TGovernedArea* home = nullptr;
  if (cs.CommonwealthMembers.test(Cnt)) {
    home = cs.Major(TMajorCountries::mcCommonwealth);
  } else if (cs.Is(other, TNamedCountry::ncCommunistChina)) {
    home = other;
  } else {
    home = other->HomeCountry();
  }
  const TMajorCountry* ownController = CooperationController(this);
  const TMajorCountry* homeController = CooperationController(home);
  // Two minor countries under the same controller do not pass here, since the controllers are not
  // compared with each other. The null test stops a country without a controller from matching one
  // without a home.
  if (home == this || (home != nullptr && ownController == home) || homeController == this) {
    return true;
  }
  return other == Parent() || other->Parent() == this;
}

bool TMajorCountry::CooperatesWith(TCountryID Cnt) const {
  const CountryState& cs = Countries();
  TGovernedArea* other = CountryAt(Cnt);
  if (other == nullptr) return false;
  const TGovernedArea* mapped = nullptr;
  if (cs.CommonwealthCountries.test(Cnt)) {
    mapped = cs.Major(TMajorCountries::mcCommonwealth);
  } else if (cs.Is(other, TNamedCountry::ncCommunistChina)) {
    mapped = other;
  } else {
    mapped = other->HomeCountry();
  }
  if (mapped == nullptr) return false;
  if (mapped == this) return true;
  // A minor or lesser home country is asked in its turn, so its own rules on controller and parent
  // decide.
  if (!mapped->IsExactly(TCountryClass::MajorCountry)) {
    const TSubCountry* sub = mapped->AsSubCountry();
    return sub != nullptr && sub->CooperatesWith(ID);
  }
  const TMajorCountry& partner = *mapped->AsMajorCountry();
  // Neutrality on one side is enough to refuse, and so is a liberation denied in either direction.
  if (Neutral() || partner.Neutral()) return false;
  if (LiberationDeniedBy(*this, partner) || LiberationDeniedBy(partner, *this)) return false;
  // The pairs are symmetric: each stands under both powers, with the same condition. A pair added
  // under one power must be added under the other, or the answer would depend on who is asked.
  // Powers without a case cooperate with no other major power.
  switch (Value) {
    case TMajorCountries::mcGermany:
      return partner.Value == TMajorCountries::mcItaly;
    case TMajorCountries::mcItaly:
      return partner.Value == TMajorCountries::mcGermany;
    case TMajorCountries::mcCommonwealth:
      return partner.Value == TMajorCountries::mcUnitedStates ||
             (partner.Value == TMajorCountries::mcFrance && FreeFranceCooperates());
    case TMajorCountries::mcFrance:
      if (partner.Value == TMajorCountries::mcUnitedStates) {
        return UnitedStatesAgainstTheAxis(partner);
      }
      return partner.Value == TMajorCountries::mcCommonwealth && FreeFranceCooperates();
    case TMajorCountries::mcUnitedStates:
      if (partner.Value == TMajorCountries::mcFrance) return UnitedStatesAgainstTheAxis(*this);
      return partner.Value == TMajorCountries::mcCommonwealth;
    default:
      return false;
  }
}

}  // namespace veltrana
