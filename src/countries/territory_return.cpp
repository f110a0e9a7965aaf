/*
 * Applies a liberating power's decision about a territory. A returned territory passes from Vichy
 * France to France, which is first brought back into play if it was conquered or not legal; for a
 * kept one, a territory that is a major power remembers the keeper. A record naming an unknown
 * territory or power is refused before anything changes; otherwise the session's control fields
 * and the game's decision flag are set whichever way it went.
 */
#include "countries/territory_return.h"

#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/records_dice_resources.h"
#include "game/questions.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// A completely conquered France comes back with the returned territory as
// its new home; its relations follow those of the power that returned it.
void FranceComesBack(Session& session, TMajorCountry& france, const TMajorCountry& keeper,
                     TGovernedArea& territory) {
  // The countries are not tested here: the caller found its keeper and territory among them, so
  // they exist.
  CountryState& cs = *session.countries;
  france.CompletelyConquered = false;
  session.setup.legalMajorCountries |= MajorSetOf(MC::mcFrance);
  for (std::int32_t id = 0; id < cs.AllCountries.Count(); ++id) {
    const TRelations r = keeper.GetRelations(static_cast<TCountryID>(id));
    if (r == TRelations::crWar) {
      france.SetRelations(static_cast<TCountryID>(id), TRelations::crWar);
    } else if (r == TRelations::crNeutral || r == TRelations::crAligned || r == TRelations::crForcePool) {
      // Only wars are taken over as they are. A country aligned with the keeper, or in its force
      // pool, becomes merely neutral to France, and a relation of another kind leaves France's own
      // entry alone.
      france.SetRelations(static_cast<TCountryID>(id), TRelations::crNeutral);
    }
  }
  // The loop also passes over France's own ID and may have written war or neutral there, so this
  // has to come after it.
  france.SetRelations(france.ID, TRelations::crForcePool);
  TMinorCountry* home = territory.AsMinorCountry();
  if (home == nullptr) {
    session.Trace().Line("[ApplyReturnTerritory]: " + territory.Name() +
                         " cannot be France's home country");
    return;
  }
  TMap* map = session.map.get();
  // The old capital is demoted first, because the pointer to the old home is overwritten just
  // below.
  if (france.NewHomeCountry != nullptr && map != nullptr) {
    const TSmallPoint old = france.NewHomeCountry->Capital();
    if (TMap::LegalHex(old.x, old.y)) {
      map->SetCity(old.x, old.y, TCityTypes::cyMinorCapital);
      session.Views().RedrawHex(old.x, old.y);
    }
  }
  france.NewHomeCountry = home;
  if (map != nullptr) {
    const TSmallPoint capital = france.Capital();
    if (TMap::LegalHex(capital.x, capital.y)) {
      map->SetCity(capital.x, capital.y, TCityTypes::cyMajorCapital);
      session.Views().RedrawHex(capital.x, capital.y);
    }
  }
  ShowSimpleMessage(session, "vichy.france_returns",
                    france.Name() + " is no longer completely conquered.  Its new home country is " +
                        home->Name() + ".");
}

}  // namespace

void ApplyReturnTerritory(Session& session, const TRL_RtHx& record) {
  CountryState* cs = session.countries.get();
  TKROVGame* game = session.Game();
  // Gives null for an ID past the end of the list or while there are no countries, which the
  // refusal below relies on.
  const auto area = [cs](std::uint8_t id) -> TGovernedArea* {
    return cs != nullptr && id < cs->AllCountries.Count() ? cs->AllCountries.GetItem(id) : nullptr;
  };
  TGovernedArea* territory = area(record.CNum);
  TGovernedArea* holder = area(record.C_er);
  TMajorCountry* keeper = holder != nullptr ? holder->AsMajorCountry() : nullptr;
  if (game == nullptr || territory == nullptr || keeper == nullptr) {
    session.Trace().Line("[ApplyReturnTerritory]: refused: territory " +
                         std::to_string(record.CNum) + " or major power " +
                         std::to_string(record.C_er));
    return;
  }
  session.control.TerritoryReturned = record.Returned;
  session.control.ReturnChecked = true;
  TMajorCountry* france = cs->Major(TMajorCountries::mcFrance);
  TMajorCountry* vichy = cs->Major(TMajorCountries::mcVichyFrance);
  if (record.Returned) {
    if (france != nullptr && vichy != nullptr && territory->ControllingMajorPower() == vichy &&
        territory->ControlStart() == france && record.C_ed != france->ID) {
      const bool comesBack = france->CompletelyConquered || !france->LegalCountry();
      keeper->SetRelations(territory->ID, TRelations::crNeutral);
      territory->SetControllingMajorPower(france);
      if (TMinorCountry* minor = territory->AsMinorCountry()) minor->Liberator = nullptr;
      if (comesBack) FranceComesBack(session, *france, *keeper, *territory);
      // Has to come last: the keeper was just made neutral to the territory, so when France comes
      // back the copied relations make it neutral too, and this line turns that into an alliance.
      france->SetRelations(territory->ID, TRelations::crAligned);
    }
  } else if (TMajorCountry* owner = territory->AsMajorCountry()) {
    // Adds the keeper to the set, leaving powers noted earlier in place.
    owner->DidNotReturnTerritory |= MajorSetOf(keeper->Value);
  }
  game->ReturnDecisionMade = true;
}

}  // namespace veltrana
