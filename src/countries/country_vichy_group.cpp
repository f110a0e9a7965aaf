/*
 * Assigns an area to a group by the first test that fits: the game's metropolitan set, then named
 * countries, then region flags. The order matters, as Syria would otherwise fall under its region
 * and an area flagged both Asia and Africa counts as Asia.
 */
#include "countries/country_vichy_group.h"

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

TVichyGroup CountryVichyGroup(const Session& session, const TGovernedArea& Area) {
  using enum TVichyGroup;
  using enum TNamedCountry;
  const TKROVGame* game = session.Game();
  if (game && Area.ID < game->MetropolitanVichyFrance.size() &&
      game->MetropolitanVichyFrance.test(Area.ID)) {
    return vgVichyFrance;
  }
  if (const CountryState* cs = session.countries.get()) {
    if (cs->Is(&Area, ncMorocco) || cs->Is(&Area, ncAlgeria) || cs->Is(&Area, ncTunisia))
      return vgMorocco;
    if (cs->Is(&Area, ncSyria)) return vgSyria;
    if (cs->Is(&Area, ncFrenchIndoChina)) return vgIndoChina;
    if (cs->Is(&Area, ncMadagascar)) return vgMadagascar;
  }
  if (Area.Asia) return vgAsia;
  if (Area.Pacific) return vgPacific;
  if (!Area.Africa) return vgOther;
  const std::int16_t column = Area.CenterHex().x;
  // Columns 34 and 300 give vgWAfrica, 35 and 299 vgEAfrica.
  return column < 35 || column >= 300 ? vgWAfrica : vgEAfrica;
}

}  // namespace veltrana
