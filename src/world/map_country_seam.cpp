// What the country rules ask of the world map: the home country of a hex, the
// hexes and pictures of an area that changed hands, and the troops it holds.

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/change_control_table.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

void TMap::ChangeDisplayedCountry(TGovernedArea& Area) {
  CurrentSession().Views().ChangeDisplayedCountry(Area.ID);
}

namespace {

// In land movement Bessarabia and the Finnish Borderlands change hands
// through the claims that the units put on their hexes: the claims are
// rewritten, not the hexes. Given to the USSR, the other country's claim
// becomes Germany's; given back, the first claim of anyone else becomes the
// other country's.
void RewriteClaims(const TMap& Map, const CountryState& Countries, const TGovernedArea& Area,
                   const TGovernedArea* NewParent, const TGovernedArea* Other) {
  const TChangeControlTable* claims = CurrentSession().hexControlChanges.get();
  const TMajorCountry* germany = Countries.Major(TMajorCountries::mcGermany);
  if (claims == nullptr || Other == nullptr || germany == nullptr) return;
  const bool toUSSR = Countries.Is(NewParent, TMajorCountries::mcUSSR);
  for (std::int32_t i = 0; i < claims->Count(); ++i) {
    if (claims->GetDeleted(i)) continue;
    TChangeControlData* record = claims->GetItem(i);
    if (Map.GetHexCountryID(record->CColumn, record->CRow) != Area.ID) continue;
    TChangeControlCountryTable& list = record->CCountryData;
    for (std::int32_t c = 0; c < list.Count(); ++c) {
      TChangeControlClaim& claim = list.GetItem(c);
      if (toUSSR ? claim.Country == Other->ID : claim.Country != Other->ID) {
        claim.Country = toUSSR ? germany->ID : Other->ID;
        break;
      }
    }
  }
}

}  // namespace

void TMap::ChangeParentHexes(TGovernedArea& Area, TGovernedArea* NewParent) {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == TPhase::pLandMovement && FCountries != nullptr) {
    if (FCountries->Is(&Area, TNamedCountry::ncBessarabia)) {
      RewriteClaims(*this, *FCountries, Area, NewParent,
                    FCountries->Named(TNamedCountry::ncRumania));
      return;
    }
    if (FCountries->Is(&Area, TNamedCountry::ncFinnishBorderlands)) {
      RewriteClaims(*this, *FCountries, Area, NewParent,
                    FCountries->Named(TNamedCountry::ncFinland));
      return;
    }
  }
  const TMajorCountry* controller =
      NewParent != nullptr ? NewParent->ControllingMajorPower() : nullptr;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (GetHexCountryID(column, row) != Area.ID) continue;
      if (controller != nullptr) SetHexControlID(column, row, controller->ID);
      session.Views().RedrawHex(column, row);
    }
  }
}

void TMap::AddAllForeignTroops() {
  const TUnitStacks& stacks = UnitStacks();
  if (stacks.UnitStackTable == nullptr) return;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (SeaHex(column, row)) continue;
      const TMapStack* stack = stacks.UnitStackTable->GetItem(column, row);
      const TUnitLocation location{TUnitPlacement::upOnMap, column, row};
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* unit = stack->GetItem(i);
        if (!unit->Flying()) unit->FTCAdd(location);
      }
    }
  }
}

}  // namespace veltrana
