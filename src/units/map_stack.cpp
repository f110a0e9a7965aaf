/*
 * Keeps the units of one hex and answers questions about them as a group, mostly by asking the
 * units in turn. Insertions and deletions go through two overrides, which pass the change to the
 * base class and then refresh the hex's colour on the global map. That colour comes from counting
 * units per major power, so the refresh has to follow the change. Moving stacks, copies, sea hexes
 * and the shared empty stack are left out of the refresh.
 */
#include "units/map_stack.h"

#include <array>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

TMapStack::TMapStack(std::int16_t InitColumn, std::int16_t InitRow)
    : Column(InitColumn), Row(InitRow) {}

// FMoving makes IsExactlyMapStack false, which keeps a moving stack from recolouring the map.
TMapStack::TMapStack(std::int16_t InitColumn, std::int16_t InitRow, bool Moving)
    : Column(InitColumn), Row(InitRow), FMoving(Moving) {}

TMapStack::~TMapStack() {
  DestroyItems();
}

bool TMapStack::AtSea() const {
  // Looked up from the coordinates at each call, so it follows a change of Column or Row.
  return MapLocationFullXY(Column, Row).AtSea;
}

TSides TMapStack::Side() const {
  const TUnit* first = GetItem(0);
  return first == nullptr ? TSides::sdNone : first->Side();
}

std::uint8_t TMapStack::SAID() const {
  const TUnitLocationFull where = MapLocationFullXY(Column, Row);
  return where.AtSea ? where.SeaAreaID : 0;
}

namespace {

// The global map's picture of the units follows the map stacks of land
// hexes (not copies, not moving stacks).
void RecolourGlobalMap(const TMapStack& S) {
  // The session test comes first because stacks may change while no session exists, and the colour
  // is sent to the session's views.
  if (!HasCurrentSession() || !S.IsExactlyMapStack() || S.Duplicat || S.SharedEmpty() ||
      !S.OnLand()) {
    return;
  }
  CurrentSession().Views().UnitsMapHexColor(S.Column, S.Row, S.StackColor(false));
}

}  // namespace

std::int32_t TMapStack::Insert(std::int32_t Index, TUnit* U) {
  // Every empty hex shares this stack: a unit in it would stand everywhere.
  if (FSharedEmpty) throw std::logic_error("No unit enters the empty map stack");
  const std::int32_t placed = TUnitStack::Insert(Index, U);
  RecolourGlobalMap(*this);
  return placed;
}

void TMapStack::DeleteAmt(std::int32_t Index, std::int32_t Amt) {
  TUnitStack::DeleteAmt(Index, Amt);
  RecolourGlobalMap(*this);
}

void TMapStack::AssignTo(TUnitStack& S) const {
  CopyTo(S);
  // A plain unit stack has no hex and receives the units alone.
  if (auto* map = dynamic_cast<TMapStack*>(&S)) {
    map->Column = Column;
    map->Row = Row;
  }
}

std::unique_ptr<TMapStack> TMapStack::BuildStack(const TUnitFilter& UFilter) const {
  auto stack = std::make_unique<TMapStack>(Column, Row);
  stack->AddStack(*this, UFilter);
  return stack;
}

bool TMapStack::AdjacentTo(const TUnitFilter& Filter) const {
  const TUnitStacks& stacks = UnitStacks();
  if (!stacks.UnitStackTable) return false;
  for (THexsideRange side = 0; side < 6; ++side) {
    const TSmallPoint hex = TMap::AdjacentHex(Column, Row, side);
    // Sea neighbours are passed over before their stack is read.
    if (MapLocationFull(hex).AtSea) continue;
    if (stacks.UnitStackTable->GetItem(hex.x, hex.y)->HasUnit(Filter)) return true;
  }
  return false;
}

bool TMapStack::AllSameSection() const {
  const TUnit* first = GetItem(0);
  // An empty stack counts as being of one section.
  return first == nullptr ||
         HasAllUnit([first](const TUnit& u) { return u.Section() == first->Section(); });
}

// The first engineer that is assaulting and qualifies decides the result, and others are not
// added. With a combat factor of 2 it gives 2, or 4 when doubled by an HQ in range.
std::uint8_t TMapStack::CombatEngineerTotal() const {
  if (!OptionOn(TOptionalRule::CombatEngineers)) return 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const auto* u = dynamic_cast<const TLandUnit*>(GetItem(i));
    if (u == nullptr ||
        !InRange(u->UnitType(), TUnitType::utEngineer, TUnitType::utMarineEngineer) ||
        !u->Assaulting() || !u->CombatEngineer()) {
      continue;
    }
    const bool doubled = u->Doubled() && u->InLandOffensiveHQRangeHex(Location());
    return static_cast<std::uint8_t>(doubled ? 2 * u->Combat() : u->Combat());
  }
  return 0;
}

bool TMapStack::HasZOC() const {
  return HasUnit([](const TUnit& u) { return u.HasZOC(); });
}

double TMapStack::GetCurrAttackHexside(TSmallPoint Hex, std::uint8_t Hexside) const {
  double sum = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    // Units that are not land units add nothing. The sum is a double so that halves survive: 2.5
    // and 1.5 make 4.
    if (const auto* u = dynamic_cast<const TLandUnit*>(GetItem(i))) {
      sum += u->GetCurrAttackHexside(Hex, Hexside);
    }
  }
  return sum;
}

double TMapStack::GetCurrAttackHexsideArmor(TSmallPoint Hex, std::uint8_t Hexside) const {
  double sum = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (const auto* u = dynamic_cast<const TLandUnit*>(GetItem(i))) {
      sum += u->GetCurrAttackHexsideArmor(Hex, Hexside);
    }
  }
  return sum;
}

TColor TMapStack::StackColor(bool Marker) const {
  constexpr TColor kWhite = 0xFFFFFF;
  if (Count() == 0 || !HasCountries()) return kWhite;
  std::array<std::int32_t, kMajorCountryCount> counts{};
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    // Marker picks one of two separate groups: special counters when true, ordinary units when
    // false.
    if (u == nullptr || IsSpecialType(u->UnitType()) != Marker) continue;
    if (const TMajorCountry* major = u->ControllingMajorPower()) {
      ++counts[static_cast<std::size_t>(major->Value)];
    }
  }
  const TMajorCountrySet legal = CurrentSession().setup.legalMajorCountries;
  const TMajorCountry* best = nullptr;
  std::int32_t most = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto power = static_cast<TMajorCountries>(mc);
    // Only a strictly higher count wins, so on a tie of 2 to 2 the power with the lower
    // enumeration value gives the colour. Powers outside the session's legal set are ignored even
    // with the most units.
    if (!InMajorSet(legal, power) || counts[static_cast<std::size_t>(mc)] <= most) continue;
    most = counts[static_cast<std::size_t>(mc)];
    best = Countries().Major(power);
  }
  return best == nullptr ? kWhite : best->UnitColor;
}

}  // namespace veltrana
