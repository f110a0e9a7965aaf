/*
 * Runs the declare war phase as a chain of subphases: declarations on majors and on minors, US
 * entry, neutrality pacts, reserves, aligners for attacked minors and their set-up, then
 * alignments by the phasing side and their set-up. Initialize enters the first one and
 * ChangeSubPhase the later ones; both ask DetermineDOWDeciders who must act, then either wait for
 * Process to put the question or request the next subphase. A power's Done reaches
 * TerminateMajorPower, which passes the turn on or ends the subphase. Players' declarations wait
 * in LocalDeclarations until RecordDeclarations turns them into records, while WarDeclarations is
 * the table the later subphases walk.
 */
#include "game/declare_war_phase.h"

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/country_types.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_claims.h"
#include "countries/us_entry.h"
#include "countries/us_entry_options.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_recompute.h"
#include "recordlog/records_liberation_claims.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "game/scenario_data.h"
#include "game/setup_tray.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using DSP = TDOWSubPhase;
using enum TScenarioType;
using enum TNamedCountry;

constexpr std::uint8_t kDowHotSeat = 1;
constexpr std::uint8_t kDowInternet = 2;

std::uint8_t DowMode(const Session& session) { return session.GRL().GameMode; }

TMajorCountry* DowMajor(Session& session, MC mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

TGovernedArea* DowArea(Session& session, std::uint8_t id) {
  return session.countries ? session.countries->AllCountries.GetItem(id) : nullptr;
}

bool DowIsMajor(Session& session, std::uint8_t id) {
  const TGovernedArea* area = DowArea(session, id);
  return area != nullptr && area->AsMajorCountry() != nullptr;
}

// Fills up to three %s or %S places in order and copies everything else unchanged. Unused
// arguments are dropped, so "%s aligned %s." ignores the third. Arguments are appended as they
// are, which means a percent sign inside a name is not taken for a place.
std::string DowFormat3(const char* format, const std::string& a, const std::string& b,
                    const std::string& c) {
  std::string out;
  const std::string* args[] = {&a, &b, &c};
  int next = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p == '%' && (p[1] == 's' || p[1] == 'S') && next < 3) {
      out += *args[next++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Vichy France is not a regular decider on the Axis side. DetermineDOWDeciders adds it back in the
// majors' subphase alone, and there only under a condition of its own.
TMajorCountrySet DowAxisWithoutVichy() {
  return static_cast<TMajorCountrySet>(AxisMajorPowersInGame() & ~MajorSetOf(MC::mcVichyFrance));
}

TMajorCountrySet DowPhasingPowers(const TKROVGame& game) {
  return game.FPhasingSide == TSides::sdAxis ? DowAxisWithoutVichy() : AlliedMajorPowersInGame();
}

// The powers of Set that pass Test, in major-power order.
template <class Test>
TMajorCountrySet DowKeep(Session& session, TMajorCountrySet Set, Test&& test) {
  TMajorCountrySet kept = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (!InMajorSet(Set, value)) continue;
    TMajorCountry* power = DowMajor(session, value);
    // A member of the set that has no country object is dropped, so the test always gets a real
    // power.
    if (power != nullptr && test(*power)) kept |= MajorSetOf(value);
  }
  return kept;
}

TMajorCountrySet DowWithout(TMajorCountrySet Set, MC mc) {
  return static_cast<TMajorCountrySet>(Set & ~MajorSetOf(mc));
}

// The capital a candidate's distance is measured from: its home's supplier.
TSmallPoint DowCapitalOf(const TGovernedArea& area) {
  const TGovernedArea* home = area.HomeCountrySupply();
  if (home == nullptr) home = &area;
  const TMinorCountry* minor = home->AsMinorCountry();
  // An area whose home is not a minor country has no capital here. CandidateAligners then counts
  // its distance as 0.
  return minor != nullptr ? minor->Capital() : kNoHex;
}

// True when the power has an entry in some pact and may break it now; a pact that cannot be broken
// yet does not count. A power with nobody to declare war on is still asked in the majors' subphase
// when this holds.
bool DowAnyPact(Session& session, const TMajorCountry& power) {
  const TNeutralityPactTable* pacts = session.neutralityPacts.get();
  if (pacts == nullptr) return false;
  for (std::int32_t i = 0; i < pacts->Count(); ++i) {
    const TNeutralityPact* pact = pacts->GetItem(i);
    if (pact == nullptr) continue;
    if (const TNeutralityPactCountry* own = pact->PactCountry(&power);
        own != nullptr && own->CanBreakPact(session)) {
      return true;
    }
  }
  return false;
}

// Here membership alone is enough, unlike in DowAnyPact: the neutrality pact subphase also
// concerns powers that cannot break their pact.
bool DowInAnyPact(Session& session, const TMajorCountry& power) {
  const TNeutralityPactTable* pacts = session.neutralityPacts.get();
  if (pacts == nullptr) return false;
  for (std::int32_t i = 0; i < pacts->Count(); ++i) {
    if (const TNeutralityPact* pact = pacts->GetItem(i); pact != nullptr && pact->InPact(&power)) {
      return true;
    }
  }
  return false;
}

// The direction counts, so Germany on Italy differs from Italy on Germany. The flags are not
// compared, so a scenario declaration and a player's on the same pair are the same one.
bool DowSameDeclaration(const TWarDeclaration& d, std::uint8_t by, std::uint8_t on) {
  return d.ByC == by && d.OnC == on;
}

// A missing tray or stack counts as empty too. Callers then finish the power at once instead of
// waiting for units that nobody could place.
bool DowTrayHoldsNothing(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  return SetupFormOf(session) == nullptr || stacks == nullptr || !stacks->SetupTrayStack ||
         stacks->SetupTrayStack->Count() == 0;
}

// The set-up tray's pool holds some unit the power controls.
bool TrayStackHoldsUnitsOf(const Session& session, const TMajorCountry& Power) {
  const TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStack* pool = stacks != nullptr ? stacks->SetupTrayStack.get() : nullptr;
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    const TUnit* unit = pool->GetItem(i);
    if (unit != nullptr && unit->ControllingMajorPower() == &Power) return true;
  }
  return false;
}

}  // namespace

// Does not test which phase is running: a result other than null does not mean that the declare
// war phase is the current one.
TPhaseDOW* DeclareWarPhase(Session& session) {
  TKROVGame* game = session.Game();
  return game == nullptr ? nullptr
                         : dynamic_cast<TPhaseDOW*>(game->PhaseObject(TPhase::pDeclareWar));
}

const TPhaseDOW* DeclareWarPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game == nullptr
             ? nullptr
             : dynamic_cast<const TPhaseDOW*>(game->PhaseObject(TPhase::pDeclareWar));
}

bool TPhaseDOW::FirstTurnImpulse(const Session& session, std::uint8_t ImpulseNumber) const {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->FirstTurn() && game->Impulse() == ImpulseNumber;
}

// Clears what an earlier run of the phase left behind and enters the majors' subphase directly,
// not through ChangeSubPhase. The scenario's declarations go into the table first, before anyone
// is asked to decide.
void TPhaseDOW::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  Flags.fill(false);
  WarDeclarations.clear();
  LocalDeclarations.clear();
  FCurrentSubPhase = DSP::DspDOWMajor;
  TargetCountry = kNoTargetCountry;
  CurrentDeclarationIndex = 0;
  RecordingDeclarations = false;
  MinorSurrendered = false;
  SubPhaseEnded = false;
  Asking = false;
  DeclarationsRecorded = false;
  ScenarioDeclarationsRequested = false;
  session.Shell().ShowPhase(true);
  // Both sets live on the powers, not in this object, so they would otherwise carry minors from an
  // earlier run into this one.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = DowMajor(session, static_cast<MC>(mc))) {
      power->MinorsToDecideAligner.reset();
      power->MinorsToSetup.reset();
    }
  }
  MakeScenarioDeclarations(session, DSP::DspDOWMajor);
  const TScenarioType scenario = session.setup.scenario;
  const bool openingImpulse =
      FirstTurnImpulse(session, 1) && (scenario == scFascistTide || scenario == scGlobalWar);
  // In the opening impulse of Fascist Tide and Global War the && stops before
  // DetermineDOWDeciders, so no power is asked about majors and the minors' subphase is requested
  // straight away.
  if (!openingImpulse && DetermineDOWDeciders(session)) {
    SetDeciderGroup(session, game.NeedToDecideMajorPowers);
    EnableDone(session, false);
    SetIdleCheckOn(session);
    return;
  }
  if (!openingImpulse) game.NeedToDecideMajorPowers = 0;
  RequestSubPhase(session, DSP::DspDOWMinor);
}

// Works out which powers must act in FCurrentSubPhase, which has to be set beforehand, and stores
// them in NeedToDecideMajorPowers; true means that somebody must act. It is more than a query: the
// pact case also sets FirstMP, and the aligner case fills in the candidates of each declaration
// and may carry out a surrender. That last case returns early with the decider set still 0,
// because NextDeclarationOnMinor chooses the decider itself.
bool TPhaseDOW::DetermineDOWDeciders(Session& session) {
  TKROVGame& game = *session.Game();
  game.NeedToDecideMajorPowers = 0;
  game.SkippedMajorPowers = 0;
  const TScenarioType scenario = session.setup.scenario;
  const bool axis = game.FPhasingSide == TSides::sdAxis;
  const bool fascistOrGlobal = scenario == scFascistTide || scenario == scGlobalWar;
  TMajorCountrySet need = 0;
  switch (FCurrentSubPhase) {
    case DSP::DspDOWMajor: {
      // In these impulses ScenarioDeclarations supplies the declarations on majors, so need stays
      // 0 and no player is asked.
      if ((FirstTurnImpulse(session, 1) && scenario == scBarbarossa) ||
          (FirstTurnImpulse(session, 2) && fascistOrGlobal)) {
        break;
      }
      if (axis) {
        need = DowAxisWithoutVichy();
        TMajorCountry* vichy = DowMajor(session, MC::mcVichyFrance);
        if (vichy != nullptr && InMajorSet(AxisMajorPowersInGame(), MC::mcVichyFrance)) {
          // Collects the Allied powers that are hostile to Vichy France but not yet at war with
          // it. Once they are all at war the set is empty, and Vichy France has nothing to decide.
          const TMajorCountrySet hostile =
              DowKeep(session, AlliedMajorPowersInGame(), [&](const TMajorCountry& p) {
                return p.GetRelations(vichy->ID) != TRelations::crWar && p.HostileToVichyFrance();
              });
          if (hostile != 0) need |= MajorSetOf(MC::mcVichyFrance);
        }
      } else {
        need = DowWithout(AlliedMajorPowersInGame(), MC::mcChina);
        // In Day of Infamy France is left out as well, and the USSR until 1945: with Year at 1944
        // it is removed, with 1945 it stays.
        if (scenario == scDayOfInfamy) {
          need = DowWithout(need, MC::mcFrance);
          if (game.Year() < 1945) need = DowWithout(need, MC::mcUSSR);
        }
      }
      game.DeclaredWarOnMinorCountry.fill(false);
      need = DowKeep(session, need, [&](const TMajorCountry& p) {
        return DowAnyPact(session, p) || p.CanDeclareWarOnSet(true, false).any();
      });
      break;
    }
    case DSP::DspDOWMinor: {
      // Impulse 1 of Fascist Tide and Global War belongs to the declaration on Poland. Impulse 2
      // is closed to declarations on minors too, although the scenario has none of its own for
      // that subphase.
      if ((FirstTurnImpulse(session, 1) && scenario == scBarbarossa) ||
          ((FirstTurnImpulse(session, 1) || FirstTurnImpulse(session, 2)) && fascistOrGlobal)) {
        break;
      }
      if (axis) {
        need = DowAxisWithoutVichy();
      } else {
        need = DowWithout(AlliedMajorPowersInGame(), MC::mcChina);
        if (scenario == scDayOfInfamy) {
          // The entry option test for the United States hangs on the else, so it is not made in
          // Day of Infamy. Elsewhere the United States is left out while entry rules apply and its
          // option to declare war has not been chosen.
          need = DowWithout(need, MC::mcFrance);
        } else if (USEntryNeeded(session) &&
                   !USEntryOptions(session).OptionChosen(TUSEntryOption::useDeclareWar)) {
          need = DowWithout(need, MC::mcUnitedStates);
        }
      }
      need = DowKeep(session, need, [&](const TMajorCountry& p) {
        return p.CanDeclareWarOnSet(false, true).any();
      });
      break;
    }
    case DSP::DspNeutralityPacts: {
      const bool anyPact = session.neutralityPacts && session.neutralityPacts->Count() > 0;
      if (scenario == scBarbarossa || scenario == scGuadalcanal || !anyPact) break;
      need = DowKeep(session, DowPhasingPowers(game),
                  [&](const TMajorCountry& p) { return DowInAnyPact(session, p); });
      // Counting down makes FirstMP the highest-numbered power in the set: with powers 1, 4 and 6
      // in pacts it becomes 6. ChangeSubPhase hands it to SetDeciderGroup, and reads it only when
      // the set is not empty.
      for (int mc = kMajorCountryCount - 1; mc >= 0; --mc) {
        if (InMajorSet(need, static_cast<MC>(mc))) {
          FirstMP = static_cast<MC>(mc);
          break;
        }
      }
      break;
    }
    case DSP::DspReserves: {
      // Looks at both ends of each declaration, but DowIsMajor on the target rules out
      // declarations on minors. Germany on Poland therefore does not call Germany here, while
      // Germany on the USSR calls whichever of the two has reserves. The step after the loop adds
      // the powers already at war with a major.
      for (const TWarDeclaration& d : WarDeclarations) {
        for (std::uint8_t id : {d.ByC, d.OnC}) {
          const TGovernedArea* area = DowArea(session, id);
          const TMajorCountry* power = area != nullptr ? area->AsMajorCountry() : nullptr;
          if (power != nullptr && DowIsMajor(session, d.OnC) && power->HasReserves()) {
            need |= MajorSetOf(power->Value);
          }
        }
      }
      need |= DowKeep(session, static_cast<TMajorCountrySet>(AxisMajorPowersInGame() |
                                                          AlliedMajorPowersInGame()),
                   [](const TMajorCountry& p) { return p.AtWarWithMajorPower() && p.HasReserves(); });
      break;
    }
    case DSP::DspChooseAligner: {
      bool any = false;
      for (std::int32_t i = static_cast<std::int32_t>(WarDeclarations.size()) - 1; i >= 0; --i) {
        TWarDeclaration& d = WarDeclarations[static_cast<std::size_t>(i)];
        TGovernedArea* target = DowArea(session, d.OnC);
        if (target == nullptr || target->AsMajorCountry() != nullptr ||
            target->ControllingMajorPower() != nullptr) {
          continue;
        }
        // Provisional when candidates are found: NextDeclarationOnMinor starts again at index 0
        // and sets the target that is asked about.
        TargetCountry = d.OnC;
        const std::vector<MC> candidates = CandidateAligners(session, *target, game.FPhasingSide);
        // With no power able to take the minor there is nobody to ask, so the declarer conquers it
        // without a question.
        if (candidates.empty()) {
          TMajorCountry* declarer = DowArea(session, d.ByC)->AsMajorCountry();
          ShowInformativeMessage(
              session, "politics.minor_surrendered",
              DowFormat3("%s surrendered to %s (%s is incompletely conquered).", target->Name(),
                      declarer->Name(), target->Name()));
          {
            // The subphase changes on every computer alike (the master's
            // 12): each makes the surrender as inside that record's effect,
            // its lines staying where they are made.
            const TGRLEffectScope alike(session.GRL().GRLEffect);
            declarer->ConquerCountry(*target, false, true, false, false);
          }
          MinorSurrendered = true;
          break;
        }
        // The nearest at the index asked first, the others from the farthest.
        d.PossAlignerCount = static_cast<std::uint8_t>(candidates.size() - 1);
        d.PossAligners.fill(0);
        d.PossAligners[d.PossAlignerCount] = static_cast<std::uint8_t>(candidates.front());
        // PossAlignerCount is the highest index in use, not the number of candidates, and a
        // refusal counts it down. With A nearest, then B, then C, the count is 2 and the array
        // reads C, B, A, so the powers are asked in the order A, B, C.
        for (std::size_t k = 1; k < candidates.size(); ++k) {
          d.PossAligners[candidates.size() - 1 - k] = static_cast<std::uint8_t>(candidates[k]);
        }
        any = true;
      }
      return any;
    }
    case DSP::DspSetupAttackedMinor:
    case DSP::DspSetupAlignedMinor:
      // Both sides are looked at here, not just the phasing one, because an attacked minor is
      // taken by a power of the other side.
      need = DowKeep(session, 0x1FF, [](const TMajorCountry& p) { return p.MinorsToSetup.any(); });
      break;
    case DSP::DspAlignMinor:
      need = DowKeep(session, DowPhasingPowers(game),
                  [](const TMajorCountry& p) { return p.CanAlignSet(false).any(); });
      break;
    default:
      break;
  }
  game.NeedToDecideMajorPowers = need;
  return need != 0;
}

// Lists the powers that may take an attacked minor, nearest first; an empty list makes the minor
// surrender. Two cases fix the answer: Poland can go to the Commonwealth alone, and a country
// marked America attacked by the Axis to the United States alone. Otherwise the candidates are the
// legal powers of the side opposite Phasing that are not neutral, with Vichy France and China left
// out.
std::vector<MC> TPhaseDOW::CandidateAligners(Session& session, TGovernedArea& Target,
                                             TSides Phasing) {
  struct Candidate {
    MC power;
    std::uint16_t distance;
    std::int32_t order;
  };
  std::vector<Candidate> list;
  const CountryState& cs = *session.countries;
  const TSmallPoint capital = DowCapitalOf(Target);
  const auto distance = [&](const TGovernedArea& from) -> std::uint16_t {
    const TSmallPoint home = DowCapitalOf(from);
    // A missing map or capital gives 0, which sorts as nearest. If the target itself has no
    // capital, all distances are 0 and the order value alone decides.
    if (session.map == nullptr || home == kNoHex || capital == kNoHex) return 0;
    return session.map->HexDistance(home, capital);
  };
  const auto legal = [&](MC mc) {
    return InMajorSet(session.setup.legalMajorCountries, mc) && DowMajor(session, mc) != nullptr;
  };
  const auto add = [&](MC mc, const TGovernedArea& from, std::int32_t order) {
    list.push_back({mc, distance(from), order});
  };
  if (cs.Is(&Target, ncPoland)) {
    if (legal(MC::mcCommonwealth)) add(MC::mcCommonwealth, *DowMajor(session, MC::mcCommonwealth), 0);
  } else if (Target.America && Phasing == TSides::sdAxis) {
    if (legal(MC::mcUnitedStates)) {
      add(MC::mcUnitedStates, *DowMajor(session, MC::mcUnitedStates), 0);
    }
  } else {
    const TSides other = Phasing == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<MC>(mc);
      TMajorCountry* power = DowMajor(session, value);
      if (!legal(value) || power->Side() != other || power->Neutral() ||
          value == MC::mcVichyFrance || value == MC::mcChina) {
        continue;
      }
      if (value == MC::mcCommonwealth) {
        // Represented by its nearest member in the game.
        const TCountryTable& members = cs.CommonwealthMemberTable;
        const TGovernedArea* nearest = nullptr;
        for (std::int32_t i = 0; i < members.Count(); ++i) {
          const TGovernedArea* member = members.GetItem(i);
          if (member == nullptr ||
              !session.setup.legalCountries.test(static_cast<std::size_t>(member->ID))) {
            continue;
          }
          // Only a strictly smaller distance replaces the member found so far, so of two equally
          // near members the first in the table stays.
          if (nearest == nullptr || distance(*member) < distance(*nearest)) nearest = member;
        }
        // The power itself stands in when no member is legal. Ties against other powers still go
        // by the ID of the Commonwealth, not by that of the member.
        add(value, nearest != nullptr ? *nearest : *power, power->ID);
      } else {
        add(value, *power, power->ID);
      }
    }
  }
  // Nearest first; ties keep the country table's order.
  std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
  });
  std::vector<MC> result;
  for (const Candidate& c : list) result.push_back(c.power);
  return result;
}

// Asks for the next subphase without entering it: FCurrentSubPhase is not touched here, so callers
// return afterwards and must not count on the new state. Only the master computer sets the pending
// subphase; the others keep their idle check on and wait.
void TPhaseDOW::RequestSubPhase(Session& session, TDOWSubPhase Next) {
  TKROVGame& game = *session.Game();
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  game.SetPendingDOWSubPhase(static_cast<std::uint8_t>(Next));
}

// Cleans up after the subphase being left, resets the state the subphases share, and starts the
// new one. Where powers have to decide, the usual pattern is to set the decider group, disable
// Done and turn the idle check on, so that Process can put the question. Where nobody has to, the
// next subphase is requested at once, and a chain of empty ones passes without any player acting.
// A call outside this phase is ignored.
void TPhaseDOW::ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries /*MajPow*/) {
  Session& session = CurrentSession();
  TKROVGame* gamePtr = session.Game();
  if (gamePtr == nullptr || gamePtr->Phase() != TPhase::pDeclareWar) return;
  TKROVGame& game = *gamePtr;
  const auto In = static_cast<TDOWSubPhase>(SubPhase);
  const DSP leaving = FCurrentSubPhase;
  if (leaving == DSP::DspUSEntry && MinorSurrendered && !session.control.CreatingNewGame) {
    DetermineSupply(session);
  }
  if (leaving == DSP::DspReserves || leaving == DSP::DspSetupAttackedMinor ||
      leaving == DSP::DspSetupAlignedMinor) {
    FreeSetupTray(session);
  }
  // The two set-up subphases share MinorsToSetup. Clearing it here leaves the later one with just
  // the minors that are aligned after this point.
  if (leaving == DSP::DspSetupAttackedMinor) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (TMajorCountry* power = DowMajor(session, static_cast<MC>(mc))) power->MinorsToSetup.reset();
    }
  }
  // Process tests this set before asking a player anything. Emptying it keeps the deciders of the
  // last subphase from acting in one that names none, such as US entry.
  game.NeedToDecideMajorPowers = 0;
  FCurrentSubPhase = In;
  Asking = false;
  DeclarationsRecorded = false;
  session.Shell().ShowPhase(true);
  switch (In) {
    case DSP::DspDOWMinor:
      MakeScenarioDeclarations(session, DSP::DspDOWMinor);
      if (DetermineDOWDeciders(session)) {
        SetDeciderGroup(session, game.NeedToDecideMajorPowers);
        EnableDone(session, false);
        SetIdleCheckOn(session);
      } else if (!(FirstTurnImpulse(session, 1) && session.setup.scenario == scBarbarossa &&
                   DowMode(session) == kDowInternet)) {
        // Barbarossa's first impulse in internet play is kept apart because Process asks for US
        // entry there too, from the majors' subphase. The flag tested in the next branch holds the
        // two to a single request.
        RequestSubPhase(session, DSP::DspUSEntry);
      } else if (!ScenarioDeclarationsRequested) {
        // The master's own subphase record came before its control step in
        // the majors' subphase asked for the recording: it asks now.
        ScenarioDeclarationsRequested = true;
        RequestSubPhase(session, DSP::DspUSEntry);
      }
      break;
    case DSP::DspUSEntry: {
      // Nothing to record: the master goes on at once when it sees every
      // declaration the phasing side may have made (its powers all play
      // here); otherwise the side's computer records its own and says Done.
      TMajorCountry* us = DowMajor(session, MC::mcUnitedStates);
      // DowKeep gathers the phasing powers that are not played on this computer, so 0 means that
      // all of them are here. Without internet play the question does not arise.
      const bool phasingHere =
          DowMode(session) != kDowInternet ||
          DowKeep(session, DowPhasingPowers(game), [](const TMajorCountry& p) { return !p.Local(); }) == 0;
      if (session.setup.scenario != scBarbarossa && us != nullptr &&
          us->AtWarWithAllUnconquered(false) && AllDeclarations().empty() && phasingHere) {
        RequestSubPhase(session, DSP::DspNeutralityPacts);
      } else {
        SetIdleCheckOn(session);
      }
      break;
    }
    case DSP::DspNeutralityPacts:
      if (DetermineDOWDeciders(session)) {
        SetDeciderGroup(session, game.NeedToDecideMajorPowers, DowMajor(session, FirstMP));
        EnableDone(session, false);
        SetIdleCheckOn(session);
      } else {
        RequestSubPhase(session, DSP::DspReserves);
      }
      break;
    case DSP::DspReserves:
      if (DetermineDOWDeciders(session)) {
        // Process asks about reserves only while the first flag is set and the second is not, and
        // turns both around as it asks. Setting them here, and again for each next power in
        // EndDOWDecision, gives each power one question.
        MayCallOutReserves = true;
        SettingUpReserves = false;
        SetDeciderGroup(session, game.NeedToDecideMajorPowers);
        EnableDone(session, false);
        SetIdleCheckOn(session);
      } else {
        RequestSubPhase(session, DSP::DspChooseAligner);
      }
      break;
    case DSP::DspChooseAligner:
      // Process sets this flag when it reports Done after the walk, so that Done is said once.
      SubPhaseEnded = false;
      if (DetermineDOWDeciders(session)) {
        NextDeclarationOnMinor(session, 0, nullptr);
      } else {
        RequestSubPhase(session, DSP::DspSetupAttackedMinor);
      }
      break;
    case DSP::DspSetupAttackedMinor:
    case DSP::DspSetupAlignedMinor:
      if (DetermineDOWDeciders(session)) {
        SetDeciderGroup(session, game.NeedToDecideMajorPowers);
        SetUpNextMinor(session);
      } else {
        // Attacked and aligned minors are set up by the same code and part only here: after the
        // attacked ones come the alignments, after the aligned ones the phase is over.
        RequestSubPhase(session, In == DSP::DspSetupAttackedMinor ? DSP::DspAlignMinor : DSP::DspDone);
      }
      break;
    case DSP::DspAlignMinor:
      // The walk over the declarations is finished by now, so both lists are emptied before the
      // phasing side aligns minors of its own choice.
      WarDeclarations.clear();
      LocalDeclarations.clear();
      game.AlignUsed.fill(false);
      if (DetermineDOWDeciders(session)) {
        SetDeciderGroup(session, game.NeedToDecideMajorPowers);
        EnableDone(session, false);
        SetIdleCheckOn(session);
      } else {
        RequestSubPhase(session, DSP::DspSetupAlignedMinor);
      }
      break;
    case DSP::DspDone:
      if (IsMasterComputer(session)) {
        Terminate(true);
      } else {
        SetIdleCheckOn(session);
      }
      break;
    default:
      SetIdleCheckOn(session);
      break;
  }
}

// The walk over the declarations on minor countries from index From: the
// next one not met before becomes current and its candidate decides alone;
// after the last, the power that aligned last is done on its computer.
void TPhaseDOW::NextDeclarationOnMinor(Session& session, std::int32_t From,
                                       TMajorCountry* Aligner) {
  TKROVGame& game = *session.Game();
  for (std::int32_t i = From; i < static_cast<std::int32_t>(WarDeclarations.size()); ++i) {
    const TWarDeclaration& d = WarDeclarations[static_cast<std::size_t>(i)];
    TGovernedArea* target = DowArea(session, d.OnC);
    if (target == nullptr || target->AsMajorCountry() != nullptr ||
        target->ControllingMajorPower() != nullptr) {
      continue;
    }
    // Several powers may have declared war on the same minor, and the question is put for the
    // first entry alone. If entries 1 and 3 name the same country, 3 is passed over.
    bool metBefore = false;
    for (std::int32_t k = 0; k < i; ++k) {
      metBefore = metBefore || WarDeclarations[static_cast<std::size_t>(k)].OnC == d.OnC;
    }
    if (metBefore) continue;
    CurrentDeclarationIndex = i;
    TargetCountry = d.OnC;
    // PossAlignerCount still points at the nearest candidate here, unless a refusal has already
    // counted it down.
    TMajorCountry* candidate = DowMajor(session, static_cast<MC>(d.PossAligners[d.PossAlignerCount]));
    game.NeedToDecideMajorPowers = MajorSetOf(candidate->Value);
    SetDeciderGroup(session, game.NeedToDecideMajorPowers, candidate);
    EnableDone(session, false);
    SetIdleCheckOn(session);
    return;
  }
  // Without a target Process stops asking, and the local decider reports Done instead.
  TargetCountry = kNoTargetCountry;
  // No aligner is passed when the walk starts or when it goes on after a surrender, and then the
  // next subphase is requested directly. Otherwise the last aligner becomes the sole decider, and
  // its Done ends the subphase through EndDOWDecision.
  if (Aligner == nullptr) {
    RequestSubPhase(session, DSP::DspSetupAttackedMinor);
    return;
  }
  game.NeedToDecideMajorPowers = MajorSetOf(Aligner->Value);
  SetDeciderGroup(session, game.NeedToDecideMajorPowers, Aligner);
  SetIdleCheckOn(session);
}

// Moves the walk on after the current minor has been aligned. The aligner is read from the
// candidate index of the current declaration, so the call must come before that index or
// CurrentDeclarationIndex changes. The message is for computers where the aligner is not played;
// its own player gave the answer and needs none.
void TPhaseDOW::DeclarationWalkAligned(Session& session) {
  if (FCurrentSubPhase != DSP::DspChooseAligner) return;
  const TWarDeclaration* current =
      CurrentDeclarationIndex < static_cast<std::int32_t>(WarDeclarations.size())
          ? &WarDeclarations[static_cast<std::size_t>(CurrentDeclarationIndex)]
          : nullptr;
  TMajorCountry* aligner =
      current != nullptr ? DowMajor(session, static_cast<MC>(current->PossAligners[current->PossAlignerCount]))
                         : nullptr;
  if (aligner != nullptr && !aligner->Local()) {
    const TGovernedArea* minor = DowArea(session, current->OnC);
    ShowInformativeMessage(session, "politics.minor_aligned",
                           DowFormat3("%s aligned %s.", aligner->Name(), minor->Name(), ""));
  }
  NextDeclarationOnMinor(session, CurrentDeclarationIndex + 1, aligner);
}

// Carries out a refusal: the next candidate is asked, or the minor surrenders to its declarer if
// none is left. A refusal counts only if it names the current target and comes from the candidate
// now being asked, so a stale one changes nothing.
void TPhaseDOW::DeclarationWalkRefused(Session& session, TMajorCountries Refuser,
                                       std::uint8_t Minor) {
  if (FCurrentSubPhase != DSP::DspChooseAligner || TargetCountry != Minor) return;
  TWarDeclaration& d = WarDeclarations[static_cast<std::size_t>(CurrentDeclarationIndex)];
  if (static_cast<MC>(d.PossAligners[d.PossAlignerCount]) != Refuser) return;
  TGovernedArea* minor = DowArea(session, Minor);
  const bool poland = session.countries->Is(minor, ncPoland);
  if (!poland && d.PossAlignerCount > 0) {
    // With three candidates the index starts at 2; refusals bring it to 1 and then to 0, and a
    // refusal at 0 leads to the surrender below.
    --d.PossAlignerCount;
    TMajorCountry* next = DowMajor(session, static_cast<MC>(d.PossAligners[d.PossAlignerCount]));
    TKROVGame& game = *session.Game();
    game.NeedToDecideMajorPowers = MajorSetOf(next->Value);
    SetDeciderGroup(session, game.NeedToDecideMajorPowers, next);
    // The next candidate answers the question first: Done waits for it.
    EnableDone(session, false);
    SetIdleCheckOn(session);
    return;
  }
  TMajorCountry* declarer = DowArea(session, d.ByC)->AsMajorCountry();
  ShowInformativeMessage(session, "politics.minor_surrendered",
                         DowFormat3("%s surrendered to %s (%s is incompletely conquered).",
                                 minor->Name(), declarer->Name(), minor->Name()));
  declarer->ConquerCountry(*minor, false, true, false, false);
  MinorSurrendered = true;
  NextDeclarationOnMinor(session, CurrentDeclarationIndex + 1, nullptr);
}

// Puts the alignment question to the candidate and turns the answer into a record. The walk is not
// advanced here: after a No, ApplyRejectAlignment calls DeclarationWalkRefused when the record
// takes effect.
void TPhaseDOW::AskAlignMinor(Session& session) {
  if (WarDeclarations.empty()) {
    RequestSubPhase(session, DSP::DspSetupAttackedMinor);
    return;
  }
  const TWarDeclaration& d = WarDeclarations[static_cast<std::size_t>(CurrentDeclarationIndex)];
  TMajorCountry* candidate = DowMajor(session, static_cast<MC>(d.PossAligners[d.PossAlignerCount]));
  TGovernedArea* minor = DowArea(session, d.OnC);
  if (candidate == nullptr || minor == nullptr) return;
  const bool poland = session.countries->Is(minor, ncPoland);
  // CandidateAligners gives Poland one candidate at most, so a refusal there is final, as it is
  // for index 0. The player is then told that a No means surrender.
  const bool last = poland || d.PossAlignerCount == 0;
  // A mend: the minor's name fills the last place as the others do.
  const std::string question =
      last ? DowFormat3("Align %s to %s?  If you do not, %s will automatically surrender.",
                     minor->Name(), candidate->Name(), minor->Name())
           : DowFormat3("Align %s to %s?", minor->Name(), candidate->Name(), "");
  bool answered = false;
  bool yes = false;
  // Process returns early while this is set, so the same question is not opened again during the
  // wait.
  Asking = true;
  WaitForYesNoAnswer(session, answered, yes, "politics.align_attacked_minor", question);
  Asking = false;
  // The game may have moved on while the question stood open. The answer counts only if phase,
  // subphase and target are still those it was asked for.
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pDeclareWar ||
      FCurrentSubPhase != DSP::DspChooseAligner || TargetCountry != d.OnC) {
    return;
  }
  if (yes) {
    if (DowMode(session) == kDowInternet) ResumeGameControl(session, true);
    TRL_AMin record;
    record.CNum = static_cast<std::uint8_t>(candidate->ID);
    record.CNum2 = d.OnC;
    record.CNum3 = d.ByC;
    // Marks the alignment as an answer within the walk; HandlePendingRumaniaQuestions makes the
    // same kind of record with false.
    record.InDeclarationWalk = true;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
    return;
  }
  TRL_RejA record;
  record.CNum = static_cast<std::uint8_t>(candidate->ID);
  record.CNum2 = d.OnC;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void TPhaseDOW::AskCallOutReserves(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* power = game.LocalMajorPower();
  // The question is put only where a Yes can change something: a reserve
  // is due to leave the future force pool, or the set-up tray would hold
  // some of the power's units. Otherwise the power is done as after a No
  // (a power at war was asked in every impulse, to no end).
  if (power == nullptr || !power->HasReserves() ||
      (!power->HasReservesDue() && !TrayStackHoldsUnitsOf(session, *power)) ||
      !AskNoYes(session, "politics.call_out_reserves",
                DowFormat3("Call out the reserves (%s)?", power->Name(), "", ""))) {
    MajorPowerDone(session);
    return;
  }
  // The move is made directly on this computer, and the record that follows is made unapplied so
  // that it does not happen here a second time.
  power->MoveReservesFromFutureForcePool();
  {
    TRL_CRes record;
    record.CNum = static_cast<std::uint8_t>(power->ID);
    MakeGRLRecordUnapplied(session, record, TGRLTransaction::New, true);
  }
  // Reserves that remain after the move are offered in the tray, and Done is then left to the
  // player. An empty tray finishes the power at once, since there would be nothing to place.
  if (power->HasReserves()) {
    ShowSetupTray(session);
    if (DowTrayHoldsNothing(session)) {
      MajorPowerDone(session);
      return;
    }
    EnableDone(session, game.LocalDeciding);
    return;
  }
  ShowInformativeMessage(session, "politics.reserves_moved", "Reserve units moved into Force Pool.");
  MajorPowerDone(session);
}

// The local power's next minor to set up (first in table order) shows in
// the tray; a power with none is done.
void TPhaseDOW::SetUpNextMinor(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* local = game.LocalMajorPower();
  // On a computer whose own power is not deciding there is nothing to show, so it waits.
  if (local == nullptr || !game.LocalDeciding ||
      !InMajorSet(game.NeedToDecideMajorPowers, local->Value)) {
    SetIdleCheckOn(session);
    return;
  }
  for (std::size_t id = 0; id < local->MinorsToSetup.size(); ++id) {
    if (local->MinorsToSetup.test(id)) {
      // TerminateMajorPower uses this number to take the minor off the list, so it must be set
      // before any Done for it. With minors 12 and 30 waiting, 12 is shown first and 30 after the
      // Done for 12.
      local->MinorBeingSetup = static_cast<std::uint8_t>(id);
      ShowSetupTray(session);
      if (DowTrayHoldsNothing(session)) {
        MajorPowerDone(session);
        return;
      }
      EnableDoneConditionally(session);
      return;
    }
  }
  MajorPowerDone(session);
}

// Does what the current subphase still needs from this computer, then returns. It is built to be
// called again and again: Asking, MayCallOutReserves, SubPhaseEnded and the recording flags keep a
// question, a record or a Done from being made twice. While the phase is changing or the game is
// closing it does nothing.
void TPhaseDOW::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pDeclareWar || game->PhaseChanging ||
      session.control.ClosingGame) {
    return;
  }
  const TScenarioType scenario = session.setup.scenario;
  TMajorCountry* local = game->LocalMajorPower();
  const bool localDecides = local != nullptr && game->LocalDeciding &&
                            InMajorSet(game->NeedToDecideMajorPowers, local->Value);
  switch (FCurrentSubPhase) {
    case DSP::DspDOWMajor: {
      bool skips = false;
      const auto due = ScenarioDeclarations(session, DSP::DspDOWMajor, skips);
      // The scenario's own declarations were made as the phase began, on
      // every computer alike; the master goes on to their recording once.
      const bool made =
          !due.empty() && !WarDeclarations.empty() && WarDeclarations.front().AutomaticDOW;
      // Both conditions are needed. Japan's declaration in Fascist Tide is made by the scenario
      // too but leaves skips false, so there the players still get their dialog.
      if (made && skips) {
        if (!ScenarioDeclarationsRequested) {
          ScenarioDeclarationsRequested = true;
          RequestSubPhase(session, DSP::DspUSEntry);
        }
        return;
      }
      // Asking covers the whole dialog call, so a Process call made while the dialog is open does
      // not open a second one.
      if (localDecides && !Asking) {
        Asking = true;
        OpenPhaseDialog(session, TPhase::pDeclareWar);
        Asking = false;
      }
      return;
    }
    case DSP::DspDOWMinor: {
      // The opening declaration on Poland came with the subphase; its
      // recording follows.
      if ((scenario == scFascistTide || scenario == scGlobalWar) && FirstTurnImpulse(session, 1)) {
        return;
      }
      // Handled before the dialog and without looking at localDecides, since these matters are
      // Germany's even when it has no declaration to decide.
      if (local != nullptr && local->Value == MC::mcGermany) HandlePendingRumaniaQuestions(session);
      if (localDecides && !Asking) {
        Asking = true;
        OpenPhaseDialog(session, TPhase::pDeclareWar);
        Asking = false;
      }
      return;
    }
    case DSP::DspUSEntry:
      // No deciders are set in this subphase, so localDecides is no guide; RecordDeclarations
      // tests for itself whether this computer has something to do.
      RecordDeclarations(session);
      return;
    case DSP::DspNeutralityPacts:
    case DSP::DspAlignMinor:
      if (localDecides && !Asking) {
        Asking = true;
        OpenPhaseDialog(session, TPhase::pDeclareWar);
        Asking = false;
      }
      return;
    case DSP::DspReserves:
      if (MayCallOutReserves && !SettingUpReserves && localDecides) {
        MayCallOutReserves = false;
        SettingUpReserves = true;
        AskCallOutReserves(session);
      }
      return;
    case DSP::DspChooseAligner:
      if (!localDecides || Asking) return;
      // With a target the candidate is asked, and the idle check goes off so that the question is
      // not raised again. Without one the walk is over, and the power that aligned last reports
      // Done.
      if (TargetCountry != kNoTargetCountry) {
        SetIdleCheckOff(session);
        AskAlignMinor(session);
      } else if (!SubPhaseEnded) {
        SubPhaseEnded = true;
        MajorPowerDone(session);
      }
      return;
    default:
      return;
  }
}

// On a computer of the phasing side: this computer's declarations and the
// table's ones not yet carried out (the scenario's, a denied claim's) are recorded, the last first, and
// the computer is done with the subphase.
std::vector<std::pair<std::uint8_t, std::uint8_t>> TPhaseDOW::ScenarioDeclarations(
    Session& session, TDOWSubPhase Sub, bool& Skips) const {
  // Gives the pairs of declarer and target that the scenario prescribes for this impulse, or none.
  // Skips comes back true where they take the place of the players' choice. The relations are
  // tested each time, so once a war has broken out its pairs are no longer returned.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> made;
  Skips = false;
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries) return made;
  const TScenarioType scenario = session.setup.scenario;
  const bool fascistOrGlobal = scenario == scFascistTide || scenario == scGlobalWar;
  const auto id = [&](MC mc) { return static_cast<std::uint8_t>(DowMajor(session, mc)->ID); };
  const auto atWar = [&](MC a, MC b) {
    const TMajorCountry* x = DowMajor(session, a);
    const TMajorCountry* y = DowMajor(session, b);
    // A missing power counts as at war, which suppresses the declaration altogether.
    return x == nullptr || y == nullptr || x->GetRelations(y->ID) == TRelations::crWar;
  };
  if (Sub == DSP::DspDOWMajor) {
    if (fascistOrGlobal && FirstTurnImpulse(session, 2) && !atWar(MC::mcCommonwealth, MC::mcGermany)) {
      Skips = true;
      // The two declare together, and RecordDeclarations later takes the chit draw from the
      // Commonwealth's declaration because France's is in the list as well.
      made = {{id(MC::mcCommonwealth), id(MC::mcGermany)}, {id(MC::mcFrance), id(MC::mcGermany)}};
    } else if (scenario == scBarbarossa && FirstTurnImpulse(session, 1) && !atWar(MC::mcGermany, MC::mcUSSR)) {
      Skips = true;
      made = {{id(MC::mcGermany), id(MC::mcUSSR)}, {id(MC::mcItaly), id(MC::mcUSSR)}};
    } else if (scenario == scFascistTide && game->Turn() == TTurn::tNovDec && game->Year() == 1941 &&
               (game->Impulse() == 1 || game->Impulse() == 2) && game->FPhasingSide == TSides::sdAxis &&
               !atWar(MC::mcJapan, MC::mcUnitedStates)) {
      // Skips stays false here, so the Axis powers may still add declarations of their own in the
      // same impulse.
      made = {{id(MC::mcJapan), id(MC::mcUnitedStates)}};
    }
  } else if (Sub == DSP::DspDOWMinor && fascistOrGlobal && FirstTurnImpulse(session, 1)) {
    const TGovernedArea* poland = session.countries->Named(ncPoland);
    const TMajorCountry* germany = DowMajor(session, MC::mcGermany);
    // Poland is attacked only while Germany is still neutral towards it and it has not been
    // conquered.
    if (poland != nullptr && germany != nullptr && germany->GetRelations(poland->ID) == TRelations::crNeutral &&
        !poland->Conquered()) {
      Skips = true;
      made = {{id(MC::mcGermany), static_cast<std::uint8_t>(poland->ID)}};
    }
  }
  return made;
}

void TPhaseDOW::MakeScenarioDeclarations(Session& session, TDOWSubPhase Sub) {
  // Called on entry to both declaration subphases. A table that already holds entries is left
  // alone, so the second call cannot add to what the majors' subphase produced. The new entries go
  // straight into the table without a record; RecordDeclarations makes the records later.
  if (!WarDeclarations.empty()) return;
  bool skips = false;
  for (const auto& [by, on] : ScenarioDeclarations(session, Sub, skips)) {
    TWarDeclaration d;
    d.ByC = by;
    d.OnC = on;
    d.AutomaticDOW = true;
    d.USE_Chit_Draw = true;
    WarDeclarations.push_back(d);
  }
}

// Gathers what still has to be carried out, settles which declarations draw chits, records them
// and reports Done. It runs during US entry and draws on both the shared table and this computer's
// own list.
void TPhaseDOW::RecordDeclarations(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* local = game.LocalMajorPower();
  // The first flag stops a call that comes in while the records are being made. The second stops a
  // repeat within the same subphase, and ChangeSubPhase clears it.
  if (RecordingDeclarations || DeclarationsRecorded || local == nullptr) return;
  // In internet play the phasing side alone makes these records. In the other modes a computer
  // that is not the master takes part only if it has declarations of its own.
  if (DowMode(session) == kDowInternet && local->Side() != game.FPhasingSide) return;
  if (!IsMasterComputer(session) && LocalDeclarations.empty() &&
      DowMode(session) != kDowInternet) {
    return;
  }
  RecordingDeclarations = true;
  SetIdleCheckOff(session);
  std::vector<TWarDeclaration> all;
  for (const TWarDeclaration& d : WarDeclarations) {
    const TGovernedArea* byArea = DowArea(session, d.ByC);
    const TMajorCountry* by = byArea != nullptr ? byArea->AsMajorCountry() : nullptr;
    // A table entry whose war is already on has been carried out before, so recording it again
    // would repeat it.
    if (by != nullptr && by->GetRelations(d.OnC) != TRelations::crWar) {
      all.push_back(d);
    }
  }
  all.insert(all.end(), LocalDeclarations.begin(), LocalDeclarations.end());
  const auto has = [&](std::uint8_t by, std::uint8_t on) {
    return std::any_of(all.begin(), all.end(),
                       [&](const TWarDeclaration& d) { return DowSameDeclaration(d, by, on); });
  };
  const auto id = [&](MC mc) {
    const TMajorCountry* p = DowMajor(session, mc);
    return static_cast<std::uint8_t>(p != nullptr ? p->ID : kNoTargetCountry);
  };
  // The second of two powers declaring together draws no entry markers.
  for (TWarDeclaration& d : all) {
    // The first two arguments name the declaration that loses its draw, the last two the partner
    // that must also be in the list. Italy on the USSR loses its draw when Germany declares on the
    // USSR too, but keeps it when Italy declares alone. The order of the list does not matter,
    // since has ignores the flags.
    const auto pair = [&](MC by, MC on, MC partnerBy, MC partnerOn) {
      return d.ByC == id(by) && d.OnC == id(on) && has(id(partnerBy), id(partnerOn));
    };
    if (pair(MC::mcItaly, MC::mcCommonwealth, MC::mcItaly, MC::mcFrance) ||
        pair(MC::mcItaly, MC::mcUnitedStates, MC::mcGermany, MC::mcUnitedStates) ||
        pair(MC::mcItaly, MC::mcChina, MC::mcGermany, MC::mcChina) ||
        pair(MC::mcItaly, MC::mcUSSR, MC::mcGermany, MC::mcUSSR) ||
        pair(MC::mcCommonwealth, MC::mcGermany, MC::mcFrance, MC::mcGermany) ||
        pair(MC::mcCommonwealth, MC::mcItaly, MC::mcFrance, MC::mcItaly) ||
        pair(MC::mcCommonwealth, MC::mcJapan, MC::mcFrance, MC::mcJapan) ||
        pair(MC::mcUSSR, MC::mcGermany, MC::mcUSSR, MC::mcItaly)) {
      d.USE_Chit_Draw = false;
    }
  }
  // Recorded declarations find their place in WarDeclarations, and AllDeclarations joins both
  // lists, so copies kept here would be listed twice.
  LocalDeclarations.clear();
  // The loop runs over the copy because WarDeclarations can grow while the records are made. Going
  // backwards fits the insertion in AddRecordedWarDeclaration, which restores the order.
  for (auto it = all.rbegin(); it != all.rend(); ++it) RecordWarDeclaration(session, *it);
  RecordingDeclarations = false;
  if (DowMode(session) == kDowInternet || IsMasterComputer(session) || !all.empty()) {
    DeclarationsRecorded = true;
    MajorPowerDone(session);
  }
}

// Settles one pending matter per call, the alignment before the claims, and returns true when it
// has made a record. Each flag is cleared before its record is made, so the next call does not
// raise the same matter again.
bool HandlePendingRumaniaQuestions(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* germany = DowMajor(session, MC::mcGermany);
  TGovernedArea* rumania = session.countries->Named(ncRumania);
  if (germany == nullptr || rumania == nullptr) return false;
  if (game.RumaniaAlignsPending) {
    ShowInformativeMessage(session, "politics.rumania_aligns",
                           "Rumania aligns with Germany as a full Axis ally.");
    game.RumaniaAlignsPending = false;
    TRL_AMin record;
    record.CNum = static_cast<std::uint8_t>(germany->ID);
    record.CNum2 = static_cast<std::uint8_t>(rumania->ID);
    record.InDeclarationWalk = false;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
    return true;
  }
  if (game.HungaryBulgariaClaimsPending) {
    bool answered = false;
    bool yes = false;
    WaitForYesNoAnswer(session, answered, yes, "politics.hungary_bulgaria_claims",
                       "Allow the Bulgarian claim to South Dobruja and the Hungarian claim to "
                       "Transylvania (Germany)?  See the rules on territorial claims for details.");
    game.HungaryBulgariaClaimsPending = false;
    TRL_ClHB record;
    record.Allow = yes;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
    return true;
  }
  return false;
}

// The target decides the kind of record. Only the one for majors carries the chit draw, so
// USE_Chit_Draw is not passed on for a declaration on a minor.
void RecordWarDeclaration(Session& session, const TWarDeclaration& Declaration) {
  if (DowIsMajor(session, Declaration.OnC)) {
    TRL_DOWP record;
    record.CNum = Declaration.ByC;
    record.CNum2 = Declaration.OnC;
    record.Flag = Declaration.AutomaticDOW;
    record.Drawing_A_Chit = Declaration.USE_Chit_Draw;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  } else {
    TRL_DOWC record;
    record.CNum = Declaration.ByC;
    record.CNum2 = Declaration.OnC;
    record.Flag = Declaration.AutomaticDOW;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
}

void AddRecordedWarDeclaration(Session& session, TCountryID Declarer, TCountryID Target,
                               bool Automatic, bool ChitDraw) {
  // The phase empties its table as it begins.
  TPhaseDOW* phase = DeclareWarPhase(session);
  if (phase == nullptr) return;
  const auto by = static_cast<std::uint8_t>(Declarer);
  const auto on = static_cast<std::uint8_t>(Target);
  // The scenario's entries are already in the table when they are recorded, so the same pair is
  // ignored instead of being entered twice.
  for (const TWarDeclaration& d : phase->WarDeclarations) {
    if (DowSameDeclaration(d, by, on)) return;
  }
  TWarDeclaration d;
  d.ByC = by;
  d.OnC = on;
  d.AutomaticDOW = Automatic;
  d.USE_Chit_Draw = ChitDraw;
  // The records come the last first: each goes before the ones recorded
  // before it, after the scenario's own, so the table keeps the order in
  // which the players declared.
  auto at = phase->WarDeclarations.begin();
  while (at != phase->WarDeclarations.end() && at->AutomaticDOW) ++at;
  // With a scenario entry S and players declaring A and then B, B is recorded first and gives S,
  // B; A then goes in front of it and gives S, A, B. The aligner walk depends on these positions.
  phase->WarDeclarations.insert(at, d);
}

// Looks through the shared table and the local list; false means that the pair was already
// declared and nothing was added. The new entry stays on this computer until RecordDeclarations
// takes it up.
bool TPhaseDOW::AddLocalDeclaration(std::uint8_t ByC, std::uint8_t OnC) {
  for (const TWarDeclaration& d : AllDeclarations()) {
    if (DowSameDeclaration(d, ByC, OnC)) return false;
  }
  TWarDeclaration d;
  d.ByC = ByC;
  d.OnC = OnC;
  d.USE_Chit_Draw = true;
  LocalDeclarations.push_back(d);
  return true;
}

// Returns a copy, the table's entries first and then the local ones, so changing the result does
// not change the phase.
std::vector<TWarDeclaration> TPhaseDOW::AllDeclarations() const {
  std::vector<TWarDeclaration> all = WarDeclarations;
  all.insert(all.end(), LocalDeclarations.begin(), LocalDeclarations.end());
  return all;
}

// Checks only that the record names a major power and a minor country, with CNum the refuser and
// CNum2 the minor, as AskAlignMinor fills them. Whether the refusal is still current is left to
// DeclarationWalkRefused.
void ApplyRejectAlignment(Session& session, const TRL_RejA& record) {
  TPhaseDOW* phase = DeclareWarPhase(session);
  const TGovernedArea* refuser = DowArea(session, record.CNum);
  const TMajorCountry* power = refuser != nullptr ? refuser->AsMajorCountry() : nullptr;
  const TGovernedArea* minor = DowArea(session, record.CNum2);
  if (phase == nullptr || power == nullptr || minor == nullptr ||
      minor->AsMajorCountry() != nullptr) {
    session.Trace().Line("[UseGRL]: RejA names no major power and minor country");
    return;
  }
  phase->DeclarationWalkRefused(session, power->Value, record.CNum2);
}

// Decides what follows once MajPow is done. If others still have to finish, this computer waits;
// if all are done, Next is requested. Otherwise the next power takes over here, or, when no local
// one is left outside hot seat play, this computer stops deciding.
void TPhaseDOW::EndDOWDecision(Session& session, TMajorCountries MajPow, TDOWSubPhase Next) {
  TKROVGame& game = *session.Game();
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) {
    SetIdleCheckOn(session);
    return;
  }
  if (next.AllDone) {
    game.LocalDeciding = false;
    EnableDone(session, false);
    RequestSubPhase(session, Next);
    return;
  }
  TMajorCountry* nextPower = DowMajor(session, next.NextMP);
  const bool setup = FCurrentSubPhase == DSP::DspReserves ||
                     FCurrentSubPhase == DSP::DspSetupAttackedMinor ||
                     FCurrentSubPhase == DSP::DspSetupAlignedMinor;
  if (next.NoLocalLeft) {
    // In hot seat play the next power sits at the same computer, so it becomes the local one and
    // its reserves question or first minor is prepared at once. In the other modes it decides
    // elsewhere.
    if (DowMode(session) == kDowHotSeat) {
      ChangeLocalMajorPower(session, nextPower);
      if (setup) {
        if (FCurrentSubPhase == DSP::DspReserves) {
          MayCallOutReserves = true;
          SettingUpReserves = false;
        } else {
          SetUpNextMinor(session);
          return;
        }
      }
    } else {
      game.LocalDeciding = false;
      EnableDone(session, false);
    }
    SetIdleCheckOn(session);
    return;
  }
  ChangeLocalMajorPower(session, nextPower);
  if (FCurrentSubPhase == DSP::DspReserves) {
    MayCallOutReserves = true;
    SettingUpReserves = false;
  } else if (setup) {
    SetUpNextMinor(session);
    return;
  } else {
    EnableDone(session, false);
  }
  SetIdleCheckOn(session);
}

// Takes a power's Done. Each case names the subphase that follows when no decider is left, and
// ChangeSubPhase names the same successors for subphases without deciders, so a change to the
// order has to be made in both.
void TPhaseDOW::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pDeclareWar) return;
  switch (FCurrentSubPhase) {
    case DSP::DspDOWMajor:
      EndDOWDecision(session, MajPow, DSP::DspDOWMinor);
      return;
    case DSP::DspDOWMinor:
      EndDOWDecision(session, MajPow, DSP::DspUSEntry);
      return;
    case DSP::DspUSEntry:
      // US entry has no group of deciders, so a single Done ends it without going through
      // EndDOWDecision.
      game->LocalDeciding = false;
      EnableDone(session, false);
      RecordingDeclarations = false;
      RequestSubPhase(session, DSP::DspNeutralityPacts);
      return;
    case DSP::DspNeutralityPacts:
      EndDOWDecision(session, MajPow, DSP::DspReserves);
      return;
    case DSP::DspReserves:
      if (TMajorCountry* power = DowMajor(session, MajPow); power != nullptr && power->Local()) {
        FreeSetupTray(session);
      }
      EndDOWDecision(session, MajPow, DSP::DspChooseAligner);
      return;
    case DSP::DspChooseAligner:
      EndDOWDecision(session, MajPow, DSP::DspSetupAttackedMinor);
      return;
    case DSP::DspSetupAttackedMinor:
    case DSP::DspSetupAlignedMinor: {
      TMajorCountry* power = DowMajor(session, MajPow);
      if (power == nullptr) return;
      if (power->Local()) FreeSetupTray(session);
      // Every computer takes the minor off the power's list alike.
      if (power->MinorBeingSetup != kNoCountryID) {
        power->MinorsToSetup.reset(power->MinorBeingSetup);
        power->MinorBeingSetup = kNoCountryID;
      } else {
        power->MinorsToSetup.reset();
      }
      if (power->MinorsToSetup.any()) {
        // Further minors are waiting, so the power is put back among the deciders and goes on with
        // the next one; EndDOWDecision is reached only when its list is empty.
        game->NeedToDecideMajorPowers |= MajorSetOf(MajPow);
        if (power->Local()) {
          SetUpNextMinor(session);
        } else {
          SetIdleCheckOn(session);
        }
        return;
      }
      EndDOWDecision(session, MajPow, FCurrentSubPhase == DSP::DspSetupAttackedMinor
                                          ? DSP::DspAlignMinor
                                          : DSP::DspDone);
      return;
    }
    case DSP::DspAlignMinor:
      EndDOWDecision(session, MajPow, DSP::DspSetupAlignedMinor);
      return;
    default:
      SetIdleCheckOn(session);
      return;
  }
}

void TPhaseDOW::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  // If the phase cannot be left, nothing below happens: the deciders stay as they are and no
  // successor is set pending.
  if (!LeavePhase(session)) return;
  TKROVGame& game = *session.Game();
  game.ModelessFormActive = 0;
  game.NeedToDecideMajorPowers = 0;
  SetSuccessorPending(session);
}

// Adds the state that computers in the same game should share. LocalDeclarations and flags such as
// Asking are left out because they rightly differ from one computer to another. Values go in by
// position, so the order and widths here must be the same on all computers being compared.
void TPhaseDOW::Digest(TStateDigest& digest) const {
  digest.AddEnum(FCurrentSubPhase);
  digest.Add(WarDeclarations.size(), 4);
  for (const TWarDeclaration& d : WarDeclarations) {
    digest.Add(d.ByC, 1);
    digest.Add(d.OnC, 1);
    digest.AddBool(d.AutomaticDOW);
    digest.AddBool(d.USE_Chit_Draw);
    digest.Add(d.PossAlignerCount, 1);
    for (std::uint8_t a : d.PossAligners) digest.Add(a, 1);
  }
  for (bool flag : Flags) digest.AddBool(flag);
  digest.Add(TargetCountry, 1);
  digest.Add(static_cast<std::uint32_t>(CurrentDeclarationIndex), 4);
  digest.AddBool(MinorSurrendered);
}

}  // namespace veltrana
