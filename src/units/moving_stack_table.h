#pragma once
// The moving stacks that naval interceptions put aside. Each interception
// pushes the intercepted task force as a stack of its own (record 564), with
// the occasion of the interrupted naval move and the deciders of that
// moment; popping hands the task force back to the moving stack and, when
// nothing of it is left, restores the deciders kept with it. Interceptions
// nest, so the table is a stack of stacks without a bound. It owns its
// stacks.

#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TMovingStack;
class TUnit;

// Where the intercepted naval move was made.
enum class TNavalMovementOccasions : std::uint8_t {
  NMOCurrentPhase,      // in the phase itself, no digression in progress
  NMOOverrun,           // in a digression other than the naval combat abort one
  NMONavalCombatAbort,  // in the naval combat abort digression
};

class TMovingStackTable {
 public:
  TMovingStackTable();
  ~TMovingStackTable();
  TMovingStackTable(const TMovingStackTable&) = delete;
  TMovingStackTable& operator=(const TMovingStackTable&) = delete;

  std::int32_t Count() const { return static_cast<std::int32_t>(FEntries.size()); }
  // Index 0 is the top of the table, the stack pushed last; null outside.
  TMovingStack* GetItem(std::int32_t Index) const;
  // The occasion of the stack at Index (0 the top).
  TNavalMovementOccasions NavalMovementOccasion(std::int32_t Index) const;
  // The deciders kept with the K-th stack pushed (1 the first, Count() the
  // top); the empty set and null outside.
  TMajorCountrySet MPGBeforeNavalIntercept(std::int32_t K) const;
  TMajorCountry* MPBeforeNavalIntercept(std::int32_t K) const;

  // Pushes a new, empty moving stack with value lists, keeping the occasion
  // and the deciding group and local major power of this moment; the new
  // top, for the caller to fill with the task force.
  TMovingStack& AddMovingStack(TNavalMovementOccasions NMSO, TMajorCountrySet NMSMPG,
                               TMajorCountry* NMSMP);
  // A saved game's task force pushed as it was kept.
  void PushRestored(std::unique_ptr<TMovingStack> Stack, TNavalMovementOccasions NMSO,
                    TMajorCountrySet NMSMPG, TMajorCountry* NMSMP);
  // Hands the top stack's units back to the moving stack and frees it. With
  // NoMoreUnits (the task force is gone) the deciders kept with it come back
  // first. An empty table does nothing.
  void PopNavalMovingStack(Session& session, bool NoMoreUnits);
  // Takes U, and before it the units U carries (last link first), out of
  // every stack of the table.
  void DeleteUnitFromStacks(const TUnit& U);

 private:
  struct TEntry {
    std::unique_ptr<TMovingStack> Stack;
    TNavalMovementOccasions Occasion = TNavalMovementOccasions::NMOCurrentPhase;
    TMajorCountrySet DeciderGroup = 0;
    TMajorCountry* LocalMajorPower = nullptr;
  };
  // In push order: the top is the last entry.
  std::vector<TEntry> FEntries;

  const TEntry* EntryAt(std::int32_t Index) const;
};

}  // namespace veltrana
