// Who may declare war on whom, and the special political actions a major
// power may take in the declarations of war on minor countries.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

// Works out the chance without leaving a trace: USDOWModifier is saved before the calculation and
// put back after it, so a mere query such as CanDeclareWarOn does not alter the political state.
// Japan has an entry target of its own; any other target uses the one shared by Germany and Italy.
std::int32_t USDeclarationChanceOn(Session& session, TMajorCountries Target) {
  TPoliticalState& p = Politics(session);
  const std::int32_t kept = p.USDOWModifier;
  const TUSEntryTarget side = Target == TMajorCountries::mcJapan ? TUSEntryTarget::usetJapan
                                                                 : TUSEntryTarget::usetGermanyItaly;
  const std::int32_t chance =
      USDeclarationChance(session, Target, USEntryPoolTotal(session, side, false),
                          USEntryPoolTotal(session, side, true));
  p.USDOWModifier = kept;
  return chance;
}

namespace {

using MC = TMajorCountries;
using enum TNamedCountry;

constexpr std::uint8_t kClaimAllowed = 1;
constexpr std::uint8_t kClaimDenied = 2;

bool FirstTurnOpening(const Session& session) {
  const TScenarioType s = session.setup.scenario;
  const TKROVGame* game = session.Game();
  return game != nullptr && game->FirstTurn() && game->Impulse() <= 2 &&
         (s == TScenarioType::scFascistTide || s == TScenarioType::scGlobalWar);
}

// The only declarations of the first two impulses of the opening turn.
bool OpeningDeclaration(const Session& session, const TMajorCountry& S, const TGovernedArea& C) {
  const CountryState& cs = *session.countries;
  // Call this only after FirstTurnOpening has returned true, since that is what establishes that
  // Game() is not null.
  if (session.Game()->Impulse() == 1) {
    return S.Value == MC::mcGermany && cs.Is(&C, ncPoland);
  }
  return (S.Value == MC::mcCommonwealth || S.Value == MC::mcFrance) && cs.Is(&C, MC::mcGermany);
}

}  // namespace

// Runs from general tests to particular ones: the opening turn, the scenario, the state of the
// target, the relations between the two, and last the rules of each declaring power. The first
// test that settles the matter returns, so the order carries meaning; in the opening impulses, for
// example, legality and relations are not looked at.
bool TMajorCountry::CanDeclareWarOn(const TGovernedArea& C) const {
  Session& session = CurrentSession();
  const CountryState& cs = Countries();
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  if (FirstTurnOpening(session)) return OpeningDeclaration(session, *this, C);
  if (CompletelyConquered) return false;
  const TMajorCountry* major = C.AsMajorCountry();
  if (session.setup.scenario == TScenarioType::scBarbarossa) {
    // Barbarossa goes by the active countries instead of LegalCountry and rules out every major
    // power as a target.
    if (!session.setup.activeCountries.test(C.ID) || major != nullptr) return false;
  } else if (!C.LegalCountry()) {
    return false;
  }
  const TMinorCountry* minor = C.AsMinorCountry();
  // Major powers have to pass this too: one for which AsMinorCountry gave null would not reach the
  // MajorCountry branch below.
  if (cs.Is(&C, ncNetherlandsEastIndies) || minor == nullptr || minor->CompletelyConquered) {
    return false;
  }
  if (GetRelations(C.ID) != TRelations::crNeutral) return false;
  if (C.IsExactly(TCountryClass::MajorCountry)) {
    // The flag is kept for each declaring power by its ordinal; once set, it bars that power from
    // major targets but not from minor ones.
    if (game->DeclaredWarOnMinorCountry[static_cast<std::size_t>(Value)]) return false;
    // Only a major power of the other side (Vichy France has its own rule).
    if (major->Value != MC::mcVichyFrance && major->Side() == Side()) return false;
  } else if (C.IsExactly(TCountryClass::MinorCountry)) {
    if (C.Conquered()) return false;
    // A minor that already has a controlling power remains a target only if someone is recorded in
    // SurprisedBy.
    if (C.ControllingMajorPower() != nullptr && minor->SurprisedBy.none()) return false;
    // A country whose parent is another country qualifies only if it was a territory before.
    if (C.Parent() != &C && !minor->WasTerritory()) return false;
  } else {
    return false;
  }
  // Lifts the pact test and the rules of each power below, but none of the tests above.
  if (game->UnrestrictedWarAlign) return true;
  if (major != nullptr && session.neutralityPacts &&
      session.neutralityPacts->FindPact(this, major) != nullptr) {
    return false;
  }
  // For Vichy France as the target, war with its controller alone decides. This returns before the
  // switch, so the special rules of the declaring power, those of the United States included, do
  // not apply.
  if (major != nullptr && major->Value == MC::mcVichyFrance) {
    const TMajorCountry* controller = game->VichyFranceController;
    return controller != nullptr && GetRelations(controller->ID) == TRelations::crWar;
  }
  switch (Value) {
    case MC::mcVichyFrance:
      return major != nullptr && major->HostileToVichyFrance();
    case MC::mcChina:
      return major == nullptr;
    case MC::mcUnitedStates: {
      if (major == nullptr) {
        return USEntryOptions(session).OptionChosen(TUSEntryOption::useDeclareWar) ||
               !USEntryNeeded(session);
      }
      const TPoliticalState& p = game->Political;
      if (major->Value == MC::mcJapan && p.USCannotDeclareWarJapan) return false;
      if ((major->Value == MC::mcGermany || major->Value == MC::mcItaly) &&
          p.USCannotDeclareWarGermanyItaly) {
        return false;
      }
      // One attempt an impulse, and only with a chance.
      if (p.USDOWTriedGermanyItaly || p.USDOWTriedJapan) return false;
      return USDeclarationChanceOn(session, major->Value) >= 1;
    }
    case MC::mcUSSR:
      if (cs.Is(&C, ncFinland)) return false;
      if (cs.Is(&C, ncRumania)) {
        // A denied claim opens the way at once. An allowed one does so only after Germany has
        // attacked the USSR and the two are at war, and a claim state of 0 gives false.
        return game->BessarabiaClaimState == kClaimDenied ||
               (game->BessarabiaClaimState == kClaimAllowed && game->GermanyAttackedUSSR &&
                GetRelations(cs.Major(MC::mcGermany)->ID) == TRelations::crWar);
      }
      return true;
    default:
      return true;
  }
}

// A country's ID is its index in the table, and the same number is its bit in the result. Major
// and Minor choose the kinds to try; with both false the set is empty.
TCountrySet TMajorCountry::CanDeclareWarOnSet(bool Major, bool Minor) const {
  Session& session = CurrentSession();
  const TCountryTable& all = Countries().AllCountries;
  TCountrySet set;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* C = all.GetItem(id);
    if (C == nullptr || !session.setup.legalCountries.test(static_cast<std::size_t>(id))) continue;
    const bool major = C->AsMajorCountry() != nullptr;
    if ((major && !Major) || (!major && !Minor)) continue;
    if (CanDeclareWarOn(*C)) set.set(static_cast<std::size_t>(id));
  }
  return set;
}

// Each action is one bit, set at the ordinal of its enum value. Only Japan, the Commonwealth and
// the USSR have actions here; other powers get the empty set.
TDeclareWarSpecialSet TMajorCountry::CanDeclareWarSpecialSet() const {
  Session& session = CurrentSession();
  const CountryState& cs = Countries();
  const TKROVGame* game = session.Game();
  TDeclareWarSpecialSet set = 0;
  if (game == nullptr) return set;
  const auto add = [&set](TDeclareWarSpecial s) {
    set = static_cast<TDeclareWarSpecialSet>(set | (1u << static_cast<unsigned>(s)));
  };
  switch (Value) {
    case MC::mcJapan: {
      const TUSEntry* entry = USEntry(session);
      const TMajorCountry* china = cs.Major(MC::mcChina);
      if (session.map && session.map->BurmaRoadOpen() &&
          (entry == nullptr || !entry->BurmaRoadClosedByJapan) &&
          !USEntryOptions(session).OptionChosen(TUSEntryOption::useReopen) &&
          china != nullptr && china->LegalMajorCountry()) {
        add(TDeclareWarSpecial::siCloseBurmaRoad);
      }
      break;
    }
    case MC::mcCommonwealth: {
      const TMajorCountry* ussr = cs.Major(MC::mcUSSR);
      const TMajorCountry* germany = cs.Major(MC::mcGermany);
      // Both Commonwealth actions wait for war between the USSR and Germany, so the break skips
      // the interned and the Polish units alike.
      if (ussr == nullptr || germany == nullptr ||
          ussr->GetRelations(germany->ID) != TRelations::crWar) {
        break;
      }
      const TUnitStack* interned =
          session.unitStacks ? session.unitStacks->InternmentStack.get() : nullptr;
      if (interned != nullptr && interned->Count() > 0) add(TDeclareWarSpecial::siAddInternedUnits);
      const TGovernedArea* poland = cs.Named(ncPoland);
      // The Polish units can come from 1941 on, and only until PolishUnitsAdded is set.
      if (game->Year() > 1940 && cs.EasternPolandTaken && poland != nullptr &&
          poland->Conquered() && !game->Political.PolishUnitsAdded) {
        add(TDeclareWarSpecial::siAddPolishUnits);
      }
      break;
    }
    case MC::mcUSSR: {
      // Covers impulses 1 and 2 of the first turn in any scenario, whereas FirstTurnOpening is
      // limited to two scenarios.
      const bool opening = game->FirstTurn() && game->Impulse() < 3;
      // A claim is on offer only while its state is 0, so one that has been allowed or denied does
      // not come up again.
      const auto claimable = [&](TNamedCountry nc, std::uint8_t state) {
        const TMinorCountry* minor = cs.NamedMinor(nc);
        return minor != nullptr && minor->LegalCountry() && minor->Neutral() &&
               !minor->Conquered() && state == 0 && !opening;
      };
      if (claimable(ncFinland, game->FinnishClaimState)) add(TDeclareWarSpecial::siFinlandClaim);
      if (claimable(ncRumania, game->BessarabiaClaimState)) add(TDeclareWarSpecial::siRumaniaClaim);
      break;
    }
    default:
      break;
  }
  return set;
}

}  // namespace veltrana
