/*
 * Runs four closing phases of a turn: Allied support of minor countries, enforced peace,
 * liberation and the game's end. Each phase prepares its state in Initialize where it has one,
 * moves on through repeated calls of Process, and ends through Terminate, which a flag lets run
 * once. Peace and liberation name one deciding power at a time. Only the computer where that power
 * is local asks the player, and the answer travels as a game record, so Question and LiberatedSet
 * must stay alike on all computers and go into the state digest.
 */
#include "game/political_end_phases.h"

#include <string>
#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_actions.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "game/vichy_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_liberation_claims.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Gives null when the countries are not loaded, so callers test the result or pass it to PolAtWar,
// which accepts null.
TMajorCountry* PolMajor(Session& session, MC mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// A missing power or country counts as not being at war. Applies relies on this: once a war is
// confirmed here, both sides are known to exist.
bool PolAtWar(const TMajorCountry* A, const TGovernedArea* B) {
  return A != nullptr && B != nullptr && A->GetRelations(B->ID) == TRelations::crWar;
}

}  // namespace

// --- Minor support -----------------------------------------------------------------

std::int32_t MinorSupportUnitCount(Session& session, const TMinorCountry& Country) {
  // Counts units, not stacks or hexes: three qualifying units in one hex and one in another give
  // 4.
  std::int32_t count = 0;
  const TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr || !session.map) return 0;
  for (TMapStack* stack : grid->OwnStacksByColumn()) {
    if (stack == nullptr || stack->Count() == 0) continue;
    // The hex must belong to the country itself, compared by object identity. Units standing in
    // another land under the same controller do not count.
    if (session.map->GetHexHomeCountryOrTerritory(stack->Column, stack->Row) != &Country) continue;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* U = stack->GetItem(i);
      // The country's own units are left out, so only land units of other Allied countries add to
      // the support.
      if (U != nullptr && U->IsLandUnit() && U->Side() == TSides::sdAllied &&
          U->Country() != Country.ID) {
        ++count;
      }
    }
  }
  return count;
}

void TPhaseMinorSupport::Initialize() {
  Session& session = CurrentSession();
  ProcessedTerminateOnce = false;
  // Only the master computer looks for entry actions. If each computer did so, the same action
  // would be raised several times. The flag above is still reset on all of them, or Terminate
  // would do nothing there.
  if (!IsMasterComputer(session) || !session.countries) return;
  const TCountryTable& table = session.countries->AllCountries;
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    TGovernedArea* area = table.GetItem(i);
    // The exact class test keeps out major powers, which can also be seen as minor countries, and
    // makes the dereference on the next line valid.
    if (area == nullptr || !area->IsExactly(TCountryClass::MinorCountry)) continue;
    const TMinorCountry& C = *area->AsMinorCountry();
    const TMajorCountry* controller = C.ControllingMajorPower();
    const TMinorCountry* home = C.HomeCountry();
    // The country must be Allied under a power that is neither its controller at the start nor its
    // parent, and neither it nor its home country may be conquered. A liberated country is passed
    // over as well.
    if (C.Side() != TSides::sdAllied ||
        !EntryActionCounts(session, TUSEntryAction::eaMinorSupport, C.ID) || controller == nullptr ||
        controller == C.ControlStart() || controller == C.Parent() || C.Conquered() ||
        (home != nullptr && home->Conquered()) || C.Liberated()) {
      continue;
    }
    // At least four foreign Allied land units are needed: a count of 3 does nothing, 4 raises the
    // entry action.
    if (MinorSupportUnitCount(session, C) > 3) {
      USEntryActionForCountry(session, TUSEntryAction::eaMinorSupport, C.ID);
    }
  }
}

// The work is all done in Initialize, so the phase ends at the first step after it.
void TPhaseMinorSupport::Process() {
  if (Initialized && !ProcessedTerminateOnce) Terminate(false);
}

void TPhaseMinorSupport::Terminate(bool DidNothing) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  TPhaseObj::Terminate(DidNothing);
}

// --- Mutual peace ------------------------------------------------------------------

namespace {

// No hex of the areas is controlled by the USSR (the map row by row).
bool PolUSSRHoldsNoHexOf(Session& session, std::initializer_list<TNamedCountry> Areas) {
  const TMajorCountry* ussr = PolMajor(session, MC::mcUSSR);
  // Without a map or a USSR there is no Soviet hex to find, so the condition counts as met.
  if (!session.map || ussr == nullptr) return true;
  std::vector<const TGovernedArea*> areas;
  for (TNamedCountry nc : Areas) {
    // Areas that do not exist in this game are dropped here, so the scan compares real countries
    // only.
    if (const TGovernedArea* a = session.countries->Named(nc)) areas.push_back(a);
  }
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TGovernedArea* country = session.map->GetHexCountry(column, row);
      if (country == nullptr) continue;
      bool ours = false;
      for (const TGovernedArea* a : areas) ours = ours || a == country;
      // One Soviet-held hex in any of the areas settles the answer, so the scan stops there.
      if (ours && session.map->GetHexControlMajorCountry(column, row) == ussr) return false;
    }
  }
  return true;
}

// The resources the USSR controls in Japan's home lands and the three hexes.
int PolUSSRResourcesInJapaneseLands(Session& session) {
  const TMajorCountry* ussr = PolMajor(session, MC::mcUSSR);
  if (!session.map || ussr == nullptr) return 0;
  // Japan or any of the named lands may be null in this list. The loop over the areas checks for
  // that, because a hex without a country also gives null and would otherwise match a missing
  // land.
  std::vector<const TGovernedArea*> areas{PolMajor(session, MC::mcJapan)};
  for (TNamedCountry nc : {TNamedCountry::ncFormosa, TNamedCountry::ncHainan, TNamedCountry::ncKorea,
                           TNamedCountry::ncManchuria}) {
    areas.push_back(session.countries->Named(nc));
  }
  int count = 0;
  const TGameResList& list = session.map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TSite* site = list.GetItem(i);
    if (site == nullptr) continue;
    const TSiteClass kind = site->ClassKind();
    // Only ordinary resources and oil count; other sites in the list, whatever their place, are
    // passed over.
    if (kind != TSiteClass::GameRes && kind != TSiteClass::OilResource) continue;
    const TSmallPoint at = site->Location;
    if (session.map->GetHexControlMajorCountry(at.x, at.y) != ussr) continue;
    const TGovernedArea* country = session.map->GetHexCountry(at.x, at.y);
    bool inside = false;
    for (const TGovernedArea* a : areas) inside = inside || (a != nullptr && a == country);
    // These hexes count whichever country they lie in, as an addition to the lands above.
    for (TSmallPoint hex : {TSmallPoint{149, 81}, TSmallPoint{143, 73}, TSmallPoint{148, 77}}) {
      inside = inside || (hex.x == at.x && hex.y == at.y);
    }
    // A site adds one even if it matches both a land and a listed hex, while two resources in the
    // same hex add two. Two in Korea and one at 149,81 make 3, enough for the demand on Japan.
    if (inside) ++count;
  }
  return count;
}

}  // namespace

// The default covers Finland and Rumania, where Germany decides for the minor country. It also
// takes in pqNone, so callers check for that value first.
TMajorCountries TPhasePeace::AskedPower(TQuestion Q) {
  switch (Q) {
    case pqDemandJapan:
    case pqPleaJapan:
      return MC::mcJapan;
    case pqDemandUSSR:
    case pqPleaUSSR:
      return MC::mcUSSR;
    default:
      return MC::mcGermany;
  }
}

// Decides from the game state alone whether a question is to be put. It must give the same answer
// on all computers, since SkipQuestionsNotAsked uses it to choose the current question. It needs a
// game to exist.
bool TPhasePeace::Applies(Session& session, TQuestion Q) const {
  const TKROVGame& game = *session.Game();
  const TMajorCountry* germany = PolMajor(session, MC::mcGermany);
  const TMajorCountry* ussr = PolMajor(session, MC::mcUSSR);
  const TMajorCountry* japan = PolMajor(session, MC::mcJapan);
  if (Q == pqFinland || Q == pqRumania) {
    if (session.setup.scenario == TScenarioType::scDayOfInfamy || ussr == nullptr) return false;
    const bool finland = Q == pqFinland;
    const TGovernedArea* C =
        session.countries->Named(finland ? TNamedCountry::ncFinland : TNamedCountry::ncRumania);
    // Germany must not be at war with the USSR while the minor country is. Once Germany has joined
    // that war, the peace is no longer offered.
    if (C == nullptr || PolAtWar(germany, ussr) || !PolAtWar(ussr, C)) return false;
    // Each country has its own claim state, and only the value 2 lets the question through.
    if ((finland ? game.FinnishClaimState : game.BessarabiaClaimState) != 2) return false;
    // Rumania's test also covers Transylvania and South Dobruja, so one Soviet-held hex there
    // rules the peace out even if Rumania proper is untouched.
    return finland ? PolUSSRHoldsNoHexOf(session, {TNamedCountry::ncFinland})
                   : PolUSSRHoldsNoHexOf(session, {TNamedCountry::ncRumania, TNamedCountry::ncTransylvania,
                                                TNamedCountry::ncSouthDobruja});
  }
  if (Q == pqNone) return false;
  // These conditions are shared by the demands and the pleas between the USSR and Japan. Past this
  // point both powers exist and are at war, so the comparisons with japan below cannot match on
  // null.
  if (!OptionOn(session, TOptionalRule::USSRJapanCompulsoryPeace) ||
      session.setup.scenario == TScenarioType::scFascistTide || !PolAtWar(ussr, japan) ||
      game.Political.USSRJapanPeaceSettled) {
    return false;
  }
  // Japan may demand peace only when the USSR controls three or more of the counted resources;
  // with 2 the question is skipped.
  if (Q == pqDemandJapan) return PolUSSRResourcesInJapaneseLands(session) >= 3;
  if (Q == pqDemandUSSR) {
    const TNamedPlaces* places = session.map ? session.map->NamedPlaces.get() : nullptr;
    if (places == nullptr) return false;
    const TSmallPoint v = places->Of("Vladivostok");
    // The USSR's demand depends on Japan controlling Vladivostok.
    return session.map->GetHexControlMajorCountry(v.x, v.y) == japan;
  }
  // The pleas have no condition beyond the shared ones.
  return true;
}

std::string TPhasePeace::Text(Session& session, TQuestion Q) const {
  switch (Q) {
    case pqFinland:
      // The outcome offered depends on where Soviet land units stand when the text is built, so
      // the player is told who will hold the border lands before answering.
      return SovietLandUnitInFinnishBorderlands(session)
                 ? "Enforce a peace between the USSR and Finland (Germany)?  If you do, the USSR will "
                   "control the Finnish border lands."
                 : "Enforce a peace between the USSR and Finland (Germany)?  If you do, Finland will keep "
                   "control of the Finnish border lands.";
    case pqRumania:
      return SovietLandUnitInBessarabia(session)
                 ? "Enforce a peace between USSR and Rumania(Germany)?  If you do, the USSR will control "
                   "Bessarabia."
                 : "Enforce a peace between the USSR and Rumania (Germany)?  If you do, Rumania will keep "
                   "control of Bessarabia.";
    case pqDemandJapan:
      return "Demand peace with the USSR (Japan)?  If you do, both Japan and the USSR will retain "
             "control of the hexes they now control.";
    case pqDemandUSSR:
      return "Demand peace with Japan (USSR)?  If you do, both Japan and the USSR will retain control "
             "of the hexes they now control.";
    case pqPleaUSSR:
      return "Plea for peace with Japan (USSR)?  If you do, Japan will take control of all the hexes in "
             "Siberia that they now control, plus everything east and south of hex row 46 and hex "
             "column 155, inclusive, plus the 3 ports: Okhotsk, Magadan, and Petropavlovsk.";
    case pqPleaJapan:
      return "Plea for peace with the USSR (Japan)?  If you do, the USSR will take control of all the "
             "hexes they now control plus all of Manchuria.";
    default:
      return {};
  }
}

// Steps through the questions in the order of the enum and stops at the first that applies, or at
// pqNone. The order of the enum's values is therefore the order of asking, and pqNone must come
// after the last question.
void TPhasePeace::SkipQuestionsNotAsked(Session& session) {
  // Done where the state is alike on every computer (the phase's start and
  // the asked power's Done), so that the question under way is too.
  while (Question != pqNone && !Applies(session, Question)) Question = static_cast<TQuestion>(Question + 1);
}

void TPhasePeace::Initialize() {
  Session& session = CurrentSession();
  ProcessedTerminateOnce = false;
  Question = pqFinland;
  FAsked = pqNone;
  FDecidersSet = false;
  // Must follow the reset of Question, since the search starts from its current value. If nothing
  // applies, Question is pqNone from the start.
  SkipQuestionsNotAsked(session);
  SetIdleCheckOn(session);
}

void TPhasePeace::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  // Does nothing before Initialize, after Terminate, or while the game is in or moving to another
  // phase, so a late idle step cannot ask a question out of turn.
  if (!Initialized || ProcessedTerminateOnce || game == nullptr || game->Phase() != Name() ||
      game->PhaseChanging) {
    return;
  }
  const TScenarioType scenario = session.setup.scenario;
  // These two scenarios have no such peace at all, so the phase ends as having done nothing.
  if (scenario == TScenarioType::scBarbarossa || scenario == TScenarioType::scGuadalcanal) {
    Terminate(true);
    return;
  }
  if (Question == pqNone) {
    const TUnitStacks* stacks = session.unitStacks.get();
    // With no question left the phase still waits until the units to be relocated or rebased are
    // gone from their stacks, and ends only then.
    if (stacks == nullptr || (stacks->RelocateStack.Count() == 0 && stacks->RebaseStack.Count() == 0)) {
      Terminate(false);
    }
    return;
  }
  TMajorCountry* asked = PolMajor(session, AskedPower(Question));
  if (asked == nullptr) return;
  // The decider is set once for each question; TerminateMajorPower clears the flag for the next
  // one. This runs on all computers, before the test for the local power.
  if (!FDecidersSet) {
    FDecidersSet = true;
    game->ForceDeciderMP = true;
    SetDeciderMajorPower(session, asked);
  }
  // Only the computer playing the asked power goes on, and FAsked keeps repeated steps from
  // opening the same question twice.
  if (!asked->Local() || FAsked == Question || game->LocalMajorPower() != asked) return;
  FAsked = Question;
  if (Question == pqDemandUSSR) {
    if (const TNamedPlaces* places = session.map ? session.map->NamedPlaces.get() : nullptr) {
      const TSmallPoint v = places->Of("Vladivostok");
      session.Views().CenterOnHex(v.x, v.y);
    }
  } else if (Question == pqPleaUSSR) {
    session.Views().CenterOnHex(155, 46);
  }
  if (AskNoYes(session, "peace.question", Text(session, Question))) {
    TRL_EnfP record;
    if (Question == pqFinland || Question == pqRumania) {
      const TGovernedArea* C = session.countries->Named(Question == pqFinland ? TNamedCountry::ncFinland
                                                                             : TNamedCountry::ncRumania);
      record.CNum = C != nullptr ? static_cast<std::uint8_t>(C->ID) : 0;
    } else {
      // For the questions between the USSR and Japan the record names the power that was asked;
      // for the other two it names the minor country.
      record.CNum = static_cast<std::uint8_t>(asked->ID);
    }
    // A record is made only on a yes. A no leaves no record, and the Done below is what moves the
    // phase on in both cases.
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
  MajorPowerDone(session);
}

void TPhasePeace::TerminateMajorPower(TMajorCountries MajPow) {
  // A Done from a power other than the one asked leaves the question as it is.
  Session& session = CurrentSession();
  // The asked power's Done: the next question, on every computer.
  if (Question != pqNone && AskedPower(Question) == MajPow) {
    Question = static_cast<TQuestion>(Question + 1);
    // Lets the next Process name the decider for the new question. The search that follows tests
    // the state as it is after the last answer.
    FDecidersSet = false;
    SkipQuestionsNotAsked(session);
  }
  SetIdleCheckOn(session);
}

void TPhasePeace::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  if (TKROVGame* game = session.Game()) {
    // Clears the Vichy phase's flag, so that it does not count as already initialized from an
    // earlier turn.
    if (TPhaseObj* vichy = game->PhaseObject(TPhase::pVichy)) vichy->Initialized = false;
  }
  TPhaseObj::Terminate(DidNothing);
}

// FAsked stays out because it is set only on the asked power's computer and would make the digests
// differ.
void TPhasePeace::Digest(TStateDigest& digest) const {
  digest.AddEnum(Question);
}

// --- Liberation --------------------------------------------------------------------

bool MayBeLiberated(Session& session, const TMinorCountry& C, TMajorCountry*& P) {
  // P is filled in only once the capital's holder has been looked up. It can be set even when the
  // result is false, so it has meaning only with a true result.
  P = nullptr;
  const TMajorCountry* vichy = PolMajor(session, MC::mcVichyFrance);
  const TMajorCountry* france = PolMajor(session, MC::mcFrance);
  if (C.WasTerritory() || !C.LegalCountry() || (vichy != nullptr && &C == vichy)) return false;
  // A land that began under France and is now controlled by Vichy can be freed without having been
  // conquered, but not after France is completely conquered.
  const bool underVichy = vichy != nullptr && C.ControllingMajorPower() == vichy && C.ControlStart() == france;
  if (underVichy && france != nullptr && france->CompletelyConquered) return false;
  // Italy cannot be liberated in the turn of its own conquest.
  if (&C == PolMajor(session, MC::mcItaly) && C.ConqueredThisTurn) return false;
  if (!C.Conquered() && !underVichy) return false;
  if (!session.map) return false;
  const TSmallPoint capital = C.OriginalCapital();
  P = session.map->GetHexControlMajorCountry(capital.x, capital.y);
  if (P == nullptr) return false;
  const bool major = C.AsMajorCountry() != nullptr;
  // Without a conqueror, as with an unconquered Vichy land, only an Allied holder can liberate,
  // and only a minor country.
  if (C.Conqueror == nullptr) return P->Side() == TSides::sdAllied && !major;
  // The capital's holder must be on the country's own side and against the conqueror's. An Allied
  // country conquered by an Axis power qualifies once an Allied power holds its capital, but not
  // while another Axis power does.
  return P->Side() != C.Conqueror->Side() && P->Side() == C.Side();
}

void AskLiberation(Session& session, TMinorCountry& C, TMajorCountry& P) {
  TKROVGame& game = *session.Game();
  const TMajorCountry* france = PolMajor(session, MC::mcFrance);
  const TMajorCountry* cw = PolMajor(session, MC::mcCommonwealth);
  session.Views().CenterOnHex(C.CenterHex().x, C.CenterHex().y);
  (void)game;
  // N is the power that will be recorded as receiving the country. It starts as the holder of the
  // capital and changes only after a yes.
  TMajorCountry* N = &P;
  bool liberate = false;
  const bool franceGone = france == nullptr || france->CompletelyConquered;
  // Liberating a member while the Commonwealth is conquered is put as one question for both, with
  // no offer to give control to another power.
  if (session.countries->CommonwealthMembers.test(C.ID) && cw != nullptr && cw->Conquered()) {
    liberate = AskNoYes(session, "liberation.liberate",
                        "Liberate " + C.Name() + " and Commonwealth (" + P.Name() + ")?");
  } else if (&C == france || &P == france || C.ControlStart() != france || franceGone) {
    liberate = AskNoYes(session, "liberation.liberate", "Liberate " + C.Name() + " (" + P.Name() + ")?");
    if (liberate) {
      // A major power goes to its controller at the start, if it has one, without a further
      // question. For a minor country the player chooses, and is asked only if that controller is
      // a different power from the liberator.
      if (C.AsMajorCountry() != nullptr) {
        if (C.ControlStart() != nullptr) N = C.ControlStart();
      } else if (C.ControlStart() != nullptr && C.ControlStart() != &P &&
                 AskNoYes(session, "liberation.revert",
                          "Revert control of " + C.Name() + " to " + C.ControlStart()->Name() + "?")) {
        N = C.ControlStart();
      }
    }
  } else {
    // Reached only for a land that began under France, while France is not completely conquered
    // and another power holds the capital. The liberator may then keep it or return it.
    liberate = AskNoYes(session, "liberation.liberate", "Liberate " + C.Name() + " (" + P.Name() + ")?");
    if (liberate && AskNoYes(session, "liberation.to_france",
                             "Return liberated " + C.Name() + " to France (" + P.Name() + ")?")) {
      N = const_cast<TMajorCountry*>(france);
    }
  }
  // The record's effect marks the supply changed on every computer.
  TRL_Libr record;
  // The record is made for a no as well, unlike in the peace phase, because the other computers
  // are waiting for the decision.
  record.Liberate = liberate;
  record.Liberator = static_cast<std::uint8_t>(N->ID);
  record.CNum = static_cast<std::uint8_t>(C.ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void TPhaseLiberation::Initialize() {
  Session& session = CurrentSession();
  ProcessedTerminateOnce = false;
  EnableDone(session, false);
  // Must be emptied before the search, or countries from an earlier turn would be asked about
  // again.
  LiberatedSet.reset();
  FAsked = -1;
  if (session.countries) {
    const TCountryTable& table = session.countries->AllCountries;
    for (std::int32_t i = 0; i < table.Count(); ++i) {
      TGovernedArea* area = table.GetItem(i);
      const TMinorCountry* C = area != nullptr ? area->AsMinorCountry() : nullptr;
      TMajorCountry* P = nullptr;
      // Major powers are included, since they too can be seen as minor countries. The holder found
      // here is not kept: Process looks it up again, as control may change between two questions.
      if (C != nullptr && MayBeLiberated(session, *C, P)) LiberatedSet.set(C->ID);
    }
  }
  Liberating = false;
  session.Shell().ShowPhase(true);
  SetIdleCheckOn(session);
}

void TPhaseLiberation::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (!Initialized || ProcessedTerminateOnce || game == nullptr || game->Phase() != Name() ||
      game->PhaseChanging) {
    return;
  }
  if (LiberatedSet.none()) {
    Terminate(true);
    return;
  }
  EnableDone(session, false);
  // Process can be called again while a question is open, and this keeps it from starting a second
  // one.
  if (Liberating) return;
  const TCountryTable& table = session.countries->AllCountries;
  TMinorCountry* C = nullptr;
  // Takes the first marked country in table order, so all computers with the same set wait for the
  // same decision.
  for (std::int32_t i = 0; i < table.Count() && C == nullptr; ++i) {
    TGovernedArea* area = table.GetItem(i);
    if (area != nullptr && LiberatedSet.test(area->ID)) C = area->AsMinorCountry();
  }
  if (C == nullptr) {
    Terminate(false);
    return;
  }
  const TSmallPoint capital = C->OriginalCapital();
  TMajorCountry* P = session.map ? session.map->GetHexControlMajorCountry(capital.x, capital.y) : nullptr;
  if (P == nullptr) {
    // Nobody holds the capital any more: nobody is asked about it.
    LiberatedSet.reset(C->ID);
    SetIdleCheckOn(session);
    return;
  }
  // Every computer waits for the liberator's record 484.
  game->ForceDeciderMP = true;
  SetDeciderMajorPower(session, P);
  // This method does not clear the country's mark after asking, so FAsked keeps the player from
  // being asked again while the mark remains.
  if (!P->Local() || FAsked == C->ID) return;
  FAsked = C->ID;
  Liberating = true;
  AskLiberation(session, *C, *P);
  Liberating = false;
  SetIdleCheckOn(session);
}

void TPhaseLiberation::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  // Supply is worked out once for all the liberations together, and only if something marked it as
  // changed.
  if (session.supplyTables && session.supplyTables->Flags.SupplyAllChanged) DetermineSupply(session);
  ProcessDamagedNavalUnits(session);
  TPhaseObj::Terminate(DidNothing);
}

void TPhaseLiberation::Digest(TStateDigest& digest) const {
  // Packs the set into words of 64 bits, the lowest ID in the lowest bit: ID 70 is bit 6 of the
  // second word. The set's size must be a multiple of 64, or the inner loop would test past its
  // end.
  for (std::size_t id = 0; id < LiberatedSet.size(); id += 64) {
    std::uint64_t word = 0;
    for (std::size_t b = 0; b < 64; ++b) {
      if (LiberatedSet.test(id + b)) word |= std::uint64_t{1} << b;
    }
    digest.Add(word, 8);
  }
}

// --- The game's end ----------------------------------------------------------------

void TPhaseGameEnd::Process() {
  if (Initialized && !ProcessedTerminateOnce) Terminate(false);
}

// Does not call the base class's Terminate, so no next phase is started from here. The flag keeps
// later steps from opening the dialog again.
void TPhaseGameEnd::Terminate(bool /*DidNothing*/) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  Session& session = CurrentSession();
  // The victory totals, titled by the automatic victory when there is one;
  // the game stays in this phase.
  OpenGameDialog(session, 40);
}

}  // namespace veltrana
