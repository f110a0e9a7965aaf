// A change of a hex's controller and every consequence that belongs to the
// map. It runs inside record effects on every computer, so each step keeps
// its order: sites, captures, forts, the city's units (last to first), trade,
// warlords, the claimed border areas, the United States' entry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_actions.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/moving_stack.h"
#include "game/supply_notes.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_factory_supply.h"
#include "tables/text_utils.h"
#include "tables/undo_data.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/resource_plan.h"

namespace veltrana {

namespace {

// Painted when the hex has no controlling major power, or one that is not in play in the scenario.
constexpr TColor kNoControlColor = 0xFFFFFF;

TSmallPoint ControlHexOf(std::int32_t Column, std::int32_t Row) {
  return TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}

// The city's units that change pools with its control.
void MoveCityUnits(Session& session, TSmallPoint Hex, const TSubCountry& Value,
                   const TGovernedArea* OldControl, TCountryID OldID, const std::string& CityName) {
  // Each unit is matched to the city in one of two ways, as a city-based volunteer by its city's
  // hex or as militia by its name, and then moved between pools according to whether its
  // controller gains or loses the city.
  const CountryState& countries = *session.countries;
  const TGovernedArea* communistChina = countries.Named(TNamedCountry::ncCommunistChina);
  const bool volunteers = OptionOn(TOptionalRule::CityBasedVolunteers);
  TUnitTable& units = *session.gameUnits;
  TGRLEffectScope effect(session.GRL().GRLEffect);
  for (std::int32_t i = units.Count() - 1; i >= 0; --i) {
    // Deleted entries are skipped before the item is read, and the cast then drops whatever is not
    // a land unit.
    if (units.GetDeleted(i)) continue;
    auto* unit = dynamic_cast<TLandUnit*>(units.GetItem(i));
    if (unit == nullptr) continue;
    // Communist Chinese units answer for themselves instead of for a major country. Value can be
    // Communist China itself, so without this case its units would not match the new controller
    // below.
    const TCountryID kID = communistChina != nullptr && unit->Country() == communistChina->ID
                               ? unit->Country()
                               : unit->ControllingMajorCountry();
    const TGovernedArea* k = countries.AllCountries.GetItem(kID);
    const bool cbv = volunteers && unit->Reserve() == TLandReserve::lrCBV &&
                     unit->CityColumn() == Hex.x && unit->CityRow() == Hex.y;
    // The city name must arrive in capitals, because just the unit's name is converted here.
    // SetHexControl passes it that way.
    const bool militia = unit->UnitType() == TUnitType::utMilitia &&
                         UpperCase(unit->Name()) == CityName && unit->HomeCountry() == OldID;
    // The gaining controller's units become available: volunteers come out of the reserve pool,
    // militia out of the future force pool. Units found elsewhere, such as on the map, stay where
    // they are.
    if (k == &Value) {
      if ((cbv && unit->InReservePool) || (!cbv && militia && unit->InFutureForcePool)) {
        PlaceUnitInForcePool(session, *unit);
      }
    } else if (OldControl != nullptr && k == OldControl && k->Side() != Value.Side()) {
      // The losing controller's units go the opposite way, and just when the city changes sides.
      // Between partners on one side the old controller keeps its units in the force pool.
      if (cbv && unit->InForcePool) {
        PlaceUnitInReserve(session, *unit);
      } else if (!cbv && militia && unit->InForcePool) {
        PlaceUnitInFutureForcePool(session, *unit);
      }
    }
  }
}

// With Chinese warlords a warlord whose city is taken is destroyed.
void WarlordCityCaptured(Session& session, const TMap& Map, TSmallPoint Hex,
                         const TSubCountry& Value, TMajorCountry& NewMP) {
  const CountryState& countries = *session.countries;
  // The hex must belong to China by country, whoever controls it at the moment.
  if (!countries.Is(Map.GetHexCountry(Hex.x, Hex.y), TMajorCountries::mcChina)) return;
  // The comparison is exact, so these spellings must equal the map's city names, including the one
  // in capitals.
  static constexpr std::array<std::string_view, 6> kCities{"Peking",  "Shanghai", "Chengtu",
                                                           "Kunming", "Lanchow",  "CHUNGKING"};
  const std::string city = Map.GetCityPortName(Hex.x, Hex.y);
  std::size_t index = 0;
  while (index < kCities.size() && kCities[index] != city) ++index;
  if (index == kCities.size()) return;
  // Builds the unit's name from the city's: "Peking" gives "Peking Wld", while index 5,
  // "CHUNGKING", gives "Chungking Wld".
  const std::string name = (index == 5 ? std::string("Chungking") : city) + " Wld";
  const TUnitTable& units = *session.gameUnits;
  TUnit* warlord = nullptr;
  // Stops at the first undeleted unit with that name. If there is none, nothing is recorded.
  for (std::int32_t i = 0; i < units.Count() && warlord == nullptr; ++i) {
    if (!units.GetDeleted(i) && units.GetItem(i) != nullptr && units.GetItem(i)->Name() == name) {
      warlord = units.GetItem(i);
    }
  }
  if (warlord == nullptr) return;
  const TGovernedArea* warlordController =
      CountryCommonwealth(countries.AllCountries.GetItem(warlord->ControllingMajorCountry()));
  const bool japaneseWarlord = countries.Is(warlordController, TMajorCountries::mcJapan);
  const TGovernedArea* capturer = &NewMP;
  // Japan taking the city of a warlord it already controls leaves that warlord alone.
  if (countries.Is(&Value, TMajorCountries::mcJapan) && japaneseWarlord) return;
  if (countries.Is(&Value, TNamedCountry::ncCommunistChina) ||
      countries.Is(&Value, TNamedCountry::ncNationalistChina)) {
    // Either Chinese faction destroys just a warlord controlled by Japan, and the record then
    // names the faction itself as capturer instead of the major power above it.
    if (!japaneseWarlord) return;
    capturer = &Value;
  }
  TRL_CWCX record;
  record.CNum = capturer->ID;
  record.UNum = static_cast<std::uint16_t>(warlord->ID);
  // Control changes run on every computer, so each one makes this record for itself and sending is
  // switched off.
  TSendGRLScope send(session, false);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// A land unit of NewMP whose undo path runs through the hex.
bool PathCrosses(const TUnit& Unit, TSmallPoint Hex) {
  // A unit without undo data, or without a path in it, has no move to lose.
  if (Unit.UndoData == nullptr || Unit.UndoData->UPath == nullptr) return false;
  const TSmallPointTable& path = *Unit.UndoData->UPath;
  for (std::int32_t i = 0; i < path.Count(); ++i) {
    if (path.GetItem(i) == Hex) return true;
  }
  return false;
}

// A move that led to an entry action cannot be taken back.
void ClearUndoThroughHex(Session& session, const TMajorCountry& NewMP, TSmallPoint Hex) {
  // Filters out null entries, units that are not land units and units of other major countries
  // before looking at the path.
  const auto clear = [&](TUnit* unit) {
    if (unit == nullptr || !unit->IsLandUnit()) return;
    if (unit->ControllingMajorCountry() != NewMP.ID || !PathCrosses(*unit, Hex)) return;
    UndoClearUnit(session, *unit);
  };
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr) return;
  // The units are gathered from two places: the stack table and the stack being moved. The unit
  // that has just entered the hex may be in either, so both are searched, and either may be
  // absent.
  if (stacks->UnitStackTable) {
    stacks->UnitStackTable->ProcessEachUnit([&](TUnit& unit) { clear(&unit); });
  }
  if (stacks->MovingStack) {
    for (std::int32_t i = 0; i < stacks->MovingStack->Count(); ++i) {
      clear(stacks->MovingStack->GetItem(i));
    }
  }
}

void FireEntryAction(Session& session, TUSEntryAction Action, const TMajorCountry& NewMP,
                     TSmallPoint Hex) {
  // Undo is cleared just for an action that counts. When EntryActionCounts refuses it, the move
  // can still be taken back.
  if (session.Game() == nullptr || !EntryActionCounts(session, Action, kNoCountryID)) return;
  USEntryActionWithValue(session, Action, Hex);
  ClearUndoThroughHex(session, NewMP, Hex);
}

}  // namespace

// Reads the old state, works out which ID may be stored, writes it, and then passes the change on
// to sites, forts, units, trade and entry actions. Value may be null, which leaves the hex without
// a controller. The old values must be read before SetHexControlID, since the later steps compare
// against them.
void TMap::SetHexControl(std::int32_t HColumn, std::int32_t HRow, TSubCountry* Value) {
  Session& session = CurrentSession();
  const CountryState& countries = *session.countries;
  const TGameControl& control = session.control;
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  const TSmallPoint hex = ControlHexOf(HColumn, HRow);

  TMajorCountry* newMP = Value != nullptr ? Value->ControllingMajorPower() : nullptr;
  const bool communistChina = countries.Is(Value, TNamedCountry::ncCommunistChina);
  // Two owners are kept apart. Cities and objectives go to the controlling major power, but
  // factories and shipping taken by Communist China go to China.
  TMajorCountry* newOwner = communistChina ? countries.Major(TMajorCountries::mcChina) : newMP;
  // Null while the game is being freed, which switches off the consequences below that need a
  // former controller.
  TGovernedArea* oldControl = control.FreeingGame ? nullptr : GetHexControl(HColumn, HRow);
  TGovernedArea* homeArea = GetHexHomeCountryOrTerritory(HColumn, HRow);
  const std::uint8_t oldByte = HexControlID(HColumn, HRow);
  const TGovernedArea* current = GetHexControl(HColumn, HRow);
  // Falls back on the hex's home country when nobody is recorded as controller, so a hex without
  // an entry counts as held by its own country.
  const TCountryID oldID = current != nullptr ? current->ID : GetHexHomeCountryID(HColumn, HRow);

  // Stays at no country unless one of the tests below allows the ID to be stored.
  std::uint8_t newID = kNoCountryID;
  if (Value != nullptr) {
    const std::uint8_t hexCountry = GetHexCountryID(HColumn, HRow);
    // The comparison comes first so that kNoCountryID is not used as an index into the set of
    // legal countries.
    if ((hexCountry != kNoCountryID && session.setup.legalCountries.test(hexCountry)) ||
        session.setup.scenario == TScenarioType::scDayOfInfamy) {
      newID = Value->ID;
    } else if (session.setup.scenario == TScenarioType::scBarbarossa &&
               (countries.Is(Value, TNamedCountry::ncSweden) ||
                countries.Is(Value, TNamedCountry::ncTurkey) ||
                countries.Is(Value, TNamedCountry::ncSpain))) {
      newID = Value->ID;
    }
  }
  // An unchanged ID ends the call just when a controller was already stored. A hex with no entry
  // yet goes on even if the new ID equals its home country, because its control byte and site
  // owners still have to be set.
  if (oldByte != kNoCountryID && newID == oldID) return;

  // Both the new ID and the old byte are handed over before the byte is overwritten. Setting up or
  // restoring a game is not a change of supply.
  if (!control.CreatingNewGame && !control.RestoringGame) {
    NoteHexControlSupplyChange(session, hex, newID, oldByte);
  }
  SetHexControlID(HColumn, HRow, newID);
  ClearAirDistances();
  const bool isCity = GetCity(HColumn, HRow) != TCityTypes::cyNone;
  // The rail data keeps its own copy of the controlling side, so it must be renewed with each
  // change of control.
  if (TRailHexData* rail = GetRailHexData(HColumn, HRow)) {
    rail->RControl = newMP != nullptr ? newMP->Side() : TSides::sdNone;
  }

  TColor color = kNoControlColor;
  // A major power outside the scenario's legal set is treated like no controller for sites and
  // colour, although the ID and the rail side have been stored above.
  const bool inPlay =
      newMP != nullptr && ((session.setup.legalMajorCountries & MajorSetOf(newMP->Value)) != 0 ||
                           session.setup.scenario == TScenarioType::scDayOfInfamy);
  if (inPlay) {
    color = newMP->UnitColors().UnitColor;
    if (TSite* city = FCityList.Search(HColumn, HRow)) {
      city->SetOwner(newMP);
      // NoControl is set when a city passes between sides during play. Changes made while
      // declaring war or setting up Vichy do not count as captures, and neither does a change
      // between partners.
      if (!control.FreeingGame && !control.CreatingNewGame && oldControl != nullptr &&
          oldControl->Side() != newMP->Side() && phase != TPhase::pDeclareWar &&
          phase != TPhase::pVichy) {
        if (auto* citySite = dynamic_cast<TCity*>(city)) citySite->NoControl = true;
      }
    } else if (TSite* objective = FObjectiveList.Search(HColumn, HRow)) {
      objective->SetOwner(newMP);
    }
    if (TFactoryHex* factories = FFactoryList.Search(HColumn, HRow)) {
      if (factories->Owner() != newOwner) factories->SetOwner(newOwner);
    }
    ChangeOwner(session, HColumn, HRow, newOwner);
    if (TSite* shipping = FShippingList.Search(HColumn, HRow)) shipping->SetOwner(newOwner);

    if (!control.FreeingGame && oldControl != nullptr) {
      // An undo must not destroy forts a second time, as that would make new deletion records.
      if (!control.UndoInProgress) {
        // The side test comes first, so forts survive a change of control between partners.
        const bool fortsDestroyed =
            oldControl->Side() != newMP->Side() && DestroyForts(HColumn, HRow);
        // A hex that lost forts or holds factories is redrawn in full, while elsewhere redrawing
        // its control is enough.
        if (fortsDestroyed || FFactoryList.GetFactoryCount(HColumn, HRow) > 0) {
          session.Views().RedrawHex(HColumn, HRow);
        } else {
          session.Views().RedrawHexControl(HColumn, HRow);
        }
      }
      if (isCity) {
        // Capitals are needed for the comparison with militia names.
        const std::string cityName = UpperCase(GetCityPortName(HColumn, HRow));
        if (session.gameUnits) MoveCityUnits(session, hex, *Value, oldControl, oldID, cityName);
        if (session.tradeAgreements) {
          session.tradeAgreements->CheckToDeleteAll(newMP, nullptr, TTradeChange::tcHexControl,
                                                    HColumn, HRow);
        }
        // Liberating a Chinese city does not destroy its warlord.
        if (OptionOn(TOptionalRule::ChineseWarlords) && phase != TPhase::pLiberation &&
            session.gameUnits) {
          WarlordCityCaptured(session, *this, hex, *Value, *newMP);
        }
      }
      // Capture marks need a state of war between the new power and the former controller, and
      // they are not set again while a control move is being undone.
      if (OptionOn(TOptionalRule::ConstructionEngineers) &&
          newMP->GetRelations(oldControl->ID) == TRelations::crWar && !UndoingControlMove) {
        // The mark is kept in two places, the factory list and the hex, and both are set together.
        // A hex already marked in the list is skipped.
        if (!FFactoryList.GetCaptured(HColumn, HRow) &&
            FFactoryList.GetFactoriesRed(HColumn, HRow) > 0) {
          FFactoryList.SetCaptured(HColumn, HRow, true);
          SetCaptured(HColumn, HRow, true);
        }
        const TGovernedArea* vichy = countries.Major(TMajorCountries::mcVichyFrance);
        // France getting a port back from a Vichy that began under French control is a return, so
        // the port is not marked as captured.
        const bool vichyLiberated =
            phase == TPhase::pLiberation && vichy != nullptr && oldControl == vichy &&
            countries.Is(vichy->ControlStart(), TMajorCountries::mcFrance) &&
            countries.Is(newMP, TMajorCountries::mcFrance);
        if (GetPort(HColumn, HRow) == TPortTypes::ptMajor && !vichyLiberated) {
          if (session.changedTerrain) {
            session.changedTerrain->Add(TChangedTerrainTypes::ctMajorPortCaptured, hex, 0, 0);
          }
          SetCaptured(HColumn, HRow, true);
        }
      }
      // A territory remembers who last took one of its cities or ports.
      if (homeArea != nullptr && CityOrPort(HColumn, HRow)) {
        if (homeArea->IsTerritory()) homeArea->LastCityPortCaptured = newMP;
      }
      if (TMinorCountry* homeMinor =
              homeArea != nullptr && homeArea->IsAtLeast(TCountryClass::MinorCountry)
                  ? homeArea->AsMinorCountry()
                  : nullptr) {
        // For a minor country, its capital and hexes with factories of either colour count.
        if (homeMinor->Capital() == hex || FFactoryList.GetFactoriesBlue(HColumn, HRow) > 0 ||
            FFactoryList.GetFactoriesRed(HColumn, HRow) > 0) {
          homeMinor->LastFactoryCapitalCaptured = newMP;
        }
      }
      // Runs after the new ID is stored, and not at all for a hex that had no former controller.
      CheckAllBorderRectification(false, HColumn, HRow, newMP);
    }
  } else {
    ChangeOwner(session, HColumn, HRow, nullptr);
  }
  session.Views().ControlMapHexColor(HColumn, HRow, color);

  // Reached for a power that is not in play as well, since it stands outside the branch above.
  // Entry actions follow from Axis gains alone.
  if (control.FreeingGame || newMP == nullptr || newMP->Side() != TSides::sdAxis) return;
  const TNamedPlaces* places = NamedPlaces.get();
  // The tests form one chain, so a change of control fires at most one action, and the United
  // Kingdom is tested before the named places.
  if (countries.Is(homeArea, TNamedCountry::ncUnitedKingdom)) {
    FireEntryAction(session, TUSEntryAction::eaUKInvaded, *newMP, hex);
  } else if (places != nullptr && places->Of("Gibraltar") == hex) {
    FireEntryAction(session, TUSEntryAction::eaGibraltar, *newMP, hex);
  } else if (places != nullptr && places->Of("Singapore") == hex) {
    FireEntryAction(session, TUSEntryAction::eaSingapore, *newMP, hex);
  } else if (places != nullptr && places->Of("Suez") == hex) {
    FireEntryAction(session, TUSEntryAction::eaSuez, *newMP, hex);
  } else if (!control.UndoInProgress && countries.Is(homeArea, TMajorCountries::mcChina) &&
             countries.Is(newMP, TMajorCountries::mcJapan) && phase != TPhase::pSetup &&
             phase != TPhase::pConquest && phase != TPhase::pSurrender && phase != TPhase::pNone &&
             newMP != oldControl && isCity) {
    // The phases left out are those in which cities change hands without being fought for, and the
    // city must not have been Japan's already.
    FireEntryAction(session, TUSEntryAction::eaChineseCity, *newMP, hex);
  }
}

}  // namespace veltrana
