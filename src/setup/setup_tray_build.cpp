/*
 * Builds the set-up tray by sorting units that are about to enter play into groups, one group for
 * each kind of place where they may be put. BuildSetupTray picks the work by game phase.
 * Reinforcements, reserves and Vichy units pass one by one through ArriveUnit, which either
 * disposes of the unit at once or works out a location for Group to match or open. Partisans,
 * entering minors and warlords open their groups directly through NewGroup. They share the
 * session's TSetupGroups, whose location, stack and caption tables run in step, so a clear or an
 * insertion in one affects how the others are read.
 */
#include "setup/setup_tray_build.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_factory_supply.h"
#include "setup/scenario_setup.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "game/setup_tray.h"
#include "standins/phases.h"
#include "tables/numbers.h"
#include "game/questions.h"
#include "game/unit_dialog.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using UT = TUnitType;
using L = TSetupLocationType;
using MC = TMajorCountries;

TMajorCountry* TrayMajor(const Session& session, MC mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// Accepts null, so the result of a failed lookup can be passed straight in and counts as no match.
bool TrayMajorIs(const TMajorCountry* power, MC mc) {
  return power != nullptr && power->Value == mc;
}

TGovernedArea* Named(const Session& session, TNamedCountry nc) {
  return session.countries ? session.countries->Named(nc) : nullptr;
}

TSetupCountryInfo Entry(TCountryID Country, bool Named, bool Allowed) {
  return {Country, Named, Allowed};
}

// CountryCount repeats the size of CountryInfo and is what LocationsEqual compares. A caller that
// adds entries after this call must set CountryCount again, or two different lists could pass for
// the same place.
TSetupLocation CountryList(std::vector<TSetupCountryInfo> Entries) {
  TSetupLocation loc;
  loc.LType = L::lCountryCity;
  loc.CountryInfo = std::move(Entries);
  loc.CountryCount = static_cast<std::uint8_t>(loc.CountryInfo.size());
  loc.CityCountry = kNoCountryID;
  return loc;
}

bool IsVichySetupNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pVichy &&
         game->VichySubPhase == TVichySubPhase::vspSetup;
}

// The sub-phase is kept per country, so it is read for the current set-up country. DspWait comes
// back when the phase object or the set-up country is missing, and so comparisons with a working
// sub-phase simply fail.
TDOWSubPhase DOWSubPhaseOf(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* current = SetupCountryNow(session);
  const TPhaseObj* dow = game != nullptr ? game->PhaseObject(TPhase::pDeclareWar) : nullptr;
  if (dow == nullptr || current == nullptr) return TDOWSubPhase::DspWait;
  return static_cast<TDOWSubPhase>(dow->CurrentSubPhase(current->Value));
}

// The minor country whose forces the set-up country places now.
TMinorCountry* MinorBeingSetUp(Session& session) {
  // MinorBeingSetup is a country number, not a pointer. The result is null when there is no set-up
  // country, the number finds no area, or the area is not a minor country.
  const TMajorCountry* current = SetupCountryNow(session);
  if (current == nullptr || !session.countries) return nullptr;
  TGovernedArea* area = session.countries->AllCountries.GetItem(current->MinorBeingSetup);
  return area != nullptr ? area->AsMinorCountry() : nullptr;
}

bool FirstCycleShip(const TUnit& U) {
  const UT t = U.UnitType();
  // The range test relies on the order of the unit type enumeration from utCarrier to utLiner.
  // Submarines and frogmen are named separately. Convoys are not named here, so they count only if
  // the enumeration places them inside that range.
  if (!(InRange(t, UT::utCarrier, UT::utLiner) || t == UT::utSubmarine || t == UT::utFrogmen)) {
    return false;
  }
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship != nullptr && ship->InFirstCycle();
}

// The hex of a city by name: in the country first, else anywhere.
bool FindCity(const Session& session, const std::string& Name, TCountryID Country,
              TSmallPoint& Hex) {
  // Hex is written only on success, so a caller must not use it after false. Searching the given
  // country first settles a name that occurs in more than one country; the wider search runs only
  // when that fails.
  std::int32_t column = 0, row = 0;
  if (session.map == nullptr) return false;
  if (session.map->FindCityInCountry(Name, Country, column, row, false) ||
      session.map->FindCity(Name, column, row, false)) {
    Hex = {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
    return true;
  }
  return false;
}

// One build of the tray: the set-up country and where the groups go.
class TTrayBuild {
 public:
  // The game must exist, because S.Game() is dereferenced here. The set-up country is looked up
  // once and kept for the whole build; it may be null, so the methods that need its members test
  // it first.
  explicit TTrayBuild(Session& S)
      : session(S), game(*S.Game()), groups(SetupGroups(S)), current(SetupCountryNow(S)) {}

  void ArriveUnit(TUnit& U, bool OwnGroup);
  void Reinforcements();
  void Reserves();
  void Partisans();
  void VichySetup();
  void EnteringMinor(TMinorCountry& Minor);
  void OfferWarlords();

 private:
  Session& session;
  TKROVGame& game;
  TSetupGroups& groups;
  TMajorCountry* current;

  TMajorCountry* ArrivalPower(const TUnit& U) const;
  TCountryID HomeOf(const TUnit& U) const;
  bool SetCityArrivalLocation(TUnit& U, TSetupLocation& Loc, const std::string& City,
                              TCountryID Country);
  void AddHomeCountryEntries(const TUnit& U, TSetupLocation& Loc) const;
  void AOITerritories(TSetupLocation& Loc, bool ByControllingPower) const;
  bool SideControls(TSmallPoint Hex) const;
  bool EnemyUnitsIn(TSmallPoint Hex) const;
  void DeleteCounter(TUnit& U);
  bool ControlsTarget(const TUnit& U, TSmallPoint Hex) const;
  void Group(TUnit& U, const TSetupLocation& Loc, bool OwnGroup);
  TSetupStack& NewGroup(const TSetupLocation& Loc, const std::string& Caption);
};

// A unit whose country is Vichy France is credited to Vichy France itself, whatever its
// controlling power is. Other units go by their controlling major power, which can be null.
TMajorCountry* TTrayBuild::ArrivalPower(const TUnit& U) const {
  TMajorCountry* vichyFrance = TrayMajor(session, MC::mcVichyFrance);
  if (vichyFrance != nullptr && U.Country() == vichyFrance->ID) return vichyFrance;
  return U.ControllingMajorPower();
}

TCountryID TTrayBuild::HomeOf(const TUnit& U) const {
  return ArrivalHomeCountry(session, U);
}

bool TTrayBuild::SideControls(TSmallPoint Hex) const {
  // The controlling major country must be the set-up country itself. A hex held by another power
  // of the same side gives false.
  return current != nullptr && session.map->GetHexControlMajorCountry(Hex.x, Hex.y) == current;
}

bool TTrayBuild::EnemyUnitsIn(TSmallPoint Hex) const {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  if (stack == nullptr || current == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* unit = stack->GetItem(i);
    // Units without a controlling major power are passed over, so they do not block an arrival. A
    // single unit of a power on another side is enough to do so.
    const TMajorCountry* power = unit != nullptr ? unit->ControllingMajorPower() : nullptr;
    if (power != nullptr && power->Side() != current->Side()) return true;
  }
  return false;
}

// True means Loc is ready for grouping. False means the caller must stop: either the city was not
// found, and the unit stays where it is after a message, or the city is lost or occupied and the
// unit has been moved to next turn.
bool TTrayBuild::SetCityArrivalLocation(TUnit& U, TSetupLocation& Loc, const std::string& City,
                                        TCountryID Country) {
  Loc = {};
  Loc.LType = L::lCountryCity;
  Loc.CityName = City.substr(0, 255);
  TSmallPoint hex;
  if (!FindCity(session, City, Country, hex)) {
    ShowInformativeMessage(session, "setup.no_city_for_reinforcement",
                           " Unable to locate city for the reinforcement unit: " + City);
    return false;
  }
  // The country is read from the hex found, not taken from the argument, because FindCity may have
  // fallen back to a city outside the requested country.
  Loc.CityCountry = session.map->GetHexCountryID(hex.x, hex.y);
  if (SideControls(hex) && !EnemyUnitsIn(hex)) {
    const TPhase phase = game.Phase();
    if (U.UnitType() == UT::utMilitia && groups.MilitiaCityHexes &&
        (phase == TPhase::pReinforcement ||
         (phase == TPhase::pDeclareWar && DOWSubPhaseOf(session) == TDOWSubPhase::DspReserves))) {
      auto& militia = *groups.MilitiaCityHexes;
      // Each city hex is kept once, even if several militia units arrive there. The list is filled
      // only while reinforcements or reserves are being placed, and only if it exists.
      if (std::find(militia.begin(), militia.end(), hex) == militia.end()) militia.push_back(hex);
    }
    return true;
  }
  U.MoveToNextTurn();
  return false;
}

// Adds the sub-countries that count as the unit's home. There are three ways to match: an area
// that is not exactly a plain sub-country matches by home country or territory; a plain one with
// hexes and no contest lists only itself; any other plain one lists the sub-countries sharing its
// home country.
void TTrayBuild::AddHomeCountryEntries(const TUnit& U, TSetupLocation& Loc) const {
  const TCountryTable& all = session.countries->AllCountries;
  // This number can differ from the ID of A: for units of the Commonwealth HomeOf gives the United
  // Kingdom's home, while A comes from the unit's own home supply.
  const TCountryID homeID = HomeOf(U);
  const TGovernedArea* A = all.GetItem(U.HomeCountrySupply());
  if (A == nullptr) return;
  const bool plainSub = A->IsExactly(TCountryClass::SubCountry);
  const bool withHexes = plainSub && A->HasHexes && !A->AsSubCountry()->Contested;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* C = all.GetItem(i);
    if (C == nullptr || C->AsSubCountry() == nullptr) continue;
    bool listed = false;
    if (!plainSub) {
      const TGovernedArea* home = C->HomeCountryOrTerritory();
      listed = home != nullptr && home->ID == homeID;
    } else if (withHexes) {
      listed = C == A;
    } else {
      const TGovernedArea* home = C->HomeCountry();
      listed = home != nullptr && home->ID == homeID;
    }
    if (!listed) continue;
    // Outside the single-area case, only the home country itself is flagged as named; its other
    // parts are listed without the flag.
    const bool flag = withHexes ? !C->AsSubCountry()->Contested : C->HomeCountry() == C;
    Loc.CountryInfo.push_back(Entry(C->ID, flag, true));
  }
  // The count is one byte, so it is capped before the cast. Without the cap, 300 entries would be
  // stored as 44, because 300 - 256 = 44.
  Loc.CountryCount = static_cast<std::uint8_t>(std::min<std::size_t>(Loc.CountryInfo.size(), 255));
}

// The flag picks which kind of control counts. ArriveUnit passes false for territorials, which
// follow the controlling territorial country, and true for other AOI units, which follow the
// controlling major power.
void TTrayBuild::AOITerritories(TSetupLocation& Loc, bool ByControllingPower) const {
  for (TNamedCountry nc :
       {TNamedCountry::ncEthiopia, TNamedCountry::ncItalianSomaliland, TNamedCountry::ncEritrea}) {
    const TGovernedArea* territory = Named(session, nc);
    if (territory == nullptr || territory->AsSubCountry() == nullptr) continue;
    const TMajorCountry* controller =
        ByControllingPower ? territory->ControllingMajorPower()
                           : territory->AsSubCountry()->ControllingTerritorialCountry();
    if (controller == current) Loc.CountryInfo.push_back(Entry(territory->ID, true, true));
  }
  Loc.CountryCount = static_cast<std::uint8_t>(Loc.CountryInfo.size());
}

// Ends a counter that becomes a game record instead of being placed, such as a factory, a repair
// or an offensive.
void TTrayBuild::DeleteCounter(TUnit& U) {
  RecordUnitDeleted(session, U);
  PlaceUnitRemoved(session, U);
}

// The target hex of a factory is the set-up country's (for China, a hex of
// either China).
bool TTrayBuild::ControlsTarget(const TUnit& U, TSmallPoint Hex) const {
  (void)U;
  const TGovernedArea* control = session.map->GetHexControl(Hex.x, Hex.y);
  const bool chinese =
      control != nullptr && (session.countries->Is(control, TNamedCountry::ncNationalistChina) ||
                             session.countries->Is(control, TNamedCountry::ncCommunistChina));
  // A hex held by either China is decided here by the set-up country alone, and the general test
  // below is not reached for it.
  if (chinese) return TrayMajorIs(current, MC::mcChina);
  return session.map->GetHexControlMajorCountry(Hex.x, Hex.y) == current;
}

// Adds one entry to each table and numbers the group from one: the third group has number 3 and
// its caption sits at index 2. The stack is held by a unique pointer, so the returned reference
// stays valid when the table grows.
TSetupStack& TTrayBuild::NewGroup(const TSetupLocation& Loc, const std::string& Caption) {
  groups.SetupLocationTable.push_back(Loc);
  ++groups.SetupGroupCount;
  groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(Loc, groups.SetupGroupCount));
  const std::size_t index = groups.SetupGroupCount - 1u;
  // The caption list only grows here. Captions left from an earlier, longer tray stay behind until
  // their index is used again, so SetupGroupCount tells how many are current.
  if (groups.SetupGroupCaptions.size() <= index) groups.SetupGroupCaptions.resize(index + 1);
  groups.SetupGroupCaptions[index] = Caption;
  return *groups.SetupStackTable.back();
}

void TTrayBuild::Group(TUnit& U, const TSetupLocation& Loc, bool OwnGroup) {
  if (!OwnGroup) {
    // The first group with an equal location takes the unit. Entry i of the location table belongs
    // to entry i of the stack table, and its group number is i + 1. With OwnGroup set the search
    // is skipped and a new group is opened even if an equal one exists.
    for (std::size_t i = 0;
         i < groups.SetupLocationTable.size() && i < groups.SetupStackTable.size(); ++i) {
      if (!LocationsEqual(groups.SetupLocationTable[i], Loc)) continue;
      groups.SetupStackTable[i]->Add(&U, static_cast<std::uint16_t>(i + 1));
      return;
    }
  }
  // The caption is made from a copy, so the location stored with the group stays exactly as the
  // caller gave it.
  TSetupLocation loc = Loc;
  const std::string caption = SetupLocationText(session, loc);
  TSetupStack& group = NewGroup(Loc, caption);
  group.Add(&U, group.GroupID);
}

// Finds where one unit goes. The cases form a single chain and the first match wins, so their
// order matters: a city-based volunteer is handled as such before its unit type is looked at.
// Branches that return have already dealt with the unit; the others fill loc and fall through to
// Group at the end.
void TTrayBuild::ArriveUnit(TUnit& U, bool OwnGroup) {
  TMajorCountry* power = ArrivalPower(U);
  const TPhase phase = game.Phase();
  // During reinforcement, units of another power or of a later year stay untouched. In 1941, for
  // example, a unit that arrives in 1942 on the same turn is left in the pool.
  if (phase == TPhase::pReinforcement && (power != current || U.YearArrives() > game.Date().Year)) {
    return;
  }
  const UT type = U.UnitType();
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  auto* ship = dynamic_cast<TNavalUnit*>(&U);
  const TScenarioType scenario = session.setup.scenario;
  TSetupLocation loc;
  // This test stands ahead of the convoy case, so a piece split off there is grouped at once when
  // it comes back through this method and is never split again.
  if (OwnGroup) {
    // 1. A convoy piece arrives home, in a group of its own.
    loc.LType = L::lAligned;
    loc.CountryInfo.push_back(Entry(HomeOf(U), true, true));
    loc.CountryCount = 1;
    Group(U, loc, true);
    return;
  }
  if (type == UT::utConvoy && ship != nullptr && power != nullptr &&
      !groups.ConvoyPointSplit[static_cast<std::size_t>(power->Value)]) {
    // 2. One point of the power's first convoy arrives aligned.
    groups.ConvoyPointSplit[static_cast<std::size_t>(power->Value)] = true;
    // A one-point convoy goes home whole. From a convoy of 5, a piece of 1 is split off and sent
    // home, and the original counter goes on through the cases below.
    if (ship->Convoy() <= 1) {
      ArriveUnit(U, true);
      return;
    }
    if (TNavalUnit* piece = ship->SplitConvoy(1, false)) ArriveUnit(*piece, true);
  }
  if (land != nullptr && land->Reserve() == TLandReserve::lrCBV) {
    // 3. A city-based volunteer arrives in its city.
    const TSmallPoint city{static_cast<std::int16_t>(land->CityColumn()),
                           static_cast<std::int16_t>(land->CityRow())};
    // Control is tested before occupation: a city no longer held sends the volunteer back to the
    // reserve, while a held city with enemy units in it only delays the arrival by a turn.
    if (!SideControls(city)) {
      PlaceUnitInReserve(session, U);
      return;
    }
    if (EnemyUnitsIn(city)) {
      U.MoveToNextTurn();
      return;
    }
    loc.LType = L::lSpecificHex;
    loc.SpecificColumn = city.x;
    loc.SpecificRow = city.y;
    loc.CityName = session.map->GetCityPortNameProper(city);
    loc.CityCountry = session.map->GetHexCountryID(city.x, city.y);
  } else if (type == UT::utWarlord && land != nullptr) {
    // 4.
    loc.LType = L::lWarlordHex;
    loc.SpecificColumn = land->CityColumn();
    loc.SpecificRow = land->CityRow();
  } else if (scenario == TScenarioType::scFascistTide &&
             (session.countries->Is(U.CountryObject(), TNamedCountry::ncNewZealand) ||
              session.countries->Is(U.CountryObject(), TNamedCountry::ncAustralia) ||
              session.countries->Is(U.CountryObject(), TNamedCountry::ncIndia))) {
    // 5. The Pacific Commonwealth arrives by the Cape or by Suez.
    if (type == UT::utMilitia || type == UT::utTerritorial || type == UT::utGarrison) {
      // These types are taken out of the game for good under this scenario, so the route test
      // below applies only to the remaining units.
      PlaceUnitRemoved(session, U);
      ShowInformativeMessage(session, "setup.never_arrives",
                             U.ViewName() +
                                 " can never arrive as a reinforcement and has been removed from "
                                 "the game.");
      return;
    }
    const TNamedPlaces* places = session.map->NamedPlaces.get();
    const TSmallPoint suez = places != nullptr ? places->Of("Suez") : kNoHex;
    const TSmallPoint cape = places != nullptr ? places->Of("Cape Town") : kNoHex;
    const auto axis = [this](TSmallPoint Hex) {
      const TMajorCountry* holder =
          Hex == kNoHex ? nullptr : session.map->GetHexControlMajorCountry(Hex.x, Hex.y);
      return holder != nullptr && holder->Side() == TSides::sdAxis;
    };
    // One open route is enough, so the unit waits only when the Axis holds both places. A place
    // missing from the map gives kNoHex, which does not count as held by the Axis.
    if (axis(suez) && axis(cape)) {
      U.MoveToNextTurn();
      ShowInformativeMessage(
          session, "setup.arrives_next_turn",
          U.ViewName() + " will arrive next turn as a reinforcement for " + "Commonwealth.");
      return;
    }
  } else if (type == UT::utTerritorial) {
    // 6.
    if (session.countries->Is(U.CountryObject(), TNamedCountry::ncAOI)) {
      loc = CountryList({});
      AOITerritories(loc, false);
      // With none of the three territories under the set-up country's control there is nowhere to
      // place the unit, so it returns to the force pool instead of opening an empty group.
      if (loc.CountryInfo.empty()) {
        PlaceUnitInForcePool(session, U);
        return;
      }
    } else {
      loc = CountryList({Entry(U.Country(), true, true)});
    }
  } else if (type == UT::utMilitia) {
    // 7.
    if (!SetCityArrivalLocation(U, loc, U.GetName(), U.HomeCountry())) return;
  } else if (scenario == TScenarioType::scBarbarossa &&
             session.countries->Is(U.CountryObject(), MC::mcItaly)) {
    // 8.
    const TGovernedArea* poland = Named(session, TNamedCountry::ncPoland);
    // If Poland is not found, kNoCountryID is passed and the city search can still succeed through
    // its map-wide fallback.
    if (!SetCityArrivalLocation(U, loc, "Warsaw", poland != nullptr ? poland->ID : kNoCountryID)) {
      return;
    }
  } else if (scenario == TScenarioType::scGuadalcanal &&
             session.countries->Is(U.CountryObject(), TNamedCountry::ncUnitedKingdom)) {
    // 9.
    const TGovernedArea* southAfrica = Named(session, TNamedCountry::ncSouthAfrica);
    const TGovernedArea* aden = Named(session, TNamedCountry::ncAden);
    const TGovernedArea* canada = Named(session, TNamedCountry::ncCanada);
    loc = CountryList({});
    if (southAfrica != nullptr) loc.CountryInfo.push_back(Entry(southAfrica->ID, true, true));
    if (aden != nullptr) loc.CountryInfo.push_back(Entry(aden->ID, true, true));
    loc.CountryCount = static_cast<std::uint8_t>(loc.CountryInfo.size());
    // A location of this type can carry a city beside its country list, so all three destinations
    // belong to one group. Both parts take part in the comparison of locations.
    loc.CityName = "Québec";
    loc.CityCountry = canada != nullptr ? canada->ID : kNoCountryID;
  } else if (type == UT::utFactory && dynamic_cast<TFactoryUnit*>(&U) != nullptr &&
             dynamic_cast<TFactoryUnit*>(&U)->NewLocationHex != kNoHex &&
             dynamic_cast<TDamagedFactoryUnit*>(&U) == nullptr) {
    // 10. A factory counter with a target becomes a factory there.
    const TSmallPoint target = dynamic_cast<TFactoryUnit*>(&U)->NewLocationHex;
    // The counter is used up either way. If the target is no longer controlled, no factory record
    // is made. A factory without a target does not enter this branch and goes on to the later
    // cases.
    if (ControlsTarget(U, target)) {
      TRL_FacP record;
      record.FactoryType = static_cast<std::uint8_t>(U.Permanent() ? TSingleFactoryTypes::ftBlue
                                                                   : TSingleFactoryTypes::ftGreen);
      record.NewLoc = {TUnitPlacement::upOnMap, target.x, target.y, TTurn::tJanFeb};
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
    DeleteCounter(U);
    return;
  } else if (auto* damaged = dynamic_cast<TDamagedFactoryUnit*>(&U)) {
    // 11.
    if (damaged->NewLocationHex != kNoHex && ControlsTarget(U, damaged->NewLocationHex)) {
      TRL_FcRp record;
      record.Hex = damaged->NewLocationHex;
      // This is a code and not a plain flag: 1 stands for permanent and 2 for not permanent.
      record.Permanent = U.Permanent() ? 1 : 2;
      record.FactoryType = static_cast<std::uint8_t>(damaged->FactIndex);
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
    DeleteCounter(U);
    return;
  } else if (auto* oil = dynamic_cast<TDamagedOilUnit*>(&U)) {
    // 12.
    if (oil->NewLocationHex != kNoHex && SideControls(oil->NewLocationHex)) {
      TRL_Orep record;
      record.Hex = oil->NewLocationHex;
      MakeGRLRecord(session, record, TGRLTransaction::New, false);
    }
    DeleteCounter(U);
    return;
  } else if (FirstCycleShip(U)) {
    // 13.
    PlaceUnitInConstruction(session, U);
    ShowInformativeMessage(session, "setup.to_construction_pool",
                           U.GetName() + " has been placed in the Construction Pool.");
    return;
  } else if (type == UT::utOffensive) {
    // 14.
    if (current != nullptr) RecordOffensiveChits(session, current->Value, current->Offensives + 1);
    DeleteCounter(U);
    return;
  } else if (type == UT::utFort) {
    // 15.
    loc.LType = L::lAnyControlledNotEnemyZOC;
  } else if (type == UT::utSynthOil) {
    // 16.
    const auto* synth = dynamic_cast<const TLocationUnit*>(&U);
    // A target column of 0 is read as no target chosen, and the plant may then go to a controlled
    // hex outside enemy zones of control, sharing a group with forts.
    if (synth != nullptr && synth->NewLocationHex.x != 0) {
      loc.LType = L::lSpecificHex;
      loc.SpecificColumn = synth->NewLocationHex.x;
      loc.SpecificRow = synth->NewLocationHex.y;
    } else {
      loc.LType = L::lAnyControlledNotEnemyZOC;
    }
  } else if (IsVichySetupNow(session)) {
    // 17.
    const TMajorCountry* vichyFrance = TrayMajor(session, MC::mcVichyFrance);
    const TGovernedArea* corsica = Named(session, TNamedCountry::ncCorsica);
    loc = CountryList({});
    if (vichyFrance != nullptr) loc.CountryInfo.push_back(Entry(vichyFrance->ID, true, true));
    // Corsica is offered only while it is marked as part of metropolitan Vichy France.
    if (corsica != nullptr && game.MetropolitanVichyFrance.test(corsica->ID)) {
      loc.CountryInfo.push_back(Entry(corsica->ID, true, true));
    }
    loc.CountryCount = static_cast<std::uint8_t>(loc.CountryInfo.size());
  } else if (session.countries->Is(U.CountryObject(), TNamedCountry::ncAOI)) {
    // 18, of AOI.
    loc = CountryList({});
    AOITerritories(loc, true);
  } else {
    // 18.
    loc = CountryList({});
    AddHomeCountryEntries(U, loc);
  }
  // The phase is tested as well as the sub-phase, because DOWSubPhaseOf reads the declare-war
  // object whatever phase the game is in. Units that returned earlier, including the split convoy
  // piece, do not reach this step.
  U.ChangeDisOrgStatus(
      DOWSubPhaseOf(session) == TDOWSubPhase::DspReserves && game.Phase() == TPhase::pDeclareWar,
      false);
  Group(U, loc, false);
}

// Offers the units due this turn from the production pool. Conquered home countries come first:
// where more than one of their units is due, the player is asked to choose, and only then does
// what remains go through ArriveUnit.
void TTrayBuild::Reinforcements() {
  groups.SetupLocationTable.clear();
  groups.ConvoyPointSplit.fill(false);
  TUnitStack* arriving = session.unitStacks ? session.unitStacks->PoolStack(
                                                  TUnitPlacement::upProduction, game.Date().Turn)
                                            : nullptr;
  if (arriving == nullptr || arriving->Count() == 0 || current == nullptr) return;
  const std::uint16_t year = game.Date().Year;
  const bool ukOwnUnits = true;
  // Same-turn arrivals of each conquered home country.
  std::map<TCountryID, int> conquered;
  for (std::int32_t i = 0; i < arriving->Count(); ++i) {
    const TUnit* unit = arriving->GetItem(i);
    if (unit == nullptr) continue;
    const TGovernedArea* home = session.countries->AllCountries.GetItem(unit->HomeCountry());
    // Only units of the set-up country that are due this year and whose home is conquered are
    // counted; the rest are not limited by this rule.
    if (home == nullptr || !home->Conquered() || unit->ControllingMajorPower() != current ||
        unit->YearArrives() != year) {
      continue;
    }
    const bool uk = session.countries->Is(home, TNamedCountry::ncUnitedKingdom) && ukOwnUnits;
    // Territorials and factories do not count towards the limit, except for the United Kingdom,
    // whose units of these types do count.
    if (!uk && (unit->UnitType() == UT::utTerritorial || unit->UnitType() == UT::utFactory)) {
      continue;
    }
    ++conquered[home->ID];
  }
  // The work runs on a sorted copy, so units that leave the production pool along the way do not
  // disturb the loops.
  TUnitStack work;
  work.SetSortType(TUnitSortTypes::usReinforcement);
  for (std::int32_t i = 0; i < arriving->Count(); ++i) {
    if (TUnit* unit = arriving->GetItem(i)) work.Add(unit);
  }
  for (const auto& [home, count] : conquered) {
    // A single arrival needs no choice, so the dialog starts at two.
    if (count <= 1) continue;
    // The power receives one unit of that conquered home country this turn.
    std::vector<TUnit*> candidates;
    for (std::int32_t i = 0; i < work.Count(); ++i) {
      TUnit* unit = work.GetItem(i);
      if (unit == nullptr || unit->HomeCountry() != home || unit->YearArrives() != year ||
          FirstCycleShip(*unit)) {
        continue;
      }
      if (unit->UnitType() == UT::utFactory) {
        const auto* factory = dynamic_cast<const TFactoryUnit*>(unit);
        // A factory can be chosen only if it has a target hex that its controlling power still
        // holds. One that fails is left out of the choice and stays in the work list.
        if (factory == nullptr || factory->NewLocationHex == kNoHex ||
            session.map->GetHexControlMajorCountry(factory->NewLocationHex.x,
                                                   factory->NewLocationHex.y) !=
                unit->ControllingMajorPower()) {
          continue;
        }
      }
      candidates.push_back(unit);
    }
    if (candidates.empty()) continue;
    // Asked through the unit dialog; only its OK sends the others a turn
    // later.
    session.view.DialogUnitStack = candidates;
    TUnitDialog dialog(session);
    dialog.Id = "setup.conquered_arrival";
    dialog.Caption = "Select one unit to arrive this turn.";
    dialog.Prompt = dialog.Caption;
    dialog.ShowMap = false;
    dialog.NoCancel = true;
    dialog.AutoSelect = false;
    dialog.HlpTextIndex = 128;
    dialog.SetSelectCountMax(1);
    dialog.SetSelectCountMin(0);
    const bool ok = dialog.Execute();
    session.view.DialogUnitStack.clear();
    if (!ok) continue;
    // With three candidates and one selected, the other two move to next turn. They must also
    // leave the work list, or the loop below would still bring them in now.
    for (TUnit* unit : candidates) {
      if (unit == dialog.Selected) continue;
      unit->MoveToNextTurn();
      work.DeleteUnit(unit);
    }
  }
  // Walking backwards lets the last unit in the sort order open the first group. The same
  // direction is used for reserves and for Vichy units.
  for (std::int32_t i = work.Count() - 1; i >= 0; --i) {
    if (TUnit* unit = work.GetItem(i)) ArriveUnit(*unit, false);
  }
}

void TTrayBuild::Reserves() {
  groups.SetupLocationTable.clear();
  groups.ConvoyPointSplit.fill(false);
  // The reserves come from the set-up tray stack instead of the production pool. Only units
  // controlled by the set-up country are taken, and the conquest limit does not apply.
  TUnitStack* pool = session.unitStacks ? session.unitStacks->SetupTrayStack.get() : nullptr;
  if (pool == nullptr || pool->Count() == 0) return;
  TUnitStack work;
  work.SetSortType(TUnitSortTypes::usReinforcement);
  for (std::int32_t i = 0; i < pool->Count(); ++i) {
    TUnit* unit = pool->GetItem(i);
    if (unit != nullptr && unit->ControllingMajorPower() == current) work.Add(unit);
  }
  for (std::int32_t i = work.Count() - 1; i >= 0; --i) {
    if (TUnit* unit = work.GetItem(i)) ArriveUnit(*unit, false);
  }
}

void TTrayBuild::VichySetup() {
  groups.SetupLocationTable.clear();
  groups.ConvoyPointSplit.fill(false);
  TUnitStack* pool = session.unitStacks ? session.unitStacks->SetupTrayStack.get() : nullptr;
  if (pool == nullptr) return;
  // The units are copied before the first one arrives, because an arrival can move a unit
  // elsewhere. There is no sorting and no test of the controlling power here, unlike for reserves.
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < pool->Count(); ++i) {
    if (TUnit* unit = pool->GetItem(i)) units.push_back(unit);
  }
  for (auto it = units.rbegin(); it != units.rend(); ++it) ArriveUnit(**it, false);
}

void TTrayBuild::Partisans() {
  groups.SetupLocationTable.clear();
  groups.SetupGroupCount = 0;
  // Partisans are offered to the local player's power, not to the set-up country held in current.
  const TMajorCountry* local = game.LocalMajorPower();
  if (local == nullptr) return;
  const TCountryTable& all = session.countries->AllCountries;
  // The counter is an int because a one-byte counter would wrap from 255 to 0 and the loop would
  // not end.
  for (int id = 0; id <= 255; ++id) {
    if (!local->MinorsToSetup.test(static_cast<std::size_t>(id))) continue;
    const TGovernedArea* country = all.GetItem(static_cast<TCountryID>(id));
    const TSubCountry* sub = country != nullptr ? country->AsSubCountry() : nullptr;
    if (sub == nullptr) continue;
    TSetupLocation loc;
    loc.LType = L::lPartisan;
    // The group is opened before the units are searched, so a marked country shows up even when it
    // has no partisan left. NewGroup is called directly because partisan locations compare as
    // equal, and Group would merge the countries.
    TSetupStack& group = NewGroup(loc, country->GetName() + ": enemy-controlled hex");
    for (std::int32_t i = 0; i < sub->CUnits().Count(); ++i) {
      TUnit* unit = sub->CUnits().GetItem(i);
      if (unit == nullptr || unit->UnitType() != UT::utPartisan || unit->OnMap ||
          unit->BeenRemoved) {
        continue;
      }
      group.Add(unit, group.GroupID);
    }
  }
}

// OfferMinorUnit: where a unit of the minor entering the war goes.
void OfferMinorUnit(Session& session, TUnit& U, TSetupStack& Group) {
  const TKROVGame& game = *session.Game();
  const std::uint16_t year = game.Date().Year;
  const TGovernedArea* home = session.countries->AllCountries.GetItem(U.HomeCountry());
  // Units dropped here are left exactly as they were. Territorials are among them because
  // EnteringMinor gives them groups of their own.
  if (!U.Legal() || U.UnitType() == UT::utTerritorial || U.BeenRemoved || home == nullptr ||
      !home->LegalCountry() || U.UnitType() == UT::utPartisanHQ) {
    return;
  }
  // The mark is cleared as the unit goes to a pool. A unit dated later than the current year goes
  // to the future force pool, the rest to the ordinary one.
  if (U.NotBuilt()) {
    U.SetNotBuilt(false);
    if (U.Year() > year) {
      PlaceUnitInFutureForcePool(session, U);
    } else {
      PlaceUnitInForcePool(session, U);
    }
    return;
  }
  if (auto* ship = dynamic_cast<TNavalUnit*>(&U)) {
    if (ship->SunkBeforeStart()) {
      PlaceUnitInForcePool(session, U);
    } else if (year - U.Year() >= 2) {
      Group.Add(&U, Group.GroupID);
    } else if (year - U.Year() == 1) {
      PlaceUnitInConstruction(session, U);
    }
    return;
  }
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  // Reserve land units wait until next turn whatever their year. This test must come before the
  // one for older units, which would otherwise place an old reserve unit now.
  if (U.Year() == year || (land != nullptr && land->Reserve() == TLandReserve::lrReserve)) {
    U.MoveToNextTurn();
    if (OptionOn(session, TOptionalRule::Pilots) && U.IsAirUnit()) {
      const TMajorCountry* power = U.ControllingMajorPower();
      // A delayed air unit gets a new pilot due on the same turn, so both arrive together. An air
      // unit placed now has its pilot recorded as assigned instead.
      if (TUnit* pilot =
              CreateUnitOfType(session, power != nullptr ? power->ID : U.Country(), UT::utPilot)) {
        pilot->MoveToNextTurn();
      }
    }
  } else if (U.Year() < year) {
    Group.Add(&U, Group.GroupID);
    if (U.IsAirUnit()) RecordPilotAssigned(session, U, true);
  }
}

// Prepares the forces of a minor entering the war: first one common group for its ordinary units,
// then, under the territorials option, a group for each part that has some.
void TTrayBuild::EnteringMinor(TMinorCountry& Minor) {
  groups.SetupLocationTable.clear();
  const TCountryTable& all = session.countries->AllCountries;
  TSetupLocation loc = CountryList({Entry(Minor.ID, true, true)});
  std::vector<TSubCountry*> parts;
  for (int i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    if (area == nullptr || !area->LegalCountry()) continue;
    // Two separate tests: areas whose parent is the minor become places where units may go, while
    // sub-countries whose home is the minor supply the units. An area can pass either test or
    // both.
    if (area->Parent() == &Minor) {
      loc.CountryInfo.push_back(Entry(area->ID, area->HomeCountry() == area, true));
    }
    if (TSubCountry* sub = area->AsSubCountry(); sub != nullptr && area->HomeCountry() == &Minor) {
      parts.push_back(sub);
    }
  }
  loc.CountryCount = static_cast<std::uint8_t>(loc.CountryInfo.size());
  // The units are gathered in a temporary group first, so no group appears in the tray when
  // nothing qualifies.
  TSetupStack group(loc, 1);
  for (TSubCountry* part : parts) {
    for (std::int32_t i = 0; i < part->CUnits().Count(); ++i) {
      if (TUnit* unit = part->CUnits().GetItem(i)) OfferMinorUnit(session, *unit, group);
    }
  }
  // The count is taken before territorials are handled, so they are not part of it.
  groups.MinorSetupCount = RoundHalfUp(group.UnitSetupCount());
  if (group.Count() > 0) {
    TSetupStack& kept = NewGroup(loc, "Controlled by " + Minor.GetName());
    for (std::int32_t i = 0; i < group.Count(); ++i) {
      // These units already went through TSetupStack::Add when they joined the temporary group.
      // The base class version moves them over without running that step again.
      if (TUnit* unit = group.GetItem(i)) kept.TUnitStack::Add(unit);
    }
  }
  if (!OptionOn(session, TOptionalRule::Territorials)) return;
  for (TSubCountry* part : parts) {
    TSetupStack* territorials = nullptr;
    for (std::int32_t i = 0; i < part->CUnits().Count(); ++i) {
      TUnit* unit = part->CUnits().GetItem(i);
      if (unit == nullptr || unit->UnitType() != UT::utTerritorial || unit->OnMap) continue;
      // The group is opened at the first territorial found off the map, so a part without any gets
      // no group.
      if (territorials == nullptr) {
        TSetupLocation own = CountryList({Entry(part->ID, true, true)});
        territorials = &NewGroup(own, part->GetName());
      }
      territorials->Add(unit, territorials->GroupID);
    }
  }
}

// Gives each warlord whose city is held by the side now setting up a group of its own, fixed to
// that city's hex. China has two sides that set up separately, so the side is chosen by the flag
// in the session.
void TTrayBuild::OfferWarlords() {
  if (session.gameUnits == nullptr || current == nullptr) return;
  const bool china = TrayMajorIs(current, MC::mcChina);
  const TGovernedArea* side = current;
  if (china) {
    side = session.setup.SettingUpCommunistChina ? Named(session, TNamedCountry::ncCommunistChina)
                                                 : current;
  }
  const TGovernedArea* nationalist = Named(session, TNamedCountry::ncNationalistChina);
  const TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* unit = units.GetItem(i);
    const auto* land = dynamic_cast<const TLandUnit*>(unit);
    // Deleted units keep their slot in the table, so the deletion mark has to be tested as well as
    // the pointer.
    if (land == nullptr || units.GetDeleted(i) || unit->UnitType() != UT::utWarlord) continue;
    const TSmallPoint city{static_cast<std::int16_t>(land->CityColumn()),
                           static_cast<std::int16_t>(land->CityRow())};
    // The controlling area itself is compared here, not its major power, which keeps the cities of
    // the two Chinas apart.
    if (session.map->GetHexControl(city.x, city.y) != side) continue;
    const TGovernedArea* owner = china ? nationalist : current;
    if (owner != nullptr) RecordUnitCountryChange(session, *unit, owner->ID, false);
    TSetupLocation loc;
    loc.LType = L::lWarlordHex;
    loc.SpecificColumn = city.x;
    loc.SpecificRow = city.y;
    TSetupStack& group = NewGroup(loc, unit->GetName());
    group.Add(unit, group.GroupID);
  }
}

}  // namespace

// The home of a convoy or an arriving unit: the United Kingdom's for the
// Commonwealth's units.
TCountryID ArrivalHomeCountry(Session& session, const TUnit& U) {
  // If the United Kingdom is missing from the table, a Commonwealth unit falls back to its own
  // home supply like other units. If it is present but has no home supply, its own ID is used.
  if (TrayMajorIs(U.ControllingMajorPower(), MC::mcCommonwealth)) {
    if (const TGovernedArea* uk = Named(session, TNamedCountry::ncUnitedKingdom)) {
      const TGovernedArea* home = uk->HomeCountrySupply();
      return home != nullptr ? home->ID : uk->ID;
    }
  }
  return U.HomeCountrySupply();
}

// Decides whether two units can share a group, looking only at the fields that matter for the
// location type. Country lists must agree in order as well, so the same two countries listed the
// other way round give a separate group.
bool LocationsEqual(const TSetupLocation& A, const TSetupLocation& B) {
  if (A.LType != B.LType) return false;
  switch (A.LType) {
    case L::lCountryCity: {
      if (A.CountryCount != B.CountryCount || A.CityName != B.CityName ||
          A.CityCountry != B.CityCountry) {
        return false;
      }
      for (std::size_t i = 0; i < A.CountryCount; ++i) {
        // CountryCount and the real list length are separate values, so each index is checked
        // against both lists. An entry present in only one of them makes the locations differ.
        const bool inA = i < A.CountryInfo.size();
        const bool inB = i < B.CountryInfo.size();
        if (inA != inB || (inA && !(A.CountryInfo[i] == B.CountryInfo[i]))) return false;
      }
      return true;
    }
    case L::lPorts:
      return A.SeaAreaID == B.SeaAreaID;
    case L::lProduction:
      return A.Turn == B.Turn;
    case L::lSpecificHex:
    case L::lWarlordHex:
      return A.SpecificColumn == B.SpecificColumn && A.SpecificRow == B.SpecificRow;
    default:
      // The remaining types have no details to compare, so two forts that may go to any controlled
      // hex outside enemy zones of control end up together.
      return true;
  }
}

// Handles one unit outside a full build. Nothing is cleared first, so the unit can join a group
// already in the tray and the convoy marks of the last build still apply.
void ArriveUnit(Session& session, TUnit& U, bool OwnGroup) {
  TTrayBuild(session).ArriveUnit(U, OwnGroup);
}

// Takes the minor from the caller, so it works without the declare-war sub-phase that
// BuildSetupTray checks before the same step.
void BuildEnteringMinorTray(Session& session, TMinorCountry& Minor) {
  if (session.Game() == nullptr) return;
  TTrayBuild(session).EnteringMinor(Minor);
  EnableDoneConditionally(session);
}

// Rebuilds the tray for the current phase. Phases and sub-phases without a builder leave the group
// count at zero, and the Done button is still updated at the end.
void BuildSetupTray(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TSetupGroups& groups = SetupGroups(session);
  groups.SetupGroupCount = 0;
  TTrayBuild build(session);
  switch (game->Phase()) {
    case TPhase::pSetup:
      if (!ScrapOffered(session)) {
        // The lists run only to bring the units into set-up for the scrap
        // dialog.
        groups.SetupLocationTable.clear();
        ScenarioSetup(session);
        break;
      }
      groups.SetupErrors = false;
      if (session.control.FreeingGame || session.control.ProgramClosing) {
        // When the game is closing, the form is shut and the method returns at once, without
        // building groups or updating Done.
        if (TSetupForm* form = SetupFormOf(session)) form->FormClose();
        return;
      }
      if (!groups.StartAdjustmentsDone && IsMasterComputer(session)) {
        // The mark is set before the call, so a rebuild started during the adjustments does not
        // run them a second time. Only the master computer makes them.
        groups.StartAdjustmentsDone = true;
        MakeStartAdjustments(session);
      }
      groups.SetupLocationTable.clear();
      if (OptionOn(session, TOptionalRule::ChineseWarlords) && !IsSetupPartisansSubPhase(session)) {
        // Warlords are offered after the location table is cleared and before the scenario's own
        // groups, so they take the first group numbers.
        build.OfferWarlords();
      }
      ScenarioSetup(session);
      break;
    case TPhase::pReinforcement:
      build.Reinforcements();
      break;
    case TPhase::pDeclareWar:
      switch (DOWSubPhaseOf(session)) {
        case TDOWSubPhase::DspReserves:
          build.Reserves();
          break;
        case TDOWSubPhase::DspSetupAttackedMinor:
        case TDOWSubPhase::DspSetupAlignedMinor:
          if (TMinorCountry* minor = MinorBeingSetUp(session)) build.EnteringMinor(*minor);
          break;
        default:
          break;
      }
      break;
    case TPhase::pPartisan:
      build.Partisans();
      break;
    case TPhase::pVichy:
      if (IsVichySetupNow(session)) build.VichySetup();
      break;
    default:
      break;
  }
  // This comes last because whether set-up is done depends on the groups just built.
  EnableDoneConditionally(session);
}

}  // namespace veltrana
