// What the country rules ask of the world map: the home country of a hex, and
// the hexes and pictures of an area that changed hands.

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "world/map.h"

namespace veltrana {

void TMap::ChangeDisplayedCountry(TGovernedArea& Area) {
  CurrentSession().Views().ChangeDisplayedCountry(Area.ID);
}

void TMap::ChangeParentHexes(TGovernedArea& Area, TGovernedArea* NewParent) {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == TPhase::pLandMovement && FCountries != nullptr &&
      (FCountries->Is(&Area, TNamedCountry::ncBessarabia) ||
       FCountries->Is(&Area, TNamedCountry::ncFinnishBorderlands))) {
    // In land movement these two change hands through the claims that the
    // units put on their hexes; the claims are rewritten, not the hexes.
    // The table of claims comes with the units' control of hexes.
    return;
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
  // Counting the units of every land hex into the troop commitments needs
  // the hexes' unit stacks and the units' own counting, which come with the
  // unit placement rules; until then the commitments stay as emptied.
}

}  // namespace veltrana
