/*
 * Runs the production phase from its first computation to the hand-over to the next phase.
 * Initialize settles the pools, computes production, spends saved build points and names the
 * powers that decide. Process is the control step: it opens the reform and production dialogs for
 * the local deciding power, and once Terminate has set PhaseTerminated it passes control to
 * StepEnd instead. StepEnd walks FEndStage through saving build points, saving oil and finishing,
 * and returns whenever it must wait for another computer, with the idle check on so that Process
 * comes back. In an internet game the oil points are placed by the computer of the player who owns
 * them, while the bookkeeping in KeepOilTurn and the engineers' repairs runs alike on all
 * computers.
 */
#include "economy/production_phase.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "economy/production_compute.h"
#include "countries/production_data.h"
#include "economy/production_form.h"
#include "economy/reform_form.h"
#include "economy/resource_actions.h"
#include "economy/save_build_form.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "phases/phase_steps.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_placement_points.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TResourceAction;

constexpr std::uint8_t kInternetMode = 2;
// Stands for "no limit" in a capital: SpendSavedBuildPoints takes the smaller of this and the
// points present, so 12 points there give min(1000, 12) = 12 and all are spent.
constexpr std::int32_t kCapitalCapacity = 1000;

namespace production_ids {
constexpr std::string_view kMilitiaCityNotFound = "production.militia_city_not_found";
constexpr std::string_view kPortRepaired = "production.port_repaired";
}  // namespace production_ids

bool Internet(const Session& session) {
  return session.GRL().GameMode == kInternetMode;
}

TMajorCountry* MajorOf(Session& session, int mc) {
  return session.countries ? session.countries->Major(static_cast<MC>(mc)) : nullptr;
}

// The major powers taking part in the game: both sides' powers in play.
TMajorCountrySet PowersTakingPart() {
  return AxisMajorPowersInGame() | AlliedMajorPowersInGame();
}

// A null power controls nothing. A unit without a controlling power therefore fails the test in
// both pool passes: it leaves the force pool and does not come back from the reserve pool.
bool ControlsHex(const Session& session, const TMajorCountry* Power, TSmallPoint Hex) {
  return Power != nullptr && session.map != nullptr &&
         session.map->GetHexControlMajorCountry(Hex.x, Hex.y) == Power;
}

// The city a militia unit belongs to: the city of its own name, searched
// among its home country's cities first, then on the whole map. The first
// match is taken, so every computer finds the same hex.
bool MilitiaCity(const Session& session, const TUnit& U, TSmallPoint& Hex) {
  if (!session.map) return false;
  for (const std::uint8_t country : {static_cast<std::uint8_t>(U.HomeCountry()), std::uint8_t{255}}) {
    const std::vector<TSmallPoint> found = session.map->CityMatches(U.Name(), country, true);
    if (!found.empty()) {
      Hex = found.front();
      return true;
    }
  }
  return false;
}

void MilitiaCityNotFound(Session& session, const TUnit& U) {
  ShowInformativeMessage(session, production_ids::kMilitiaCityNotFound,
                         " Unable to locate city for the reinforcement unit: " + U.Name());
}

// With the option off this is false even for a volunteer unit, which then falls through to the
// militia and plant tests of the pool passes.
bool CityBasedVolunteer(const Session& session, const TUnit& U) {
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land != nullptr && OptionOn(session, TOptionalRule::CityBasedVolunteers) &&
         land->Reserve() == TLandReserve::lrCBV;
}

// The cast is unchecked, so call this only after CityBasedVolunteer has returned true for the same
// unit.
TSmallPoint VolunteerCity(const TUnit& U) {
  const auto& land = static_cast<const TLandUnit&>(U);
  return TSmallPoint{static_cast<std::int16_t>(land.CityColumn()),
                     static_cast<std::int16_t>(land.CityRow())};
}

// A synthetic-oil plant's hex; false for one without a location.
bool PlantHex(const TUnit& U, TSmallPoint& Hex) {
  const auto* plant = dynamic_cast<const TLocationUnit*>(&U);
  // A column of 0 marks a plant that has no location yet. Such a plant stays in whichever pool it
  // is in, because both passes act only when this returns true; Hex is not written on false.
  if (U.UnitType() != TUnitType::utSynthOil || plant == nullptr || plant->NewLocationHex.x == 0) {
    return false;
  }
  Hex = plant->NewLocationHex;
  return true;
}

}  // namespace

// The force pool gives up the units whose city or plant hex their power no
// longer holds. Every computer makes these moves alike, without records.
namespace {

void ForcePoolPass(Session& session, TUnitTable& Units) {
  for (std::int32_t i = 0; i < Units.Count(); ++i) {
    TUnit* unit = Units.GetItem(i);
    if (unit == nullptr || !unit->InForcePool) continue;
    TMajorCountry* power = unit->ControllingMajorPower();
    TSmallPoint hex{};
    // The tests are ordered and the first that fits decides: a city-based volunteer is judged by
    // its stored city, and only other militia are looked up by name.
    if (CityBasedVolunteer(session, *unit)) {
      if (!ControlsHex(session, power, VolunteerCity(*unit))) unit->MoveToReservePool();
    } else if (unit->UnitType() == TUnitType::utMilitia) {
      // A militia whose city is not found is left where it is; the others
      // are still looked at.
      if (!MilitiaCity(session, *unit, hex)) {
        MilitiaCityNotFound(session, *unit);
      } else if (!ControlsHex(session, power, hex)) {
        unit->MoveToReservePool();
      }
    } else if (PlantHex(*unit, hex) && !ControlsHex(session, power, hex)) {
      unit->MoveToReservePool();
    }
  }
}

// The reserve pool gives back the units whose city or plant hex their power
// holds (again), last unit first.
void ReservePoolPass(Session& session, TUnitTable& Units) {
  for (std::int32_t i = Units.Count() - 1; i >= 0; --i) {
    TUnit* unit = Units.GetItem(i);
    if (unit == nullptr || !unit->InReservePool) continue;
    TMajorCountry* power = unit->ControllingMajorPower();
    TSmallPoint hex{};
    if (CityBasedVolunteer(session, *unit)) {
      if (ControlsHex(session, power, VolunteerCity(*unit))) unit->MoveToForcePool();
    } else if (unit->UnitType() == TUnitType::utMilitia) {
      const auto* land = dynamic_cast<const TLandUnit*>(unit);
      const TLandReserve reserve = land != nullptr ? land->Reserve() : TLandReserve::lrNone;
      // Compared only for militia held back for a war: the power must be at war with the unit's
      // own reserve country, not with just anyone.
      const bool atWar = power != nullptr && land != nullptr &&
                         power->GetRelations(land->ReserveCountry()) == TRelations::crWar;
      // Militia with any other reserve kind stay in the reserve pool even when their city is held.
      // An lrReserve unit goes on to the city test at once, an lrWar unit only while atWar holds.
      if (reserve != TLandReserve::lrReserve && !(reserve == TLandReserve::lrWar && atWar)) continue;
      if (!MilitiaCity(session, *unit, hex)) {
        MilitiaCityNotFound(session, *unit);
      } else if (ControlsHex(session, power, hex) && !power->Neutral()) {
        // Reached only when the power holds the city and is not neutral. ControlsHex is false for
        // a null power, so testing it first also protects the Neutral call; keep that order.
        unit->MoveToForcePool();
      }
    } else if (PlantHex(*unit, hex) && ControlsHex(session, power, hex)) {
      unit->MoveToForcePool();
    }
  }
}

}  // namespace

// The two passes use opposite outcomes of the same control test, so a unit the first pass sends to
// the reserve pool is not brought back by the second in the same call.
void SettleForceAndReservePools(Session& session) {
  if (!session.gameUnits) return;
  ForcePoolPass(session, *session.gameUnits);
  ReservePoolPass(session, *session.gameUnits);
}

// Starts from the powers in play and strikes out those that cannot decide: no country object, no
// player, not a legal country, or completely conquered. An empty result is possible, and
// Initialize then ends the phase without asking anyone.
TMajorCountrySet ProductionDeciders(Session& session) {
  TMajorCountrySet need = PowersTakingPart();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = MajorOf(session, mc);
    if (power == nullptr || power->Player == nullptr || !power->LegalCountry() ||
        power->CompletelyConquered) {
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(static_cast<MC>(mc)));
    }
  }
  // In this scenario France does not decide at all, and the USSR decides only while Japan is at
  // war with it; a missing Japan or USSR counts as not at war.
  if (session.setup.scenario == TScenarioType::scDayOfInfamy) {
    need &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
    const TMajorCountry* japan = MajorOf(session, static_cast<int>(MC::mcJapan));
    const TMajorCountry* ussr = MajorOf(session, static_cast<int>(MC::mcUSSR));
    if (japan == nullptr || ussr == nullptr || japan->GetRelations(ussr->ID) != TRelations::crWar) {
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcUSSR));
    }
  }
  return need;
}

namespace {

// How many saved build points a hex lets its power spend: all in its
// capital, else one for a city, one for a port and one per usable factory.
std::int32_t SpendCapacity(const Session& session, const TMajorCountry& Power, TSmallPoint Hex) {
  // The capital test comes first, so its city, port and factories are not added up. Elsewhere the
  // parts add: a city with a port and two usable factories gives 1 + 1 + 2 = 4. The caller must
  // have checked that the map exists.
  if (Power.Capital() == Hex) return kCapitalCapacity;
  const TMap& map = *session.map;
  std::int32_t capacity = map.GetCity(Hex.x, Hex.y) != TCityTypes::cyNone ? 1 : 0;
  if (map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone) ++capacity;
  return capacity + map.FFactoryList.GetFactoryUsableCount(Hex.x, Hex.y);
}

}  // namespace

// Works per power in two steps: first the distinct hexes of its build point sites are gathered,
// then the build point counters in those hexes are reduced. The whole site list has been read
// before a counter of that power changes.
void SpendSavedBuildPoints(Session& session, TMajorCountrySet Powers) {
  if (!session.map || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  const TGameResList& sites = session.map->FResourceList;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = MajorOf(session, mc);
    if (power == nullptr || !InMajorSet(Powers, static_cast<MC>(mc)) ||
        power->Prod_Data.SBPAtStart <= 0) {
      continue;
    }
    std::vector<TSmallPoint> hexes;
    for (std::int32_t i = 0; i < sites.Count(); ++i) {
      if (sites.GetDeleted(i)) continue;
      const TGameRes* site = const_cast<TSite*>(sites.GetItem(i))->AsResource();
      // Sites already lost as excess do not count. A hex is listed once however many sites lie in
      // it, otherwise its capacity would be spent once per site.
      if (site == nullptr || site->ClassKind() != TSiteClass::BuildPointResource ||
          site->Owner() != power || site->FAction == raLost_Excess_BP ||
          std::find(hexes.begin(), hexes.end(), site->Location) != hexes.end()) {
        continue;
      }
      hexes.push_back(site->Location);
    }
    for (const TSmallPoint hex : hexes) {
      const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(hex.x, hex.y);
      if (stack == nullptr) continue;
      std::vector<TUnit*> counters;  // topmost first
      std::int32_t total = 0;
      // The stack is read completely before any counter is changed, because changing points can
      // alter the stack. Only this power's counters are taken, so another power's points in the
      // same hex are untouched.
      for (std::int32_t i = stack->Count() - 1; i >= 0; --i) {
        TUnit* unit = stack->GetItem(i);
        if (unit == nullptr || unit->UnitType() != TUnitType::utBuildPoints ||
            unit->ControllingMajorPower() != power) {
          continue;
        }
        counters.push_back(unit);
        total += unit->Points();
      }
      // Never more than the counters hold. With a capacity of 3 and counters of 2 and 4 points,
      // the amount is min(3, 6) = 3: the first counter gives 2, the second gives 1, and the amount
      // falls to -3, which ends the loop.
      std::int32_t amount = std::min(SpendCapacity(session, *power, hex), total);
      for (TUnit* counter : counters) {
        if (amount <= 0) break;
        // Read before the change, since the counter's own value may be different afterwards and
        // the subtraction below needs the old one.
        const std::int32_t points = counter->Points();
        ChangeUnitPointsInPlace(session, false, *counter,
                                static_cast<std::uint8_t>(std::min(amount, points)));
        amount -= points;
      }
    }
  }
}

namespace {

// The power a saved-oil site serves: the power it is traded to, else its
// current country.
const TMajorCountry* OilServes(const TGameRes& Site) {
  return Site.ReceivingTradeCountry != nullptr ? Site.ReceivingTradeCountry : Site.Curr_Country();
}

bool OilSite(const TGameRes& Site) {
  return Site.ClassKind() == TSiteClass::OilPointResource ||
         Site.ClassKind() == TSiteClass::OilResource;
}

// Every site of the map's resources that is a saved-oil site of one of the
// powers, as the list stands before the visits: the oil points they place
// add sites of their own, which are not visited.
template <class Visit>
void ForEachOilSite(Session& session, TMajorCountrySet Powers, Visit&& visit) {
  // The sites are remembered by UniqID and looked up again before each visit. Indexes or pointers
  // kept from the first walk could go stale, because a visit may add or remove sites.
  if (!session.map) return;
  TGameResList& sites = session.map->FResourceList;
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 0; i < sites.Count(); ++i) {
    if (sites.GetDeleted(i)) continue;
    const TGameRes* site = sites.GetItem(i)->AsResource();
    if (site == nullptr || !OilSite(*site)) continue;
    const TMajorCountry* serves = OilServes(*site);
    if (serves != nullptr && InMajorSet(Powers, serves->Value)) ids.push_back(site->UniqID);
  }
  for (const std::int32_t id : ids) {
    TGameRes* site = nullptr;
    for (std::int32_t i = 0; i < sites.Count() && site == nullptr; ++i) {
      if (sites.GetDeleted(i)) continue;
      TGameRes* candidate = sites.GetItem(i)->AsResource();
      if (candidate != nullptr && candidate->UniqID == id) site = candidate;
    }
    if (site == nullptr) continue;  // gone with an earlier visit's points
    // Worked out again at the time of the visit, since an earlier visit may have changed the site;
    // the visitor is handed this power and not the one found while collecting.
    const TMajorCountry* serves = OilServes(*site);
    if (serves != nullptr) visit(*site, *const_cast<TMajorCountry*>(serves));
  }
}

// Returns the lowest matching counter in the stack, or null when there is none. A null owner is
// accepted and also gives null, so PlaceSavedOil can pass a site's owner untested.
TUnit* OilPointsUnitOf(Session& session, const TMajorCountry* Owner, TSmallPoint Hex) {
  if (Owner == nullptr || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* unit = stack->GetItem(i);
    if (unit != nullptr && unit->UnitType() == TUnitType::utOilPoints &&
        unit->ControllingMajorPower() == Owner) {
      return unit;
    }
  }
  return nullptr;
}

// The saved oil of the powers becomes oil points on the map: the records of
// the computer whose powers they are.
void PlaceSavedOil(Session& session, TMajorCountrySet Powers) {
  ForEachOilSite(session, Powers, [&session](TGameRes& site, TMajorCountry& serves) {
    // The site's kind and action choose one case: a standing point that is not saved loses a
    // point, a resource being saved gains one at its destination, and a saved point with a new
    // destination is moved. A point saved where it already stands fits none of them and stays.
    const bool oilPoint = site.ClassKind() == TSiteClass::OilPointResource;
    if (oilPoint && site.FAction != raSave) {
      // A saved point used this turn leaves its counter.
      if (TUnit* counter = OilPointsUnitOf(session, site.Owner(), site.Location)) {
        ChangeUnitPoints(session, false, *counter, 1);
      }
    } else if (!oilPoint && site.FAction == raSave && site.FSpecial != TGameResSpecial::resOil &&
               site.FDestination != kNoHex) {
      // Sites already marked resOil are left out above. KeepOilTurn sets that mark on saved oil
      // resources, so this has to run before KeepOilTurn or they would get no point on the map.
      AddOilPointInHex(session, serves, site.FDestination);
    } else if (oilPoint && site.FAction == raSave && site.FDestination != kNoHex &&
               site.FDestination != site.Location) {
      // The new point goes to the power the oil serves, while the old one is taken from the site's
      // owner. For traded oil these are different powers, so the move also hands the point over.
      AddOilPointInHex(session, serves, site.FDestination);
      if (site.Owner() != nullptr) RemoveOilPointInHex(session, *site.Owner(), site.Location);
    }
    // Oil points are excluded, as their use was settled by the counter above. A used resource is
    // set back to idle through a record, so the other computers learn of it.
    if (!oilPoint && site.FAction == raUsed) SendResourceAction(session, site, raIdle, 0);
  });
}

// The oil points standing in a hex, all powers'.
std::int32_t OilPointsInHex(Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return 0;
  const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  std::int32_t points = 0;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* unit = stack->GetItem(i);
    if (unit != nullptr && unit->UnitType() == TUnitType::utOilPoints) points += unit->Points();
  }
  return points;
}

// The saved oil headed for a hex: the sites saved into it and the traded
// resources standing in it.
std::int32_t SavedInto(Session& session, TSmallPoint Hex) {
  // Counts points headed for the hex, whether or not they stand there yet; those already standing
  // are counted by OilPointsInHex.
  std::int32_t n = 0;
  // All the powers in the mask are asked, not just those whose turn is being kept, because the
  // room in a hex is shared between them.
  ForEachOilSite(session, static_cast<TMajorCountrySet>(0x1FF), [&n, Hex](TGameRes& site, TMajorCountry&) {
    if (site.FAction == raSave && site.FDestination == Hex) ++n;
  });
  if (session.tradeAgreements) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TTradeResourceTable& traded = session.tradeAgreements->TradeResources(static_cast<MC>(mc));
      // The comparison adds 1 for each traded resource in this hex and 0 for the others.
      for (std::int32_t i = 0; i < traded.Count(); ++i) n += traded.Items(i).ResDatHex == Hex;
    }
  }
  return n;
}

// Every computer alike: the powers' saved-oil sites keep this turn's state
// as last turn's, lose their override, and a saving that the destination
// can no longer take goes back to production.
void KeepOilTurn(Session& session, TMajorCountrySet Powers) {
  // Three passes: mark the saved oil resources, copy each site's state into its last-turn fields,
  // then test the destinations. The test comes last because it changes actions, and the last-turn
  // fields should hold the action as it was.
  ForEachOilSite(session, Powers, [](TGameRes& site, TMajorCountry&) {
    if (site.ClassKind() == TSiteClass::OilResource && site.FAction == raSave) {
      site.FSpecial = TGameResSpecial::resOil;
    }
  });
  std::vector<TGameRes*> saving;
  ForEachOilSite(session, Powers, [&saving](TGameRes& site, TMajorCountry&) {
    // Used sites keep their last-turn and override fields as they are, and they are not tested for
    // room.
    if (site.FAction == raUsed) return;
    site.LastTurnActive = true;
    site.LastCountry = site.Curr_Country();
    site.LastAction = site.FAction;
    site.LastFactory = site.FCurrentFactory;
    site.LastDestination = site.FDestination;
    // The old route is emptied before this turn's is written into it.
    site.LastRoutePtr().Clear();
    site.WriteRoute(TValuesShown::vstLastTurn, site.Route());
    site.OverrideActive = false;
    site.OverrideAction = raProduction;
    site.OverrideFactory = nullptr;
    site.OverrideDestination = kNoHex;
    site.OverrideRoutePtr().Clear();
    if (site.ClassKind() == TSiteClass::OilResource && site.FAction == raSave &&
        site.FDestination != kNoHex) {
      saving.push_back(&site);
    }
  });
  // Sites are tested one after another, and each one sent back frees room for the next. With room
  // for 2, no points standing and three sites saving into the hex, the first sees 2 < 3 and
  // returns to production; the second and third see 2 < 2, which is false, and keep their saving.
  for (TGameRes* site : saving) {
    const TSmallPoint hex = site->FDestination;
    if (session.map->PossiblePointsInHex(hex.x, hex.y) <
        SavedInto(session, hex) + OilPointsInHex(session, hex)) {
      site->FAction = raProduction;
      site->FDestination = kNoHex;
    }
  }
}

bool IsEngineer(const TUnit& U) {
  const TUnitType type = U.UnitType();
  return type == TUnitType::utEngineer || type == TUnitType::utMotorizedEngineer ||
         type == TUnitType::utMarineEngineer;
}

// The hex's map stack holds an engineer (of the side, unless sdNone).
bool EngineerIn(TSmallPoint Hex, TSides Side) {
  // A hex without a stack holds no engineer. The port repair passes sdNone and so accepts an
  // engineer of either side, while the factory repair passes the unit's side.
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u != nullptr && IsEngineer(*u) && (Side == TSides::sdNone || u->Side() == Side)) return true;
  }
  return false;
}

// Under construction engineers, what engineers repair at the end of the
// phase: a captured major port whose hex holds one, and a red factory
// waiting in the repair pool whose hex holds one of its side. Every
// computer makes the repairs alike from the shared game, so no line of them
// is sent.
void EngineersRepair(Session& session) {
  if (!OptionOn(session, TOptionalRule::ConstructionEngineers) || !session.map) return;
  TMap& map = *session.map;
  // The scope lasts until the function returns, so it also covers the RecordUnitDeleted call in
  // the factory loop. Ending it earlier would send records for repairs that the other computers
  // already make themselves.
  const TSendGRLScope quiet(session, false);
  if (TChangedTerrainTable* changed = session.changedTerrain.get()) {
    // Walked from the end because Delete(i) takes out the current entry; going down, the indexes
    // still to come are not shifted.
    for (std::int32_t i = changed->Count() - 1; i >= 0; --i) {
      // A copy, not a reference: the hex is still needed for the redraw and the message after the
      // entry has been deleted.
      const TChangedTerrainRecord entry = changed->GetItemData(i);
      if (entry.CType != TChangedTerrainTypes::ctMajorPortCaptured ||
          !EngineerIn(entry.Hex, TSides::sdNone)) {
        continue;
      }
      map.SetCaptured(entry.Hex.x, entry.Hex.y, false);
      changed->Delete(i);
      session.Views().RedrawHex(entry.Hex.x, entry.Hex.y);
      ShowInformativeMessage(session, production_ids::kPortRepaired,
                             "The major port in '" +
                                 map.GetCityPortNameProper(entry.Hex.x, entry.Hex.y) +
                                 "' was repaired.");
    }
  }
  if (!session.gameUnits) return;
  const TUnitTable& units = *session.gameUnits;
  // Walked from the end, since a repaired factory's unit is removed from the game inside the loop.
  for (std::int32_t i = units.Count() - 1; i >= 0; --i) {
    TUnit* unit = units.GetItem(i);
    // The typeid comparison accepts exactly TFactoryUnit. A dynamic_cast would also let through
    // classes derived from it.
    if (unit == nullptr || typeid(*unit) != typeid(TFactoryUnit) || !unit->NeedsRepair) continue;
    const auto& factory = static_cast<const TFactoryUnit&>(*unit);
    const TSmallPoint hex = factory.NewLocationHex;
    // The hex must be legal before the factory list is asked about it, so this test stays first.
    if (!TMap::LegalHex(hex.x, hex.y) ||
        map.FFactoryList.GetFactorySingleType(hex.x, hex.y, factory.FactIndex) !=
            TSingleFactoryTypes::ftRed ||
        !EngineerIn(hex, unit->Side())) {
      continue;
    }
    if (session.changedTerrain) {
      session.changedTerrain->Delete(TChangedTerrainTypes::ctFactoryCaptured, hex, 0, 0);
    }
    map.FFactoryList.SetCaptured(hex.x, hex.y, false);
    if (map.GetCaptured(hex.x, hex.y)) {
      // The hex's captured mark is cleared directly only when there is no changed-terrain table or
      // its Delete reports false for the port entry.
      if (!session.changedTerrain ||
          !session.changedTerrain->Delete(TChangedTerrainTypes::ctMajorPortCaptured, hex, 0, 0)) {
        map.SetCaptured(hex.x, hex.y, false);
      }
    }
    RecordUnitDeleted(session, *unit);
    PlaceUnitRemoved(session, *unit);
    map.FFactoryList.FactoryRepair(hex.x, hex.y, factory.FactIndex);
    session.Views().RedrawHex(hex.x, hex.y);
  }
}

// The powers of the player with the index that take part in the game.
TMajorCountrySet PlayerPowers(Session& session, std::int32_t Player) {
  // An index outside the player list gives the empty set, for which the oil functions find no site
  // and do nothing.
  if (!session.players || Player < 0 || Player >= session.players->Count()) return 0;
  return session.players->GetItem(Player)->CountrySet() & PowersTakingPart();
}

}  // namespace

void RepairByEngineers(Session& session) {
  EngineersRepair(session);
}

void TPhaseProduction::Initialize() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  // A repeated call returns here, including one that arrives while the first is still running:
  // InitializingProd is set before any of the work starts.
  if (game == nullptr || InitializedProd || InitializingProd) return;
  InitializingProd = true;
  InitializedProd = false;
  PhaseTerminated = false;
  ReformingDivisions = false;
  FEndStage = TEndStage::Deciding;
  FAsked = 0;
  FSavingPowers = 0;
  FSaveAsked = false;
  FOilPlayer = 0;
  FOilStarted = false;
  FOilPlacedBy = 0;
  ConvoyBuilt.fill(nullptr);
  ClearTags(session);
  ClearSelectableUnits(session);
  // The pools are settled before the production computation, so the choices made in this phase
  // start from pools that match the cities and plants held now.
  SettleForceAndReservePools(session);
  ProductionComputeWithForm(session);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    // The phase's copy of the saved build points usable at its start: the
    // computations of the phase count these, not the map's counters, which
    // the phase spends.
    if (TMajorCountry* power = MajorOf(session, mc)) {
      power->ProductionPhaseSBPAtStart = power->Prod_Data.SBPAtStart;
    }
    // CreateDeferredUnits builds units from these counters at the end of the phase, so anything
    // left from an earlier turn would be built again.
    session.buildCounters[static_cast<std::size_t>(mc)] = TBuildCounters{};
  }
  game->NeedToDecideMajorPowers = ProductionDeciders(session);
  SpendSavedBuildPoints(session, game->NeedToDecideMajorPowers);
  game->SkippedMajorPowers = 0;
  // With nobody to decide, no decider is set and no dialog opens. Terminate switches the idle
  // check on, and the end stages then run from the next Process call.
  if (game->NeedToDecideMajorPowers == 0) {
    InitializedProd = true;
    Terminate(true);
    return;
  }
  // The group decides; each computer's first power of it decides there
  // (the deciding player is the same on every computer).
  SetDeciderGroup(session, game->NeedToDecideMajorPowers);
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  if (Internet(session)) ResumeGameControl(session, true);
  // Set before the idle check is switched on, because Process does nothing for the deciders until
  // it is true.
  InitializedProd = true;
  SetIdleCheckOn(session);
}

void TPhaseProduction::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name() || session.control.ClosingGame) return;
  // Switched off on entry; a branch that wants to be called again switches it back on. A plain
  // return therefore means that something else has to restart the control step.
  SetIdleCheckOff(session);
  if (PhaseTerminated) {
    StepEnd(session);
    return;
  }
  const TMajorCountry* local = game->LocalMajorPower();
  if (!InitializedProd || game->PhaseChanging || local == nullptr ||
      !InMajorSet(game->NeedToDecideMajorPowers, local->Value)) {
    return;
  }
  // The local power still has to decide but it is not its turn yet, so the step keeps polling.
  if (!game->LocalDeciding) {
    SetIdleCheckOn(session);
    return;
  }
  if (InMajorSet(FAsked, local->Value)) return;
  if (OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
    // The power first reforms what its broken-down pool gives back; the
    // control steps that come while the reform dialog shows wait.
    if (ReformingDivisions) return;
    ReformingDivisions = true;
    if (!ReformBrokenDownCorps(session, *local)) return;
    ReformingDivisions = false;
    // The game may have closed or the decision passed on while the reform dialog was open, so the
    // pointer is fetched again and the conditions are tested anew.
    game = session.Game();
    if (game == nullptr || !game->LocalDeciding || game->LocalMajorPower() != local) return;
  }
  // Marked before the dialog opens. Control steps that arrive while it is showing then return at
  // the FAsked test and do not open a second one.
  FAsked |= MajorSetOf(local->Value);
  // The dialog's close is the power's Done (record 14). A dialog that
  // closed without it (none shown) leaves the power done as closing it
  // would: nothing built.
  OpenProductionDialog(session, local->Prod_Data);
  game = session.Game();
  if (game != nullptr && game->Phase() == Name() && !PhaseTerminated && game->LocalDeciding &&
      game->LocalMajorPower() == local && InMajorSet(game->NeedToDecideMajorPowers, local->Value)) {
    MajorPowerDone(session);
  }
}

void TPhaseProduction::TerminateMajorPower(TMajorCountries MajPow) {
  TerminateMajorPowerDefault(CurrentSession(), *this, MajPow);
}

void TPhaseProduction::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name() || PhaseTerminated) return;
  // From here on Process goes to StepEnd, and a second Terminate returns at the guard above.
  PhaseTerminated = true;
  if (session.countries) {
    CountryState& countries = *session.countries;
    // Each ranking is copied out, emptied and refilled through Add, and the leaders are chosen
    // from the refilled tables. Picking a leader before the refill would use the old ranking.
    for (TRankedMajorCountryTable* ranked : {&countries.AxisRanked, &countries.AlliedRanked}) {
      std::vector<TMajorCountry*> powers;
      for (int i = 0; i < ranked->Count(); ++i) powers.push_back(ranked->GetItem(i));
      ranked->Clear();
      for (TMajorCountry* power : powers) ranked->Add(power);
    }
    // An empty ranking leaves the previous leader in place.
    if (countries.AxisRanked.Count() > 0) {
      countries.AxisLeader = countries.AxisRanked.LeaderInSet(AxisMajorPowersInGame());
    }
    if (countries.AlliedRanked.Count() > 0) {
      countries.AlliedLeader = countries.AlliedRanked.LeaderInSet(AlliedMajorPowersInGame());
    }
  }
  RepairByEngineers(session);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = MajorOf(session, mc)) power->BuiltThisTurn.fill(0);
  }
  if (session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* unit = units.GetItem(i);
      // Clears the mark only on units still in production.
      if (unit != nullptr && unit->InProduction) unit->SetBuiltThisTurn(false);
    }
  }
  // Collects the powers in play that have build points left to save. A power with SavedBPs of 0 is
  // not asked, and if none has any, StepEnd goes straight on to the oil.
  FSavingPowers = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (InMajorSet(PowersTakingPart(), value) &&
        session.buildCounters[static_cast<std::size_t>(mc)].SavedBPs > 0) {
      FSavingPowers |= MajorSetOf(value);
    }
  }
  // The decider set is used again for the saving stage; StepEnd strikes out each power as its
  // points are placed.
  game->NeedToDecideMajorPowers = FSavingPowers;
  FSaveAsked = false;
  FEndStage = TEndStage::SavingBuildPoints;
  // The end goes on from the control step: this may be a record's effect.
  SetIdleCheckOn(session);
}

// A state machine that loops as long as stages finish at once and returns when one has to wait.
// Whatever must survive a wait is therefore kept in fields such as FSaveAsked and FOilPlayer, not
// in local variables. Each round checks again that the game exists and is still in this phase.
void TPhaseProduction::StepEnd(Session& session) {
  TKROVGame* game = session.Game();
  while (game != nullptr && game->Phase() == Name()) {
    switch (FEndStage) {
      case TEndStage::Deciding:
      case TEndStage::Ended:
        return;
      case TEndStage::SavingBuildPoints: {
        if (FSavingPowers == 0) {
          FEndStage = TEndStage::SavingOil;
          FOilPlayer = 0;
          FOilStarted = false;
          break;
        }
        // The set changes only after the power is finished, so a call that comes back after a wait
        // finds the same power again.
        TMajorCountry* power = FirstMajorCountryIn(session, FSavingPowers);
        if (!FSaveAsked) {
          FSaveAsked = true;
          // Cleared before the power is asked; a flag left from the previous power would otherwise
          // end the wait below at once.
          session.control.BuildPointsPlaced = false;
          if (Internet(session)) ResumeGameControl(session, true);
          SetDeciderMajorPower(session, power);
          if (game->LocalDeciding) {
            OpenSaveBuildDialog(session);
            game = session.Game();
            if (game == nullptr || game->Phase() != Name()) return;
          }
        }
        // In an internet game every computer waits here until the points are placed. In other
        // modes the dialog has already returned, so the loop goes on to the next power.
        if (Internet(session) && !session.control.BuildPointsPlaced) {
          SetIdleCheckOn(session);
          return;
        }
        FSavingPowers &= static_cast<TMajorCountrySet>(~MajorSetOf(power->Value));
        game->NeedToDecideMajorPowers = FSavingPowers;
        FSaveAsked = false;
        break;
      }
      case TEndStage::SavingOil: {
        if (!Internet(session)) {
          // The points must be placed first: KeepOilTurn marks saved oil resources resOil, and
          // PlaceSavedOil skips resources with that mark.
          PlaceSavedOil(session, PowersTakingPart());
          KeepOilTurn(session, PowersTakingPart());
          FEndStage = TEndStage::Finishing;
          break;
        }
        const std::int32_t players = session.players ? session.players->Count() : 0;
        // The players place their oil strictly one after another. An empty player list finishes
        // the stage at once.
        if (FOilPlayer >= players) {
          FEndStage = TEndStage::Finishing;
          break;
        }
        // FOilStarted lets the placing happen once per player, although this stage may be entered
        // many times while waiting.
        if (!FOilStarted) {
          FOilStarted = true;
          const TPlayer* local = GetLocalPlayer(session);
          if (local != nullptr && local == session.players->GetItem(FOilPlayer)) {
            ResumeGameControl(session, true);
            // The points come before the record that announces them, because that record's effect
            // runs KeepOilTurn for the same powers.
            PlaceSavedOil(session, PlayerPowers(session, FOilPlayer));
            TRL_OPsP record;
            record.By = static_cast<std::uint8_t>(FOilPlayer);
            MakeGRLRecord(session, record, TGRLTransaction::New, true);
          }
        }
        // OilPointsPlaced sets this bit when the player's record takes effect. For player 2 the
        // mask is 1 << 2 = 4; until it is set, this computer waits, even if it has nothing to
        // place itself.
        if ((FOilPlacedBy & (1u << FOilPlayer)) == 0) {
          SetIdleCheckOn(session);
          return;
        }
        ++FOilPlayer;
        FOilStarted = false;
        break;
      }
      case TEndStage::Finishing: {
        // Set before the work below, so a control step that arrives during it finds the stage
        // ended and returns.
        FEndStage = TEndStage::Ended;
        if (session.map) {
          TGameResList& sites = session.map->FResourceList;
          for (std::int32_t i = 0; i < sites.Count(); ++i) {
            if (sites.GetDeleted(i)) continue;
            TGameRes* site = sites.GetItem(i)->AsResource();
            // Removes the resOil marks set by KeepOilTurn, which would otherwise keep these sites
            // from placing saved oil next turn. The resUSSR mark has to outlast the phase.
            if (site != nullptr && site->FSpecial != TGameResSpecial::resUSSR) {
              site->FSpecial = TGameResSpecial::resNone;
            }
          }
        }
        // Only one computer creates the units, as each creation is recorded; if all did it, the
        // units would appear several times. It must come before the phase is left.
        if (IsMasterComputer(session)) CreateDeferredUnits(session);
        if (LeavePhase(session)) SetSuccessorPending(session);
        return;
      }
    }
    game = session.Game();
  }
}

void TPhaseProduction::CreateDeferredUnits(Session& session) {
  const TMajorCountrySet taking = PowersTakingPart();
  // Accepts null, so a creation that yields no unit is passed over without ending the loop around
  // it.
  const auto build = [&session](TUnit* unit) {
    if (unit != nullptr) RecordBuildUnit(session, *unit, unit->Time(), unit->Cost(), false);
  };
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = MajorOf(session, mc);
    if (power == nullptr || !InMajorSet(taking, static_cast<MC>(mc))) continue;
    // Taken as a copy, so the loop limits below hold still whatever the records made in the loops
    // do to the session's counters.
    const TBuildCounters built = session.buildCounters[static_cast<std::size_t>(mc)];
    const auto id = power->ID;
    // Convoy points share a single unit. It is created with 1 point, and the loop starts at 1: for
    // 4 built points it runs three times and brings the unit to 4.
    if (built.BuiltConvoys > 0) {
      auto* convoy = dynamic_cast<TNavalUnit*>(CreateConvoyUnit(session, id, id, 1, false));
      ConvoyBuilt[static_cast<std::size_t>(mc)] = convoy;
      for (std::int32_t n = 1; convoy != nullptr && n < built.BuiltConvoys; ++n) {
        RecordConvoyPoints(session, *convoy, static_cast<std::uint8_t>(convoy->Convoy() + 1));
      }
      // Recorded as built only once all its points are on it, because the build record takes the
      // unit's time and cost at this moment.
      build(convoy);
    }
    for (std::int32_t n = 0; n < built.BuiltPilots; ++n) {
      build(CreateUnitOfType(session, id, TUnitType::utPilot));
    }
    for (std::int32_t n = 0; n < built.BuiltForts; ++n) build(CreateFortUnit(session, id));
    for (std::int32_t n = 0; n < built.BuiltOChits; ++n) {
      build(CreateUnitOfType(session, id, TUnitType::utOffensive));
    }
    for (std::int32_t n = 0; n < built.BuiltFactories; ++n) {
      build(CreateFactoryUnit(session, id, false, false, false, 0));
    }
  }
}

// Takes a player's record that its saved oil is placed. It is refused before the phase has
// terminated, for an unknown player, and for a player already counted, since a second KeepOilTurn
// would overwrite the last-turn state. The limit of 32 keeps the shift within the bits of the
// mask.
bool TPhaseProduction::OilPointsPlaced(Session& session, const TRL_OPsP& Record) {
  const std::int32_t players = session.players ? session.players->Count() : 0;
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name() || !PhaseTerminated || Record.By >= players ||
      Record.By >= 32 || (FOilPlacedBy & (1u << Record.By)) != 0) {
    session.Trace().Line("[UseGRL]: refused: saved oil placed by player " +
                         std::to_string(Record.By) + " outside the end of production");
    return false;
  }
  // This bit is what StepEnd waits for before it moves to the next player.
  FOilPlacedBy |= 1u << Record.By;
  KeepOilTurn(session, PlayerPowers(session, Record.By));
  return true;
}

// Holds the state that is moved on alike on all computers. FAsked is left out because each
// computer marks only its own local power there, so it differs between them during normal play.
void TPhaseProduction::Digest(TStateDigest& digest) const {
  digest.AddBool(PhaseTerminated);
  digest.Add(FOilPlacedBy, 4);
}

}  // namespace veltrana
