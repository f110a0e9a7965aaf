/*
 * Writes the set-up locations, group names and set-up tray into a saved game and builds them again
 * on a restore. The write and read functions mirror each other line by line, including the
 * branches for older releases, so a change to one side needs the same change on the other. Reading
 * goes first into a TSavedTray, which touches nothing in the session; MakeSavedTray then moves it
 * into the session's set-up groups. Around a restore, ForgetSetupTray clears the old tray
 * beforehand and ShowRestoredSetupTray brings up the new one afterwards.
 */
#include "savegame/setup_tray_section.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "game/vichy_phase.h"
#include "savegame/restore_context.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "savegame/saved_game_writer.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "game/setup_tray.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"

namespace veltrana {

namespace {

using THexes = std::vector<TSmallPoint>;
using TSetupStacks = std::vector<std::unique_ptr<TSetupStack>>;

// The power whose reinforcement subphase decides, as the game names its
// local deciding major power, without naming one where none is set.
const TMajorCountry* LocalDecidingPower(const Session& session, const TKROVGame& game) {
  if (const TMajorCountry* local = game.LocalMajorPower()) return local;
  // Skipped powers are masked out of the local decider group before its first member is taken.
  if (const TMajorCountry* first =
          FirstMajorCountryIn(session, game.FLocalDeciderMPGroup & ~game.SkippedMajorPowers)) {
    return first;
  }
  const TMajorCountry* commonwealth =
      session.countries ? session.countries->Major(TMajorCountries::mcCommonwealth) : nullptr;
  if (commonwealth != nullptr && commonwealth->LegalCountry()) return commonwealth;
  // Germany is the last resort and, unlike the Commonwealth, is not tested with LegalCountry.
  // Without a countries table the answer is null, which SetupBlockWritten checks for.
  return session.countries ? session.countries->Major(TMajorCountries::mcGermany) : nullptr;
}

// The moments of play in which set-up data exist.
bool SetupBlockWritten(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return false;
  const TPhase phase = game->Phase();
  if (phase == TPhase::pSetup || phase == TPhase::pPartisan || IsVichySetup(session)) return true;
  // Within the declare war phase only these three subphases count; in the others the block is
  // written as absent.
  if (phase == TPhase::pDeclareWar) {
    const TDOWSubPhase sub = DOWSubPhaseNow(session);
    return sub == TDOWSubPhase::DspReserves || sub == TDOWSubPhase::DspSetupAttackedMinor ||
           sub == TDOWSubPhase::DspSetupAlignedMinor;
  }
  if (phase == TPhase::pReinforcement) {
    const TPhaseObj* reinforce = game->PhaseObject(phase);
    // The subphase is kept per major power, so a power must be found first; without one the block
    // counts as not needed.
    const TMajorCountry* power = LocalDecidingPower(session, *game);
    return reinforce != nullptr && power != nullptr &&
           static_cast<TReinforceSubPhase>(reinforce->CurrentSubPhase(power->Value)) ==
               TReinforceSubPhase::RspPlaceUnits;
  }
  return false;
}

void WriteHexes(TSavedGameWriter& w, const THexes* hexes) {
  // A null pointer is handed on as null and an empty vector as a list with no hexes, so that an
  // absent list and an empty one stay apart.
  if (hexes == nullptr) {
    WriteHexList(w, nullptr);
    return;
  }
  const THexList list(*hexes);
  WriteHexList(w, &list);
}

void WriteLocation(TSavedGameWriter& w, const TSetupLocation& loc) {
  using enum TSetupLocationType;
  // The kind stands on a line of its own, because it decides whether a second line follows and
  // what that holds. Kinds that reach the default have no second line, and ReadLocation relies on
  // the same split.
  w.Int(static_cast<int>(loc.LType));
  w.End();
  switch (loc.LType) {
    case lCountryCity: {
      // The smaller of the two counts is used, so the loop stays inside CountryInfo: a
      // CountryCount of 5 with 3 entries writes 3, and the count in the file matches the pairs
      // after it.
      const std::size_t count = std::min<std::size_t>(loc.CountryCount, loc.CountryInfo.size());
      w.Int(static_cast<std::int64_t>(count));
      for (std::size_t i = 0; i < count; ++i) {
        w.Int(loc.CountryInfo[i].Country);
        w.Bool(loc.CountryInfo[i].Allowed);
      }
      w.Bare(loc.CityName);
      w.Int(loc.CityCountry);
      w.End();
      return;
    }
    case lPorts:
      w.Int(loc.SeaAreaID);
      w.End();
      return;
    case lProduction:
      w.Int(static_cast<int>(loc.Turn));
      w.Bool(loc.FaceDown);
      w.Int(loc.ArrivalYear);
      w.End();
      return;
    case lSpecificHex:
    case lWarlordHex:
      w.Int(loc.SpecificColumn);
      w.Int(loc.SpecificRow);
      w.End();
      return;
    default:
      return;
  }
}

// A table of set-up stacks: each group's id and units, then each group's
// pilots and air slots closed by the tag.
void WriteSetupStacks(const TSaveContext& c, const TSetupStacks& stacks, std::string_view tag) {
  c.w.CountLine(static_cast<std::int64_t>(stacks.size()));
  for (const auto& stack : stacks) {
    c.w.Int(stack->GroupID);
    c.w.End();
    WriteStack(c.w, stack.get());
  }
  // This second pass repeats no group id. ReadSetupStacks pairs these lines with the stacks by
  // position, so both loops must run in the same order.
  for (const auto& stack : stacks) {
    c.w.Int(stack->TotalPilots);
    // Releases before 0.4.2 b1 kept one more value here.
    if (c.Older(TSavedBefore::SavedBefore_0_4_2_Build1)) c.w.Int(0);
    // The number of slots is not written; it follows from the size of AirUnitType, which is
    // therefore part of the file's layout.
    for (std::uint8_t slots : stack->AirUnitType) c.w.Int(slots);
    c.w.EndTag(tag);
  }
}

void WriteOffCityTables(const TSaveContext& c, const TSetupGroups& groups, std::size_t mp) {
  const auto& offCity = groups.OffCity[mp];
  if (!offCity) {
    c.w.Absent("OffCity");
  } else {
    // A table that exists but has no lists is written with the count 0, which reads back as
    // present, unlike the absent mark above.
    c.w.CountLine(static_cast<std::int64_t>(offCity->size()));
    for (const THexes& hexes : *offCity) WriteHexes(c.w, &hexes);
  }
  // The units sent off their cities are not kept apart from the hexes
  // they took: the list is there, empty, beside the tables.
  if (!offCity) {
    c.w.Absent("OffCityUnits");
  } else {
    c.w.CountLine(0);
  }
  const THexes& used = groups.OffCityUsed[mp];
  // The used hexes are written as a list when the tables exist or when there are hexes to keep,
  // and as absent otherwise.
  WriteHexes(c.w, offCity || !used.empty() ? &used : nullptr);
}

void WriteSetupTray(const TSaveContext& c, const TSetupGroups& groups, const TSetupForm& form) {
  c.w.Present("SetupForm");
  // Left, top, width, height: MakeSavedTray takes them back by position as Window[0] to Window[3].
  for (const std::int32_t side : {form.Left, form.Top, form.Width, form.Height}) c.w.Int(side);
  c.w.End();
  if (c.Older(TSavedBefore::SavedBefore_0_7_0_Build4)) {
    // Releases before 0.7.0 b4 kept the tables of the power setting up only.
    const TKROVGame* game = c.session.Game();
    const TMajorCountry* power = game != nullptr ? CurrSetupCountry(c.session, *game) : nullptr;
    // Without a current set-up power the tables at index 0 are written. ReadSavedTray makes the
    // same choice, so the two must change together.
    WriteOffCityTables(c, groups, power != nullptr ? static_cast<std::size_t>(power->Value) : 0);
  } else {
    for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) WriteOffCityTables(c, groups, mp);
  }
  // The optional is passed on as a pointer, so missing militia cities are written as absent rather
  // than as an empty list.
  WriteHexes(c.w, groups.MilitiaCityHexes ? &*groups.MilitiaCityHexes : nullptr);
  c.w.Real(groups.MinorSetupCount);
  c.w.End();
  // An empty full set-up is marked absent, while an empty tray below is written as a table with
  // the count 0.
  if (groups.StartingUnitsStacks.empty()) {
    c.w.Absent("StartingUnitsStacks");
  } else {
    WriteSetupStacks(c, groups.StartingUnitsStacks, "StartingUnitsStack");
  }
  WriteSetupStacks(c, groups.SetupStackTable, "SetupStack");
}

// --- Reading ---------------------------------------------------------------------------------

THexes Hexes(const THexList& list) {
  THexes hexes;
  hexes.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int32_t i = 0; i < list.Count(); ++i) hexes.push_back(list.GetItem(i));
  return hexes;
}

// A hex list that may be absent.
std::optional<THexes> ReadHexes(TRestoreContext& c) {
  THexList list;
  // Absent gives nullopt and a list without hexes gives an empty vector; callers that don't care
  // about the difference use value_or.
  if (!ReadHexList(c, list)) return std::nullopt;
  return Hexes(list);
}

TSetupLocation ReadLocation(TRestoreContext& c) {
  using enum TSetupLocationType;
  c.r.NextLine();
  TSetupLocation loc;
  // The range handed to IntIn covers just the known kinds, since the value is cast straight to the
  // enumeration and then chooses which lines are read next.
  loc.LType = static_cast<TSetupLocationType>(
      c.r.IntIn("kind of set-up location", 0, kSetupLocationTypeCount - 1));
  switch (loc.LType) {
    case lCountryCity: {
      c.r.NextLine();
      const std::int64_t countries = c.r.IntIn("countries of a set-up location", 0, 255);
      for (std::int64_t k = 0; k < countries; ++k) {
        TSetupCountryInfo entry;
        entry.Country = static_cast<TCountryID>(c.r.IntIn("country of a set-up location", 0, 255));
        entry.Allowed = c.r.Bool("flag of a set-up location's country");
        // The file holds one flag per country, so Named gets the same value as Allowed.
        entry.Named = entry.Allowed;
        loc.CountryInfo.push_back(entry);
      }
      loc.CountryCount = static_cast<std::uint8_t>(countries);
      loc.CityName = std::string(c.r.Text("city of a set-up location"));
      // The city's country may be -1, whereas the countries in the list above start at 0.
      loc.CityCountry =
          static_cast<TCountryID>(c.r.IntIn("country of a set-up location's city", -1, 255));
      break;
    }
    case lPorts:
      c.r.NextLine();
      loc.SeaAreaID = static_cast<std::uint8_t>(c.r.IntIn("sea area of a set-up location", 0, 255));
      break;
    case lProduction:
      c.r.NextLine();
      loc.Turn = static_cast<TTurn>(c.r.IntIn("turn of a set-up location", 0, 5));
      loc.FaceDown = c.r.Bool("face-down flag of a set-up location");
      loc.ArrivalYear =
          static_cast<std::uint16_t>(c.r.IntIn("year of a set-up location", 0, 65535));
      break;
    case lSpecificHex:
    case lWarlordHex: {
      c.r.NextLine();
      const TSmallPoint hex = c.r.Point("hex of a set-up location");
      loc.SpecificColumn = hex.x;
      loc.SpecificRow = hex.y;
      break;
    }
    default:
      break;
  }
  return loc;
}

// A table of set-up stacks; LocationOf gives stack i of group id its
// location, or refuses it.
TSetupStacks ReadSetupStacks(
    TRestoreContext& c, std::int64_t Count, std::string_view Tag,
    const std::function<TSetupLocation(std::size_t, std::int64_t)>& LocationOf) {
  // Two passes, as in WriteSetupStacks: the first makes each stack from its group id and units,
  // the second fills in pilots and air slots by position.
  TSetupStacks stacks;
  for (std::int64_t i = 0; i < Count; ++i) {
    c.r.NextLine();
    const std::int64_t group = c.r.IntIn("set-up group", 0, 65535);
    // LocationOf runs before the stack is made and before its units are read, so a group id is
    // judged first.
    auto stack = std::make_unique<TSetupStack>(LocationOf(static_cast<std::size_t>(i), group),
                                               static_cast<std::uint16_t>(group));
    // The file holds the group in its sorted order. A sorted stack puts a
    // unit before those that sort alike: added from the last, the units
    // stand as they stood.
    TUnitStack read;
    ReadUnitStack(c, read);
    // The qualified call goes to TUnitStack's own Add even if TSetupStack has one of its own. For
    // units A, B, C in the file, C is added first and A last.
    for (std::int32_t k = read.Count() - 1; k >= 0; --k) stack->TUnitStack::Add(read.GetItem(k));
    // Set after the units are in, so the values from the file are the ones that remain.
    stack->Duplicat = read.Duplicat;
    stack->SetViewCount(read.ViewCount());
    stacks.push_back(std::move(stack));
  }
  for (const auto& stack : stacks) {
    c.r.NextLine();
    stack->TotalPilots = static_cast<std::int32_t>(c.r.IntIn("pilots of a set-up group", 0, 65535));
    // Releases before 0.4.2 b1 kept one more value here, dropped.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_4_2_Build1))
      c.r.Int("older set-up value");
    // The loop takes as many values as AirUnitType has slots, matching the loop in
    // WriteSetupStacks.
    for (std::uint8_t& slots : stack->AirUnitType) {
      slots = static_cast<std::uint8_t>(c.r.IntIn("air units of a set-up group", 0, 255));
    }
    c.r.Tag(Tag);
  }
  return stacks;
}

// What the block holds, read whole before the game takes any of it.
struct TSavedTray {
  // Indexed by group id minus one; Names runs parallel to it, with one name per location.
  std::vector<TSetupLocation> Locations;
  std::vector<std::string> Names;
  // -1 neither tray nor full stacks, -2 the full stacks only, 0 the tray.
  std::int64_t Kind = -1;
  // Left, top, width and height of the tray window.
  std::array<std::int32_t, 4> Window{};
  // An empty optional means the power has no off-city tables; a present but empty vector means it
  // has tables without lists.
  std::array<std::optional<std::vector<THexes>>, kMajorCountryCount> OffCity;
  std::array<THexes, kMajorCountryCount> OffCityUsed;
  std::optional<THexes> MilitiaCityHexes;
  double MinorSetupCount = 0;
  // The groups as the tray was built. It has to be filled before Tray, whose groups are looked up
  // in it.
  TSetupStacks Full;
  // The groups still in the tray, in the file's order; MakeSavedTray derives the captions of the
  // form from it.
  TSetupStacks Tray;
};

// Reads one power's three parts in the order WriteOffCityTables gives them: the hex lists, the
// off-city units and the hexes used.
void ReadOffCityTables(TRestoreContext& c, TSavedTray& saved, std::size_t mp) {
  c.r.NextLine();
  const std::int64_t lists = c.r.IntIn("count of off-city hex lists", -1, 65535);
  if (lists < 0) {
    c.r.Tag("OffCity");
  } else {
    // Made before the loop, so a count of 0 still leaves a present, empty table and only -1 leaves
    // the optional without a value.
    saved.OffCity[mp].emplace();
    for (std::int64_t k = 0; k < lists; ++k)
      saved.OffCity[mp]->push_back(ReadHexes(c).value_or(THexes{}));
  }
  c.r.NextLine();
  // WriteOffCityTables writes just -1 or 0 here, but a positive count is accepted too: its line of
  // units has to be read past to reach the used hexes.
  const std::int64_t words = c.r.IntIn("count of off-city units", -1, 65535);
  if (words < 0) {
    c.r.Tag("OffCityUnits");
  } else if (words > 0) {
    // The game keeps the hexes taken, not the units that took them.
    c.r.NextLine();
    for (std::int64_t k = 0; k < words; ++k) c.r.IntIn("off-city unit", 0, 65535);
    c.r.Tag("OffCityUnits");
  }
  // Absent and empty come to the same here: OffCityUsed has no optional, so both give an empty
  // list.
  saved.OffCityUsed[mp] = ReadHexes(c).value_or(THexes{});
}

TSavedTray ReadSavedTray(TRestoreContext& c) {
  TSavedTray saved;
  c.r.NextLine();
  const std::int64_t locations = c.r.IntIn("count of set-up locations", -1, 65535);
  if (locations < 0) c.r.Tag("SULocations");
  for (std::int64_t i = 0; i < locations; ++i) saved.Locations.push_back(ReadLocation(c));
  // An absent table has the count -1, which becomes 0 names. For a present one, the names follow
  // after the last location, one line each.
  const std::int64_t names = std::max<std::int64_t>(locations, 0);
  for (std::int64_t i = 0; i < names; ++i) {
    c.r.NextLine();
    saved.Names.push_back(c.r.BarredField("name of a set-up group"));
  }
  // A stack of the full set-up stands at the location of its group. Trays
  // placed before this one in the phase left their groups in the full
  // stacks too, ahead of this tray's; the file keeps no location of
  // theirs, and they take that of their id.
  const auto fullLocation = [&saved](std::size_t, std::int64_t group) {
    // Ids start at 1, so group 3 takes Locations[2]. For group 0 the cast gives a huge index, but
    // the test of group >= 1 comes first and a default location is returned; an id past the table
    // gets the same.
    const auto at = static_cast<std::size_t>(group - 1);
    return group >= 1 && at < saved.Locations.size() ? saved.Locations[at] : TSetupLocation{};
  };
  // The tag that closes an absent table differs with its place in the block, so the caller passes
  // it in.
  const auto readFull = [&c, &fullLocation](std::string_view absentTag) {
    c.r.NextLine();
    const std::int64_t count = c.r.IntIn("count of set-up stacks", -1, 65535);
    if (count < 0) {
      c.r.Tag(absentTag);
      return TSetupStacks{};
    }
    return ReadSetupStacks(c, count, "StartingUnitsStack", fullLocation);
  };
  c.r.NextLine();
  saved.Kind = c.r.IntIn("set-up tray", -2, 0);
  // No tray and no full stacks: the locations and names read so far are still returned and still
  // reach the session.
  if (saved.Kind == -1) {
    c.r.Tag("SetupForm & StartingUnitsStacks");
    return saved;
  }
  c.r.Tag("SetupForm");
  // Here the full stacks follow directly, with no window, off-city tables or militia cities in
  // between.
  if (saved.Kind == -2) {
    saved.Full = readFull("SetupForm & StartingUnitsStacks");
    return saved;
  }
  c.r.NextLine();
  for (std::int32_t& side : saved.Window) {
    side = static_cast<std::int32_t>(c.r.IntIn("place of the set-up tray", -100000, 100000));
  }
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_7_0_Build4)) {
    // Releases before 0.7.0 b4 kept the tables of the power setting up
    // only; the other powers have none.
    const TKROVGame* game = c.session.Game();
    // CurrSetupCountry works from the session's game, so the game state it looks at must already
    // be restored when this block is read.
    const TMajorCountry* power = game != nullptr ? CurrSetupCountry(c.session, *game) : nullptr;
    ReadOffCityTables(c, saved, power != nullptr ? static_cast<std::size_t>(power->Value) : 0);
  } else {
    // One set of tables for each index in rising order, the order WriteSetupTray uses.
    for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) ReadOffCityTables(c, saved, mp);
  }
  saved.MilitiaCityHexes = ReadHexes(c);
  c.r.NextLine();
  saved.MinorSetupCount = c.r.Real("set-up count of an entering minor");
  // Must be read before the tray groups, because trayLocation searches saved.Full.
  saved.Full = readFull("StartingUnitsStacks");
  // A tray group is the group of its id in the full set-up, at the location
  // and with the name of that id.
  const auto trayLocation = [&c, &saved, names](std::size_t, std::int64_t group) {
    const bool inFull = std::any_of(saved.Full.begin(), saved.Full.end(),
                                    [group](const auto& stack) { return stack->GroupID == group; });
    // With 4 names, groups 0 and 5 are refused, and group 3 passes only if the full set-up has a
    // stack with that id. The full stacks are treated more mildly: fullLocation gives an unmatched
    // id a default location.
    if (group == 0 || group > names || !inFull) c.r.Refuse("set-up group of the tray");
    // There are as many names as locations, so an id from 1 to names gives an index inside
    // Locations.
    return saved.Locations[static_cast<std::size_t>(group - 1)];
  };
  c.r.NextLine();
  const std::int64_t groups = c.r.IntIn("count of tray groups", -1, 65535);
  // A count of -1 leaves the tray without groups, as a count of 0 does.
  if (groups < 0) {
    c.r.Tag("Stacks");
  } else {
    saved.Tray = ReadSetupStacks(c, groups, "SetupStack", trayLocation);
  }
  return saved;
}

// The saved tray becomes the session's, its window made as the set-up
// phase makes it but not built: its groups are the file's.
void MakeSavedTray(Session& session, TSavedTray saved) {
  TSetupGroups& groups = SetupGroups(session);
  groups.SetupLocationTable = std::move(saved.Locations);
  groups.SetupGroupCaptions = std::move(saved.Names);
  // Counted from the table after the move, so SetupGroupCount and the table agree.
  groups.SetupGroupCount = static_cast<std::uint16_t>(groups.SetupLocationTable.size());
  groups.StartingUnitsStacks = std::move(saved.Full);
  // Kinds -1 and -2 end here: locations, names and full stacks are in place, and no form is made.
  if (saved.Kind != 0) return;
  groups.SetupForm = std::make_unique<TSetupForm>(session);
  TSetupForm& form = *groups.SetupForm;
  // Without a tray host the form gets no view from here, and the rest of the restore goes on the
  // same way.
  if (session.view.setupTrayHost != nullptr)
    form.View = session.view.setupTrayHost->CreateView(form);
  // The window works out whether off-city arrival holds; the file says.
  const auto offCityInEffect = session.setup.OffCityInEffect;
  form.FormCreate();
  session.setup.OffCityInEffect = offCityInEffect;
  // The place, tables and groups are assigned after FormCreate, so whatever it sets in these
  // fields gives way to the file's values.
  form.Left = saved.Window[0];
  form.Top = saved.Window[1];
  form.Width = saved.Window[2];
  form.Height = saved.Window[3];
  groups.OffCity = std::move(saved.OffCity);
  groups.OffCityUsed = std::move(saved.OffCityUsed);
  groups.MilitiaCityHexes = std::move(saved.MilitiaCityHexes);
  groups.MinorSetupCount = saved.MinorSetupCount;
  groups.SetupStackTable = std::move(saved.Tray);
  form.Groups.clear();
  for (const auto& stack : groups.SetupStackTable) {
    // The subtraction is unsigned, so a group id of 0 becomes a very large index and gets an empty
    // caption instead of reading before the table. One caption is added per stack, which keeps
    // Groups parallel to SetupStackTable.
    const std::size_t name = stack->GroupID - 1u;
    form.Groups.push_back(name < groups.SetupGroupCaptions.size() ? groups.SetupGroupCaptions[name]
                                                                  : std::string());
  }
  // Set even when there are no groups; ShowRestoredSetupTray deals with that case before the form
  // is shown.
  form.GroupsItemIndex = 0;
}

}  // namespace

void WriteSetupPhase(TSaveContext& c) {
  // An absent block ends here, just as ReadSetupPhase returns right after the tag when it reads
  // -1.
  if (c.sharedOnly || !SetupBlockWritten(c.session)) {
    c.w.Absent("Setup Phase");
    return;
  }
  c.w.Present("Setup Phase");
  const TSetupGroups* groups = c.session.setupGroups.get();
  if (groups == nullptr || groups->SetupLocationTable.empty()) {
    c.w.Absent("SULocations");
  } else {
    c.w.CountLine(static_cast<std::int64_t>(groups->SetupLocationTable.size()));
    for (const TSetupLocation& loc : groups->SetupLocationTable) WriteLocation(c.w, loc);
    for (std::size_t i = 0; i < groups->SetupLocationTable.size(); ++i) {
      // A location without a caption gets an empty name, because the reader expects exactly one
      // name per location: 5 locations and 3 captions write two empty names.
      c.w.EndString(i < groups->SetupGroupCaptions.size() ? groups->SetupGroupCaptions[i]
                                                          : std::string());
    }
  }
  // Three cases follow, and the reader tells them apart by one number: the tray with everything in
  // it, the full stacks alone as -2, or neither.
  const TSetupForm* form = groups != nullptr ? groups->SetupForm.get() : nullptr;
  if (form != nullptr) {
    WriteSetupTray(c, *groups, *form);
  } else if (groups != nullptr && !groups->StartingUnitsStacks.empty()) {
    c.w.Int(-2);
    // The tag is the one a present tray carries, since ReadSavedTray checks for "SetupForm" before
    // it looks at -2.
    c.w.EndTag("SetupForm");
    WriteSetupStacks(c, groups->StartingUnitsStacks, "StartingUnitsStack");
  } else {
    c.w.Absent("SetupForm & StartingUnitsStacks");
  }
}

void ReadSetupPhase(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t present = c.r.IntIn("set-up block", -1, 0);
  c.r.Tag("Setup Phase");
  if (present < 0) return;
  // The block is read in full even when a file is only being checked, so its values are examined
  // and the reading position ends up behind it. In a check the result is then dropped and the
  // session stays as it was.
  TSavedTray saved = ReadSavedTray(c);
  if (!c.state.Checking) MakeSavedTray(c.session, std::move(saved));
}

void ForgetSetupTray(Session& session) {
  // The form goes first, before the tables it works with are emptied, and this happens even when
  // the session has no set-up groups.
  FreeSetupTray(session);
  TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr) return;
  groups->Clear();
  // Cleared here by name along with the off-city and militia data, so that a restored file without
  // a set-up block leaves none of the old tray behind.
  groups->StartingUnitsStacks.clear();
  for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
    groups->OffCity[mp].reset();
    groups->OffCityUsed[mp].clear();
  }
  groups->MilitiaCityHexes.reset();
  groups->MinorSetupCount = 0;
  groups->CollectingOffCity = false;
  groups->TrayWaitingForSave = false;
}

void ShowRestoredSetupTray(Session& session) {
  TSetupForm* form = SetupFormOf(session);
  if (form == nullptr) return;
  const TSetupGroups& groups = SetupGroups(session);
  // Either list being empty means there is nothing to select, so the tray is finished rather than
  // shown.
  if (groups.SetupStackTable.empty() || form->Groups.empty()) {
    form->FinishTray();
    return;
  }
  form->ShowRestored();
}

}  // namespace veltrana
