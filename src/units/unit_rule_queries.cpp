// Small rule questions any unit answers: shattering, supply of its own,
// Vichy France, the search number at sea, garrison and oil values, returning
// to base, and the transport questions built on its links.

#include <algorithm>
#include <typeinfo>
#include <cstdlib>

#include "countries/country_names.h"
#include "countries/country_vichy_group.h"
#include "countries/governed_area.h"
#include "countries/sub_country.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_supply_search.h"
#include "units/country_unit_list.h"
#include "units/recording_procedures.h"
#include "units/reserved_unit_names.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_selection.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TPhase;

// Null stands for "no Vichy in play": there is no country table, no such power, or the power is
// not a legal country. Callers need just the one test.
const TMajorCountry* Vichy(const Session& session) {
  const TMajorCountry* vichy =
      session.countries ? session.countries->Major(TMajorCountries::mcVichyFrance) : nullptr;
  return vichy && vichy->LegalCountry() ? vichy : nullptr;
}

// Goes by the power that controls the unit, not by the unit's own country.
bool ControlledByVichy(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power && power->Value == TMajorCountries::mcVichyFrance;
}

// The range of the planes a carrier sends searching.
int CarrierSearchRange(const TNavalUnit& Carrier, const Session& session) {
  // Without plane counters the carrier's own figure stands for its planes. With them the longest
  // range among the planes in its two transport links counts, and 0 is the answer when it carries
  // none.
  if (!OptionOn(session, TOptionalRule::CarrierPlanes)) return Carrier.CarrierPlaneRange();
  int range = 0;
  for (int link : {1, 2}) {
    // A link past the carried total is not read.
    if (link > Carrier.TransportingTotal()) break;
    if (const TUnit* plane = Carrier.GetTransLink(link))
      range = std::max<int>(range, plane->Range());
  }
  return range;
}

}  // namespace

bool TUnit::CanShatter() const {
  return UnitType() != utPartisan && UnitType() != utSupply;
}

bool TUnit::AutoSupplied() const {
  // Invading or dropping units count as supplied whatever their type. CheckUnitSupply relies on
  // this to skip the path search.
  if (SeaInvading() || Paradropping()) return true;
  switch (UnitType()) {
    case utPartisan:
    case utSupply:
    case utSynthOil:
    case utFort:
    case utOilPoints:
    case utBuildPoints:
      return true;
    default:
      return false;
  }
}

// An Axis question, answered no during the Vichy phase itself, once VichyAlliedMovedIn is set, or
// for a unit that Vichy controls.
bool TUnit::CanCollapseVichy() const {
  const Session& session = GameSession();
  const TKROVGame* game = session.Game();
  if (!Vichy(session) || !game || game->Phase() == pVichy) return false;
  return Side() == TSides::sdAxis && !game->VichyAlliedMovedIn && !ControlledByVichy(*this);
}

// The Allied counterpart of CanCollapseVichy. It also needs Vichy in play and is closed during the
// Vichy phase.
bool TUnit::CanMakeVichyHostile() const {
  const Session& session = GameSession();
  const TKROVGame* game = session.Game();
  if (!Vichy(session) || !game || game->Phase() == pVichy || Side() != TSides::sdAllied)
    return false;
  const TMajorCountry* power = ControllingMajorPower();
  const bool hostileAlready = power && (game->VichyHostileTo & MajorSetOf(power->Value)) != 0;
  // Both must hold for a no. If Vichy is already hostile to the power but VichyAlliedMovedIn is
  // not set, the answer is still yes, as it is for a unit with no controlling power.
  return !(hostileAlready && game->VichyAlliedMovedIn);
}

// The result is the unit's sea section plus a bonus of 0 to 2, or -1 when it cannot search at all:
// not at sea, carried by another unit, or an aircraft in storm or blizzard.
std::int16_t TUnit::Search_Number() const {
  if (!AtSea || AboardTransport()) return -1;
  const Session& session = GameSession();
  const TWeatherTypes weather = TNavalUnit::SeaAreaWeather(session, SeaArea());
  const bool rough = weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard;
  if (rough && IsAirUnit()) return -1;
  const std::int16_t base = Section();
  // In rough weather no bonus is given, so a carrier searches like any other ship.
  if (rough) return base;
  // In section 3 a naval air unit searches at 4.
  if (UnitType() == utNavalAir) return static_cast<std::int16_t>(base + 1);
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  if (!ship || !IsCarrierType(UnitType()) || ship->Damaged()) return base;
  const bool planesAboard = OptionOn(session, TOptionalRule::CarrierPlanes);
  // With plane counters in play an empty carrier earns no bonus. The port attack phase is the
  // exception, and there an empty carrier goes on to the tests below.
  if (planesAboard && PhaseNow(session) != pPortAttack && TransportingTotal() == 0) return base;
  if (!OptionOn(session, TOptionalRule::OptionalCVSearching))
    return static_cast<std::int16_t>(base + 1);
  const int range = CarrierSearchRange(*ship, session);
  // Range 3 adds nothing, 4 to 6 adds 1, and 7 or more adds 2. A carrier in section 2 whose best
  // plane has range 7 therefore searches at 4.
  if (range < 4) return base;
  return static_cast<std::int16_t>(base + (range <= 6 ? 1 : 2));
}

double TUnit::GarrisonValue() const {
  if (Disrupted()) return 0;
  // The zone of control, the costly test, only for a unit that counts.
  const double value = [this]() -> double {
    const auto* land = dynamic_cast<const TLandUnit*>(this);
    // Aircraft other than carrier planes count 1; ships and whatever else is not a land unit count
    // 0.
    if (!land) return IsAirUnit() && !IsCarrierPlane() ? 1 : 0;
    // Tested before the type, so an armor division counts 0.5 and not the 2 of an armor corps.
    if (land->IsDivision()) return 0.5;
    switch (UnitType()) {
      case utAirLanding:
      case utMountain:
      case utArmorHQ:
      case utMechanized:
      case utArmor:
        return 2;
      default:
        break;
    }
    const Session& session = GameSession();
    // Reached only by types the switch did not already value at 2, so German SS infantry counts 2
    // where other infantry counts 1.
    if (session.countries && session.countries->Is(CountryObject(), TNamedCountry::ncGermanSS))
      return 2;
    return 1;
  }();
  if (value <= 0 || InEnemyZOC()) return 0;
  return value;
}

// Counts corps for sums: 1 for a land unit that is not a division, 0 for divisions, ships and
// aircraft.
double TUnit::CorpsValue() const {
  const auto* land = dynamic_cast<const TLandUnit*>(this);
  return land && !land->IsDivision() ? 1 : 0;
}

TCurrency TUnit::CurrOilNeeded() const {
  const TCurrency need = OilNeeded();
  // Leaves before the subtraction, so a unit that needs no oil cannot come out with a negative
  // need because of its working byte. For the rest, a need of 1 with a working byte of 5 leaves
  // 0.75.
  if (need == TCurrency{}) return need;
  // The working byte counts the oil already given, in twentieths.
  return need - TCurrency::FromRaw(Working8Bits() * (TCurrency::kScale / 20));
}

bool TUnit::CanRepair() const {
  return (IsNavalUnit() && UnitType() != utConvoy) || UnitType() == utFactory;
}

bool TUnit::CanReturnToBase() const {
  return !AboardTransport() && AtSea && !StayingAtSea();
}

// The tests run from exemption to compulsion, and the first that settles the matter wins. Escorts,
// convoys and Milchow submarines are let off before any reason to go home is looked at.
bool TUnit::MustReturnToBase() const {
  if (!AtSea) return false;
  const TUnitType type = UnitType();
  if (type == utASWEscort || type == utASWCarrier || type == utConvoy) return false;
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  if (type == utSubmarine && ship && ship->SubmarineType() == TSubType::subtMilchow) return false;
  const TPhase phase = PhaseNow(GameSession());
  // The range test relies on the order of the phases in TPhase. Inside it a unit already marked as
  // returning must go on; outside it, section 0 is what sends a unit home. A unit that meets
  // neither goes on to the cargo and country tests.
  if (phase >= pStayAtSeaA && phase <= pReturnToBaseD) {
    if (ReturningToBase()) return true;
  } else if (Section() == 0) {
    return true;
  }
  // Carriers are left out because the planes they bear also count as transported units.
  if (TransportingTotal() > 0 && !IsCarrierType(type)) return true;
  const TMajorCountry* power = ControllingMajorPower();
  if (!power) return false;
  // Units of a neutral power must go home. Vichy is judged by its hostility instead: its units
  // must return unless the game says Vichy is hostile, and also when there is no game to ask.
  if (power->Value != TMajorCountries::mcVichyFrance) return power->Neutral();
  const TKROVGame* game = GameSession().Game();
  return !(game && game->VichyHostile());
}

// Looks through the stack in the unit's own hex and passes over the unit itself. A unit off the
// map gets false before its column and row are used.
bool TUnit::OtherLandUnitInHex() const {
  const Session& session = GameSession();
  if (!OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  const TMapStack& here = *session.unitStacks->UnitStackTable->GetItem(Column(), Row());
  for (std::int32_t i = 0; i < here.Count(); ++i) {
    const TUnit* u = here.GetItem(i);
    if (u && u != this && u->IsLandUnit()) return true;
  }
  return false;
}

// False for anything that is not an aircraft, since the cast then gives null.
bool TUnit::AirTarget() const {
  const auto* plane = dynamic_cast<const TAirUnit*>(this);
  return plane && plane->Flying() && plane->Bomber() && !plane->NoIntercept();
}

// --- Transport questions ---------------------------------------------------------------

TUnit* TUnit::TransportingUnit() const {
  // A present transport comes before a former one, so the former one is returned only for a unit
  // no longer aboard.
  if (AboardTransport()) return TransportedByWhom();
  if (WasAboardTransport()) return WasAboardWhom();
  return nullptr;
}

// True only when the unit's transport type is trtyBy1 and its first link is an aircraft of the
// normal transport class. A ship in that link fails the cast and gives false.
bool TUnit::HalfTransported() const {
  if ((UnitType() != utArmoredParatroop && UnitType() != utSupply) ||
      TransType() != TTransType::trtyBy1) {
    return false;
  }
  const auto* transport = dynamic_cast<const TAirUnit*>(GetTransLink(1));
  return transport && transport->AirTransport() == TAirTransport::atrNormal;
}

bool TUnit::TransportedBySelectable() const {
  const TUnit* transport = AboardTransport() ? TransportedByWhom() : nullptr;
  return transport && transport->Selectable();
}

// Looks down at the cargo, where TransportedBySelectable looks up at the carrier. One selectable
// unit in either link is enough.
bool TUnit::TransportedSelectable() const {
  for (int link : {1, 2}) {
    if (link > TransportingTotal()) break;
    const TUnit* cargo = GetTransLink(link);
    if (cargo && cargo->Selectable()) return true;
  }
  return false;
}

// Acts only for the convoy mode, on escorts and convoys at sea. It can set the sentry mark but
// does not clear it, and other modes change nothing.
void TUnit::ApplySentryMode(TSentryMode SM) {
  if (SM != TSentryMode::semoConvoy || !AtSea) return;
  const TUnitType type = UnitType();
  if (type == utASWEscort || type == utASWCarrier || type == utConvoy) SetSentry(true);
}

bool TUnit::CanFlyFromCarrier() const {
  if (!OnMap || !AtSea || Disrupted()) return false;
  // The option decides which counter is asked. With plane counters it is the plane, which must be
  // on a carrier and not yet flying; without them the carrier itself flies the mission, so it must
  // be undamaged and not already on one.
  if (OptionOn(GameSession(), TOptionalRule::CarrierPlanes)) {
    const auto* plane = dynamic_cast<const TAirUnit*>(this);
    return plane && plane->OnCarrier() && !plane->Flying();
  }
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  return ship && IsCarrierType(UnitType()) && !ship->Damaged() && !ship->IsFlyingMission();
}

// Three steps: the unit must be of a loadable type and on land, then a port in the hex is enough
// by itself, and without one the hex must be coastal.
bool TUnit::CanLoadFromHex() const {
  if (!OnLand() || Flying() || AboardTransport()) return false;
  const TUnitType type = UnitType();
  const bool loadable = (IsLandType(type) && type != utPartisan && type != utWarlord &&
                         type != utCityBasedVolunteer) ||
                        type == utFrogmen || (IsAirType(type) && type != utABomb);
  if (!loadable) return false;
  const Session& session = GameSession();
  if (!session.map) return false;
  const TMap& map = *session.map;
  if (map.GetPort(Column(), Row()) != TPortTypes::ptNone) return true;
  if (!map.CoastalHex(Column(), Row())) return false;
  // Under the amphibious rules a coastal hex with no port also needs a headquarters in the stack.
  if (!OptionOn(session, TOptionalRule::AmphibiousRules)) return true;
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  const TMapStack& here = *session.unitStacks->UnitStackTable->GetItem(Column(), Row());
  for (std::int32_t i = 0; i < here.Count(); ++i) {
    const TUnit* u = here.GetItem(i);
    // The unit asking is not passed over here, so a headquarters in the stack can meet the
    // condition for itself.
    if (u && IsHQType(u->UnitType())) return true;
  }
  return false;
}

// --- Scrapping, renaming, supply, cities and replacements ---------------------------

bool TUnit::CanBeScrapped() const {
  if (BrokenDown || InConstruction || NeedsRepair || InProduction || InTransferPool) return false;
  // typeid matches the exact class, so a class derived from TAirUnit is not stopped here, as it
  // would be by a dynamic_cast.
  if (InReservePool && typeid(*this) == typeid(TAirUnit)) return false;
  const Session& session = GameSession();
  const TKROVGame* game = session.Game();
  if (!game) return false;
  const TMajorCountry* power = ControllingMajorPower();
  const int age = static_cast<int>(game->Year()) - static_cast<int>(Year());
  // A unit of 1940 can be scrapped from 1943 on, or from 1944 when its controlling power is
  // neutral.
  if (age >= (power && power->Neutral() ? 4 : 3)) return true;
  // Younger units get one more chance, during setup only: a ship whose sinking date lies before
  // the game's date.
  if (game->Phase() != pSetup) return false;
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  return ship && ship->Sunk() && game->Date().After(ship->SunkYear(), ship->SunkMonth());
}

bool TUnit::CanRename() const {
  const TUnitType type = UnitType();
  // A militia's name is also the key by which UnitCity finds its city, so changing it would lose
  // the city.
  if (type == utMilitia || type == utTerritorial || type == utFactory) return false;
  return !IsReservedUnitName(Name());
}

// Searches for supply afresh and records the result only when it differs from before.
// SupplyChanged is written on every call, so the caller need not set it first.
void TUnit::CheckUnitSupply(bool DoRedraw, bool& SupplyChanged) {
  SupplyChanged = false;
  // The unit is marked unchecked while the search runs and checked again at the end, whether or
  // not anything changed.
  SetUnitSupplyChecked(false);
  // Both old values must be taken before the search, or a change to Isolated made by it would go
  // unseen.
  const bool wasOut = OutOfSupply();
  const bool wasIsolated = Isolated();
  // Stays false for units that are not searched for, such as those at sea, flying or supplying
  // themselves, so they end as in supply.
  bool out = false;
  // The unit's own supply search may also set Isolated.
  if (OnLand() && !Flying() && !AutoSupplied() && !Overrunning())
    out = !FindSupplyPathU(*this, false, nullptr, -1, -1);
  SupplyChanged = out != wasOut || Isolated() != wasIsolated;
  if (SupplyChanged) {
    Session& session = GameSession();
    RecordSupplyStatus(session, *this, out, Isolated(), true);
    if (DoRedraw) session.Views().RedrawHex(Column(), Row());
  }
  SetUnitSupplyChecked(true);
}

TSmallPoint TUnit::UnitCity() const {
  const Session& session = GameSession();
  if (UnitType() == utMilitia) {
    if (!session.map) return kNoHex;
    // Militia are matched to a city by name within their own country.
    const TSmallPoint city = session.map->FindCityInCountry(Name(), Country());
    if (city != kNoHex) return city;
    // A French militia's city may now lie in Vichy France, so a failed search is tried once more
    // there.
    const TMajorCountry* vichy = Vichy(session);
    if (vichy && session.countries &&
        session.countries->Is(CountryObject(), TMajorCountries::mcFrance)) {
      return session.map->FindCityInCountry(Name(), vichy->ID);
    }
    return kNoHex;
  }
  const auto* land = dynamic_cast<const TLandUnit*>(this);
  // City based volunteers carry the column and row of their city, so no search by name is needed.
  if (land && land->Reserve() == TLandReserve::lrCBV) {
    return {static_cast<std::int16_t>(land->CityColumn()),
            static_cast<std::int16_t>(land->CityRow())};
  }
  return kNoHex;
}

// Goes by the country that governs the hex the unit stands in, not by the unit's own country.
TVichyGroup TUnit::VichyGroup() const {
  if (!OnLand()) return TVichyGroup::vgNone;
  const Session& session = GameSession();
  const TGovernedArea* area = session.map ? session.map->GetHexCountry(Column(), Row()) : nullptr;
  return area ? CountryVichyGroup(session, *area) : TVichyGroup::vgNone;
}

namespace {

// The first unit of the country's list that the filter finds with the name.
TUnit* FindInCountryList(Session& session, TCountryID CountryID, const std::string& Name,
                         bool (*Filter)(const TUnit&)) {
  if (!session.countries) return nullptr;
  TGovernedArea* area = session.countries->AllCountries.GetItem(CountryID);
  TSubCountry* country = area ? area->AsSubCountry() : nullptr;
  if (!country) return nullptr;
  // The filter is a plain function that takes only the unit, so the name reaches it through the
  // session's filter inputs. It must be set before the loop, and it remains set afterwards.
  UnitFilterInputs(session).FilterName = Name;
  const TCountryUnitList& list = CountryUnits(*country);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TUnit* u = list.GetItem(i);
    if (u && Filter(*u)) return u;
  }
  return nullptr;
}

}  // namespace

// The reverse of ReplacementUnit: from a replacement to the ship of the same name. It searches the
// list of the force pool country, while ReplacementUnit searches that of the ship's own country.
TUnit* TUnit::ReplacedUnit() const {
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  if (!ship || !ship->Replacement()) return nullptr;
  return FindInCountryList(GameSession(), ForcePoolCountry(), Name(),
                           ufilter::IsNamedNonReplacementShip);
}

TUnit* TUnit::ReplacementUnit() const {
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  // A ship that is itself a replacement has none, and without a name there is nothing to match on.
  if (!ship || ship->Replacement() || Name().empty()) return nullptr;
  return FindInCountryList(GameSession(), Country(), Name(), ufilter::IsNamedReplacementShip);
}

std::string UnitOrUnits(std::int32_t Count) {
  // Minus one also reads "unit"; zero reads "units".
  return std::abs(Count) == 1 ? "unit" : "units";
}

}  // namespace veltrana
