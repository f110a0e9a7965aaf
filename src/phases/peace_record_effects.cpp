// Record 555: a peace made at the end of the turn. With Japan's or the
// USSR's id it is the USSR-Japan compulsory peace, answered Yes by that
// power; with Finland's or Rumania's it is the peace Germany enforces.

#include <string>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/political_state.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// The peace Germany enforces between the USSR and Country (Finland or
// Rumania); Borderland (the Finnish borderlands or Bessarabia) goes to the
// USSR when a Soviet land unit stands in it, else back to Country.
void EnforcePeace(Session& session, TMinorCountry& Country, TNamedCountry Borderland,
                  const std::string& Name) {
  CountryState& cs = *session.countries;
  TKROVGame& game = *session.Game();
  TMajorCountry* germany = cs.Major(TMajorCountries::mcGermany);
  TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  if (germany == nullptr || !germany->Local()) {
    ShowInformativeMessage(session, "peace.enforced",
                           "Peace was enforced between USSR and " + Name + ".");
  }
  if (Borderland == TNamedCountry::ncBessarabia) {
    game.USSRRumaniaPeaceEnforced = true;
    // Rumania's oil goes to Germany and Italy for good.
    TMajorCountry* italy = cs.Major(TMajorCountries::mcItaly);
    if (session.tradeAgreements) {
      if (germany != nullptr) session.tradeAgreements->Add(&Country, germany, 2, 2, 0, TTradeLength::tlPermanent);
      if (italy != nullptr) session.tradeAgreements->Add(&Country, italy, 1, 1, 0, TTradeLength::tlPermanent);
    }
  } else {
    game.Political.FinlandPeaceEnforced = true;
  }
  Country.Peace();
  const bool soviet = Borderland == TNamedCountry::ncBessarabia ? SovietLandUnitInBessarabia(session)
                                                                : SovietLandUnitInFinnishBorderlands(session);
  if (TGovernedArea* border = cs.Named(Borderland)) {
    if (soviet && ussr != nullptr) {
      border->SetParent(ussr);
    } else {
      border->SetParent(&Country);
    }
  }
}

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
  TMinorCountry* finland = cs->NamedMinor(TNamedCountry::ncFinland);
  TMinorCountry* rumania = cs->NamedMinor(TNamedCountry::ncRumania);
  if (finland != nullptr && finland->ID == record.CNum) {
    EnforcePeace(session, *finland, TNamedCountry::ncFinnishBorderlands, "Finland");
    return;
  }
  if (rumania != nullptr && rumania->ID == record.CNum) {
    EnforcePeace(session, *rumania, TNamedCountry::ncBessarabia, "Rumania");
    return;
  }
  session.Trace().Line("[UseGRL]: refused: EnfP of " + std::to_string(record.CNum));
}

}  // namespace

void AttachRecordEffects_peace(TGRLKindTable& table) { table.Attach<&ApplyEnfP>(); }

}  // namespace veltrana
