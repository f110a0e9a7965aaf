/*
 * Keeps the local player's selected hex and moves it between stacks that can still act. Each hex
 * gets a numeric key, and FindCycleStack scans the whole map for the candidate whose key lies
 * nearest in the asked direction, wrapping at the ends. APreviousNextExecute selects the result
 * and centres the map on it, while AutoCycle does so without a button press. Automatic cycling
 * reads session.view.previousNextEnabled, so FixPreviousNext has to run after selectability
 * changes. The working value and the selectability check go through records instead.
 */
#include "ui/unit_cycling.h"

#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "ui/main_form.h"
#include "panels/units_in_hex.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// From the low end, a key holds the column in bits 0 to 8, the row from bit 9, the reference
// column from 17, the reference row from 26, the region in bits 34 to 36 and the major power from
// 37. A higher field outweighs all lower ones together.
constexpr std::uint64_t kRegionShift = 34;
constexpr std::uint64_t kPowerShift = 37;
// Farther than any two keys apart, and the wrap of Next past the last key.
constexpr std::uint64_t kFarthest = std::uint64_t{1} << 42;
// Added to keys that Next reaches only by wrapping. With a hex selected, direct distances stay
// below 2^37, as keys in one walk share the same power part, so a wrapped key loses to a direct
// one.
constexpr std::uint64_t kWrap = std::uint64_t{1} << 41;
constexpr std::uint64_t kSeaRegion = 7;

TPlayer* LocalMajorPowerPlayer(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr ? local->Player : nullptr;
}

const TMajorCountry* LocalMajorPower(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

// Europe without Africa 0, with Africa 1, Africa 2, Asia 3, Pacific 4,
// America 5, none of these 6.
std::uint64_t Region(const TGovernedArea& Country) {
  // The order of the tests decides for a country with several flags: one with Africa and Asia set,
  // but not Europe, gives 2, not 3.
  if (Country.Europe) return Country.Africa ? 1 : 0;
  if (Country.Africa) return 2;
  if (Country.Asia) return 3;
  if (Country.Pacific) return 4;
  if (Country.America) return 5;
  return 6;
}

// Negative values count as 0, but nothing is cut off at the top: a row must stay below 256 and a
// column below 512, or it would spill into the next field. Bits(5, 9) + Bits(10, 0) is 2560 + 10 =
// 2570.
std::uint64_t Bits(std::int32_t Value, std::uint64_t Shift) {
  return static_cast<std::uint64_t>(Value < 0 ? 0 : Value) << Shift;
}

TUnitStackTable* Grid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

TUnit* FirstSelectableUnit(const TMapStack& Stack) {
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* u = Stack.GetItem(i);
    if (u != nullptr && u->Selectable()) return u;
  }
  return nullptr;
}

bool Closing(const Session& session) {
  return session.control.FreeingGame || session.control.ProgramClosing;
}

bool MapAreaSelected(Session& session) {
  const TMapAreaTable* table = MapAreaTableOf(session);
  return table != nullptr && table->SelectedMapArea() != nullptr;
}

}  // namespace

TSmallPoint CurrSelectedHex(const Session& session) {
  const TPlayer* player = LocalMajorPowerPlayer(session);
  return player != nullptr ? player->FSelectedHex : kNoHex;
}

void SetCurrSelectedHex(Session& session, TSmallPoint Hex) {
  if (TPlayer* player = LocalMajorPowerPlayer(session)) player->FSelectedHex = Hex;
}

std::uint64_t CyclingKey(const Session& session, std::int32_t Column, std::int32_t Row) {
  std::uint64_t key = Bits(Row, 9) + Bits(Column, 0);
  const TMap* map = session.map.get();
  if (map != nullptr && TMap::LegalHex(Column, Row) && map->SeaHex(Column, Row)) {
    // A sea box: its reference hex, the phasing side's box zero of the area.
    TSmallPoint ref{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
    // When the phasing side is neither Axis nor Allied, or the area index is outside the table,
    // the hex itself serves as the reference.
    const TKROVGame* game = session.Game();
    const TSides side = game != nullptr ? game->FPhasingSide : TSides::sdNone;
    const TSeaAreaTable* areas = session.seaAreas.get();
    const std::uint8_t id = map->GetHexSeaArea(Column, Row);
    if ((side == TSides::sdAxis || side == TSides::sdAllied) && areas != nullptr &&
        id < areas->Count()) {
      ref = areas->GetItem(id)->BoxZero(side);
    }
    key += (kSeaRegion << kRegionShift) + Bits(ref.y, 26) + Bits(ref.x, 17);
  } else {
    const TGovernedArea* country = map != nullptr ? map->GetHexCountry(Column, Row) : nullptr;
    if (country != nullptr) {
      const TSmallPoint centre = country->CenterHex();
      key += (Region(*country) << kRegionShift) + Bits(centre.y, 26) + Bits(centre.x, 17);
    } else {
      // Region 6 with a zero centre puts hexes without a country after regions 0 to 5 and before
      // the sea boxes.
      key += std::uint64_t{6} << kRegionShift;
    }
  }
  // The same amount is added to each key of a walk, so it does not change the order of the stacks.
  if (const TMajorCountry* local = LocalMajorPower(session)) {
    key += static_cast<std::uint64_t>(local->Value) << kPowerShift;
  }
  return key;
}

namespace {

// The candidate test with what it compares against taken once per walk.
struct TCandidateTest {
  const TMajorCountry* local = nullptr;
  const TMajorCountry* vichyController = nullptr;

  explicit TCandidateTest(const Session& session) {
    local = LocalMajorPower(session);
    const TKROVGame* game = session.Game();
    if (local != nullptr && game != nullptr && local->Value == TMajorCountries::mcVichyFrance) {
      vichyController = game->VichyFranceController;
    }
  }

  bool operator()(const TMapStack& Stack) const {
    bool selectable = false;
    bool moved = false;
    // One unit may meet the first condition and another the second; the loop stops once both are
    // met.
    for (std::int32_t i = 0; i < Stack.Count() && !(selectable && moved); ++i) {
      const TUnit* u = Stack.GetItem(i);
      if (u == nullptr) continue;
      if (!selectable && u->Selectable()) selectable = true;
      if (!moved) {
        const TMajorCountry* mover = u->MovingMajorPower();
        // Without the null test, a unit with no mover would match a null vichyController.
        moved = mover != nullptr && (mover == local || mover == vichyController);
      }
    }
    return selectable && moved;
  }
};

bool AnySelectable(const TMapStack& Stack) {
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* u = Stack.GetItem(i);
    if (u != nullptr && u->Selectable()) return true;
  }
  return false;
}

// Example with C = 100 and keys 40 and 130: Next gives 2^41 + 40 and 30, so 130 wins; Previous
// gives 60 and 2^42 - 130, so 40 wins; None takes the smaller of the two for each key, 60 and 30,
// so 130 wins.
std::uint64_t Distance(std::uint64_t K, std::int64_t C, TCycleDirection Direction) {
  const auto k = static_cast<std::int64_t>(K);
  const std::uint64_t next = k >= C ? static_cast<std::uint64_t>(k - C) : K + kWrap;
  const std::uint64_t previous = k < C ? static_cast<std::uint64_t>(C - k) : kFarthest - K;
  switch (Direction) {
    case TCycleDirection::cdNext:
      return next;
    case TCycleDirection::cdPrevious:
      return previous;
    case TCycleDirection::cdNone:
      break;
  }
  return next < previous ? next : previous;
}

}  // namespace

bool CyclingCandidate(const Session& session, const TMapStack& Stack) {
  return TCandidateTest(session)(Stack);
}

TMapStack* FindCycleStack(Session& session, TCycleDirection Direction) {
  if (GameBusy(session) || LocalMajorPower(session) == nullptr) return nullptr;
  TUnitStackTable* grid = Grid(session);
  if (grid == nullptr) return nullptr;
  const TSmallPoint selected = CurrSelectedHex(session);
  // No hex selected: below every key.
  std::int64_t current = -1;
  TMapStack* best = nullptr;
  // While current stays -1, Next and None pick the lowest key and Previous the highest.
  if (selected != kNoHex) {
    best = grid->GetItem(selected.x, selected.y);
    current = static_cast<std::int64_t>(CyclingKey(session, selected.x, selected.y));
  }
  std::uint64_t bestDistance = kFarthest;
  const TCandidateTest candidate(session);
  for (std::int32_t column = 0; column < kMapColumns; ++column) {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      TMapStack* stack = grid->OwnStack(column, row);
      if (stack == nullptr || stack->Count() == 0 || !AnySelectable(*stack) ||
          !candidate(*stack)) {
        continue;
      }
      // The selected hex would have distance 0 for Next and None and win each time, so it is
      // passed over here.
      if (column == selected.x && row == selected.y) continue;
      const std::uint64_t d = Distance(CyclingKey(session, column, row), current, Direction);
      if (d < bestDistance) {
        bestDistance = d;
        best = stack;
      }
    }
  }
  // The fallback to the selected hex may be an empty stack, which counts as nothing found.
  if (best == nullptr || best->SharedEmpty() || best->Count() == 0) return nullptr;
  return best;
}

void APreviousNextExecute(Session& session, TCycleDirection Direction) {
  const TMapStack* best = FindCycleStack(session, Direction);
  if (best == nullptr) return;
  // The selected stack may have no unit left to act; then the selection
  // stays where it is.
  const TUnit* first = FirstSelectableUnit(*best);
  if (first == nullptr) return;
  SetCurrSelectedHex(session, {static_cast<std::int16_t>(first->Column()),
                               static_cast<std::int16_t>(first->Row())});
  CenterOnCurrSelectedHex(session);
}

void CenterOnCurrSelectedHex(Session& session) {
  const TSmallPoint hex = CurrSelectedHex(session);
  if (hex == kNoHex) return;
  // The units that may act are shown first by the stack viewers, which
  // sort their own copy: the map stack's order is shared by both computers.
  const TUnitsInHexHold still(session);
  platform::ViewNotifications& views = session.Views();
  views.RedrawStack(hex.x, hex.y);
  views.CenterSelectedMapOn(hex.x, hex.y);
  views.UpdateCursors();
}

bool PreviousNextUsable(Session& session) {
  if (Closing(session) || session.control.StartFormOpen) return false;
  if (!MapAreaSelected(session) || LocalMajorPower(session) == nullptr) return false;
  const TUnitStackTable* grid = Grid(session);
  return grid != nullptr && grid->AnySelectableOnMap();
}

void FixPreviousNext(Session& session) {
  session.view.previousNextEnabled = PreviousNextUsable(session);
}

bool WillAutoCycle(const Session& session) {
  const TKROVGame* game = session.Game();
  if (!session.view.options.Cycle || game == nullptr || game->Phase() == TPhase::pNavalRepair) {
    return false;
  }
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr) return true;
  // Automatic cycling waits while units are in MovingStack or in entry 0 of MovingStackTable.
  if (stacks->MovingStack && stacks->MovingStack->Count() > 0) return false;
  const TMovingStack* top = stacks->MovingStackTable ? stacks->MovingStackTable->GetItem(0) : nullptr;
  return top == nullptr || top->Count() == 0;
}

void AutoCycle(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  const bool movingEmpty = stacks == nullptr || !stacks->MovingStack || stacks->MovingStack->Count() == 0;
  // While a game is being restored, the option, phase, button and moving-stack checks are all
  // bypassed.
  if (!session.control.RestoringGame &&
      !(WillAutoCycle(session) && session.view.previousNextEnabled && movingEmpty)) {
    return;
  }
  const TSmallPoint hex = CurrSelectedHex(session);
  TUnitStackTable* grid = Grid(session);
  const TMapStack* selected = hex != kNoHex && grid != nullptr ? grid->GetItem(hex.x, hex.y) : nullptr;
  if (selected == nullptr || !AnySelectable(*selected)) {
    APreviousNextExecute(session, TCycleDirection::cdNone);
  } else {
    CenterOnCurrSelectedHex(session);
  }
}

void SetCycle(Session& session, bool Value) {
  session.view.options.Cycle = Value;
  // The option is stored even while closing; AutoCycle still applies its own checks, so turning it
  // on may move nothing.
  if (Value && !Closing(session)) AutoCycle(session);
}

void PreviousNextRightClick(Session& session, TCycleDirection Direction, bool UnitsInHexShown,
                            bool UnitsInHexLocked) {
  const TSmallPoint hex = CurrSelectedHex(session);
  if (GameBusy(session) || hex == kNoHex || !UnitsInHexShown || UnitsInHexLocked) return;
  TUnitStackTable* grid = Grid(session);
  if (grid == nullptr) return;
  if (TMapStack* stack = grid->OwnStack(hex.x, hex.y)) stack->ToggleSelectable();
  // Must follow the toggle, which may have removed the last selectable unit; the next line reads
  // the answer just stored.
  FixPreviousNext(session);
  if (session.view.previousNextEnabled) APreviousNextExecute(session, Direction);
}

bool ATagExecute(Session& session, TUnit& U) {
  if (GameBusy(session)) return false;
  platform::Messages::NumberRequest request;
  request.caption = "Change Unit Working Value";
  request.prompt = "New Working Value:";
  request.low = 0;
  request.high = 255;
  request.value = U.Working8Bits();
  const std::optional<int> value = session.Messages().AskNumber("main.unit_tag", request);
  // An absent answer ends without a record, and the range is checked again here because the value
  // is cast to 16 bits below.
  if (!value || *value < 0 || *value > 255) return false;
  // A value the player sets is not one both computers work out alike: it
  // travels in every phase.
  RecordUnitTag(session, U, static_cast<std::uint16_t>(*value), true);
  if (!InSettingUpPhaseNow(session)) U.CheckSelectable();
  return true;
}

void CheckSelectableAll(Session& session) {
  if (session.Game() == nullptr) return;
  // Only the record is made here; the recomputation itself is in ApplyCheckSelectable.
  MakeGRLRecord(session, TRL_ChSl{}, TGRLTransaction::New, false);
}

void ApplyCheckSelectable(Session& session, const TRL_ChSl& /*record*/) {
  const TKROVGame* game = session.Game();
  TUnitStackTable* grid = Grid(session);
  if (game == nullptr || grid == nullptr) return;
  // The side is read from the game when the record is applied; the record's own content is not
  // used.
  grid->ComputeSelectableSide(game->FPhasingSide);
}

}  // namespace veltrana
