#include "movement/rail_supply_path.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "movement/supply_tables.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Europe 1, Africa 2, Asia 4, America 8, Pacific 16; Europe brings Africa
// and Asia with it.
int RegionsOf(const TGovernedArea* Area) {
  if (Area == nullptr) return 0;
  int maps = (Area->Europe ? 1 : 0) | (Area->Africa ? 2 : 0) | (Area->Asia ? 4 : 0) |
             (Area->America ? 8 : 0) | (Area->Pacific ? 16 : 0);
  if ((maps & 1) != 0) maps |= 2 | 4;
  return maps;
}

}  // namespace

bool RailSearchScope(Session& session, TMajorCountries Power, TSmallPoint Hex, bool UseSearchMaps) {
  TSupplySearch& search = SupplyTables(session).Search();
  search.RailSearchRange = 400;
  if (!session.countries || !session.map) return false;
  const CountryState& countries = *session.countries;
  const TMajorCountry* power = countries.Major(Power);
  if (power == nullptr) return false;
  const TGovernedArea* country = session.map->GetHexCountry(Hex.x, Hex.y);
  using enum TMajorCountries;
  if (UseSearchMaps && Power != mcCommonwealth && (RegionsOf(country) & power->SearchMaps) == 0)
    return false;
  const bool hqs = !power->PriSupHQsTurn.Empty() || !power->PriSupAlignHQsTurn.Empty();
  const bool europe = country != nullptr && country->Europe;
  const bool africa = country != nullptr && country->Africa;
  const bool asia = country != nullptr && country->Asia;
  const bool america = country != nullptr && country->America;
  const bool pacific = country != nullptr && country->Pacific;
  switch (Power) {
    case mcGermany:
    case mcItaly:
    case mcUSSR:
      return europe || asia || hqs;
    case mcJapan:
      search.RailSearchRange = 60;
      return country == power || hqs;
    case mcVichyFrance:
      search.RailSearchRange = 40;
      return europe || asia || hqs;
    case mcChina:
      search.RailSearchRange = 80;
      return asia || hqs;
    case mcCommonwealth:
      search.RailSearchRange = countries.Is(country, TNamedCountry::ncIraq) ||
                                       countries.Is(country, TNamedCountry::ncPersia)
                                   ? 20
                                   : 40;
      return true;
    case mcFrance: {
      search.RailSearchRange = 40;
      const TMajorCountry* vichy = countries.Major(mcVichyFrance);
      const TGovernedArea* home = power->NewHomeCountry;
      if (vichy != nullptr && vichy->LegalMajorCountry() && home != nullptr) {
        const bool oldWorld = europe || asia || africa;
        const bool homeOldWorld = home->Europe || home->Asia || home->Africa;
        return (america && home->America) || (pacific && home->Pacific) ||
               (oldWorld && homeOldWorld) || hqs;
      }
      return europe || asia || hqs;
    }
    case mcUnitedStates:
      search.RailSearchRange = 60;
      return america || countries.Is(country, TNamedCountry::ncNorthernIreland) || hqs;
  }
  return false;
}

}  // namespace veltrana
