#include "savegame/saved_game_sections.h"

#include <array>
#include <stdexcept>

#include "savegame/saved_game_writer.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"

namespace veltrana {

namespace {

std::array<TSavedGameSection, 73> JoinSections() {
  std::array<TSavedGameSection, 73> all{};
  std::size_t next = 0;
  for (auto part : {MapAndCountrySections(), PhaseUnitAndSiteSections(),
                    CombatAndProductionSections()}) {
    for (const TSavedGameSection& section : part) {
      if (next >= all.size() || section.Number != next + 1) {
        throw std::logic_error("the saved-game sections are out of order");
      }
      all[next++] = section;
    }
  }
  if (next != all.size()) throw std::logic_error("a saved-game section is missing");
  return all;
}

}  // namespace

std::span<const TSavedGameSection> SavedGameSections() {
  static const std::array<TSavedGameSection, 73> sections = JoinSections();
  return sections;
}

void WriteStack(TSavedGameWriter& w, const TUnitStack* stack) {
  if (stack == nullptr) {
    w.Absent("Stack");
    return;
  }
  w.CountLine(stack->Count());
  w.Bool(stack->Duplicat);
  w.Int(stack->ViewCount());
  w.End();
  if (stack->Count() == 0) return;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* unit = stack->GetItem(i);
    w.Int(unit == nullptr ? -1 : unit->ID);
  }
  w.EndTag("Stack");
}

void WriteHexList(TSavedGameWriter& w, const THexList* list) {
  if (list == nullptr) {
    w.Absent("HexList");
    return;
  }
  w.CountLine(list->Count());
  if (list->Count() == 0) return;
  for (std::int32_t i = 0; i < list->Count(); ++i) w.Point(list->GetItem(i));
  w.Raw("0");
  w.End();
}

void WriteSubStartingHexList(TSavedGameWriter& w, const TSubStartingHexList* list) {
  if (list == nullptr) {
    w.Absent("SubStartingHexList");
    return;
  }
  w.CountLine(list->Count());
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    const TSubStartingHex& hex = list->GetItemData(i);
    w.Int(static_cast<std::uint16_t>(hex.Column));
    w.Int(static_cast<std::uint16_t>(hex.Row));
    w.Int(hex.Count);
    w.End();
  }
}

void WriteNoMStack(TSavedGameWriter& w) {
  w.Absent("MStack");
}

void WriteByteTable(TSavedGameWriter& w, const std::uint8_t* bytes, std::int32_t count,
                    bool exists) {
  if (!exists) {
    w.Int(-1);
    w.End();
    return;
  }
  w.Int(count);
  for (std::int32_t i = 0; i < count; ++i) w.Int(bytes[i]);
  w.EndAfterComma();
}

}  // namespace veltrana
