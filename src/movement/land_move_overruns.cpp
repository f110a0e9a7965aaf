/*
 * Works out who overruns which hexes in a land move, rolls the fates of the ships caught there,
 * and overruns the units. RollOverrunShipFates counts and orders its rolls as OverrunHexUnits will
 * meet the units, so a change to the order or the convoy splitting in one has to be made in the
 * other.
 */
#include "movement/land_move_overruns.h"

#include "countries/governed_area.h"
#include "game/dice.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Null when there is no stack table or the hex is not legal; legality is tested before the table
// is asked.
TMapStack* MapStackOf(Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  if (!TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// What an overrun of the stack reaches: its units on the ground and at sea.
template <class Visit>
void ForEachGroundUnit(const TMapStack& Hex, Visit&& visit) {
  for (std::int32_t i = 0; i < Hex.Count(); ++i) {
    TUnit* U = Hex.GetItem(i);
    if (U != nullptr && !U->Flying()) visit(*U);
  }
}

}  // namespace

// Ships and aircraft add their country but leave PartisansOnly alone; one land unit of another
// type clears it. An empty stack gives no countries and PartisansOnly true.
TOverrunners OverrunnersOf(const TUnitStack& Movers) {
  TOverrunners by;
  for (std::int32_t i = 0; i < Movers.Count(); ++i) {
    const TUnit* U = Movers.GetItem(i);
    if (U == nullptr) continue;
    if (U->IsLandUnit() && U->UnitType() != TUnitType::utPartisan) by.PartisansOnly = false;
    if (const TGovernedArea* home = U->CountryObject()) by.Countries.set(home->ID);
  }
  return by;
}

std::vector<TSmallPoint> OverrunHexes(Session& session, const TUnitStack& Movers,
                                      const std::vector<TSmallPoint>& Path, TSmallPoint To,
                                      bool Advance) {
  // Outside an advance the destination is returned without looking at what stands there.
  if (!Advance) return {To};
  const TUnit* first = Movers.GetItem(0);
  const TSides side = first != nullptr ? first->Side() : TSides::sdNone;
  std::vector<TSmallPoint> hexes;
  for (const TSmallPoint hex : Path) {
    const TMapStack* stack = MapStackOf(session, hex);
    if (stack != nullptr && stack->HasUnit([side](const TUnit& U) {
          return U.Side() != side && U.Side() != TSides::sdNone;
        })) {
      hexes.push_back(hex);
    }
  }
  return hexes;
}

void OverrunHexUnits(Session& session, TSmallPoint Hex, const TOverrunners& By) {
  TMapStack* hex = MapStackOf(session, Hex);
  if (hex == nullptr) return;
  // Split before the units are gathered, so each resulting ship is overrun by itself.
  hex->SplitAllConvoys();
  // Gathered first, so that a unit leaving the hex during its Overrun does not upset the walk
  // through the stack.
  std::vector<TUnit*> ground;
  ForEachGroundUnit(*hex, [&ground](TUnit& U) { ground.push_back(&U); });
  for (auto it = ground.rbegin(); it != ground.rend(); ++it) {
    (*it)->Overrun(By.Countries, By.PartisansOnly);
  }
}

void RollOverrunShipFates(Session& session, const std::vector<TSmallPoint>& Hexes,
                          const TOverrunners& By) {
  for (const TSmallPoint hex : Hexes) {
    const TMapStack* stack = MapStackOf(session, hex);
    if (stack == nullptr) continue;
    std::vector<const TUnit*> ships;
    ForEachGroundUnit(*stack, [&](const TUnit& U) {
      if (U.OverrunRollsFate(By.Countries)) ships.push_back(&U);
    });
    // The overrun meets the units last first; a convoy of several points is
    // split first, each of its ships meeting its own fate.
    for (auto it = ships.rbegin(); it != ships.rend(); ++it) {
      const auto* naval = dynamic_cast<const TNavalUnit*>(*it);
      // The stack is not split here, the rolls are just counted: a convoy of 3 points gives three
      // rolls, another ship one.
      const int count =
          naval != nullptr && naval->UnitType() == TUnitType::utConvoy && naval->Convoy() > 1
              ? naval->Convoy()
              : 1;
      const std::string caption = (*it)->OverrunFateCaption();
      for (int n = 0; n < count; ++n) RollD10(session, caption);
    }
  }
}

}  // namespace veltrana
