/*
 * Joins the five parts of the saved-game format into one checked table of 75 sections and holds
 * the encodings that several sections share. A caller walks the table in order; a section's Write
 * function passes its writer to encoders such as WriteStack or WriteMStack, which put values out
 * one after another. Their order of calls is the file format, since the matching reader goes
 * strictly forward. An encoder given a null object writes an absent line, which stays distinct
 * from an empty object's count of 0. The force pool layout rules tell writers how many values an
 * older release holds at each place.
 */
#include "savegame/saved_game_sections.h"

#include <array>
#include <stdexcept>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "savegame/saved_game_writer.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"

namespace veltrana {

namespace {

void WriteUnitIDs(TSavedGameWriter& w, const TUnitStack& stack) {
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    const TUnit* unit = stack.GetItem(i);
    // A slot without a unit still gives a value, so the ids stay as many as the count written for
    // the stack.
    w.Int(unit == nullptr ? -1 : unit->ID);
  }
}

std::array<TSavedGameSection, 75> JoinSections() {
  std::array<TSavedGameSection, 75> all{};
  std::size_t next = 0;
  // The parts must stand in file order here, because the position in the joined table decides
  // which number is expected next.
  for (auto part : {MapAndCountrySections(), PhaseUnitAndSiteSections(),
                    CombatAndProductionSections(), SupplySections(), FlightSections()}) {
    for (const TSavedGameSection& section : part) {
      // The size is tested first, so a 76th section is refused before anything is stored past the
      // array. Numbers start at 1: with 14 sections stored, the next must be number 15, so a gap,
      // a duplicate or a swap stops the join.
      if (next >= all.size() || section.Number != next + 1) {
        throw std::logic_error("the saved-game sections are out of order");
      }
      all[next++] = section;
    }
  }
  // Too few sections would leave value-initialised entries at the end, whose Write and Read are
  // null.
  if (next != all.size()) throw std::logic_error("a saved-game section is missing");
  return all;
}

}  // namespace

std::span<const TSavedGameSection> SavedGameSections() {
  // Built and checked on the first call, then kept until the program ends, so the span returned
  // stays valid. A failed check throws to that caller, and the next call tries again.
  static const std::array<TSavedGameSection, 75> sections = JoinSections();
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
  // An empty stack ends after its flag and view count, with neither ids nor the closing tag; a
  // reader has to go by the count.
  if (stack->Count() == 0) return;
  WriteUnitIDs(w, *stack);
  w.EndTag("Stack");
}

void WriteHexList(TSavedGameWriter& w, const THexList* list) {
  if (list == nullptr) {
    w.Absent("HexList");
    return;
  }
  w.CountLine(list->Count());
  // The closing "0" belongs to a list with points only; an empty list is just its count line.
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
    // The cast gives the unsigned 16-bit form: a column of -1 would be written as 65535.
    w.Int(static_cast<std::uint16_t>(hex.Column));
    w.Int(static_cast<std::uint16_t>(hex.Row));
    w.Int(hex.Count);
    w.End();
  }
}

TMajorCountrySet WrittenDeciderGroup(const Session& session, bool sharedOnly) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return 0;
  if (sharedOnly && game->FPhase == TPhase::pSetup && game->FSetupSubPhase == 0) return 0;
  return game->FDeciderMPGroup;
}

namespace {

// A hex kept as a column and a row, written as one point.
void WritePlace(TSavedGameWriter& w, const TUnitLocationFull& place) {
  w.ShortInt(static_cast<std::int8_t>(place.UnitPlace));
  w.Point(TSmallPoint{static_cast<std::int16_t>(place.Column), static_cast<std::int16_t>(place.Row)});
  w.ShortInt(static_cast<std::int8_t>(place.ProdTurn));
}

// The callback writes a record's values without ending the line, which is done here. The tag
// appears only for a null list; an empty one is a count line alone.
template <class List, class Line>
void WriteHexRecords(TSavedGameWriter& w, const List* list, std::string_view tag, Line&& line) {
  if (list == nullptr) {
    w.Absent(tag);
    return;
  }
  w.CountLine(list->Count());
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    line(list->GetItemData(i));
    w.End();
  }
}

}  // namespace

void WriteMStack(TSavedGameWriter& w, const TMovingStack* stack, std::string_view OlderRelease,
                 std::int32_t OlderBuild) {
  const auto older = [&](TSavedBefore Bound) {
    return SavedBefore(OlderRelease, OlderBuild, Bound);
  };
  if (stack == nullptr) {
    w.Absent("MStack");
    return;
  }
  const TMovingStack& m = *stack;
  w.CountLine(m.Count());
  // Ids and tag come before the flag and view count, the reverse of WriteStack, so the two
  // encodings can't stand in for each other.
  if (m.Count() > 0) {
    WriteUnitIDs(w, m);
    w.EndTag("MStack");
  }
  w.Bool(m.Duplicat);
  w.Int(m.ViewCount());
  w.End();
  w.Int(m.Column);
  w.Int(m.Row);
  w.Bool(m.DroppedOff);
  w.Bool(m.LoadedInPort);
  // Older releases: no flag of loading on arrival (before 0.2.0 b2), one
  // more line after this one (before 0.5.2 b6).
  if (!older(TSavedBefore::SavedBefore_0_2_0_Build2)) w.Bool(m.LoadedOnArrivalInSeaArea);
  w.Country(m.ErrorCountry);
  for (bool b : {m.ForcedAdjacent, m.InterceptAsked, m.IsConvoyOnly, m.LastMultipleMove}) {
    w.Bool(b);
  }
  w.End();
  if (older(TSavedBefore::SavedBefore_0_5_2_Build6)) w.CountLine(0);
  w.Int(m.MaxNavalMovement);
  w.Int(m.MaxNavalRange);
  w.Country(m.MovingCountry);
  w.Bool(m.MultipleMove);
  w.Point(m.NavalMoveLocation);
  WritePlace(w, m.NewLocation);
  WritePlace(w, m.PickUpPoint);
  w.Bool(m.StartedAtSea);
  for (std::uint16_t total : {m.TotalAirUnits, m.TotalBombers, m.TotalConvoy, m.TotalDivisions,
                              m.TotalFactories, m.TotalFlyingBoats, m.TotalLandUnits}) {
    w.Int(total);
  }
  // Releases before 0.0.12 b10 kept no count of militia.
  if (!older(TSavedBefore::SavedBefore_0_0_12_Build10)) w.Int(m.TotalMilitiaUnits);
  w.Int(m.TotalNavalUnits);
  w.Int(m.TotalOilPoints);
  w.Int(m.TotalBuildPoints);
  w.Bool(m.UnitsNotMoved);
  w.Bool(m.FirstMove());
  w.End();
  // For these releases the record stops inside this branch, so the three hex lists are left out as
  // well as the flags.
  if (older(TSavedBefore::SavedBefore_0_8_0_Build1)) {
    // In place of the movement flags and values: a count of lines, the
    // lines, and one more line.
    w.CountLine(1);
    w.CountLine(0);
    w.CountLine(0);
    return;
  }
  w.Bool(m.Moving());
  w.Bool(m.StackMoving());
  w.Bool(m.Updating());
  w.End();
  WriteHexRecords(w, m.AirHexList(), "AirHexList", [&w](const TAirHexRecord& r) {
    for (int value : {int{r.X}, int{r.Y}, int{r.MP}, int{r.AvoidMP}}) w.Int(value);
  });
  WriteHexRecords(w, m.LandHexList(), "LandHexList", [&w](const TLandHexRecord& r) {
    for (int value : {int{r.X}, int{r.Y}, int{r.HexCount}, int{r.MP}, int{r.HighMP}}) w.Int(value);
    w.Point(r.Last);
    w.Point(r.Next);
    // Three values are written whatever the size of UnitMP, which keeps the line's length fixed:
    // entries 5 and 3 give 5, 3, 0, and entries past the third are dropped.
    for (std::size_t i = 0; i < 3; ++i) w.Int(i < r.UnitMP.size() ? r.UnitMP[i] : 0);
    for (bool b : {r.In_Enemy_ZOC, r.Disrupted, r.Overran, r.MovedOffRail, r.Valid}) w.Bool(b);
  });
  WriteHexRecords(w, m.NavalHexList(), "NavalHexList", [&w](const TNavalHexRecord& r) {
    for (int value : {int{r.X}, int{r.Y}, int{r.DirectRange}, int{r.DirectMP}}) w.Int(value);
    w.Point(r.DirectLast);
    for (bool b : {r.In_Enemy_ZOC, r.PortFound, r.MustStopHere, r.NeedsExpansion}) w.Bool(b);
    w.Int(r.AvoidMP);
    w.Int(r.AvoidRange);
    w.Point(r.AvoidLast);
    w.Bool(r.ValidMove);
  });
}

// The exists flag, not the pointer, decides between absent and present. A present table of count 0
// writes its count and never reads the pointer.
void WriteByteTable(TSavedGameWriter& w, const std::uint8_t* bytes, std::int32_t count,
                    bool exists) {
  if (!exists) {
    w.Int(-1);
    w.End();
    return;
  }
  w.Int(count);
  if (count > 0) w.Bytes(bytes, static_cast<std::size_t>(count));
  w.EndAfterComma();
}

// Starts from the current layout and takes away what the release lacked. The two tests are
// separate: a 0.9.9 file meets only the first, while one before 0.9.8 b4 meets both.
TForcePoolLayout ForcePoolLayout(std::string_view Release, std::int32_t Build) {
  TForcePoolLayout layout;
  if (SavedBefore(Release, Build, TSavedBefore::SavedBefore_0_10_0_Build4)) {
    layout.Warlord = false;
    layout.TwoAfterFort1 = true;
  }
  if (SavedBefore(Release, Build, TSavedBefore::SavedBefore_0_9_8_Build4)) layout.SubHunter = false;
  return layout;
}

TForcePoolLayout ForcePoolLayout(const Session& session) {
  return ForcePoolLayout(session.saving.SavedVersion, session.saving.SavedBuild);
}

// Summed over 82 force pools this gives 82 values now, 83 before 0.10.0 b4 (one less, two more)
// and 82 again before 0.9.8 b4, so a total alone doesn't identify the layout. The 3 includes the
// pool's own value; the caller must account for the two after it.
int ForcePoolValuesHeld(TForcePool Pool, const TForcePoolLayout& Layout) {
  if (Pool == TForcePool::fpWarlord && !Layout.Warlord) return 0;
  if (Pool == TForcePool::fpSubHunter && !Layout.SubHunter) return 0;
  if (Pool == TForcePool::fpFort1 && Layout.TwoAfterFort1) return 3;
  return 1;
}

}  // namespace veltrana
