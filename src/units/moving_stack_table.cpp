/*
 * Keeps the task forces set aside by naval interceptions in one vector used as a stack, each with
 * the occasion and deciders of its interception. Pushes append an entry and a pop works on the
 * last one. The lookups read the vector from opposite ends, some by depth from the top and some by
 * push number from the bottom. A pop writes to the game's decider fields only when the caller
 * reports that no units are left, and it transfers the entry's units before the entry is
 * destroyed.
 */
#include "units/moving_stack_table.h"

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "units/unit.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kInternetGameMode = 2;

}  // namespace

TMovingStackTable::TMovingStackTable() = default;

TMovingStackTable::~TMovingStackTable() = default;

// Index counts from the top while the vector is in push order, so it is mirrored: with three
// entries, 0 reads FEntries[2] and 2 reads FEntries[0]. The bounds test comes first because the
// unsigned subtraction would wrap.
const TMovingStackTable::TEntry* TMovingStackTable::EntryAt(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return &FEntries[FEntries.size() - 1 - static_cast<std::size_t>(Index)];
}

TMovingStack* TMovingStackTable::GetItem(std::int32_t Index) const {
  const TEntry* entry = EntryAt(Index);
  return entry != nullptr ? entry->Stack.get() : nullptr;
}

TNavalMovementOccasions TMovingStackTable::NavalMovementOccasion(std::int32_t Index) const {
  const TEntry* entry = EntryAt(Index);
  return entry != nullptr ? entry->Occasion : TNavalMovementOccasions::NMOCurrentPhase;
}

// K counts from the bottom, starting at 1: with three entries, K = 3 is the entry that GetItem(0)
// reads.
TMajorCountrySet TMovingStackTable::MPGBeforeNavalIntercept(std::int32_t K) const {
  if (K < 1 || K > Count()) return 0;
  return FEntries[static_cast<std::size_t>(K - 1)].DeciderGroup;
}

TMajorCountry* TMovingStackTable::MPBeforeNavalIntercept(std::int32_t K) const {
  if (K < 1 || K > Count()) return nullptr;
  return FEntries[static_cast<std::size_t>(K - 1)].LocalMajorPower;
}

// The reference is to the heap object, not to the entry, so it outlives a later push that
// reallocates the vector. It dies when the entry is popped.
TMovingStack& TMovingStackTable::AddMovingStack(TNavalMovementOccasions NMSO,
                                                TMajorCountrySet NMSMPG, TMajorCountry* NMSMP) {
  TEntry entry;
  entry.Stack = std::make_unique<TMovingStack>(true);
  entry.Occasion = NMSO;
  entry.DeciderGroup = NMSMPG;
  entry.LocalMajorPower = NMSMP;
  FEntries.push_back(std::move(entry));
  return *FEntries.back().Stack;
}

// Takes over ownership of Stack. Position is the only record of nesting, so entries have to be
// restored oldest first.
void TMovingStackTable::PushRestored(std::unique_ptr<TMovingStack> Stack,
                                     TNavalMovementOccasions NMSO, TMajorCountrySet NMSMPG,
                                     TMajorCountry* NMSMP) {
  TEntry entry;
  entry.Stack = std::move(Stack);
  entry.Occasion = NMSO;
  entry.DeciderGroup = NMSMPG;
  entry.LocalMajorPower = NMSMP;
  FEntries.push_back(std::move(entry));
}

void TMovingStackTable::PopNavalMovingStack(Session& session, bool NoMoreUnits) {
  if (FEntries.empty()) return;
  TEntry& top = FEntries.back();
  const TMovingStack* noted = top.Stack.get();
  if (NoMoreUnits) {
    if (TKROVGame* game = session.Game()) {
      game->DigNISavedMPG = top.DeciderGroup;
      // The saved deciders are the game's, alike on every computer: online
      // each computer pushed its own local major power, so the first power
      // of the kept group stands in for it.
      const bool online = OnlinePlay(session.GRL());
      game->DigNISavedMP = online ? FirstMajorCountryIn(session, top.DeciderGroup) : top.LocalMajorPower;
      game->SkippedMajorPowers = 0;
      game->NeedToDecideMajorPowers = top.DeciderGroup;
      game->ForceDeciderMP = true;
      TMajorCountry* power = top.LocalMajorPower;
      if (session.GRL().GameMode == kInternetGameMode) {
        // Only the side of the task force may be handed one major power:
        // the other side's computer keeps its own.
        const TMajorCountry* local = game->LocalMajorPower();
        const TMajorCountry* mover = noted->MovingCountry;
        // Needs units in the stack, a moving country and a local major power; if one is missing,
        // the group is set with no power.
        const bool ownSide = noted->Count() > 0 && mover != nullptr && local != nullptr &&
                             mover->Side() == local->Side();
        if (!ownSide) power = nullptr;
      }
      SetDeciderGroup(session, top.DeciderGroup, power);
    }
  }
  // Must precede pop_back, which destroys the stack together with its entry.
  top.Stack->TransferToMovingStack(session);
  FEntries.pop_back();
}

void TMovingStackTable::DeleteUnitFromStacks(const TUnit& U) {
  for (auto entry = FEntries.begin(); entry != FEntries.end(); ++entry) {
    TMovingStack* stack = entry->Stack.get();
    if (stack == nullptr) continue;
    for (int link = U.TransportingTotal(); link >= 1; --link) {
      if (const TUnit* carried = U.GetTransLink(link)) stack->DeleteUnit(carried);
    }
    stack->DeleteUnit(&U);
  }
}

}  // namespace veltrana
