// The summary of a stack that the unit data panels and stack viewers show.

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// Marks a minimum that no unit has lowered yet. Values turns it into 0 at the end, so a real value
// of 65535 could not be told from it.
constexpr std::int32_t kNoMinimum = 65535;

// The country a unit is listed under.
const TGovernedArea* ListedCountry(const TUnit& u, bool Display) {
  if (!HasCountries()) return nullptr;
  const CountryState& countries = Countries();
  const TGovernedArea* own = u.CountryObject();
  // Without Display a subcountry is replaced by its parent, if it has one, and any other unit
  // keeps its own country. The merging of the Chinese and Commonwealth countries below applies to
  // Display only.
  if (!Display) {
    if (own != nullptr && own->IsExactly(TCountryClass::SubCountry) && own->Parent() != nullptr) {
      return own->Parent();
    }
    return own;
  }
  const auto at = [&countries](TCountryID id) {
    return id == kNoCountryID ? nullptr : countries.AllCountries.GetItem(id);
  };
  // Territorials are settled before the Chinese and Commonwealth tests, so their controlling
  // country is listed even when their own country would match one of those.
  if (u.UnitType() == TUnitType::utTerritorial) return at(u.ControllingTerritorialCountry());
  if (countries.Is(own, TNamedCountry::ncCommunistChina) ||
      countries.Is(own, TNamedCountry::ncNationalistChina)) {
    return countries.Major(TMajorCountries::mcChina);
  }
  if (own != nullptr && countries.CommonwealthMembers.test(own->ID)) {
    return countries.Major(TMajorCountries::mcCommonwealth);
  }
  return at(u.ControllingCountry());
}

}  // namespace

// One pass adds up the units that get through the filters; a closing step then completes the
// figures that depend on the whole stack. An empty Filter accepts every unit, and sdNone accepts
// both sides.
TStackValues TUnitStack::Values(const TUnitFilter& Filter, TSides VSide, bool Display) const {
  TStackValues v;
  v.LMovMin = v.ARngMin = v.NMovMin = v.NRngMin = kNoMinimum;
  // The largest search number is kept from here on, so -1 remains when no unit is counted.
  v.NSearch = -1;
  const TUnitStacks* stacks = CurrentSession().unitStacks.get();
  const TUnitStack* moving = stacks != nullptr ? stacks->MovingStack.get() : nullptr;
  std::vector<const TGovernedArea*> named;
  bool armour = false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || (Filter && !Filter(*u)) || u->NotionalUnit()) continue;
    if (VSide != TSides::sdNone && u->Side() != VSide) continue;
    // A unit at sea on its way back to base is shown where it goes.
    if (u->AtSea && u->ReturningToBase() && (moving == nullptr || !moving->UnitInStack(u))) {
      continue;
    }
    const TGovernedArea* country = ListedCountry(*u, Display);
    // Countries are compared by pointer after ListedCountry has merged them, so two units listed
    // under the same country add its name once, in the order first met.
    if (country != nullptr && std::find(named.begin(), named.end(), country) == named.end()) {
      named.push_back(country);
      v.SCountries += (v.SCountries.empty() ? "" : ", ") + country->Name();
    }
    const TUnitType type = u->UnitType();
    if (type == TUnitType::utAirTransport && u->CurrAirTransport() != TAirTransport::atrNone) {
      v.ATRs = true;
    }
    if ((type == TUnitType::utAmphibious || type == TUnitType::utNavalTransport ||
         type == TUnitType::utNavalSupply) &&
        !u->Disrupted()) {
      v.NTrs = true;
    }
    // Convoys add their points to NConv while every other naval unit counts as one in NDef. The
    // convoy share of NDef waits until the total is known.
    if (const auto* ship = dynamic_cast<const TNavalUnit*>(u)) {
      if (type == TUnitType::utConvoy) {
        v.NConv += ship->Convoy();
      } else {
        ++v.NDef;
      }
    }
    v.NASW += u->CurrASW();
    if (type == TUnitType::utArmorHQ ||
        InRange(type, TUnitType::utMechanized, TUnitType::utArmoredParatroop)) {
      armour = true;
    }
    // The casts are tried in turn, so a unit adds to the land, air or naval figures but never to
    // two of them.
    if (const auto* land = dynamic_cast<const TLandUnit*>(u)) {
      v.LAtt += land->CurrAttack();
      v.LAttA += land->CurrAttackArmor();
      v.LBmb += land->CurrBombardment();
      v.LDef += land->CurrDefense();
      v.LDefA += land->CurrDefenseArmor();
      v.LArmA += land->ArmorPtsAttack();
      v.LArmD += land->ArmorPtsDefense();
      v.LMech += land->MechPts();
      v.LRrg += land->CurrReorg();
      v.LAA += land->CurrAntiAir();
      v.LMovMin = std::min<std::int32_t>(v.LMovMin, land->CurrMove());
      v.LMovMax = std::max<std::int32_t>(v.LMovMax, land->CurrMove());
    } else if (const auto* plane = dynamic_cast<const TAirUnit*>(u)) {
      v.AAtt += plane->CurrAttack();
      v.ADef += plane->CurrDefense();
      v.ANav += plane->CurrAirSea();
      v.ATac += plane->CurrTactical();
      v.AStr += plane->CurrStrategic();
      v.ARngMin = std::min<std::int32_t>(v.ARngMin, plane->CurrRange());
      // The shortest range is taken from the normal range but the longest from the extended one,
      // so even a single plane can show two different figures.
      v.ARngMax = std::max<std::int32_t>(v.ARngMax, plane->CurrExtendedRange());
      if (plane->CurrAirTransport() != TAirTransport::atrNone) v.ATRs = true;
      // A plane with a movement allowance also enters the land movement figures. The test on
      // Move() keeps the other planes from pulling LMovMin down to 0.
      if (plane->Move() != 0) {
        v.LMovMin = std::min<std::int32_t>(v.LMovMin, plane->CurrMove());
        v.LMovMax = std::max<std::int32_t>(v.LMovMax, plane->CurrMove());
      }
    } else if (const auto* ship = dynamic_cast<const TNavalUnit*>(u)) {
      v.NAtt += ship->CurrAttack();
      v.NAA += ship->CurrAntiAir();
      v.NACp += ship->CurrAirCapacity();
      v.NBmb += ship->CurrBombardment();
      v.NMovMin = std::min<std::int32_t>(v.NMovMin, ship->CurrMove());
      v.NMovMax = std::max<std::int32_t>(v.NMovMax, ship->CurrMove());
      v.NRngMin = std::min<std::int32_t>(v.NRngMin, ship->CurrRange());
      v.NRngMax = std::max<std::int32_t>(v.NRngMax, ship->CurrRange());
    }
    v.NSearch = std::max(v.NSearch, u->Search_Number());
  }
  // Two convoy points count as one, rounded up on the stack's total and not per unit: 3 points
  // give (3 + 1) / 2 = 2, and 0 points give 0. It must follow the loop for that reason.
  v.NDef += (v.NConv + 1) / 2;
  if (v.SCountries.empty()) v.SCountries = "None";
  v.LArm = armour;
  for (std::int32_t* minimum : {&v.LMovMin, &v.ARngMin, &v.NMovMin, &v.NRngMin}) {
    // A minimum nobody lowered becomes 0, matching its untouched maximum, so a stack without ships
    // shows 0 to 0 and not 65535.
    if (*minimum == kNoMinimum) *minimum = 0;
  }
  return v;
}

}  // namespace veltrana
