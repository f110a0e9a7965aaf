// Record 555: a peace made at the end of the turn. With Japan's or the
// USSR's id it is the USSR-Japan compulsory peace, answered Yes by that
// power; with Finland's or Rumania's it is the peace Germany enforces.

#include <string>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "standins/rule_not_built.h"

namespace veltrana {

namespace {

void ApplyEnfP(Session& session, const TRL_EnfP& record) {
  TKROVGame* game = session.Game();
  CountryState* cs = session.countries.get();
  if (game == nullptr || cs == nullptr) return;
  const auto is = [&](TMajorCountries mc) {
    const TMajorCountry* power = cs->Major(mc);
    return power != nullptr && power->ID == record.CNum;
  };
  if (is(TMajorCountries::mcJapan) || is(TMajorCountries::mcUSSR)) {
    game->Political.USSRJapanPeaceSettled = true;
    return;
  }
  const TGovernedArea* finland = cs->Named(TNamedCountry::ncFinland);
  const TGovernedArea* rumania = cs->Named(TNamedCountry::ncRumania);
  if ((finland != nullptr && finland->ID == record.CNum) ||
      (rumania != nullptr && rumania->ID == record.CNum)) {
    // The peace itself (hexes, units, relations) comes with the lending
    // and oil rules.
    PassByRuleNotBuilt(session, "EnforcePeace", {std::to_string(record.CNum)});
    return;
  }
  session.Trace().Line("[UseGRL]: refused: EnfP of " + std::to_string(record.CNum));
}

}  // namespace

void AttachRecordEffects_peace(TGRLKindTable& table) { table.Attach<&ApplyEnfP>(); }

}  // namespace veltrana
