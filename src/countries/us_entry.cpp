/*
 * Keeps the United States entry state of a session and answers questions about it. The session
 * owns one TUSEntry, reached through USEntry, which callers here test for null. The options chosen
 * live in the political state; SetUSEntryOptionFlags derives the entry flags from them, and
 * NewTurnPolitics clears what lasts one turn. The adapter from MakeUSEntryOptions reads both
 * places for other rules. Digest feeds the shared state to a TStateDigest in a fixed order.
 */
#include "countries/us_entry.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_option_rules.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/scenario_data.h"

namespace veltrana {

// The usetAll case leaves the switch, so it shares the final return with a value outside the enum.
std::string_view USEntryTargetText(TUSEntryTarget Target) {
  switch (Target) {
    case TUSEntryTarget::usetGermanyItaly:
      return "Ge/It";
    case TUSEntryTarget::usetJapan:
      return "Ja";
    case TUSEntryTarget::usetAll:
      break;
  }
  return "All";
}

// Only two sides have a counter; usetAll has ordinal 2 and would index past the end of the array.
void TUSEntry::ExtraChitAction(TUSEntryTarget Target) {
  if (Target == TUSEntryTarget::usetAll) return;
  ++ExtraChits[static_cast<std::size_t>(Target)];
}

// Order and byte widths are part of the result, so a change here must reach every computer that
// compares digests. RollingTension is left out because it is not game state.
void TUSEntry::Digest(TStateDigest& d) const {
  for (const auto* pools : {&EntryPool, &TensionPool}) {
    for (const TEntryPool& pool : *pools) {
      // The count goes in before the markers so that the borders between pools matter: pools {1,
      // 2} and {3} digest differently from {1} and {2, 3}.
      d.Add(static_cast<std::uint64_t>(pool.Count()), 2);
      for (std::uint8_t value : pool.Items()) d.Add(value, 1);
    }
  }
  d.Add(ExtraChits[0], 1);
  d.Add(ExtraChits[1], 1);
  for (bool flag : {GearUpThisTurn, CWReinforcesPacific, USReinforcesGuam, USReinforcesPhilippines,
                    CWReinforcesNEI, BurmaRoadClosedByJapan, PendingRoll.Set, ActionTask.Open,
                    ActionTask.Pools.Optional}) {
    d.AddBool(flag);
  }
  d.Add(PendingRoll.Action, 1);
  d.Add(PendingRoll.Roll, 1);
  d.AddBool(PendingPick.Set);
  d.Add(PendingPick.Action, 1);
  d.Add(PendingPick.Roll, 1);
  const TEntryPoolTask& t = ActionTask.Pools;
  d.Add(t.OriginalLegalMoves, 2);
  d.Add(t.LegalMoves, 2);
  // A budget is signed; the cast hands over its 32-bit pattern, without sign extension to a wider
  // type.
  d.Add(static_cast<std::uint32_t>(t.TotalMoves), 4);
  d.Add(static_cast<std::uint32_t>(t.TotalMovesG), 4);
  d.Add(static_cast<std::uint32_t>(t.TotalMovesJ), 4);
  d.Add(t.DrawYear, 2);
  // The local major power to come back to is each computer's own.
  d.Add(ActionTask.SavedDeciderGroup, 2);
  d.Add(static_cast<std::uint64_t>(WaitingTasks.size()), 2);
  // The tasks enter in queue order, so the same tasks waiting in another order give another
  // digest.
  for (const TUSEntryWaitingTask& w : WaitingTasks) {
    d.AddBool(w.NeedsRoll);
    d.Add(w.Option, 1);
    d.Add(static_cast<std::uint8_t>(w.Side), 1);
    d.Add(w.Pools.LegalMoves, 2);
    d.Add(static_cast<std::uint32_t>(w.Pools.TotalMoves), 4);
    d.Add(static_cast<std::uint32_t>(w.Pools.TotalMovesG), 4);
    d.Add(static_cast<std::uint32_t>(w.Pools.TotalMovesJ), 4);
    d.AddBool(w.Pools.Optional);
  }
  d.Add(WaitingSavedDeciderGroup, 2);
  d.Add(WaitingSavedPhase, 1);
}

TUSEntry* USEntry(Session& session) {
  return session.usEntry.get();
}

const TUSEntry* USEntry(const Session& session) {
  return session.usEntry.get();
}

// An entry object already present is destroyed by the assignment, so pointers obtained from
// USEntry before this call must not be used afterwards.
void CreateUSEntry(Session& session) {
  session.usEntry = std::make_unique<TUSEntry>();
}

void FreeUSEntry(Session& session) {
  session.usEntry.reset();
}

// Weights a side's pool by scenario. With own markers summing to 5 and the partner's to 4, the
// usual result is (15 + 4 + 1) / 2 = 10, which is 9.5 rounded up; in the two doubled scenarios it
// is 10 from 2 * 5. Without an entry object, or for usetAll, the result is 0.
std::int32_t USEntryPoolTotal(const Session& session, TUSEntryTarget Side, bool Tension) {
  const TUSEntry* entry = USEntry(session);
  if (entry == nullptr || Side == TUSEntryTarget::usetAll) return 0;
  const auto& pools = Tension ? entry->TensionPool : entry->EntryPool;
  const std::size_t own = static_cast<std::size_t>(Side);
  const std::int32_t sum = pools[own].Total();
  using enum TScenarioType;
  const TScenarioType scenario = session.setup.scenario;
  // Tested before FreeingGame, so these scenarios double the sum even while the game is being
  // freed.
  if (scenario == scFascistTide || scenario == scDayOfInfamy) return 2 * sum;
  if (session.control.FreeingGame) return sum;
  // RoundHalfUp(1.5 own + 0.5 partner), in whole numbers.
  return (3 * sum + pools[1 - own].Total() + 1) / 2;
}

// The four reinforcement flags are only ever switched on here, because the old value is ORed in.
// Gear-up is assigned outright, so a call also clears it when this turn's choices lack it.
void SetUSEntryOptionFlags(Session& session) {
  TUSEntry* entry = USEntry(session);
  if (entry == nullptr || session.Game() == nullptr) return;
  const TPoliticalState& p = Politics(session);
  const auto chosen = [&p](TUSEntryOption Option) {
    return (p.OptionsChosen & USEntryOptionBit(Option)) != 0;
  };
  using enum TUSEntryOption;
  entry->CWReinforcesPacific = entry->CWReinforcesPacific || chosen(useReinforcePacific);
  entry->USReinforcesGuam = entry->USReinforcesGuam || chosen(useReinforceGuam);
  entry->USReinforcesPhilippines =
      entry->USReinforcesPhilippines || chosen(useReinforcePhilippines);
  entry->CWReinforcesNEI = entry->CWReinforcesNEI || chosen(useReinforceNEI);
  entry->GearUpThisTurn = (p.OptionsChosenThisTurn & USEntryOptionBit(useGearUp)) != 0;
}

void NewTurnPolitics(Session& session, std::uint8_t NewTurn) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TPoliticalState& p = game->Political;
  p.TurnDeclarationSet.reset();
  p.OptionsChosenThisTurn = 0;
  game->EntryChitsG = 0;
  game->EntryChitsJ = 0;
  // The game can exist without an entry object, so this part of the reset is conditional.
  if (TUSEntry* entry = USEntry(session)) entry->GearUpThisTurn = false;
  if (p.WarAppropriationsPassed && static_cast<std::uint8_t>(p.WarAppropriationsTurn) == NewTurn) {
    ++p.WarAppropriationsYears;
  }
}

namespace {

// Holds a reference to the session and looks everything up at each call, so answers follow later
// changes. The session must outlive the object.
class TGameUSEntryOptions : public TUSEntryOptions {
 public:
  explicit TGameUSEntryOptions(Session& session) : FSession(session) {}
  bool OptionChosen(TUSEntryOption Option) const override {
    return FSession.Game() != nullptr &&
           (Politics(FSession).OptionsChosen & USEntryOptionBit(Option)) != 0;
  }
  // Differs from OptionChosen for the options listed: their effect is read from its own flag,
  // which can stay set when the option's bit is not. Other options fall back to the bit.
  bool OptionTaken(TUSEntryOption Option) const override {
    const TUSEntry* e = USEntry(FSession);
    if (e == nullptr || FSession.Game() == nullptr) return false;
    switch (Option) {
      case TUSEntryOption::useReinforcePacific:
        return e->CWReinforcesPacific;
      case TUSEntryOption::useReinforceGuam:
        return e->USReinforcesGuam;
      case TUSEntryOption::useReinforcePhilippines:
        return e->USReinforcesPhilippines;
      case TUSEntryOption::useReinforceNEI:
        return e->CWReinforcesNEI;
      case TUSEntryOption::useOccupyNorthernIreland:
        return Politics(FSession).USOccupiedNorthernIreland;
      default:
        return OptionChosen(Option);
    }
  }
  void TakeOption(TUSEntryOption Option) override { ChooseOption(FSession, Option); }

 private:
  Session& FSession;
};

}  // namespace

std::unique_ptr<TUSEntryOptions> MakeUSEntryOptions(Session& session) {
  return std::make_unique<TGameUSEntryOptions>(session);
}

namespace {

// Dereferences session.countries without a test; callers go through LegalUS first, which returns
// null when there are no countries. A power already at war with the United States no longer
// counts, since its relation is not neutral.
bool PossibleUSEnemy(const Session& session, const TMajorCountry& us, TMajorCountries mc) {
  const TMajorCountry* power = session.countries->Major(mc);
  return power != nullptr && power->LegalCountry() && !power->Conquered() &&
         us.GetRelations(power->ID) == TRelations::crNeutral;
}

const TMajorCountry* LegalUS(const Session& session) {
  if (!session.countries) return nullptr;
  const TMajorCountry* us = session.countries->Major(TMajorCountries::mcUnitedStates);
  return us != nullptr && us->LegalCountry() ? us : nullptr;
}

}  // namespace

bool USEntryNeeded(const Session& session) {
  const TMajorCountry* us = LegalUS(session);
  if (us == nullptr) return false;
  for (TMajorCountries mc :
       {TMajorCountries::mcGermany, TMajorCountries::mcItaly, TMajorCountries::mcJapan}) {
    if (PossibleUSEnemy(session, *us, mc)) return true;
  }
  return false;
}

// For Germany and Italy one remaining neutral power is enough: with Germany conquered, a neutral,
// unconquered Italy still keeps the pool needed.
bool USEntryPoolNeeded(const Session& session, TUSEntryTarget Side) {
  const TMajorCountry* us = LegalUS(session);
  if (us == nullptr) return false;
  if (Side == TUSEntryTarget::usetGermanyItaly) {
    return PossibleUSEnemy(session, *us, TMajorCountries::mcGermany) ||
           PossibleUSEnemy(session, *us, TMajorCountries::mcItaly);
  }
  return PossibleUSEnemy(session, *us, TMajorCountries::mcJapan);
}

}  // namespace veltrana
