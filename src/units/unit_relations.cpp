// Whom a unit stacks and fights with, and whom it counts as enemy, friend or
// neutral: the unit's allegiance read against the relations of the powers.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_filters_naval.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The pointer is dereferenced directly, so the session must have its countries before a relation
// is asked for.
const CountryState& CountriesOf(const TUnit& U) {
  return *U.GameSession().countries;
}

// Turns kNoCountryID into null without a lookup, so callers need to test only for null.
TGovernedArea* CountryAt(const CountryState& cs, TCountryID ID) {
  return ID == kNoCountryID ? nullptr : cs.AllCountries.GetItem(ID);
}

bool Is(const TUnit& U, TUnitType T) {
  return U.StoredUnitType() == T;
}

// The Commonwealth stands for its members.
TCountryID CommonwealthMapped(const CountryState& cs, TCountryID ID) {
  // Two members both become CommonwealthId and so compare as equal; other countries come back
  // unchanged. kNoCountryID is ruled out before it could serve as an index into the member set.
  if (ID != kNoCountryID && cs.CommonwealthMembers.test(ID)) return cs.CommonwealthId;
  return ID;
}

bool AlignedWithCommonwealth(const CountryState& cs, TCountryID ID) {
  const TMajorCountry* commonwealth = cs.Major(TMajorCountries::mcCommonwealth);
  if (commonwealth == nullptr || ID == kNoCountryID) return false;
  const TRelations relation = commonwealth->GetRelations(ID);
  // A country in the crForcePool relation counts as aligned too. Callers must test for the
  // Commonwealth itself separately.
  return relation == TRelations::crAligned || relation == TRelations::crForcePool;
}

bool IsConquered(const CountryState& cs, TCountryID ID) {
  const TGovernedArea* area = CountryAt(cs, ID);
  return area != nullptr && area->Conquered();
}

bool IsExactlyMinor(const TGovernedArea* Area) {
  return Area != nullptr && Area->IsExactly(TCountryClass::MinorCountry);
}

// Reads the relation from Power's side only. A missing power or country counts as not at war.
bool AtWar(const TMajorCountry* Power, TCountryID ID) {
  return Power != nullptr && ID != kNoCountryID && Power->GetRelations(ID) == TRelations::crWar;
}

bool ChineseUnit(const CountryState& cs, const TUnit& U) {
  const TGovernedArea* c = U.CountryObject();
  return cs.Is(c, TNamedCountry::ncCommunistChina) || cs.Is(c, TNamedCountry::ncNationalistChina);
}

// A partisan of a country whose partisans are red.
bool RedPartisan(const TUnit& U) {
  if (!Is(U, TUnitType::utPartisan)) return false;
  const TGovernedArea* c = U.CountryObject();
  const TMinorCountry* home = c != nullptr ? c->HomeCountry() : nullptr;
  return home != nullptr && home->RedPartisans();
}

bool CooperatesWithCountryOf(const TMajorCountry* Power, TCountryID ID) {
  return Power != nullptr && ID != kNoCountryID && Power->CooperatesWith(ID);
}

// An Italian East African territorial stands with any unit Italy controls.
bool AOITerritorialWithItaly(const CountryState& cs, const TUnit& Territorial, const TUnit& Other) {
  const TMajorCountry* italy = cs.Major(TMajorCountries::mcItaly);
  return cs.Is(Territorial.CountryObject(), TNamedCountry::ncAOI) && italy != nullptr &&
         Other.ControllingMajorPower() == italy;
}

// A territorial (Territorial) beside a unit that is not one (Other).
bool TerritorialCooperates(const CountryState& cs, const TUnit& Territorial, const TUnit& Other) {
  // This rule comes first, so it holds even when the territorial's home is conquered.
  if (AOITerritorialWithItaly(cs, Territorial, Other)) return true;
  const TCountryID home = Territorial.HomeCountryOrTerritory();
  // Once the home is conquered, its own relations no longer count: the two units stand together
  // only if the same major power controls both.
  if (IsConquered(cs, home)) {
    return Territorial.ControllingMajorPower() == Other.ControllingMajorPower();
  }
  // A unit that is not of a minor country is judged through its controlling power, which must
  // cooperate with the country that controls the territorial.
  if (!IsExactlyMinor(Other.CountryObject())) {
    return CooperatesWithCountryOf(Other.ControllingMajorPower(),
                                   Territorial.ControllingTerritorialCountry());
  }
  // Only units of minor countries get this far. They need the same home, where Commonwealth
  // members count as one, or must belong to a member while the territorial's home is aligned with
  // the Commonwealth.
  if (CommonwealthMapped(cs, home) == CommonwealthMapped(cs, Other.HomeCountryOrTerritory())) {
    return true;
  }
  if (cs.CommonwealthMembers.test(Other.Country())) return AlignedWithCommonwealth(cs, home);
  return false;
}

// The United States' own reasons to fight Y at sea with X.
bool UnitedStatesFights(const CountryState& cs, const TUnit& X, const TUnit& Y) {
  // One way only: X must be under United States control and Y on the Axis side.
  // EnemyNavalCombatUnit therefore asks twice, with the units swapped.
  const TMajorCountry* unitedStates = cs.Major(TMajorCountries::mcUnitedStates);
  if (unitedStates == nullptr || X.ControllingMajorPower() != unitedStates ||
      Y.Side() != TSides::sdAxis) {
    return false;
  }
  Session& session = X.GameSession();
  const TUSEntryOptions& options = USEntryOptions(session);
  const TMajorCountry* axis = Y.ControllingMajorPower();
  // This option is enough for any unit X, but only against an active Axis power.
  if (options.OptionChosen(TUSEntryOption::useUnrestricted) && axis != nullptr && axis->Active()) {
    return true;
  }
  if (X.USNavalCombat()) return true;
  // What remains concerns convoys only, and only once useRefute has been chosen.
  if (!Is(X, TUnitType::utConvoy) || !options.OptionChosen(TUSEntryOption::useRefute) ||
      axis == nullptr || session.tradeAgreements == nullptr) {
    return false;
  }
  for (TMajorCountries mc :
       {TMajorCountries::mcChina, TMajorCountries::mcCommonwealth, TMajorCountries::mcFrance,
        TMajorCountries::mcUnitedStates, TMajorCountries::mcUSSR}) {
    const TMajorCountry* partner = cs.Major(mc);
    // If the Axis power is at war with China, and a trade agreement between the United States and
    // China is found, the convoy may be fought over. A negative index from FindTA means there is
    // no agreement.
    if (partner != nullptr && AtWar(axis, partner->ID) &&
        session.tradeAgreements->FindTA(unitedStates, partner) >= 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// --- Cooperation ----------------------------------------------------------------

bool TUnit::Cooperates(const TUnit& U) const {
  // The special kinds come first: partisans, then territorials, then ordinary units. The first
  // branch that fits decides, so a partisan beside a territorial is judged by the partisan rule.
  const CountryState& cs = CountriesOf(*this);
  const TCountryID a = HomeCountryOrTerritory();
  const TCountryID a2 = U.HomeCountryOrTerritory();
  if (Is(*this, TUnitType::utPartisan) || Is(U, TUnitType::utPartisan)) {
    if (a != a2) return false;
    // Partisans need the same home as the other unit. In China that is not enough: both units must
    // also be Communist Chinese.
    if (!cs.Is(CountryAt(cs, a), TMajorCountries::mcChina)) return true;
    return cs.Is(CountryObject(), TNamedCountry::ncCommunistChina) &&
           cs.Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
  }
  const bool territorial = Is(*this, TUnitType::utTerritorial);
  const bool otherTerritorial = Is(U, TUnitType::utTerritorial);
  if (territorial && otherTerritorial) {
    if (AOITerritorialWithItaly(cs, *this, U)) return true;
    const TCountryID b = CommonwealthMapped(cs, a);
    const TCountryID b2 = CommonwealthMapped(cs, a2);
    if (b == b2) return true;
    // Alignment is tried in both directions, since either unit may be the Commonwealth one. Two
    // territorials of different homes, neither of them mapped to the Commonwealth, do not
    // cooperate.
    if (b == cs.CommonwealthId && AlignedWithCommonwealth(cs, b2)) return true;
    if (b2 != cs.CommonwealthId) return false;
    return AlignedWithCommonwealth(cs, b);
  }
  if (territorial) return TerritorialCooperates(cs, *this, U);
  // The arguments are swapped because the helper expects the territorial first; the answer is thus
  // the same whichever of the two units is asked.
  if (otherTerritorial) return TerritorialCooperates(cs, U, *this);
  if (&U == this) return true;
  TCountryID r = U.ControllingHexCountry();
  // In this scenario an Italian unit is judged by its own country instead of the one
  // ControllingHexCountry() gives.
  if (GameSession().setup.scenario == TScenarioType::scBarbarossa &&
      cs.Is(U.CountryObject(), TMajorCountries::mcItaly)) {
    r = U.Country();
  }
  return Side() == U.Side() && CooperatesWithCountry(r);
}

bool TUnit::CooperatesWithCountry(TCountryID C) const {
  const CountryState& cs = CountriesOf(*this);
  if (Is(*this, TUnitType::utPartisan)) return C == Country();
  const TGovernedArea* other = CountryAt(cs, C);
  if (Is(*this, TUnitType::utTerritorial)) {
    // A territorial has three ways to cooperate: with its own country, with a country on its side
    // that its subcountry cooperates with, or with the country that controls it.
    if (C == Country()) return true;
    const TSubCountry* own = UnitSubCountry(*this);
    if (other != nullptr && other->Side() == Side() && own != nullptr && own->CooperatesWith(C)) {
      return true;
    }
    return C == ControllingTerritorialCountry();
  }
  const TGovernedArea* own = CountryObject();
  // The two Chinese parties refuse each other in both directions, and China itself counts with the
  // Nationalists. These tests must come before the general lookup, which could otherwise accept
  // the pair.
  if (cs.Is(other, TNamedCountry::ncCommunistChina) &&
      (cs.Is(own, TMajorCountries::mcChina) || cs.Is(own, TNamedCountry::ncNationalistChina))) {
    return false;
  }
  if ((cs.Is(other, TMajorCountries::mcChina) || cs.Is(other, TNamedCountry::ncNationalistChina)) &&
      cs.Is(own, TNamedCountry::ncCommunistChina)) {
    return false;
  }
  if (own == nullptr || other == nullptr) return false;
  // Both countries are mapped in the same way before the question is put, so the answer depends on
  // what they map to. If either mapping fails, or this unit's is not a subcountry, they do not
  // cooperate.
  const TGovernedArea* mapped = own->HomeCountryOrTerritoryCommonwealth();
  const TGovernedArea* otherMapped = other->HomeCountryOrTerritoryCommonwealth();
  const TSubCountry* sub = mapped != nullptr ? mapped->AsSubCountry() : nullptr;
  return sub != nullptr && otherMapped != nullptr && sub->CooperatesWith(otherMapped->ID);
}

bool TUnit::CooperatesWithLocation(TSmallPoint L) const {
  Session& session = GameSession();
  const TMapStack* stack = nullptr;
  if (session.unitStacks != nullptr && session.unitStacks->UnitStackTable != nullptr) {
    stack = session.unitStacks->UnitStackTable->GetItem(L.x, L.y);
  }
  // Invading units do not settle whose hex it is: if there are no others, the hex's controller is
  // asked about instead.
  const bool anyNotInvading =
      stack != nullptr && stack->HasUnit([](const TUnit& u) { return !u.Invading(); });
  if (!anyNotInvading) {
    const TGovernedArea* controller =
        session.map != nullptr ? session.map->GetHexControl(L.x, L.y) : nullptr;
    return CooperatesWithCountry(controller != nullptr ? controller->ID : kNoCountryID);
  }
  // Units of another side are passed over, and a single refusal from the unit's own side is enough
  // to fail. With one enemy and two friends, one of whom refuses, the answer is false. Invading
  // units are asked here as well.
  return stack->HasAllUnit(
      [this](const TUnit& u) { return u.Side() != Side() || u.Cooperates(*this); });
}

// --- Enemies -----------------------------------------------------------------------

bool TUnit::EnemyCountry(TCountryID CID) const {
  const CountryState& cs = CountriesOf(*this);
  const TGovernedArea* target = CountryAt(cs, CID);
  const TGovernedArea* own = CountryObject();
  const TMinorCountry* h = own != nullptr ? own->HomeCountry() : nullptr;
  const TMinorCountry* k = target != nullptr ? target->HomeCountry() : nullptr;
  // A unit of either Chinese party uses the relations of the major power China, whoever controls
  // it.
  const TMajorCountry* m =
      ChineseUnit(cs, *this) ? cs.Major(TMajorCountries::mcChina) : ControllingMajorPower();
  // A red partisan's enemy is whoever controls its home: the target counts when the power
  // controlling it also controls the partisan's home country.
  if (RedPartisan(*this)) {
    const TMajorCountry* targetController =
        target != nullptr ? target->ControllingMajorPower() : nullptr;
    return targetController != nullptr && h != nullptr &&
           targetController == h->ControllingMajorPower();
  }
  if (Is(*this, TUnitType::utTerritorial)) return k != nullptr && AtWar(m, k->ID);
  const TMajorCountry* p = cs.Is(target, TNamedCountry::ncCommunistChina)
                               ? cs.Major(TMajorCountries::mcChina)
                               : (target != nullptr ? target->ControllingMajorPower() : nullptr);
  // War is looked up from both ends: first the target's power against this unit's country, then
  // this unit's power against the target. Either is enough, but each also requires the two sides
  // to differ.
  if (p != nullptr && p->Side() != Side() && AtWar(p, Country())) return true;
  return k != nullptr && k->Side() != Side() && AtWar(m, CID);
}

bool TUnit::EnemyHex(std::int32_t X, std::int32_t Y) const {
  Session& session = GameSession();
  const TMap* map = session.map.get();
  // Sea hexes, illegal hexes and a missing map are not enemy ground, and neither is a hex without
  // a controller.
  if (map == nullptr || !TMap::LegalHex(X, Y) || map->SeaHex(X, Y)) return false;
  const CountryState& cs = *session.countries;
  const TGovernedArea* p = map->GetHexControl(X, Y);
  if (p == nullptr) return false;
  // Replaced by the major power, so that such a hex is judged in the branch for major powers
  // below.
  if (cs.Is(p, TNamedCountry::ncCommunistChina)) p = cs.Major(TMajorCountries::mcChina);
  if (const TMajorCountry* major = p != nullptr ? p->AsMajorCountry() : nullptr) {
    if (RedPartisan(*this)) {
      const TGovernedArea* home = map->GetHexHomeCountry(X, Y);
      // For a red partisan the hex is hostile where the power holding it also controls the hex's
      // home country; no war is needed.
      return home != nullptr && home->ControllingMajorPower() == major;
    }
    if (Is(*this, TUnitType::utTerritorial)) return AtWar(major, ControllingTerritorialCountry());
    return AtWar(major, HomeCountry());
  }
  // Reached when the controller is not a major power. The relation is then read from the power
  // that controls this unit.
  return p != nullptr && AtWar(ControllingMajorPower(), p->ID);
}

bool TUnit::EnemyUnit(const TUnit& U) const {
  // Partisans go by side alone, since the war relations used for other units do not enter here.
  if (Is(*this, TUnitType::utPartisan) || Is(U, TUnitType::utPartisan)) return Side() != U.Side();
  return EnemyCountry(Is(U, TUnitType::utTerritorial) ? U.ControllingMajorCountry()
                                                      : U.HomeCountry());
}

bool TUnit::EnemyLandUnit(const TUnit& U) const {
  return EnemyUnit(U) && U.IsLandUnit();
}

bool TUnit::EnemyNavalCombatUnit(const TUnit& U) const {
  if (EnemyUnit(U) && ufilter::CanTakePartInNavalCombat(U)) return true;
  const CountryState& cs = CountriesOf(*this);
  // Asked both ways, because the helper expects the United States unit first. Either answer is
  // enough even when EnemyUnit says no.
  return UnitedStatesFights(cs, *this, U) || UnitedStatesFights(cs, U, *this);
}

// --- Friends -----------------------------------------------------------------------

bool TUnit::FriendlyHex(std::int32_t X, std::int32_t Y) const {
  Session& session = GameSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !TMap::LegalHex(X, Y)) return false;
  const TMajorCountry* p = map->GetHexControlMajorCountry(X, Y);
  if (p == nullptr) return false;
  // A neutral power's hex is friendly only to units which that power controls, even if others are
  // on the same side.
  if (p != ControllingMajorPower() && p->Neutral()) return false;
  if (p->Side() != Side()) return false;
  const CountryState& cs = *session.countries;
  // Nationalist units do not find a Communist Chinese hex friendly although the sides match.
  return !(cs.Is(map->GetHexControl(X, Y), TNamedCountry::ncCommunistChina) &&
           cs.Is(CountryObject(), TNamedCountry::ncNationalistChina));
}

// Looks at the side only, so it is wider than Cooperates: two units may be friendly and still be
// unable to stack. It is not the reverse of EnemyUnit either, which for most units needs a war.
bool TUnit::FriendlyUnit(const TUnit& U) const {
  return Side() == U.Side();
}

bool TUnit::FriendlyLandUnit(const TUnit& U) const {
  return FriendlyUnit(U) && U.IsLandUnit();
}

// --- Neutrals and surprise ---------------------------------------------------------

namespace {

// Neutrality is judged by the country that ControllingHexCountry() gives for the unit, not by its
// CountryObject(). Where that is missing or not a subcountry, the three tests below answer false.
const TSubCountry* HexControlSubCountry(const TUnit& U) {
  const TGovernedArea* area = CountryAt(CountriesOf(U), U.ControllingHexCountry());
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

}  // namespace

bool TUnit::Unit_Neutral_Country(TCountryID ID) const {
  const TSubCountry* own = HexControlSubCountry(*this);
  return own != nullptr && own->NeutralCountry(ID);
}

bool TUnit::NeutralHex(TSmallPoint Hex) const {
  const TSubCountry* own = HexControlSubCountry(*this);
  return own != nullptr && own->Country_Neutral_Hex(Hex);
}

bool TUnit::NeutralUnit(const TUnit& U) const {
  const TSubCountry* own = HexControlSubCountry(*this);
  return own != nullptr && own->NeutralCountry(U.ControllingHexCountry());
}

bool TUnit::Surprised_By(const TUnit& U) const {
  // Works out which country U stands for, then looks it up in the SurprisedBy set of this unit's
  // home.
  const CountryState& cs = CountriesOf(*this);
  const TGovernedArea* c = U.CountryObject();
  const TGovernedArea* s = nullptr;
  if (c != nullptr && c->AsMajorCountry() != nullptr) {
    // The Chinese test comes before the minor-country one, so that both parties count as China and
    // are not looked up under their own numbers. A unit that fits none of the tests counts as its
    // controlling power.
    s = c;
  } else if (ChineseUnit(cs, U)) {
    s = cs.Major(TMajorCountries::mcChina);
  } else if (c != nullptr && c->AsMinorCountry() != nullptr) {
    s = c;
  } else {
    s = U.ControllingMajorPower();
  }
  const TGovernedArea* own = CountryObject();
  const TMinorCountry* home = own != nullptr ? own->HomeCountry() : nullptr;
  // A unit without a home country is not surprised by anyone.
  return home != nullptr && s != nullptr && home->SurprisedBy.test(s->ID);
}

}  // namespace veltrana
