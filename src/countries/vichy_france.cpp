/*
 * Sets up Vichy France as a major power across the country state, the game, the session setup and
 * the map, and switches France between its two names. Creation has a full path for a new Vichy
 * France and a short one for a restored game; both end up placing the capital, which also feeds
 * the supply sources. The rename pair works on the table of countries by name and then refreshes
 * the flags.
 */
#include "countries/vichy_france.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_actions.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

}  // namespace

void CreateVichyFrance(Session& session, TMajorCountry& Controller) {
  CountryState& cs = *session.countries;
  TKROVGame& game = *session.Game();
  TMajorCountry* vichy = cs.Major(MC::mcVichyFrance);
  TMajorCountry* france = cs.Major(MC::mcFrance);
  // Both powers must exist before anything is changed; otherwise not even the controller is
  // recorded.
  if (vichy == nullptr || france == nullptr) return;
  // Controller and side are set ahead of the restore branch, so a restored game gets them too.
  game.VichyFranceController = &Controller;
  vichy->SetSide(TSides::sdAxis);
  const bool twoScenarios = session.setup.scenario == TScenarioType::scFascistTide ||
                            session.setup.scenario == TScenarioType::scGlobalWar;
  if (session.control.RestoringGame) {
    // The saved game holds the rest; only what it does not keep is set.
    if (twoScenarios) {
      session.setup.legalMajorCountries |= MajorSetOf(MC::mcVichyFrance);
      session.setup.activeCountries.set(vichy->ID);
      session.setup.gameAreaCountries.set(vichy->ID);
    }
    PlaceVichyCapital(session);
    return;
  }

  USEntryAction(session, TUSEntryAction::eaVichyFrance);
  cs.VichyFranceEverCreated = true;
  vichy->SetAllRelations(TRelations::crNeutral);
  vichy->SurprisedBy.reset();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* M = cs.Major(static_cast<MC>(mc));
    if (M == nullptr) continue;
    // Relations are held by each side separately, so the other power's view of Vichy France is set
    // as well.
    M->SetRelations(vichy->ID, TRelations::crNeutral);
    if (M->Side() != TSides::sdAxis) continue;
    vichy->AllowHexUse |= MajorSetOf(M->Value);
    M->AllowHexUse |= MajorSetOf(MC::mcVichyFrance);
    // Hex use is shared with an Axis power even when it is neutral; convoy use needs both to be
    // out of neutrality.
    if (!M->Neutral() && !vichy->Neutral()) {
      vichy->AllowConvoyUse |= MajorSetOf(M->Value);
      M->AllowConvoyUse |= MajorSetOf(MC::mcVichyFrance);
    }
  }
  // Must follow the loop, which writes crNeutral towards Vichy France for the powers it visits.
  vichy->SetRelations(vichy->ID, TRelations::crForcePool);
  vichy->SetControllingMajorPower(vichy);
  france->Conqueror = &Controller;
  game.VichyHostileTo = 0;
  game.VichyAlliedMovedIn = false;
  if (twoScenarios) {
    session.setup.legalMajorCountries |= MajorSetOf(MC::mcVichyFrance);
    session.setup.activeCountries.set(vichy->ID);
    session.setup.gameAreaCountries.set(vichy->ID);
  }

  PlaceVichyCapital(session);

  vichy->Player = Controller.Player;
  if (vichy->Player != nullptr) vichy->Player->FCountrySet |= MajorSetOf(MC::mcVichyFrance);
  game.MetropolitanVichyFrance.reset();
  game.MetropolitanVichyFrance.set(vichy->ID);
  // A conquered Corsica keeps its parent and stays out of the metropolitan set.
  if (TGovernedArea* corsica = cs.Named(TNamedCountry::ncCorsica);
      corsica != nullptr && !corsica->Conquered()) {
    game.MetropolitanVichyFrance.set(corsica->ID);
    corsica->SetParent(vichy);
  }
  vichy->SetParent(vichy);
  vichy->Action_Choice = Controller.Action_Choice;
  vichy->CAPSkipAll();
  // Comes last, when side, relations and parents already have their new values.
  if (session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(nullptr, nullptr, TTradeChange::tcVichy);
  }
}

TSmallPoint PlaceVichyCapital(Session& session) {
  TMajorCountry* vichy = session.countries->Major(MC::mcVichyFrance);
  if (vichy == nullptr) return kNoHex;
  TMap* map = session.map.get();
  // With no map or no named places the capital becomes kNoHex, and the legality test below then
  // leaves cities and supply untouched.
  const TSmallPoint capital =
      map != nullptr && map->NamedPlaces != nullptr ? map->NamedPlaces->Of("Vichy") : kNoHex;
  vichy->SetCapital(capital);
  if (map != nullptr && TMap::LegalHex(capital.x, capital.y)) {
    map->SetCity(capital.x, capital.y, TCityTypes::cyMajorCapital);
    AddCapitalSupplySource(session, capital);
    session.Views().RedrawHex(capital.x, capital.y);
    return capital;
  }
  return kNoHex;
}

bool VichyFranceEverCreated(const Session& session) {
  return session.countries && session.countries->VichyFranceEverCreated;
}

void RenameFrance(Session& session) {
  CountryState& cs = *session.countries;
  TMajorCountry* france = cs.Major(MC::mcFrance);
  // A second call finds the new name and does nothing, so the table and the flags are not touched
  // again.
  if (france == nullptr || france->Name() == "Free France") return;
  // The table by name keeps its order: France leaves it and comes back
  // under its new name.
  if (cs.CountriesByName) cs.CountriesByName->Remove(france);
  france->SetName("Free France");
  if (cs.CountriesByName) cs.CountriesByName->Add(france);
  session.Shell().FixFlags();
}

void RenameFreeFrance(Session& session) {
  CountryState& cs = *session.countries;
  TMajorCountry* france = cs.Major(MC::mcFrance);
  if (france == nullptr || france->Name() == "France") return;
  // As in RenameFrance, the entry must be taken out while it still has the name it was filed
  // under.
  if (cs.CountriesByName) cs.CountriesByName->Remove(france);
  france->SetName("France");
  if (cs.CountriesByName) cs.CountriesByName->Add(france);
  session.Shell().FixFlags();
}

}  // namespace veltrana
