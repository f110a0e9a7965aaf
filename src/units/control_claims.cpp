// Claims on a hex's control: who a unit claims for, and what withdrawing the
// last claim puts back (the old controller, its forts, its uncaptured
// factory and port).

#include <cstdint>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "units/change_control_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana {

namespace {

// A missing power or area counts as not at war, so callers may pass null.
bool AtWar(const TMajorCountry* Power, const TGovernedArea* Other) {
  return Power != nullptr && Other != nullptr &&
         Power->GetRelations(Other->ID) == TRelations::crWar;
}

TSubCountry* CountryOf(const CountryState& Countries, TCountryID ID) {
  TGovernedArea* area = Countries.AllCountries.GetItem(ID);
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

// While the hex goes back, the map knows it is undoing a control change.
class TUndoingControlMove {
 public:
  explicit TUndoingControlMove(TMap& Map) : FMap(Map) { FMap.UndoingControlMove = true; }
  // The flag is cleared on every way out of the scope, an exception included. It goes to false
  // rather than to its earlier value, so these objects must not nest on one map.
  ~TUndoingControlMove() { FMap.UndoingControlMove = false; }
  TUndoingControlMove(const TUndoingControlMove&) = delete;
  TUndoingControlMove& operator=(const TUndoingControlMove&) = delete;

 private:
  TMap& FMap;
};

void SetControl(Session& session, const TChangeControlData& Record, TSubCountry* Controller) {
  TMap& map = *session.map;
  {
    // The inner block ends the undoing state before the hex is redrawn.
    TUndoingControlMove undoing(map);
    map.SetHexControl(Record.CColumn, Record.CRow, Controller);
    if (auto* city = dynamic_cast<TCity*>(map.FCityList.Search(Record.CColumn, Record.CRow))) {
      // Written after SetHexControl so that the recorded flag is the one that stands.
      city->NoControl = Record.CNoControl;
    }
  }
  session.Views().RedrawHex(Record.CColumn, Record.CRow);
}

}  // namespace

// Works in three steps: rule out hexes the unit may not claim, choose between the home country,
// the unit's country and its controlling power, then settle claims that involve Communist China by
// whether the hex holds a city or objective.
TSubCountry* ClaimingCountry(std::int32_t Column, std::int32_t Row, TSubCountry* Country) {
  Session& session = CurrentSession();
  const CountryState& countries = *session.countries;
  const TMap& map = *session.map;
  if (Country == nullptr) return nullptr;
  TGovernedArea* h = map.GetHexHomeCountry(Column, Row);
  // Communist China is judged by China's side and wars here, not by its own controlling power.
  TMajorCountry* m = countries.Is(Country, TNamedCountry::ncCommunistChina)
                         ? countries.Major(TMajorCountries::mcChina)
                         : Country->ControllingMajorPower();
  if (h == nullptr || m == nullptr) return nullptr;
  TMajorCountry* hController = h->ControllingMajorPower();
  const TKROVGame* game = session.Game();
  const TMajorCountry* countryController = Country->ControllingMajorPower();
  const bool vichyHostile = game != nullptr && game->MetropolitanVichyFrance.test(h->ID) &&
                            countryController != nullptr &&
                            countryController->HostileToVichyFrance();
  const bool otherSide = m->Side() != h->Side();
  if (otherSide && !AtWar(m, h) && !vichyHostile && !h->Conquered()) {
    // The last way in for a hex on the other side: its home's controlling power is at war with the
    // unit's country.
    if (hController == nullptr || !AtWar(hController, Country)) return nullptr;
  }
  // On the unit's own side and unconquered, a hex goes to its home country, not to the unit's.
  TSubCountry* claimant = h->AsSubCountry();
  if (otherSide || h->Conquered()) {
    // Away from home, a unit of less than a major country claims for itself only if its power is
    // neither the home's conqueror nor at war with the home's controller or conqueror; otherwise
    // its power claims.
    const bool ownClaim =
        Country->IsAtLeast(TCountryClass::MajorCountry) || Country == h ||
        (m != h->Conqueror && (hController == nullptr || !AtWar(m, hController)) &&
         (h->Conqueror == nullptr || !AtWar(m, h->Conqueror)));
    claimant = ownClaim ? Country : m;
  }
  if (claimant == nullptr) return nullptr;
  if (map.GetCityOrObjective(Column, Row)) {
    if (countries.Is(claimant, TMajorCountries::mcChina) ||
        countries.Is(claimant, TMajorCountries::mcUSSR)) {
      // In a city or objective Communist China keeps what would go to China or the USSR; elsewhere
      // a claim in its name passes to China.
      if (countries.Is(Country, TNamedCountry::ncCommunistChina)) return Country;
    }
    return claimant;
  }
  if (countries.Is(claimant, TNamedCountry::ncCommunistChina)) {
    return countries.Major(TMajorCountries::mcChina);
  }
  return claimant;
}

void TChangeControlTable::Add(std::uint16_t AColumn, std::uint16_t ARow, TSubCountry* ACountry,
                              std::uint16_t AFactors) {
  TSubCountry* claimant = ClaimingCountry(AColumn, ARow, ACountry);
  if (claimant == nullptr) return;
  Session& session = CurrentSession();
  TMap& map = *session.map;
  TChangeControlData* record = Find(AColumn, ARow);
  // Read before anything changes, for the rollback below.
  const std::uint8_t controlBefore = map.HexControlID(AColumn, ARow);
  const bool created = record == nullptr;
  if (created) {
    const TGovernedArea* control = map.GetHexControl(AColumn, ARow);
    record = new TChangeControlData(
        AColumn, ARow, control != nullptr ? control->AsSubCountry() : nullptr,
        map.TempFortHexsides(AColumn, ARow), map.FFactoryList.GetCaptured(AColumn, ARow));
    TObjectTable::Add(record);
  }
  try {
    const auto* city = dynamic_cast<const TCity*>(map.FCityList.Search(AColumn, ARow));
    record->Add(claimant, AFactors, city != nullptr && city->NoControl);
  } catch (...) {
    // Only a record made by this call is removed; one that was there before stays in the table.
    if (created) {
      std::int32_t index = -1;
      if (Find(AColumn, ARow, index)) TObjectTable::Delete(index);
      map.SetHexControlID(AColumn, ARow, controlBefore);
    }
    throw;
  }
}

void TChangeControlTable::Delete(std::uint16_t AColumn, std::uint16_t ARow, TSubCountry* ACountry,
                                 std::uint16_t AFactors, bool /*CheckingAxisEnteredNEI*/,
                                 bool CheckingBessarabia, bool CheckingFinnishBorderlands) {
  TSubCountry* claimant = ClaimingCountry(AColumn, ARow, ACountry);
  std::int32_t index = -1;
  if (claimant == nullptr || !Find(AColumn, ARow, index)) return;
  Session& session = CurrentSession();
  const CountryState& countries = *session.countries;
  TMap& map = *session.map;
  TChangeControlData& record = *GetItem(index);
  // Copied because the record may be freed before the last loop puts the forts back.
  const THexsideRangeSet forts = record.CFortHexsides;
  const TSmallPoint hex{static_cast<std::int16_t>(AColumn), static_cast<std::int16_t>(ARow)};

  if (!record.Delete(claimant, AFactors)) {
    // Also reached when the claimant had no claim: control is then set again from the claims as
    // they stand.
    SetControl(session, record, record.CCountryData.FindLargest());
    return;
  }
  const bool lastClaim = record.CCountryData.Count() == 0;
  TSubCountry* controller = nullptr;
  if (lastClaim) {
    controller = CountryOf(countries, record.COldCountry);
    // A hex already captured before the first claim stays captured.
    if (!record.CCaptured) {
      if (TChangedTerrainTable* log = session.changedTerrain.get()) {
        log->Delete(TChangedTerrainTypes::ctFactoryCaptured, hex, 0, 0);
        log->Delete(TChangedTerrainTypes::ctMajorPortCaptured, hex, 0, 0);
        // The fort kinds the change destroyed on each remembered hexside.
        for (THexsideRange h = 0; h < 6; ++h) {
          // A set of 5 has bits 0 and 2, so hexsides 0 and 2 are gone through for four kinds each,
          // eight deletions in all.
          if ((forts & (1u << h)) == 0) continue;
          for (std::uint8_t kind = 0; kind < 4; ++kind) {
            log->Delete(TChangedTerrainTypes::ctFortDeleted, hex, h, kind);
          }
        }
      }
      map.SetCaptured(AColumn, ARow, false);
      map.FFactoryList.SetCaptured(AColumn, ARow, false);
    }
  } else {
    controller = record.CCountryData.FindLargest();
  }
  // Must come before DeleteItem, as it reads the hex and the no-control flag from the record.
  SetControl(session, record, controller);
  if (lastClaim) {
    std::int32_t at = -1;
    // The position is looked up afresh instead of reusing the index found before control was set.
    if (Find(AColumn, ARow, at)) DeleteItem(at);
  }
  // A hex that goes back to nobody passes a null power to the checks.
  TMajorCountry* power = controller != nullptr ? controller->ControllingMajorPower() : nullptr;
  if (CheckingBessarabia) map.CheckBessarabia(true, AColumn, ARow, power);
  if (CheckingFinnishBorderlands) map.CheckFinnishBorderlands(true, AColumn, ARow, power);
  for (THexsideRange h = 0; h < 6; ++h) {
    if ((forts & (1u << h)) != 0) map.FortAdd(AColumn, ARow, h);
  }
}

}  // namespace veltrana
