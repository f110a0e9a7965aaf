#include "countries/territory_return.h"

#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/records_dice_resources.h"
#include "standins/countries.h"

namespace veltrana {

void ApplyReturnTerritory(Session& session, const TRL_RtHx& record) {
  CountryState* cs = session.countries.get();
  TKROVGame* game = session.Game();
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
      // France coming back into the game is the liberation's rule.
      if (!france->LegalCountry()) PendingLiberation("ApplyReturnTerritory (France legal again)");
      keeper->SetRelations(territory->ID, TRelations::crNeutral);
      territory->SetControllingMajorPower(france);
      if (TMinorCountry* minor = territory->AsMinorCountry()) minor->Liberator = nullptr;
      france->SetRelations(territory->ID, TRelations::crAligned);
    }
  } else if (TMajorCountry* owner = territory->AsMajorCountry()) {
    owner->DidNotReturnTerritory |= MajorSetOf(keeper->Value);
  }
  game->ReturnDecisionMade = true;
}

}  // namespace veltrana
