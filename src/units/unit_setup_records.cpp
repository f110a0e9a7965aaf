// The set-up records of a major power's units, for the set-up tray and the
// scrap dialog.

#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "game/setup_units.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Both ends count, and the answer rests on the order in which TUnitType declares its kinds, so a
// kind inserted between first and last joins a range that spans it.
bool InRangeOf(TUnitType t, TUnitType first, TUnitType last) {
  return static_cast<int>(t) >= static_cast<int>(first) &&
         static_cast<int>(t) <= static_cast<int>(last);
}

// Counters that the set-up tray never lists.
bool NeverInTheTray(TUnitType t) {
  switch (t) {
    case utPartisan:
    case utConvoy:
    case utPilot:
    case utFactory:
    case utFort:
    case utOffensive:
    case utOilRepair:
    case utOilPoints:
    case utBuildPoints:
      return true;
    default:
      return false;
  }
}

// A unit in a place the set-up tray takes its units from.
bool InATrayPlace(const TUnit& U) {
  return U.InSetupTray || U.NeedsRepair || U.InTransferPool || U.InProduction || U.InConstruction;
}

// The record of a unit, and whether the unit goes to the force pool before
// the scrap dialog (land units, leaders, ships, aircraft, synthetic oil).
struct TMadeRecord {
  // Null when the unit's kind has no record. The two fields are independent: a leader has the flag
  // without a record, a factory with the scrap dialog open has a record without the flag.
  std::unique_ptr<TSetupUnit> Record;
  bool GoesToForcePool = false;
};

// Walks from the broad classes to single types and takes the first that fits. Kinds that fit none
// come back with a null record and the flag false.
TMadeRecord MakeRecord(const TUnit& U, bool ScrapOpened) {
  const TUnitType t = U.UnitType();
  TMadeRecord made;
  if (U.IsLandUnit()) {
    made.GoesToForcePool = true;
    // The flag is already set, so a leader still goes to the force pool though nothing is listed
    // for it.
    if (t == utLeader) return made;
    if (IsHQType(t)) {
      auto record = std::make_unique<THeadquartersSetupUnit>();
      record->Name = U.Name();
      made.Record = std::move(record);
    } else {
      auto record = std::make_unique<TLandSetupUnit>();
      record->Small = U.Small();
      made.Record = std::move(record);
    }
  } else if (const auto* ship = dynamic_cast<const TNavalUnit*>(&U)) {
    made.GoesToForcePool = true;
    if (t == utConvoy) {
      auto record = std::make_unique<TConvoySetupUnit>();
      record->Points = ship->Convoy();
      made.Record = std::move(record);
    } else if (InRangeOf(t, utCarrier, utASWCarrier)) {
      auto record = std::make_unique<TCarrierSetupUnit>();
      record->Name = U.Name();
      record->FaceDown = ship->InFirstCycle();
      record->Replacement = ship->Replacement();
      // A load alone is not enough: IsCarrierType must accept the kind too, since this branch is
      // chosen by the range of types and not by that test.
      record->HasAirUnit = IsCarrierType(t) && U.TransportingTotal() > 0;
      made.Record = std::move(record);
    } else {
      auto record = std::make_unique<TNavalSetupUnit>();
      // For the naval types outside this set FaceDown stays false, even in their first cycle.
      const bool faceDown =
          InRangeOf(t, utAmphibious, utLiner) || t == utSubmarine || t == utFrogmen;
      record->FaceDown = faceDown && ship->InFirstCycle();
      made.Record = std::move(record);
    }
  } else if (const auto* plane = dynamic_cast<const TAirUnit*>(&U)) {
    made.GoesToForcePool = true;
    auto record = std::make_unique<TAirSetupUnit>();
    record->BaseCost = plane->BaseCost();
    record->UnitOnCarrier = plane->OnCarrier();
    made.Record = std::move(record);
  } else if (t == utSynthOil) {
    made.GoesToForcePool = true;
    made.Record = std::make_unique<TSynthOilSetupUnit>();
  } else if (ScrapOpened && t == utFactory) {
    // From here on the flag stays false: these counters are recorded for the scrap dialog only and
    // are not moved to the force pool.
    made.Record = std::make_unique<TFactorySetupUnit>();
  } else if (ScrapOpened && t == utFort) {
    auto record = std::make_unique<TFortSetupUnit>();
    record->Hexsides = U.FortHexsides();
    made.Record = std::move(record);
  } else if (ScrapOpened && t == utOilPoints) {
    auto record = std::make_unique<TOilPointsSetupUnit>();
    record->Points = U.Points();
    made.Record = std::move(record);
  } else if (ScrapOpened && t == utBuildPoints) {
    auto record = std::make_unique<TBuildPointsSetupUnit>();
    record->Points = U.Points();
    made.Record = std::move(record);
  }
  // The basic fields are filled once here, after the branches; a kind without a record must skip
  // the call.
  if (made.Record) made.Record->SetBasics(U);
  return made;
}

}  // namespace

// Each unit is tested first for its controller, then for the scrap dialog's or the tray's
// conditions; it is then recorded, and last moved to the force pool if it qualifies.
void TUnitTable::CreateSetupUnits() {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (!game || !HasCountries()) return;
  TWaitCursor busy(session);
  const CountryState& cs = Countries();
  const TMajorCountry* local = game->LocalMajorPower();
  const TMajorCountry* settingUp = CurrSetupCountry(session, *game);
  const GameSetup& setup = session.setup;
  const bool scrapOpened =
      settingUp && setup.ScrapDialogOpened[static_cast<std::size_t>(settingUp->Value)];
  const bool communistsSettingUp = setup.SettingUpCommunistChina;
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TMajorCountry* germany = cs.Major(TMajorCountries::mcGermany);
  // The Béarn joins the force pool only in the scenarios that start with it.
  const bool bearnJoins = setup.scenario == TScenarioType::scFascistTide ||
                          setup.scenario == TScenarioType::scGlobalWar;
  if (!session.setupUnits) session.setupUnits = std::make_unique<TSetupUnits>(session);
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (!u) continue;
    const bool communist = cs.Is(u->CountryObject(), TNamedCountry::ncCommunistChina);
    const bool nationalist = cs.Is(u->CountryObject(), TNamedCountry::ncNationalistChina);
    const TMajorCountry* controller =
        communist ? cs.Major(TMajorCountries::mcUSSR) : u->ControllingMajorPower();
    // The null test comes first, so a unit without a controller cannot match a null local power. A
    // local Germany also handles the units of Vichy France.
    if (!controller || !(controller == local || (controller == vichy && local == germany))) {
      continue;
    }
    if (scrapOpened) {
      if (u->BeenScrapped || u->BeenConquered || u->InProduction) continue;
      if (u->IsLandUnit() && (u->InReservePool || u->BrokenDown)) continue;
      // Of the two Chinese countries one is taken per pass: the Communists while they are setting
      // up, the Nationalists otherwise. Units of other countries pass both tests.
      if (communist && !communistsSettingUp) continue;
      if (nationalist && communistsSettingUp) continue;
    } else if (!InATrayPlace(*u) || NeverInTheTray(u->UnitType())) {
      continue;
    }
    if (u->IsNavalUnit() && communistsSettingUp) continue;
    TMadeRecord made = MakeRecord(*u, scrapOpened);
    if (made.Record) session.setupUnits->Add(made.Record.release());
    // With the scrap dialog open units are listed but not moved; otherwise those in production
    // keep their place.
    if (!made.GoesToForcePool || scrapOpened || u->InProduction) continue;
    // The Béarn has its record by now; only the move is skipped.
    if (u->Name() == "Béarn" && !bearnJoins) continue;
    u->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  }
}

}  // namespace veltrana
