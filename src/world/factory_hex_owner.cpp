// A factory hex changing sides. The factory units that stand for its
// factories in the pools follow the change through game records, so that
// every computer of an online game makes and removes the same counters.

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The power holding the hex's home country, Commonwealth members read as the
// Commonwealth.
TMajorCountry* HomeController(const Session& session, TSmallPoint Hex) {
  const TMap* map = session.map.get();
  const TGovernedArea* home =
      map != nullptr ? map->GetHexHomeCountryCommonwealth(Hex.x, Hex.y) : nullptr;
  return home != nullptr ? home->ControllingMajorPower() : nullptr;
}

// The units of exactly class U in the stacks that stand for a factory of the
// hex, stack by stack in their order. Taken before any is moved, since the
// records move them out of these stacks.
template <class U>
std::vector<U*> FactoryUnitsFor(const std::vector<const TUnitStack*>& Stacks, TSmallPoint Hex) {
  std::vector<U*> units;
  for (const TUnitStack* stack : Stacks) {
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      TUnit* unit = stack->GetItem(i);
      if (unit != nullptr && typeid(*unit) == typeid(U) &&
          static_cast<U*>(unit)->NewLocationHex == Hex) {
        units.push_back(static_cast<U*>(unit));
      }
    }
  }
  return units;
}

// Out of the game: deleted (record 87) and put in the removed pool (38).
void DeleteAndRemove(Session& session, const TUnit& Unit) {
  RecordUnitDeleted(session, Unit);
  PlaceUnitRemoved(session, Unit);
}

// A new factory unit of the country for factory Index of the hex (record 27).
// Null, logged, when the record made none (its line refused): that factory
// then gets no counter, on every computer alike, and the others go on.
TFactoryUnit* NewFactoryUnit(Session& session, const TMajorCountry& Country, std::int32_t Index,
                             bool IsPermanent, bool IsDamaged, TSmallPoint Hex) {
  auto* unit = dynamic_cast<TFactoryUnit*>(CreateFactoryUnit(
      session, Country.ID, false, IsPermanent, IsDamaged, static_cast<std::uint8_t>(Index)));
  if (unit == nullptr) {
    session.Trace().Line("[TFactoryHex.SetOwner]: no factory unit made for factory " +
                         std::to_string(Index) + " at " + std::to_string(Hex.x) + "," +
                         std::to_string(Hex.y));
    return nullptr;
  }
  unit->NewLocationHex = Hex;
  unit->GenerateName();
  return unit;
}

// The counter of a red factory on its way back goes with the hex. The hex
// counts Counted of its red factories damaged, each with such a counter: a
// counter standing for one of them gets no record, which would damage the
// factory again (another red factory of the hex, or a second counter in
// repair). A counter beyond them destroys its factory.
void DestroyRedUnderRepair(Session& session, const TFactoryHex& Hex,
                           const TDamagedFactoryUnit& Unit, std::int32_t& Counted) {
  if (Counted > 0) {
    --Counted;
  } else {
    RecordFactoryDestroyed(session, Hex.Location.x, Hex.Location.y,
                           static_cast<std::uint8_t>(Unit.FactIndex));
  }
  DeleteAndRemove(session, Unit);
}

}  // namespace

void TFactoryHex::SetOwner(TMajorCountry* Value) {
  if (!HasCurrentSession()) {
    TSite::SetOwner(Value);
    return;
  }
  Session& session = CurrentSession();
  TMajorCountry* home = HomeController(session, Location);
  const TMajorCountry* oldOwner = Owner() != nullptr ? Owner() : home;
  TSite::SetOwner(Value);
  if (session.control.RestoringGame || Value == nullptr || oldOwner == nullptr ||
      TotalFact() == 0 || Value->Side() == oldOwner->Side()) {
    return;
  }
  UndoClearAll(session);
  // Without the game's stacks there are no pools to walk.
  const TUnitStacks* stacks = session.unitStacks.get();
  const TUnitStack* reserve = stacks != nullptr ? stacks->ReservePoolStack.get() : nullptr;
  const TUnitStack* repair = stacks != nullptr ? stacks->RepairStack.get() : nullptr;
  std::vector<const TUnitStack*> production;
  for (std::size_t turn = 0; stacks != nullptr && turn < TUnitStacks::kTurnCount; ++turn)
    production.push_back(stacks->ProductionStacks[turn].get());
  const auto red = [this](const TFactoryUnit& Unit) {
    return SingleType(Unit.FactIndex) == TSingleFactoryTypes::ftRed;
  };
  const bool liberated = home != nullptr && Value->Side() == home->Side();

  // The home power's copies waiting in the reserve go with the liberation.
  if (liberated) {
    for (TFactoryUnit* unit : FactoryUnitsFor<TFactoryUnit>({reserve}, Location)) {
      DeleteAndRemove(session, *unit);
    }
  }
  // The red factories already damaged before the change, as the hex counts
  // them.
  std::int32_t counted = RedDamaged;
  std::vector<TDamagedFactoryUnit*> repairing =
      FactoryUnitsFor<TDamagedFactoryUnit>({repair}, Location);
  for (auto it = repairing.rbegin(); it != repairing.rend(); ++it) {
    if (!red(**it)) continue;
    DestroyRedUnderRepair(session, *this, **it, counted);
  }

  // Damage is read before the walk: marking a red factory damaged marks the
  // first of the colour, which would hide the lower undamaged ones.
  const std::int32_t total = TotalFact();
  std::vector<bool> damaged(static_cast<std::size_t>(total));
  for (std::int32_t n = 0; n < total; ++n) damaged[static_cast<std::size_t>(n)] = Damaged(n);
  const bool engineers =
      OptionOn(TOptionalRule::ConstructionEngineers) && !session.control.CreatingNewGame;
  const bool homeKeepsCounters = !liberated && home != nullptr && home->LegalCountry() &&
                                 session.setup.scenario >= TScenarioType::scFascistTide;
  for (std::int32_t n = total - 1; n >= 0; --n) {
    if (damaged[static_cast<std::size_t>(n)]) continue;
    const TSingleFactoryTypes type = SingleType(n);
    if (type == TSingleFactoryTypes::ftRed) {
      if (!engineers) continue;
      TFactoryUnit* unit = NewFactoryUnit(session, *Value, n, true, true, Location);
      if (unit == nullptr) continue;
      RecordNavalCombatDamage(session, *unit);
      if (RedDamaged < RedFact) ++RedDamaged;
    } else if (homeKeepsCounters) {
      TFactoryUnit* unit =
          NewFactoryUnit(session, *home, n, type == TSingleFactoryTypes::ftBlue, false, Location);
      if (unit != nullptr) PlaceUnitInReserve(session, *unit);
    }
  }

  for (TDamagedFactoryUnit* unit : FactoryUnitsFor<TDamagedFactoryUnit>(production, Location)) {
    if (red(*unit)) {
      DestroyRedUnderRepair(session, *this, *unit, counted);
    } else {
      RecordNavalCombatDamage(session, *unit);
    }
  }
}

}  // namespace veltrana
