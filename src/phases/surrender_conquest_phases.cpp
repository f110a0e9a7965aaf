/*
 * Decides which countries are offered surrender, applies the answers, and then runs the conquest
 * step. The surrender phase collects candidates in SurrenderedSet; Process takes them one at a
 * time, the answer travels as a record, and ApplySurr applies it and clears ProcessingSurrender so
 * that the next can follow. In the conquest phase the master computer searches and reports the end
 * of its search; ApplyCqDo then recomputes supply and marks the phase initialized, and Process
 * ends it once no unit waits for rebasing. Terminate can be entered more than once in either
 * phase, so ProcessedTerminateOnce guards the work that must not be repeated.
 */
#include "phases/surrender_conquest_phases.h"

#include <array>
#include <string>
#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "countries/us_entry_option_rules.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_recompute.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
// Record 494's conqueror for a refused surrender.
constexpr std::uint8_t kRefused = 255;

// The Commonwealth surrenders home by home: the surrender phase leaves out the major power itself
// and tests these six instead.
constexpr std::array<TNamedCountry, 6> kCommonwealthHomes{
    TNamedCountry::ncAustralia,  TNamedCountry::ncCanada,      TNamedCountry::ncIndia,
    TNamedCountry::ncNewZealand, TNamedCountry::ncSouthAfrica, TNamedCountry::ncUnitedKingdom};

TSides Opposite(TSides side) {
  if (side == TSides::sdAxis) return TSides::sdAllied;
  if (side == TSides::sdAllied) return TSides::sdAxis;
  return TSides::sdNone;
}

// The two scenarios in which no country surrenders and the conquest phase
// chooses no entry option.
bool QuietScenario(const Session& session) {
  return session.setup.scenario == TScenarioType::scBarbarossa ||
         session.setup.scenario == TScenarioType::scGuadalcanal;
}

// The cast is unchecked, so the name must belong to the phase class asked for. The result is null
// without a game, and callers test it before use.
template <class Phase>
Phase* PhaseObjectOf(Session& session, TPhase name) {
  TKROVGame* game = session.Game();
  return game == nullptr ? nullptr : static_cast<Phase*>(game->PhaseObject(name));
}

// The home whose hexes decide: the new home of a conquered country, else
// the country itself (the surrender test) or its home country (the
// conqueror).
const TGovernedArea* SurrenderHome(const TGovernedArea& X, bool OwnHome) {
  const TMinorCountry* minor = X.AsMinorCountry();
  if (X.Conquered() && minor != nullptr) return minor->NewHomeCountry;
  return OwnHome ? static_cast<const TGovernedArea*>(X.HomeCountry()) : &X;
}

// A null H matches no hex, so a conquered country without a new home finds neither factories nor
// enemy stacks.
bool OfHome(const TMap& map, TSmallPoint hex, const TGovernedArea* H) {
  const TGovernedArea* country = map.GetHexCountryHex(hex);
  return H != nullptr && country != nullptr && country->HomeCountry() == H;
}

// The neighbours of a hex that count for it: land of a weather terrain
// above lake, with a controller.
std::vector<TSmallPoint> CountingNeighbours(const TMap& map, TSmallPoint hex) {
  std::vector<TSmallPoint> around;
  for (THexsideRange side = 0; side < 6; ++side) {
    const TSmallPoint next = TMap::AdjacentHex(hex.x, hex.y, side);
    if (!TMap::LegalHex(next.x, next.y)) continue;
    if (static_cast<int>(map.GetWeatherTerrain(next.x, next.y)) <= 1) continue;
    if (map.GetHexControl(next.x, next.y) == nullptr) continue;
    around.push_back(next);
  }
  return around;
}

bool HeldBySide(const TMap& map, TSmallPoint hex, TSides side) {
  const TMajorCountry* holder = map.GetHexControlMajorCountryHex(hex);
  return holder != nullptr && holder->Side() == side;
}

// Every counting neighbour is the enemy's, and there is one: a factory hex
// with no land around it (an island) is not surrounded.
bool Surrounded(const TMap& map, TSmallPoint hex, TSides enemy) {
  const std::vector<TSmallPoint> around = CountingNeighbours(map, hex);
  if (around.empty()) return false;
  for (const TSmallPoint next : around) {
    if (!HeldBySide(map, next, enemy)) return false;
  }
  return true;
}

// Hands each site on with its printed factories, which serve as its weight in both the surrender
// test and the choice of conqueror. List entries that are not factory hexes, or print none, are
// passed over.
template <class Each>
void ForFactoryHexes(const TMap& map, const TGovernedArea* H, Each&& each) {
  for (std::int32_t i = 0; i < map.FFactoryList.Count(); ++i) {
    const auto* site = dynamic_cast<const TFactoryHex*>(map.FFactoryList.GetItem(i));
    if (site == nullptr || site->PrintedFactory < 1 || !OfHome(map, site->Location, H)) continue;
    each(site->Location, site->PrintedFactory);
  }
}

// Walks the whole map, so the callers turn to it only when the factories have settled nothing. A
// country that is not a TSubCountry yields no stacks, since the enemy test belongs to that class.
template <class Each>
void ForEnemyStacks(const TMap& map, const TGovernedArea& X, const TGovernedArea* H, Each&& each) {
  const TSubCountry* sub = X.AsSubCountry();
  if (sub == nullptr || H == nullptr) return;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.SeaHex(column, row) || map.GetHexControl(column, row) == nullptr) continue;
      const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      if (!OfHome(map, hex, H)) continue;
      const TMapStack* stack = TMap::MapStack(column, row);
      if (stack != nullptr && stack->Count() > 0 && sub->IsEnemyStack(*stack)) each(*stack);
    }
  }
}

// The first highest counter, by major-power value.
std::uint8_t HighestCounter(const std::array<std::int32_t, kMajorCountryCount>& counters) {
  std::uint8_t best = 0;
  for (std::uint8_t mc = 1; mc < kMajorCountryCount; ++mc) {
    // Only a strictly higher counter replaces the best, so a tie goes to the lower value: 0, 6, 6
    // gives 1. An all-zero array gives 0, which is why the factory score is tested before it is
    // relied on.
    if (counters[mc] > counters[best]) best = mc;
  }
  return best;
}

// The id is checked against the list because it may come straight out of a record.
TGovernedArea* CountryOf(Session& session, std::uint8_t id) {
  CountryState* c = session.countries.get();
  return c != nullptr && id < c->AllCountries.Count() ? c->AllCountries.GetItem(id) : nullptr;
}

// X's controller decides alone, on every computer alike.
void DecideOnSurrender(Session& session, const TGovernedArea& X) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->ForceDeciderMP = true;
  SetDeciderMajorPower(session, X.ControllingMajorPower());
}

}  // namespace

// --- The surrender ----------------------------------------------------------

bool MayOfferSurrender(Session& session, const TGovernedArea& X) {
  const TMap* map = session.map.get();
  const TSubCountry* sub = X.AsSubCountry();
  if (map == nullptr || !X.LegalCountry() || (sub != nullptr && sub->Neutral())) return false;
  const TMinorCountry* minor = X.AsMinorCountry();
  if (minor != nullptr && minor->CompletelyConquered) return false;
  const TGovernedArea* H = SurrenderHome(X, false);
  const TSides enemy = Opposite(X.Side());
  // total is the weight of the home's controlled factory hexes and held the part of it that is
  // lost. A hex without a controller enters neither.
  std::int32_t total = 0;
  std::int32_t held = 0;
  ForFactoryHexes(*map, H, [&](TSmallPoint hex, std::int32_t printed) {
    const TGovernedArea* controller = map->GetHexControlHex(hex);
    if (controller == nullptr) return;
    total += printed;
    const TSides side = controller->Side();
    // A hex still held by the country's own side counts as lost once the enemy has surrounded it.
    // A hex under any other side adds to the total alone.
    if (side == enemy || (side == X.Side() && Surrounded(*map, hex, enemy))) held += printed;
  });
  // When there are factories they decide alone, and it takes more than half. Of 4, 2 are not
  // enough and 3 are; of 5, the halved total rounds down to 2, so 3 are needed; a single factory
  // is enough by itself.
  if (total >= 1) return held > total / 2;
  // Without a counted factory, one enemy stack on the home's land is enough for the offer.
  bool enemyStack = false;
  ForEnemyStacks(*map, X, H, [&](const TMapStack&) { enemyStack = true; });
  return enemyStack;
}

// Picks the enemy power to which the country would surrender: the one with the highest factory
// score or, when nobody scores, the one with the most units in enemy stacks on the home's land. It
// changes nothing, so it can be called before the question is put.
TMajorCountry* SurrenderConqueror(Session& session, const TGovernedArea& X) {
  CountryState& countries = *session.countries;
  const TMap* map = session.map.get();
  const TMajorCountry* C = X.ControllingMajorPower();
  // The enemy is taken from the controlling power's side, and from the country's own side only
  // when no major power controls it.
  const TSides enemy = Opposite(C != nullptr ? C->Side() : X.Side());
  const TGovernedArea* H = SurrenderHome(X, true);
  std::array<std::int32_t, kMajorCountryCount> counters{};
  if (map != nullptr) {
    ForFactoryHexes(*map, H, [&](TSmallPoint hex, std::int32_t printed) {
      const TMajorCountry* holder = map->GetHexControlMajorCountryHex(hex);
      if (holder != nullptr && holder->Side() == enemy) {
        // Six is the number of neighbours a hex can have, so holding a site weighs as much as
        // surrounding it on six sides. Two printed factories give their holder 12; surrounded by
        // four hexes of one power and two of another, they give 8 and 4.
        counters[static_cast<std::size_t>(holder->Value)] += 6 * printed;
        return;
      }
      const std::vector<TSmallPoint> around = CountingNeighbours(*map, hex);
      // All neighbours are checked before any point is given, so a partly surrounded site scores
      // for nobody. The check also guarantees that each neighbour has a major power holding it,
      // which the scoring loop below relies on.
      for (const TSmallPoint next : around) {
        if (!HeldBySide(*map, next, enemy)) return;
      }
      for (const TSmallPoint next : around) {
        counters[static_cast<std::size_t>(map->GetHexControlMajorCountryHex(next)->Value)] += printed;
      }
    });
  }
  std::uint8_t best = HighestCounter(counters);
  if (counters[best] < 1) {
    counters.fill(0);
    if (map != nullptr) {
      ForEnemyStacks(*map, X, H, [&](const TMapStack& stack) {
        for (std::int32_t i = 0; i < stack.Count(); ++i) {
          // Units are counted here, not stacks, and each counts for the power that controls it; a
          // unit without one adds nothing.
          if (const TMajorCountry* P = stack.GetItem(i)->ControllingMajorPower()) {
            ++counters[static_cast<std::size_t>(P->Value)];
          }
        }
      });
    }
    best = HighestCounter(counters);
  }
  return countries.Major(static_cast<MC>(best));
}

// Finds the first minor country, in ID order, that keeps a surrender from being a complete
// conquest; null means that nothing holds out. Which minors count depends on whether the
// surrendering country is a major power, a Commonwealth home or something else.
const TGovernedArea* HoldsOutAfterSurrender(Session& session, const TGovernedArea& X) {
  CountryState& c = *session.countries;
  const bool major = X.IsExactly(TCountryClass::MajorCountry);
  bool commonwealthHome = false;
  for (const TNamedCountry home : kCommonwealthHomes) commonwealthHome |= c.Is(&X, home);
  const TMajorCountry* cw = c.Major(MC::mcCommonwealth);
  const TMajorCountry* vichy = c.Major(MC::mcVichyFrance);
  const bool vichyInPlay = vichy != nullptr && vichy->LegalCountry();
  // Aligned and force-pool relations count alike, and a missing power is aligned with nobody.
  const auto alignedTo = [](const TMajorCountry* P, const TGovernedArea& Y) {
    if (P == nullptr) return false;
    const TRelations r = P->GetRelations(Y.ID);
    return r == TRelations::crAligned || r == TRelations::crForcePool;
  };
  for (std::int32_t id = 0; id < c.AllCountries.Count(); ++id) {
    const TGovernedArea* Y = c.AllCountries.GetItem(id);
    if (Y == nullptr || !Y->IsExactly(TCountryClass::MinorCountry)) continue;
    if (major) {
      // Minors whose home country is the surrendering power itself are left out, as they cannot
      // carry on for it.
      if (Y->HomeCountry() != &X && alignedTo(X.AsMajorCountry(), *Y)) return Y;
    } else if (commonwealthHome) {
      // One minor aligned with the Commonwealth is enough, whichever of the six homes surrenders.
      if (alignedTo(cw, *Y)) return Y;
    } else if (!Y->Conquered() && Y->Parent() == &X) {
      // With Vichy France out of play, any unconquered minor under this parent holds out. With it
      // in play, the minor must be at war with Vichy or neutral to it, so one aligned with Vichy
      // does not count.
      const TRelations r = vichyInPlay ? vichy->GetRelations(Y->ID) : TRelations::crNeutral;
      if (!vichyInPlay || r == TRelations::crWar || r == TRelations::crNeutral) return Y;
    }
  }
  return nullptr;
}

void TPhaseSurrender::Initialize() {
  Session& session = CurrentSession();
  ProcessedTerminateOnce = false;
  Did_Nothing = true;
  AnySurrendered = false;
  SurrenderedSet.reset();
  ProcessingSurrender = false;
  Asked = kNoCountryID;
  // The set is still empty here, so the first pass of Process finds nothing to ask.
  if (QuietScenario(session) || session.countries == nullptr) {
    // Process ends the phase.
    SetIdleCheckOn(session);
    return;
  }
  CountryState& c = *session.countries;
  const auto test = [&](TGovernedArea* X) {
    if (X != nullptr && MayOfferSurrender(session, *X)) SurrenderedSet.set(X->ID);
  };
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* P = c.Major(static_cast<MC>(mc));
    if (P == nullptr || !P->LegalCountry() || P->CompletelyConquered || P->Value == MC::mcCommonwealth) {
      continue;
    }
    test(P);
  }
  for (const TNamedCountry home : kCommonwealthHomes) test(c.Named(home));
  // Did_Nothing turns false as soon as there is a candidate, even if the surrender is later
  // refused. AnySurrendered records whether one really took place.
  Did_Nothing = SurrenderedSet.none();
  session.Shell().ShowPhase(false);
  SetIdleCheckOn(session);
}

void TPhaseSurrender::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (!Initialized || game == nullptr) return;
  // The phase ends only when no candidate is left and no answer is outstanding; an empty set alone
  // is not enough, because the country being asked has already left it.
  if (QuietScenario(session) || (SurrenderedSet.none() && !ProcessingSurrender)) {
    Terminate(false);
    return;
  }
  // The answer (494) is on its way.
  if (ProcessingSurrender) return;
  if (InternetPlay(session)) SetIdleCheckOff(session);
  EnableDone(session, false);
  TGovernedArea* X = nullptr;
  // The lowest ID goes first. An ID that leads to no country is passed over.
  for (std::size_t id = 0; id < SurrenderedSet.size() && X == nullptr; ++id) {
    if (SurrenderedSet.test(id)) X = CountryOf(session, static_cast<std::uint8_t>(id));
  }
  // None of the remaining IDs leads to a country, so the set is emptied and the next pass ends the
  // phase.
  if (X == nullptr) {
    SurrenderedSet.reset();
    SetIdleCheckOn(session);
    return;
  }
  const std::uint8_t asked = static_cast<std::uint8_t>(X->ID);
  // These marks are set before the question opens. A pass of Process made meanwhile then stops at
  // the ProcessingSurrender test, and ApplySurr can still recognise the answer by Asked although
  // the country has left the set.
  ProcessingSurrender = true;
  Asked = asked;
  SurrenderedSet.reset(X->ID);
  const TMajorCountry* conqueror = SurrenderConqueror(session, *X);
  if (InternetPlay(session)) ResumeGameControl(session, true);
  DecideOnSurrender(session, *X);
  // Only the computer whose player decides puts the question; the others wait for the record with
  // the answer.
  if (game->LocalDeciding && conqueror != nullptr) {
    if (!session.control.RestoringGame && !session.control.ReviewingGame) {
      const TSmallPoint centre = X->CenterHex();
      session.Views().CenterOnHex(centre.x, centre.y);
    }
    bool answered = false;
    bool yes = false;
    WaitForYesNoAnswer(session, answered, yes, "surrender.ask",
                       "Surrender " + X->Name() + " to " + conqueror->Name() + "?");
    // The game may have moved on while the question was open.
    if (session.Game() != game || game->Phase() != TPhase::pSurrender || Asked != asked) return;
    TRL_Surr record;
    record.C_ed = asked;
    // A refusal is sent as well, because ProcessingSurrender stays set until ApplySurr has taken
    // in an answer.
    record.C_er = yes ? static_cast<std::uint8_t>(conqueror->ID) : kRefused;
    const TSendGRLScope sending(session, true);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
  SetIdleCheckOn(session);
}

// Takes in an answer to a surrender question: checks it, carries out the conquest if it was
// accepted, and frees the phase for the next candidate. A record that fits no offer is traced and
// changes nothing.
void ApplySurr(Session& session, const TRL_Surr& record) {
  TPhaseSurrender* phase = PhaseObjectOf<TPhaseSurrender>(session, TPhase::pSurrender);
  TGovernedArea* X = CountryOf(session, record.C_ed);
  TGovernedArea* by = record.C_er == kRefused ? nullptr : CountryOf(session, record.C_er);
  TMajorCountry* conqueror = by != nullptr ? by->AsMajorCountry() : nullptr;
  const TMajorCountry* C = X != nullptr ? X->ControllingMajorPower() : nullptr;
  // Only an answer to the question this phase asks, and a conqueror of
  // the other side, can come from a correct computer.
  const bool offered = phase != nullptr && PhaseNow(session) == TPhase::pSurrender && X != nullptr &&
                       (phase->SurrenderedSet.test(X->ID) || phase->Asked == X->ID);
  const bool byEnemy = record.C_er == kRefused ||
                       (conqueror != nullptr && C != nullptr && conqueror->Side() == Opposite(C->Side()));
  if (!offered || !byEnemy) {
    session.Trace().Line("[UseGRL]: Surr answers no surrender asked (" + std::to_string(record.C_ed) +
                         " to " + std::to_string(record.C_er) + "), refused");
    return;
  }
  // A computer that has not reached this question itself still has the country in its set; taking
  // it out here keeps Process from asking again.
  phase->SurrenderedSet.reset(X->ID);
  DecideOnSurrender(session, *X);
  if (conqueror != nullptr) {
    phase->AnySurrendered = true;
    // Looked up before the conquest, since it decides both the message and whether ConquerCountry
    // is told that the conquest is complete.
    const TGovernedArea* Y = HoldsOutAfterSurrender(session, *X);
    if (Y != nullptr) {
      ShowSimpleMessage(session, "surrender.incomplete",
                        X->Name() + " surrendered to " + conqueror->Name() + " (" + X->Name() +
                            " is incompletely conquered).");
    } else {
      ShowSimpleMessage(session, "surrender.complete",
                        X->Name() + " surrendered to " + conqueror->Name() + " and is completely conquered.");
    }
    conqueror->ConquerCountry(*X, Y == nullptr, true, false, false);
  }
  // The phase is looked up afresh instead of using the earlier pointer, in case the conquest has
  // changed the game in the meantime.
  if (TPhaseSurrender* still = PhaseObjectOf<TPhaseSurrender>(session, TPhase::pSurrender)) {
    still->ProcessingSurrender = false;
    still->Asked = kNoCountryID;
  }
  // Sets Process going again, for the next candidate or the end of the phase.
  SetIdleCheckOn(session);
}

void TPhaseSurrender::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  if (session.Game() == nullptr) return;
  // The wait comes before the one-time work, so supply is worked out after overstacking has been
  // settled.
  if (WaitForOverstacking(session)) return;
  if (!ProcessedTerminateOnce) {
    ProcessedTerminateOnce = true;
    // Supply is recomputed only if a country really surrendered; refusals alone leave it as it
    // was. Damaged ships are dealt with before DetermineSupply.
    if (!Did_Nothing && AnySurrendered) {
      SetAllSupplyChanged(session);
      ProcessDamagedNavalUnits(session);
      DetermineSupply(session);
    }
  }
  EndPhase(session, TPhase::pSurrender, true);
}

// Covers the countries still to be asked, whether an answer is outstanding, and the two flags on
// which Terminate decides about supply.
void TPhaseSurrender::Digest(TStateDigest& digest) const {
  digest.AddText(SurrenderedSet.to_string());
  digest.AddBool(ProcessingSurrender);
  digest.AddBool(Did_Nothing);
  digest.AddBool(AnySurrendered);
}

// --- The conquest -----------------------------------------------------------

void TPhaseConquest::Initialize() {
  Session& session = CurrentSession();
  ClearSelectableUnits(session);
  // Process keeps the phase open while this stack holds units, so any left from earlier would hold
  // up its end.
  if (session.unitStacks != nullptr) session.unitStacks->RebaseStack.Clear();
  ProcessedTerminateOnce = false;
  if (InternetPlay(session)) ResumeGameControl(session, true);
  // Only the master searches the map; what it finds reaches the others
  // through its lines, which they take in from their control steps.
  if (IsMasterComputer(session)) {
    ConquerFoundCountries(session, false);
    TKROVGame* game = session.Game();
    // The search may have ended the game or moved it on, so both are checked again before the
    // closing record is made.
    if (game == nullptr || game->Phase() != TPhase::pConquest) return;
    const TSendGRLScope sending(session, true);
    // This record reports that the search is over. ApplyCqDo answers it by marking the phase
    // initialized.
    TRL_CqDo record;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  } else {
    // A computer that is not the master drops any earlier search. In internet play it also arms
    // FollowPending, so that its own following search starts with the records of this phase.
    Followed.reset();
    FollowPending = InternetPlay(session);
    SetIdleCheckOn(session);
  }
}

// Starts the following search at most once for each arming, at the first record of the conquest
// phase that is not a TRL_SGAM. The flag is lowered before the call, so a record handled inside
// the search cannot start a second one.
void FollowConquestSearchBefore(Session& session, int Kind) {
  if (Kind == TRL_SGAM::Kind) return;
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pConquest) return;
  auto* phase = PhaseObjectOf<TPhaseConquest>(session, TPhase::pConquest);
  if (phase == nullptr || !phase->FollowPending) return;
  phase->FollowPending = false;
  phase->Followed = FollowConquestSearch(session);
}

void ApplyCqDo(Session& session, const TRL_CqDo& /*record*/) {
  TKROVGame* game = session.Game();
  if (game != nullptr) {
    if (const TMajorCountry* local = game->LocalMajorPower()) {
      const TSmallPoint capital = local->Capital();
      session.Views().CenterOnHex(capital.x, capital.y);
    }
  }
  // The master's step is over: a computer that followed it ends the
  // conquests of fallen powers as the master's step did.
  if (TPhaseConquest* phase = PhaseObjectOf<TPhaseConquest>(session, TPhase::pConquest);
      phase != nullptr && phase->Followed != nullptr) {
    EndObsoleteConquests(session, *phase->Followed);
    phase->Followed.reset();
  }
  // Supply after the conquest step, once, on every computer alike.
  if (game != nullptr) {
    SetAllSupplyChanged(session);
    DetermineSupply(session);
  }
  ShowInformativeMessage(session, "conquest.done",
                         "The Conquest phase is done - except maybe for rebasing units.");
  // Until this is set, Process returns at once. It comes after the supply work, so the phase
  // cannot end on the old supply state.
  if (TPhaseConquest* phase = PhaseObjectOf<TPhaseConquest>(session, TPhase::pConquest)) {
    phase->Initialized = true;
  }
  SetIdleCheckOn(session);
}

void TPhaseConquest::Process() {
  Session& session = CurrentSession();
  // Once Terminate has done its one-time work, Process no longer calls it, even if the phase is
  // still waiting for overstacking to be settled.
  if (!Initialized || ProcessedTerminateOnce) return;
  // Units waiting to be rebased keep the phase open; a later pass looks again.
  if (session.unitStacks != nullptr && session.unitStacks->RebaseStack.Count() > 0) return;
  Terminate(false);
}

void TPhaseConquest::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  session.Views().StopSoundEffect();
  // The entry options are chosen before the wait for overstacking below, so without this guard a
  // second call would choose them again.
  if (!ProcessedTerminateOnce) {
    ProcessedTerminateOnce = true;
    const CountryState* c = session.countries.get();
    const TMajorCountry* us = c != nullptr ? c->Major(MC::mcUnitedStates) : nullptr;
    if (!QuietScenario(session) && us != nullptr) {
      // A power counts as dealt with when it is completely conquered or at war with the United
      // States; a missing power does not.
      const auto fallenOrAtWar = [&](MC value) {
        const TMajorCountry* P = c->Major(value);
        return P != nullptr && (P->CompletelyConquered || us->GetRelations(P->ID) == TRelations::crWar);
      };
      const TMajorCountry* japan = c->Major(MC::mcJapan);
      // The first case that fits is the only one used. If Italy is conquered, Germany is at war
      // with the United States and neither earlier test holds, the options against Germany and
      // Italy are chosen. Once Japan is conquered, the Italy and Germany test is not reached.
      if (us->AtWarWithAllUnconquered(true)) {
        ChooseAllUSEOptions(session, TUSEntryTarget::usetAll);
      } else if (japan != nullptr && japan->CompletelyConquered) {
        ChooseAllUSEOptions(session, TUSEntryTarget::usetJapan);
      } else if (fallenOrAtWar(MC::mcItaly) && fallenOrAtWar(MC::mcGermany)) {
        ChooseAllUSEOptions(session, TUSEntryTarget::usetGermanyItaly);
      }
    }
  }
  if (WaitForOverstacking(session)) return;
  ClearSelectableUnits(session);
  ProcessDamagedNavalUnits(session);
  // No global map window exists yet to be made again.
  EndPhase(session, TPhase::pConquest, true);
}

}  // namespace veltrana
