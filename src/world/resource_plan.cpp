/*
 * Applies the logged records that set a resource's action, destination, trade country and factory,
 * and filters sites and resources by scenario. Each Apply function finds the resource from the
 * record, then changes the view named by Which: 0 current, 1 default, 2 override. ChangeOwner
 * gives the resources of a hex to a new owner and clears their old plans through those same
 * functions, either called directly or by way of log records. The scenario filters only read the
 * map and the set-up.
 */
#include "world/resource_plan.h"

#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/trace.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

using enum TResourceAction;

namespace {

// Lies above the number of every major power, so MajorOfByte turns it into null.
constexpr std::uint8_t kNoOwnerByte = 255;

TGameResList* ResourceListOf(Session& session) {
  return session.map ? &session.map->FResourceList : nullptr;
}

TMajorCountry* MajorOfByte(Session& session, std::uint8_t Value) {
  if (!session.countries || Value >= kMajorCountryCount) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(Value));
}

// The resource a record names; null, logged, when there is none.
TGameRes* RecordedResource(Session& session, const TGRLResourceKeys& K, std::string_view Code) {
  TGameResList* list = ResourceListOf(session);
  TGameRes* found = list == nullptr ? nullptr
                                    : list->SearchTCRR(K.RType, K.FindCol, K.FindRow,
                                                       MajorOfByte(session, K.ROwner), K.ResIndex);
  if (found == nullptr) {
    session.Trace().Line("[" + std::string(Code) + "]: no resource of kind " +
                         std::to_string(K.RType) + " at " + std::to_string(K.FindCol) + "," +
                         std::to_string(K.FindRow) + " index " + std::to_string(K.ResIndex));
  }
  return found;
}

bool IsOilSite(const TGameRes& R) {
  return R.ClassKind() == TSiteClass::OilResource || R.ClassKind() == TSiteClass::SynthOilResource;
}

bool IsBuildSite(const TGameRes& R) {
  return R.ClassKind() == TSiteClass::BuildResource ||
         R.ClassKind() == TSiteClass::BuildPointResource;
}

// A power has one flag and one hex for saved oil, so a later save replaces the hex of an earlier
// one.
void SetSavedOil(TMajorCountry& Power, bool Saved, TSmallPoint Hex) {
  Power.SavedAnOilPoint = Saved;
  Power.SavedOilPointLocation = Saved ? Hex : kNoHex;
}

}  // namespace

// Only an oil point carries its owner in the key; other kinds get 255. Keys for an oil point must
// therefore be filled after its owner has changed, or they would name the old owner.
void FillResourceKeys(const TGameRes& Res, std::uint8_t& RType, std::int32_t& FindCol,
                      std::int32_t& FindRow, std::uint8_t& ROwner, std::uint8_t& ResIndex) {
  const TResClass code = Res.TranslateResourceClass();
  RType = static_cast<std::uint8_t>(code);
  FindCol = Res.Location.x;
  FindRow = Res.Location.y;
  ROwner = code == TResClass::rcOilPtRes && Res.Owner() != nullptr
               ? static_cast<std::uint8_t>(Res.Owner()->Value)
               : kNoOwnerByte;
  ResIndex = static_cast<std::uint8_t>(Res.ResourceIndex);
}

void ApplyRsAc(Session& session, const TRL_RsAc& record) {
  TGameRes* site = RecordedResource(session, record, "RsAc");
  if (site == nullptr) return;
  // The saved-oil mark belongs to the power that uses the resource: the receiver for a traded one,
  // otherwise the owner. The record's owner byte is the fallback, and with no power at all the
  // record changes nothing.
  TMajorCountry* power =
      site->FSpecial == TGameResSpecial::resTrade ? site->ReceivingTradeCountry : site->Owner();
  if (power == nullptr) power = MajorOfByte(session, record.ROwner);
  if (power == nullptr) return;
  const auto action = static_cast<TResourceAction>(record.Action);
  const bool oil = IsOilSite(*site);
  // Taken before the switch overwrites the default, because the cases below need to know whether
  // the old default was saving.
  const bool defaultSaving = site->DefaultActive && site->FDefaultAction == raSave;
  switch (record.Which) {
    case 1:
      // An active override hides the default, so a new default touches the saved-oil mark only
      // when there is no override. Changing the default from save to production then clears the
      // mark; with an override it stays as it was.
      if (oil && !site->OverrideActive) {
        if (action == raSave) {
          SetSavedOil(*power, true, site->Location);
        } else if (defaultSaving) {
          SetSavedOil(*power, false, kNoHex);
        }
      }
      site->FDefaultAction = action;
      site->DefaultActive = true;
      break;
    case 2:
      if (oil) {
        if (action == raSave) {
          // The mark is cleared only if the action in force until now was a save: that of the
          // override if one is active, else that of the default. These tests must come before the
          // override is rewritten below.
          SetSavedOil(*power, true, site->Location);
        } else if ((site->OverrideActive && site->OverrideAction == raSave) ||
                   (!site->OverrideActive && defaultSaving)) {
          SetSavedOil(*power, false, kNoHex);
        }
      }
      site->OverrideAction = action;
      site->OverrideActive = true;
      break;
    case 0:
      // Setting the current action ends both plans by switching them off, but leaves their stored
      // actions in place.
      site->SetCurr_Action(action);
      site->DefaultActive = false;
      site->OverrideActive = false;
      break;
    default:
      break;
  }
}

void ApplyRsDs(Session& session, const TRL_RsDs& record) {
  TGameRes* site = RecordedResource(session, record, "RsDs");
  if (site == nullptr) return;
  // Done for every value of Which, even those that leave the destinations alone.
  site->ReceivingTradeCountry = site->Curr_Country();
  TSmallPoint* dest = nullptr;
  TValuesShown view = TValuesShown::vstCurrent;
  switch (record.Which) {
    case 0:
      dest = &site->FDestination;
      break;
    case 1:
      dest = &site->FDefaultDestination, view = TValuesShown::vstDefault;
      break;
    case 2:
      dest = &site->OverrideDestination, view = TValuesShown::vstOverride;
      break;
    default:
      return;
  }
  // An unchanged destination keeps its route and its active flags; everything below runs only for
  // a real change.
  if (*dest == record.Destination) return;
  *dest = record.Destination;
  TRouteHexList& route = site->RoutePtrOf(view);
  // The old route led to the old destination, so it cannot stay. A resource used in its own hex
  // gets a route of that single land hex, numbered 1; for other destinations the route is left
  // empty here.
  route.Clear();
  if (record.Destination == site->Location) {
    TRouteHex step;
    step.Column = site->Location.x;
    step.Row = site->Location.y;
    step.LandHex = true;
    step.RouteHexNum = 1;
    route.Add(step);
  }
  // No hex as destination switches the default or override view off, and a real hex switches it
  // on. A current destination switches both off, whatever it is.
  const bool hasHex = record.Destination != kNoHex;
  if (record.Which == 0) {
    site->DefaultActive = false;
    site->OverrideActive = false;
  } else if (record.Which == 1) {
    site->DefaultActive = hasHex;
  } else {
    site->OverrideActive = hasHex;
  }
}

void ApplyRsTC(Session& session, const TRL_RsTC& record) {
  TGameRes* site = RecordedResource(session, record, "RsTC");
  if (site == nullptr) return;
  TMajorCountry* country = MajorOfByte(session, record.TradeCountry);
  site->SetTradeCountry(country);
  // Ending a trade stops here and leaves the plans alone. A new partner gets a fresh default
  // instead: the goods go to its capital with no factory chosen, build resources to be saved and
  // others for production.
  if (country == nullptr) return;
  site->OverrideActive = false;
  site->MostRecentActive = false;
  site->DefaultActive = true;
  site->FDefaultAction = IsBuildSite(*site) ? raSave : raProduction;
  site->FDefaultDestination = country->Capital();
  site->DefaultFactory = nullptr;
}

void ApplyRsFa(Session& session, const TRL_RsFa& record) {
  TGameResList* list = ResourceListOf(session);
  if (list == nullptr) return;
  // This value moves the resource itself. It is found by its unique ID, not by the location keys,
  // and afterwards it is set to be saved, with no current or default destination.
  if (record.Which == 255) {
    TGameRes* site = list->SearchUniqID(record.UniqueID);
    if (site == nullptr) return;
    site->Location = record.Destination;
    // The list's orders read the location: they are made again.
    list->SetTableChanged(true);
    if (list->Sorted()) list->Sort();
    // The sender becomes the power that controls the hex the resource has moved to.
    site->SendingTradeCountry =
        session.map->GetHexControlMajorCountry(record.Destination.x, record.Destination.y);
    site->SetCurr_Action(raSave);
    site->FDefaultAction = raSave;
    site->FDestination = kNoHex;
    site->FDefaultDestination = kNoHex;
    site->DefaultActive = true;
    return;
  }
  TGameRes* site = RecordedResource(session, record, "RsFa");
  if (site == nullptr) return;
  // No hex stands for no factory and is not looked up. A null factory still makes the default or
  // override view active below.
  TFactoryHex* factory =
      record.Destination == kNoHex
          ? nullptr
          : session.map->FFactoryList.Search(record.Destination.x, record.Destination.y);
  switch (record.Which) {
    case 1:
      site->DefaultFactory = factory;
      site->DefaultActive = true;
      break;
    case 2:
      site->OverrideFactory = factory;
      site->OverrideActive = true;
      break;
    case 0:
      site->FCurrentFactory = factory;
      site->DefaultActive = false;
      site->OverrideActive = false;
      break;
    default:
      break;
  }
}

// --- A hex changing hands

namespace {

// Each record of a change of owner: inside an effect (or while a new game
// gives the first owners) every computer applies the same change itself;
// otherwise it is made, logged and sent.
template <class R, auto Apply>
void ResourceChange(Session& session, bool Direct, R record) {
  if (Direct) {
    Apply(session, record);
  } else {
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
}

void RecordOwnerChange(Session& session, bool Direct, TGameRes& Res, TMajorCountry* NewOwner) {
  Res.FCurrentCountry = NewOwner;
  TGRLResourceKeys keys;
  FillResourceKeys(Res, keys.RType, keys.FindCol, keys.FindRow, keys.ROwner, keys.ResIndex);
  const auto keyed = [&keys](auto record) {
    record.RType = keys.RType;
    record.FindCol = keys.FindCol;
    record.FindRow = keys.FindRow;
    record.ROwner = keys.ROwner;
    record.ResIndex = keys.ResIndex;
    return record;
  };
  // The null country makes ApplyRsTC only end the trade; the loops below then clear the plans.
  TRL_RsTC trade = keyed(TRL_RsTC{});
  trade.TradeCountry = kNoOwnerByte;
  ResourceChange<TRL_RsTC, &ApplyRsTC>(session, Direct, trade);
  // The views in this order: last turn, most recent, default, override,
  // current.
  constexpr std::uint8_t kViews[5] = {4, 3, 1, 2, 0};
  // The current view must come last. The default and override records switch their views on, even
  // with an idle action or no factory, and the record for view 0 switches both off again. Views 3
  // and 4 match no case in the Apply functions that sets a plan.
  for (const std::uint8_t which : kViews) {
    TRL_RsAc action = keyed(TRL_RsAc{});
    action.Action = static_cast<std::uint8_t>(raIdle);
    action.Which = which;
    ResourceChange<TRL_RsAc, &ApplyRsAc>(session, Direct, action);
  }
  for (const std::uint8_t which : kViews) {
    TRL_RsDs dest = keyed(TRL_RsDs{});
    dest.Destination = kNoHex;
    dest.Which = which;
    ResourceChange<TRL_RsDs, &ApplyRsDs>(session, Direct, dest);
  }
  for (const std::uint8_t which : kViews) {
    TRL_RsFa factory = keyed(TRL_RsFa{});
    factory.Destination = kNoHex;
    factory.Which = which;
    ResourceChange<TRL_RsFa, &ApplyRsFa>(session, Direct, factory);
  }
}

// The damaged-oil counter of the owner's country standing for the hex.
TDamagedOilUnit* DamagedOilCounter(Session& session, const TMajorCountry* Owner, TSmallPoint Hex) {
  if (Owner == nullptr || !session.gameUnits) return nullptr;
  TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (units.GetDeleted(i)) continue;
    auto* counter = dynamic_cast<TDamagedOilUnit*>(units.GetItem(i));
    if (counter != nullptr && counter->Country() == Owner->ID && counter->NewLocationHex == Hex) {
      return counter;
    }
  }
  return nullptr;
}

}  // namespace

void ChangeOwner(Session& session, std::int32_t RColumn, std::int32_t RRow,
                 TMajorCountry* NewOwner) {
  TGameResList* list = ResourceListOf(session);
  if (list == nullptr) return;
  const TSmallPoint hex{static_cast<std::int16_t>(RColumn), static_cast<std::int16_t>(RRow)};
  // Gathered into a vector first, so that the loop does not depend on the list while owners
  // change.
  const std::vector<TGameRes*> here = list->ResourcesIn(hex);
  if (here.empty()) return;
  const bool direct = session.GRL().GRLEffect || session.control.DirectChange;
  // A direct change leaves sending as it is; otherwise sending is on, except while a new game is
  // being created.
  TSendGRLScope sending(session,
                        direct ? session.GRL().SendGRLOn : !session.control.CreatingNewGame);
  const TKROVGame* game = session.Game();
  const bool liberation = game != nullptr && game->Phase() == TPhase::pLiberation;
  for (TGameRes* res : here) {
    const TSiteClass kind = res->ClassKind();
    if (kind == TSiteClass::OilResource && static_cast<TOilResource*>(res)->Damaged) {
      // The counter is looked up through the old owner, so this must come before SetOwner. Without
      // a new owner the counter goes to the force pool and the oil is repaired; with one, the
      // counter stays and takes the new owner as its source country.
      if (TDamagedOilUnit* counter = DamagedOilCounter(session, res->Owner(), hex)) {
        if (NewOwner == nullptr) {
          PlaceUnitInForcePool(session, *counter);
          session.map->OilRepair(RColumn, RRow);
        } else if (counter->SourceCountry() != NewOwner->ID) {
          counter->SetSourceCountry(NewOwner->ID);
        }
      } else if (NewOwner == nullptr) {
        session.map->OilRepair(RColumn, RRow);
      }
    }
    if (kind == TSiteClass::BuildResource || res->Owner() == NewOwner) continue;
    TMajorCountry* old = res->Owner();
    if (kind == TSiteClass::OilPointResource) {
      // During liberation a saved oil point changes hands only between powers of different sides;
      // it stays put if either side of the change has no owner.
      if (liberation &&
          (NewOwner == nullptr || old == nullptr || NewOwner->Side() == old->Side())) {
        continue;
      }
      // The totals follow the point: one more for the new owner, one less for the old, which stops
      // at zero so that the 16-bit total cannot wrap.
      if (NewOwner != nullptr) ++list->TotalSavedOil[static_cast<std::size_t>(NewOwner->Value)];
      if (old != nullptr) {
        std::uint16_t& total = list->TotalSavedOil[static_cast<std::size_t>(old->Value)];
        if (total > 0) --total;
      }
    }
    // The owner is set before the records are made, because the key of an oil point names its
    // owner.
    res->SetOwner(NewOwner);
    RecordOwnerChange(session, direct, *res, NewOwner);
  }
}

// --- The Soviet resources of Barbarossa and the scenario filters

void AddBarbarossaResources(Session& session) {
  TGameResList* list = ResourceListOf(session);
  if (list == nullptr || list->BarbarossaResourcesAdded) return;
  // Set before a port is chosen, so a later call adds nothing even if neither port qualified this
  // time.
  list->BarbarossaResourcesAdded = true;
  const TMap& map = *session.map;
  if (!map.NamedPlaces || !session.countries) return;
  const TMajorCountry* ussr = session.countries->Major(TMajorCountries::mcUSSR);
  const auto held = [&](TSmallPoint Hex) {
    return Hex != kNoHex && ussr != nullptr && map.GetHexControl(Hex.x, Hex.y) == ussr;
  };
  const TSmallPoint archangel = map.NamedPlaces->Of("Archangel");
  const TSmallPoint murmansk = map.NamedPlaces->Of("Murmansk");
  TSmallPoint site = kNoHex;
  // Archangel comes first but must be free of ice. Murmansk is the second choice and needs only
  // Soviet control.
  if (held(archangel) && !map.GetIcedIn(archangel.x, archangel.y)) {
    site = archangel;
  } else if (held(murmansk)) {
    site = murmansk;
  }
  if (site == kNoHex) return;
  TMajorCountry* owner = session.countries->Major(TMajorCountries::mcUSSR);
  // Five resources share the hex, and the indexes 1 to 5 tell them apart when a record looks one
  // up.
  for (std::int32_t index = 1; index <= 5; ++index) {
    list->AddResource(TSiteClass::GameRes, site.x, site.y, owner, index, true);
  }
}

namespace {

// A place that was not found has column and row -1, so it matches no hex on the map.
bool HexIs(const TMap& Map, TSmallPoint Hex, std::string_view Place) {
  return Map.NamedPlaces && Map.NamedPlaces->Of(Place) == Hex;
}

bool CountryIs(const Session& session, const TGovernedArea* C, TNamedCountry nc) {
  return C != nullptr && session.countries && session.countries->Is(C, nc);
}

bool InPlay(const Session& session, const TGovernedArea* C) {
  return C != nullptr && session.setup.legalCountries.test(C->ID);
}

bool AtOneOf(TSmallPoint Hex, std::initializer_list<TSmallPoint> Hexes) {
  for (const TSmallPoint h : Hexes) {
    if (h == Hex) return true;
  }
  return false;
}

}  // namespace

bool SiteInScenario(const Session& session, const TSite* Site) {
  if (Site == nullptr || !session.map) return false;
  const TSmallPoint hex = Site->Location;
  if (!TMap::LegalHex(hex.x, hex.y)) return false;
  const TMap& map = *session.map;
  const TGovernedArea* country = map.GetHexCountry(hex.x, hex.y);
  // The country the hex belongs to decides here, not the power that controls it. A hex without a
  // country is out.
  if (!InPlay(session, country)) return false;
  switch (session.setup.scenario) {
    case TScenarioType::scBarbarossa:
      return !HexIs(map, hex, "Munich") && !HexIs(map, hex, "Perm") &&
             !HexIs(map, hex, "Sverdlovsk");
    case TScenarioType::scDayOfInfamy:
      if ((session.countries && session.countries->Is(country, TMajorCountries::mcUSSR)) ||
          CountryIs(session, country, TNamedCountry::ncSiberia) ||
          CountryIs(session, country, TNamedCountry::ncUkraine)) {
        // Of the Soviet, Siberian and Ukrainian sites, this scenario keeps only Vladivostok.
        return HexIs(map, hex, "Vladivostok");
      }
      return true;
    case TScenarioType::scFascistTide:
      if (CountryIs(session, country, TNamedCountry::ncSiberia)) {
        return map.NamedPlaces && map.NamedPlaces->FascistTideSiberiaHexes.SearchHex(hex);
      }
      return true;
    default:
      return true;
  }
}

bool ResourceInScenario(const Session& session, const TGameRes& Res) {
  if (!session.map || !session.countries) return false;
  const TMap& map = *session.map;
  const TSmallPoint hex = Res.Location;
  if (!TMap::LegalHex(hex.x, hex.y)) return false;
  const TScenarioType scenario = session.setup.scenario;
  const TGovernedArea* c = map.GetHexCountry(hex.x, hex.y);
  const bool vichy = c != nullptr && session.countries->Is(c, TMajorCountries::mcVichyFrance);
  if (scenario == TScenarioType::scBarbarossa && vichy) return false;
  // When Vichy France is not in play, the controller of the hex is judged in its place, and a hex
  // without a controller is out. Barbarossa has already left by the line above.
  if (vichy && !InPlay(session, c)) {
    c = map.GetHexControl(hex.x, hex.y);
    if (c == nullptr) return false;
  }
  if (!InPlay(session, c)) {
    // Barbarossa keeps the resources of these four countries even though they are not in play.
    // SiteInScenario makes no such exception, so a resource may count where a city does not.
    if (scenario != TScenarioType::scBarbarossa) return false;
    if (!CountryIs(session, c, TNamedCountry::ncSpain) &&
        !CountryIs(session, c, TNamedCountry::ncTurkey) &&
        !CountryIs(session, c, TNamedCountry::ncSweden) &&
        !CountryIs(session, c, TNamedCountry::ncUkraine)) {
      return false;
    }
  }
  const bool soviet = session.countries->Is(c, TMajorCountries::mcUSSR) ||
                      CountryIs(session, c, TNamedCountry::ncSiberia) ||
                      CountryIs(session, c, TNamedCountry::ncUkraine);
  if (scenario == TScenarioType::scDayOfInfamy && soviet) {
    return hex == TSmallPoint{145, 52};
  }
  if (scenario == TScenarioType::scFascistTide && CountryIs(session, c, TNamedCountry::ncSiberia)) {
    const TSiteClass kind = Res.ClassKind();
    // Columns up to 112 are in, so a resource in column 113 is out. Oil of the three kinds below
    // is held to three hexes instead, and other kinds, such as build resources, pass without a
    // test of the hex.
    if (kind == TSiteClass::GameRes) return hex.x <= 112;
    if (kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource ||
        kind == TSiteClass::OilPointResource) {
      return AtOneOf(hex, {{74, 60}, {78, 68}, {77, 68}});
    }
  }
  return true;
}

}  // namespace veltrana
