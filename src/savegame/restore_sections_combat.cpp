// Reading sections 38 to 73 back: surprise and air attacks, sea areas,
// combats, the combat stacks, production, the set-up, the moving stacks,
// straits undo, changes of control and the last line.

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/political_state.h"
#include "countries/sub_country.h"
#include "countries/us_entry.h"
#include "economy/oil_ledger.h"
#include "economy/production_form.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "movement/phase_deciders.h"
#include "phases/air_reserves_form.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "savegame/land_combat_section.h"
#include "savegame/naval_combat_section.h"
#include "countries/partisans.h"
#include "savegame/restore_sections.h"
#include "savegame/restore_transport_repairs.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "standins/savegame.h"
#include "tables/undo_data.h"
#include "ui/reorganize_form.h"
#include "units/broken_down_units.h"
#include "units/change_control_table.h"
#include "units/recording_procedures.h"
#include "economy/search_and_seizure.h"
#include "units/unit.h"
#include "units/unit_filter_data.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/game_res.h"
#include "world/surprise_hexes.h"

namespace veltrana {

// Returns false when the file holds -1, an absent stack, and leaves Stack untouched; callers use
// that to drop the object instead of keeping an empty one. Units are appended to what Stack
// already holds, so a caller that reuses a stack must clear it first.
bool ReadUnitStack(TRestoreContext& c, TUnitStack& Stack) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("unit count of a stack", -1, TUnitTable::kMaxUnitNumbers);
  if (count < 0) {
    c.r.Tag("Stack");
    return false;
  }
  c.r.NextLine();
  Stack.Duplicat = c.r.Bool("stack's duplicate flag");
  Stack.SetViewCount(static_cast<std::int32_t>(c.r.Int("stack's view count")));
  // An empty stack ends with its line of flags: it has no line of units and no closing tag. Going
  // on to NextLine here would swallow the first line of whatever follows.
  if (count == 0) return true;
  c.r.NextLine();
  for (std::int64_t i = 0; i < count; ++i) {
    TUnit* unit = RestoredUnit(c, c.r.Int("unit of a stack"), "unit of a stack");
    // The code below uses the unit at once, so it relies on Refuse ending the restore and not
    // returning.
    if (unit == nullptr) c.r.Refuse("unit of a stack");
    // The units stand as they stood when saved: a sorted stack would put
    // each before those that sort alike, and a restored game would hold
    // them otherwise than the game it was saved from.
    Stack.Append(unit);
  }
  c.r.Tag("Stack");
  return true;
}

// Returns false for an absent list (-1) and true for one that is present, even with no hexes in
// it. The hexes stand together on one line, and the tag is read just for the absent list. Hexes
// are added to what List already holds.
bool ReadHexList(TRestoreContext& c, THexList& List) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of a hex list", -1, 100000);
  if (count < 0) {
    c.r.Tag("HexList");
    return false;
  }
  // A count of 0 has no line of hexes after it, so NextLine must not be called for it.
  if (count == 0) return true;
  c.r.NextLine();
  for (std::int64_t i = 0; i < count; ++i) List.AddHex(c.r.Point("hex of a list"));
  return true;
}

// The list is cleared before the count is judged, so an absent list (-1) and a list of 0 hexes
// both end up empty. Unlike ReadHexList, each hex has a line of its own here.
void ReadSubStartingHexList(TRestoreContext& c, TSubStartingHexList& List) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of submarine starting hexes", -1, 100000);
  List.Clear();
  if (count < 0) {
    c.r.Tag("SubStartingHexList");
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TSubStartingHex hex;
    hex.Column = static_cast<decltype(hex.Column)>(c.r.IntIn("submarine hex's column", 0, 65535));
    hex.Row = static_cast<decltype(hex.Row)>(c.r.IntIn("submarine hex's row", 0, 65535));
    hex.Count = static_cast<decltype(hex.Count)>(c.r.Int("submarine hex's count"));
    // The qualified name picks the base table's Add, which takes the whole record, even where the
    // list type has an Add of its own.
    List.TRecordTable::Add(hex);
  }
}

namespace {

// Reads placement, hex and turn, in that order, and widens them to a full location with the help
// of the side. The caller must therefore know the side before it reads a place.
TUnitLocationFull ReadPlace(TRestoreContext& c, TSides side) {
  TUnitLocation place;
  place.UnitPlace = static_cast<TUnitPlacement>(static_cast<std::uint8_t>(c.r.Int("placement")));
  const TSmallPoint hex = c.r.Point("hex of a place");
  place.Column = hex.x;
  place.Row = hex.y;
  place.ProdTurn = static_cast<TTurn>(static_cast<std::uint8_t>(c.r.Int("turn of a place")));
  TUnitLocationFull full = ExpandUnitLocationForSide(place, side);
  // The four values read are written over the expanded location, so the saved ones stand whatever
  // the expansion for the side made of them.
  full.UnitPlace = place.UnitPlace;
  full.Column = place.Column;
  full.Row = place.Row;
  full.ProdTurn = place.ProdTurn;
  return full;
}

// Stands where a list of movement values may be. A count of -1 is followed by the tag, a count of
// 0 stands alone, and a higher count is refused, so nothing is ever stored.
void ReadNoHexRecords(TRestoreContext& c, std::string_view tag) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of movement values", -1, 100000);
  if (count < 0) {
    c.r.Tag(tag);
    return;
  }
  // The values of a move under way are worked out again by the move.
  if (count > 0) c.r.Refuse("movement values of a moving stack (a move under way)");
}

}  // namespace

// Reads one moving stack and returns false if the file marks it absent with -1, in which case m is
// unchanged. The fields must be read in exactly this order, since the line holds bare values
// without names. Units are added to m, so callers pass a freshly made stack.
bool ReadMStack(TRestoreContext& c, TMovingStack& m) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("unit count of a moving stack", -1, TUnitTable::kMaxUnitNumbers);
  if (count < 0) {
    c.r.Tag("MStack");
    return false;
  }
  // The units come before the line of flags here, the other way round from ReadUnitStack. With a
  // count of 0 both the line of units and its tag are missing, and the flags follow directly.
  if (count > 0) {
    c.r.NextLine();
    for (std::int64_t i = 0; i < count; ++i) {
      TUnit* unit = RestoredUnit(c, c.r.Int("unit of a moving stack"), "unit of a moving stack");
      if (unit == nullptr) c.r.Refuse("unit of a moving stack");
      m.Add(unit);
    }
    c.r.Tag("MStack");
  }
  c.r.NextLine();
  m.Duplicat = c.r.Bool("stack's duplicate flag");
  m.SetViewCount(static_cast<std::int32_t>(c.r.Int("stack's view count")));
  c.r.NextLine();
  m.Column = static_cast<decltype(m.Column)>(c.r.Int("moving stack's column"));
  m.Row = static_cast<decltype(m.Row)>(c.r.Int("moving stack's row"));
  // Tests the release that wrote the file. In an expression such as !older(...) && c.r.Bool(...)
  // the right side is not evaluated for an older file, so no value is consumed and the flag
  // becomes false; reading it anyway would shift the fields after it by one.
  const auto older = [&c](TSavedBefore Bound) { return SavedBefore(c.session, Bound); };
  m.DroppedOff = c.r.Bool("dropped off");
  m.LoadedInPort = c.r.Bool("loaded in port");
  // Older releases: no flag of loading on arrival (before 0.2.0 b2), one
  // more line after this one (before 0.5.2 b6).
  m.LoadedOnArrivalInSeaArea =
      !older(TSavedBefore::SavedBefore_0_2_0_Build2) && c.r.Bool("loaded on arrival");
  m.ErrorCountry = ReadCountry(c, "error country");
  m.ForcedAdjacent = c.r.Bool("forced adjacent");
  m.InterceptAsked = c.r.Bool("interception asked");
  m.IsConvoyOnly = c.r.Bool("convoys only");
  m.LastMultipleMove = c.r.Bool("last multiple move");
  if (older(TSavedBefore::SavedBefore_0_5_2_Build6)) c.r.NextLine();
  c.r.NextLine();
  m.MaxNavalMovement = static_cast<std::uint8_t>(c.r.Int("naval movement"));
  m.MaxNavalRange = static_cast<std::uint8_t>(c.r.Int("naval range"));
  m.MovingCountry = ReadMajorPower(c, "moving country");
  m.MultipleMove = c.r.Bool("multiple move");
  m.NavalMoveLocation = c.r.Point("naval move location");
  // The side comes from the moving country read just above and is needed by the two places that
  // follow. A stack without a moving country gets sdNone.
  const TSides side = m.MovingCountry == nullptr ? TSides::sdNone : m.MovingCountry->Side();
  m.NewLocation = ReadPlace(c, side);
  m.PickUpPoint = ReadPlace(c, side);
  m.StartedAtSea = c.r.Bool("started at sea");
  // The order of the pointers is the order of the totals in the file, so a new total cannot simply
  // be slipped in. The militia total is read apart, after these, because some releases lack it.
  for (std::uint16_t* total : {&m.TotalAirUnits, &m.TotalBombers, &m.TotalConvoy, &m.TotalDivisions,
                               &m.TotalFactories, &m.TotalFlyingBoats, &m.TotalLandUnits}) {
    *total = static_cast<std::uint16_t>(c.r.Int("unit total"));
  }
  // Releases before 0.0.12 b10 kept no count of militia.
  m.TotalMilitiaUnits = older(TSavedBefore::SavedBefore_0_0_12_Build10)
                            ? 0
                            : static_cast<std::uint16_t>(c.r.Int("unit total"));
  m.TotalNavalUnits = static_cast<std::uint16_t>(c.r.Int("unit total"));
  m.TotalOilPoints = static_cast<std::uint8_t>(c.r.Int("oil points"));
  m.TotalBuildPoints = static_cast<std::uint8_t>(c.r.Int("build points"));
  m.UnitsNotMoved = c.r.Bool("units not moved");
  m.SetFirstMove(c.r.Bool("first move"));
  // The file holds no value for this flag, so it is set to false and not left to whatever the
  // stack had.
  m.NoValidAirRTBHex = false;
  if (older(TSavedBefore::SavedBefore_0_8_0_Build1)) {
    // In place of the movement flags and values: a count of lines, the
    // lines and one more line, all skipped; the stack is not moving.
    c.r.NextLine();
    const std::int64_t lines = c.r.IntIn("count of older movement lines", 0, 100000);
    // The bound is inclusive on purpose: it skips the counted lines and the one that follows them.
    // A count of 3 skips 4 lines, and a count of 0 still skips 1.
    for (std::int64_t i = 0; i <= lines; ++i) c.r.NextLine();
    m.SetMoving(false);
    m.SetStackMoving(false);
    m.SetUpdating(false);
    return true;
  }
  c.r.NextLine();
  m.SetMoving(c.r.Bool("moving"));
  m.SetStackMoving(c.r.Bool("stack moving"));
  m.SetUpdating(c.r.Bool("updating"));
  // The three lists follow in the order air, land, naval. ReadNoHexRecords lets them be absent or
  // empty, so a stack that is restored successfully brings no movement values with it.
  ReadNoHexRecords(c, "AirHexList");
  ReadNoHexRecords(c, "LandHexList");
  ReadNoHexRecords(c, "NavalHexList");
  return true;
}

// An absent table (-1) frees the ledger, while a count of 0 leaves a ledger that exists and is
// empty. The entries are filled in from restored units and resource sites, so those must be in
// place before this section.
void ReadOilUsed(TRestoreContext& c) {
  // Releases before 2.2.8 b5 kept no oil-location table: it stays empty.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_2_2_8_Build5)) return;
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of oil locations", -1, 100000);
  if (count < 0) {
    c.r.Tag("OilUsedLoc");
    FreeOilLedger(c.session);
    return;
  }
  CreateOrEmptyOilLedger(c.session);
  // The ledger is looked up again after it was to be created. If there still is none the file is
  // refused, which is what lets the next line dereference the pointer.
  if (PhaseOilLedger(c.session) == nullptr) c.r.Refuse("oil locations without a game");
  TOilLedger& ledger = *PhaseOilLedger(c.session);
  for (std::int64_t i = 0; i < count; ++i) {
    // The hex on this line is read just to get past it. The entry's location is taken further down
    // from the headquarters or the resource itself, so the ledger cannot disagree with where they
    // stand.
    c.r.NextLine();
    (void)c.r.Point("oil location's hex");
    TOilLedgerEntry e;
    e.OilType = static_cast<TOilLocationType>(c.r.IntIn("oil location's type", 0, 3));
    const std::int64_t index = c.r.IntIn("oil location's unit or resource", -1, 0x7FFFFFFF);
    // Oil used as millionths of a point; a draw may have gone a little past
    // the point in older releases.
    const std::int64_t millionths = c.r.IntIn("oil used", 0, 2000000);
    // Turns millionths into ten-thousandths, the raw unit used here, and rounds to the nearest.
    // 1000000 gives 10000, and 1234567 gives (1234567 + 50) / 100 = 12346.
    e.OilUsed = TCurrency::FromRaw((millionths + 50) / 100);
    e.UseOilFlag = c.r.Bool("oil location's use flag");
    // The meaning of the index depends on the type. For a headquarters it is the file's number of
    // a unit and is translated through RestoredUnit, and the entry then keeps the unit's own ID;
    // for a resource it is the number of the site and is kept as read.
    if (e.OilType == TOilLocationType::orHQ) {
      const TUnit* unit = RestoredUnit(c, index, "oil location's headquarters");
      if (unit == nullptr) c.r.Refuse("oil location's headquarters");
      e.Index = unit->ID;
      e.Location = TSmallPoint{static_cast<std::int16_t>(unit->Column()), static_cast<std::int16_t>(unit->Row())};
    } else {
      // A resource entry without a site is left out of the ledger. Its line has been read to the
      // last value by now, so going on to the next entry keeps the reader in step.
      if (index == -1) continue;
      const TGameRes* site = LedgerSite(c.session, static_cast<std::int32_t>(index));
      // Finding a site under the number is not enough: its own kind must also match the type in
      // the file, or the oil used would be charged to a resource of another kind.
      if (site == nullptr || OilLocationTypeOf(*site) != e.OilType) c.r.Refuse("oil location's resource");
      e.Index = static_cast<std::int32_t>(index);
      e.Location = site->Location;
    }
    ledger.Add(e);
  }
}

// Reads three hex lists in a row, of which the last two are kept. For those, a null pointer means
// the list was absent and an empty list means it was written with 0 hexes.
void ReadHexLists(TRestoreContext& c) {
  // The overstacking dialog's hexes are this computer's: a restore opens no
  // dialog, so they are read and left.
  THexList overstacked;
  ReadHexList(c, overstacked);
  for (std::unique_ptr<THexList>* list :
       {&c.session.avoidedCombatHexes, &c.session.interceptedBombingHexes}) {
    // The list is read into a new object and put in place afterwards, since ReadHexList appends;
    // reading into the session's list would mix saved hexes with earlier ones.
    auto read = std::make_unique<THexList>();
    if (ReadHexList(c, *read)) {
      *list = std::move(read);
    } else {
      list->reset();
    }
  }
}

// Rebuilds the list of surprise hexes from nothing, one line for each. An absent list (-1) leaves
// the pointer null, a count of 0 an empty list. ReadCurrentSurpriseHex later searches this list,
// so it has to be read first.
void ReadSurpriseHexes(TRestoreContext& c) {
  Session& session = c.session;
  session.surpriseHexes = std::make_unique<TSurpriseHexes>();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of surprise hexes", -1, 100000);
  if (count < 0) {
    c.r.Tag("SurpriseHex");
    session.surpriseHexes.reset();
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    auto h = std::make_unique<TSurpriseHex>(c.r.Point("surprise hex"));
    h->WinningRoll = static_cast<std::uint8_t>(c.r.Int("winning roll"));
    h->LosingRoll = static_cast<std::uint8_t>(c.r.Int("losing roll"));
    h->WinningMajorPower = static_cast<TMajorCountries>(c.r.IntIn("winning major power", 0, kMajorCountryCount - 1));
    h->SurprisePointsAvail = static_cast<std::uint8_t>(c.r.Int("surprise points"));
    h->AvoidAsked = c.r.Bool("avoid asked");
    h->AvoidCombat = c.r.Bool("avoid combat");
    h->ChooseCombatType = c.r.Bool("choose combat type");
    h->SelectTarget = c.r.Bool("select target");
    h->IncreaseColumn = static_cast<std::uint8_t>(c.r.Int("increase column"));
    h->DecreaseColumn = static_cast<std::uint8_t>(c.r.Int("decrease column"));
    h->ColumnShiftWinner = static_cast<std::int32_t>(c.r.Int("column shift"));
    h->ColumnShiftLoser = static_cast<std::int32_t>(c.r.Int("column shift"));
    h->IncreaseAirAir = static_cast<std::uint8_t>(c.r.Int("air-to-air shift"));
    h->DecreaseAirAir = static_cast<std::uint8_t>(c.r.Int("air-to-air shift"));
    h->IncreaseAA = static_cast<std::uint8_t>(c.r.Int("anti-aircraft shift"));
    h->DecreaseAA = static_cast<std::uint8_t>(c.r.Int("anti-aircraft shift"));
    // After release the local pointer no longer owns the hex, so the list has to take it over.
    session.surpriseHexes->Add(h.release());
  }
}

// The file names the current surprise hex by its coordinates, and the game keeps a pointer into
// the session's list. The pointer is found again by search, so it becomes stale if that list is
// rebuilt later.
void ReadCurrentSurpriseHex(TRestoreContext& c) {
  c.r.NextLine();
  const TSmallPoint hex = c.r.Point("current surprise hex");
  TKROVGame& game = *c.session.Game();
  // Cleared before the early return, so that a file with kNoHex leaves no pointer to a hex of the
  // list that was replaced.
  game.CurrSurpriseHex = nullptr;
  if (hex == kNoHex) return;
  if (!c.session.surpriseHexes) c.r.Refuse("current surprise hex");
  game.CurrSurpriseHex = c.session.surpriseHexes->SearchHex(hex);
  // A hex that is named but not in the list means that the two sections disagree, and the file is
  // refused rather than restored without a current hex.
  if (game.CurrSurpriseHex == nullptr) c.r.Refuse("current surprise hex");
}

// Works like ReadSurpriseHexes: the list is made first and dropped again if the file marks it
// absent with -1. The records are built as values and handed to Add, so no ownership changes
// hands.
void ReadAirAttackHexes(TRestoreContext& c) {
  Session& session = c.session;
  session.airAttackHexes = std::make_unique<TAirAttackHexes>(session);
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of air attack hexes", -1, 100000);
  if (count < 0) {
    c.r.Tag("AirAttackHexes");
    session.airAttackHexes.reset();
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TAirAttackHex h;
    h.ALocation = c.r.Point("air attack hex");
    h.AType = static_cast<TAirAttackTypes>(c.r.IntIn("air attack type", 0, 2));
    h.AAFactorsTotal = c.r.Real("anti-aircraft factors");
    // Files from before 0.4.2 b7 hold one anti-aircraft value, not two. The second becomes 0 and
    // nothing is read for it, so that the next flag is not taken for a number.
    h.AAFactorsNew = SavedBefore(c.session, TSavedBefore::SavedBefore_0_4_2_Build7)
                         ? 0
                         : c.r.Real("anti-aircraft factors");
    h.AIncludeSubs = c.r.Bool("include submarines");
    // The test of the release comes first so that, for a file without this flag, the line is not
    // read further and the flag is false.
    h.SubsDecided = !SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_3_Build3) &&
                    c.r.Bool("submarines decided");
    session.airAttackHexes->Add(h);
  }
}

// A record takes two lines, first the numbers and then the set of interceptors. The sea area table
// must exist before this section, because its size limits the sea area numbers accepted.
void ReadSearchAndSeizure(TRestoreContext& c) {
  // Releases before 0.7.0 wrote nothing here: the game has no records.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_7_0)) return;
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of search and seizure records", -1, 100000);
  if (count < 0) {
    c.r.Tag("SearchAndSeizureRecords");
    FreeSearchAndSeizureList(c.session);
    return;
  }
  TSASRecordList* list = EnsureSearchAndSeizureList(c.session);
  if (list == nullptr) c.r.Refuse("search and seizure records without a game");
  list->Clear();
  // The size is capped at 255 to fit the byte that holds it. With 80 sea areas the numbers 0 to 79
  // are accepted. Without a table the upper bound below becomes -1, which no number from 0 up can
  // meet, so a record cannot pass.
  const std::uint8_t seaAreas = c.session.seaAreas ? static_cast<std::uint8_t>(std::min<std::int32_t>(
                                                         c.session.seaAreas->Count(), 255))
                                                   : 0;
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const auto sa = static_cast<std::uint8_t>(c.r.IntIn("search and seizure sea area", 0, seaAreas - 1));
    const auto owner = static_cast<std::uint8_t>(c.r.IntIn("convoy owner", 0, kMajorCountryCount - 1));
    const auto recipient = static_cast<std::uint8_t>(c.r.IntIn("recipient", 0, kMajorCountryCount - 1));
    const auto nonOil = static_cast<std::uint8_t>(c.r.IntIn("non-oil resources", 0, 127));
    const auto oil = static_cast<std::uint8_t>(c.r.IntIn("oil resources", 0, 127));
    const auto bps = static_cast<std::uint8_t>(c.r.IntIn("build points", 0, 127));
    c.r.EndOfLine("search and seizure record");
    const TMajorCountrySet interceptors = ReadMajorPowerSetLine(c);
    // The file has no value for the fourth argument, so -1 is passed for every record.
    list->Add(sa, owner, recipient, -1, nonOil, oil, bps, interceptors);
  }
}

// The lists carry no country of their own: the position in the file, from 0 to kMajorCountryCount
// - 1, tells whose list it is.
void ReadSubStartingHexes(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    ReadSubStartingHexList(c, game.SubStartingHexes[static_cast<std::size_t>(mp)]);
  }
}

// The section has no count. The number of lines follows from the sea area table already in the
// session, with one line for each entry that is not null, so the table must match the one the game
// was saved with.
void ReadSeaAreas(TRestoreContext& c) {
  TSeaAreaTable* areas = c.session.seaAreas.get();
  if (areas == nullptr) return;
  for (std::int32_t i = 0; i < areas->Count(); ++i) {
    TSeaArea* area = areas->GetItem(i);
    if (area == nullptr) continue;
    c.r.NextLine();
    // Releases before 0.9.7 b5 kept one more value before each hex.
    const bool before = SavedBefore(c.session, TSavedBefore::SavedBefore_0_9_7_Build5);
    for (TSmallPoint& hex : area->DefaultConvoyHex) {
      // The older value stands before every hex and not once for the line: value, hex, value, hex.
      // It must be read inside the loop and is dropped.
      if (before) c.r.Int("older sea area value");
      hex = c.r.Point("default convoy hex");
    }
    c.r.Tag("SeaAreas");
  }
}

void ReadLandCombats(TRestoreContext& c) {
  // The combats name units by their numbers, which are the positions of the
  // file's list while it holds no "Invalid" position.
  ReadLandCombatSection(c.r, c.session);
}

void ReadLandCombatResult(TRestoreContext& c) {
  ReadLandCombatResultSection(c.r, c.session);
}

void ReadNavalCombats(TRestoreContext& c) {
  ReadNavalCombatSection(c.r, c.session);
}

// The phase must have been restored before this, since it decides whether the saved naval combat
// number is kept or replaced by -1.
void ReadCombatIDs(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  c.r.NextLine();
  game.CurrCombatID = static_cast<std::int32_t>(c.r.Int("combat id"));
  using Limits = std::numeric_limits<std::int32_t>;
  game.AbortingUnits.CurrentAbortQueueNumber = static_cast<std::int32_t>(
      c.r.IntIn("abort queue number being served", Limits::min(), Limits::max()));
  // Releases from 0.7.4 b1 to 0.8.4 b2 kept the next naval queue number
  // (the ships' numbers read later may raise it).
  if (!SavedBefore(c.session, TSavedBefore::SavedBefore_0_7_4_Build1) &&
      SavedBefore(c.session, TSavedBefore::SavedBefore_0_8_4_Build3)) {
    // Files from outside these releases hold no such number, and the counter then keeps the value
    // it had. ReadNavalMovingStacks works on the same counter and has the last word.
    game.AbortingUnits.AbortQueueCounter = static_cast<std::int32_t>(
        c.r.IntIn("next naval queue number", Limits::min(), Limits::max()));
  }
  game.CurrNavalCombatID = static_cast<std::int32_t>(c.r.Int("naval combat id"));
  // Only the phases of naval combats and those around them keep the
  // combat; a naval combat phase without one is choosing its sea area.
  if (!KeepsNavalCombatIDInPhase(game.FPhase)) game.CurrNavalCombatID = -1;
  if (game.CurrNavalCombatID == -1 &&
      (game.FPhase == TPhase::pNavalCombatA || game.FPhase == TPhase::pNavalCombatD)) {
    // This replaces the subphase read earlier: without a combat number no combat is there to go on
    // with, so the phase has to resume at the choice of the sea area.
    game.FNCSubPhase = static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseSeaArea);
  }
}

namespace {

// One of the three combat stacks no rule fills, kept as the file says.
void ReadKeptCombatStack(TRestoreContext& c, std::size_t Index) {
  std::unique_ptr<TUnitStack>& kept = c.session.unitStacks->KeptCombatStacks[Index];
  // Read into a new stack because ReadUnitStack appends. The old stack is replaced in both cases:
  // by the new one, or by null if the file marks it absent.
  auto stack = std::make_unique<TUnitStack>();
  if (ReadUnitStack(c, *stack)) {
    kept = std::move(stack);
  } else {
    kept.reset();
  }
}

// Reads a stack in the usual format but keeps just the units' IDs, in the order of the file; the
// duplicate flag and the view count go with the local stack. Unlike in the other stack sections,
// an absent stack is refused here.
std::vector<std::uint16_t> ReadUnitsOfStack(TRestoreContext& c) {
  TUnitStack stack;
  std::vector<std::uint16_t> ids;
  if (!ReadUnitStack(c, stack)) c.r.Refuse("stack of aborting ships");
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    ids.push_back(static_cast<std::uint16_t>(stack.GetItem(i)->ID));
  }
  return ids;
}

}  // namespace

// The stacks have no names in the file, so the order of the calls is what assigns them: first
// working stack, set-up tray, second working stack, aborting Axis ships, aborting Allied ships,
// first kept combat stack.
void ReadSixStacks(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  TKROVGame& game = *c.session.Game();
  stacks.WorkingStacks[0].Clear();
  // The result is ignored on purpose: a working stack is a plain member that cannot be absent, so
  // -1 leaves it empty as cleared above. The set-up tray is held by pointer and becomes null
  // instead.
  ReadUnitStack(c, stacks.WorkingStacks[0]);
  if (!stacks.SetupTrayStack) stacks.SetupTrayStack = std::make_unique<TUnitStack>();
  stacks.SetupTrayStack->Clear();
  if (!ReadUnitStack(c, *stacks.SetupTrayStack)) stacks.SetupTrayStack.reset();
  stacks.WorkingStacks[1].Clear();
  ReadUnitStack(c, stacks.WorkingStacks[1]);
  game.AbortingUnits.AxisAbortingShips = ReadUnitsOfStack(c);
  game.AbortingUnits.AlliedAbortingShips = ReadUnitsOfStack(c);
  ReadKeptCombatStack(c, 0);
}

// The numbers still needed go to the game, while the leaders and the loss flags go to the state of
// the land combat phase. The whole line is read before that phase is looked up, so the reader ends
// at the same place whether or not there is one.
void ReadLandCombatChoices(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  c.r.NextLine();
  TMajorCountry* attacker = ReadMajorPower(c, "attacking major power");
  TMajorCountry* defender = ReadMajorPower(c, "defending major power");
  std::array<std::int32_t, 2> destroy{};
  for (std::int32_t& owed : destroy) owed = static_cast<std::int32_t>(c.r.IntIn("destroy needed", -128, 127));
  game.ShatterNeeded = static_cast<std::int32_t>(c.r.IntIn("shatter needed", -128, 127));
  game.DisruptNeeded = static_cast<std::int32_t>(c.r.IntIn("disrupt needed", -128, 127));
  game.DestroyNeeded = destroy;
  // Files of this release go on with the choosing power and the sides'
  // assignment of losses; older ones end the line here.
  TMajorCountry* selecting = nullptr;
  bool axisDone = false;
  bool alliedDone = false;
  // Both tests are needed. An older file never has the three values, and a line that ends here
  // leaves the choosing power null and both flags false.
  if (!SavedBeforeThisRelease(c.session.saving.SavedVersion) && !c.r.LineDone()) {
    selecting = ReadMajorPower(c, "major power choosing the land combat");
    axisDone = c.r.Bool("Axis losses assigned");
    alliedDone = c.r.Bool("Allied losses assigned");
  }
  if (TPhaseLandCombatResolution* phase = LandCombatPhase(c.session)) {
    phase->State.AttackerLeader = attacker;
    phase->State.DefenderLeader = defender;
    phase->State.SelectingLeader = selecting;
    phase->State.AxisLossesDone = axisDone;
    phase->State.AlliedLossesDone = alliedDone;
  }
}

namespace {

// Tells the counters that leave the game when used up from those that go to the destroyed pool.
// ReadFiveStacks relies on it twice: RemoveOneUseCounters takes out the units for which it is
// true, and MoveOlderDestroyedUnits moves those for which it is false.
bool OneUseCounter(const TUnit& U) {
  using enum TUnitType;
  const TUnitType type = U.UnitType();
  return type == utPartisan || type == utConvoy || type == utFactory || type == utFort || type == utOilPoints ||
         type == utBuildPoints;
}

// The counters of one use in the stack leave the game, as their destruction
// in play makes them: recorded as deleted (record 87, each computer its own,
// unsent) and put in the removed pool; they leave the stack.
void RemoveOneUseCounters(Session& session, TUnitStack& Destroyed) {
  // The units are gathered first and removed in a second loop. DeleteUnit changes the stack, and
  // deleting during a walk by index would pass over the unit that slides into the freed position.
  std::vector<TUnit*> leaving;
  for (std::int32_t i = 0; i < Destroyed.Count(); ++i) {
    TUnit* unit = Destroyed.GetItem(i);
    if (unit != nullptr && OneUseCounter(*unit)) leaving.push_back(unit);
  }
  // Sending is off for as long as this object lives, that is until the function returns. It must
  // be made before the first RecordUnitDeleted, or the record would go out to the other computer.
  const TSendGRLScope quiet(session, false);
  for (TUnit* unit : leaving) {
    RecordUnitDeleted(session, *unit);
    unit->MoveToRemovedPool();
    Destroyed.DeleteUnit(unit);
  }
}

// Gathers the units first, so that the walk by index does not depend on what moving a unit does to
// the stack. One-use counters are passed over; by the order in ReadFiveStacks they have already
// been taken out.
void MoveOlderDestroyedUnits(TUnitStack& Destroyed) {
  std::vector<TUnit*> moving;
  for (std::int32_t i = 0; i < Destroyed.Count(); ++i) {
    TUnit* unit = Destroyed.GetItem(i);
    if (unit != nullptr && !OneUseCounter(*unit)) moving.push_back(unit);
  }
  for (TUnit* unit : moving) unit->MoveToDestroyedPool();
}

}  // namespace

// Reads the destroyed stack, the retreat stack, the second and third kept combat stacks and the
// advance stack, in that order. The units must be restored before it, as some of them are moved to
// other pools here.
void ReadFiveStacks(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  if (!stacks.DestroyedStack) stacks.DestroyedStack = std::make_unique<TUnitStack>();
  stacks.DestroyedStack->Clear();
  if (!ReadUnitStack(c, *stacks.DestroyedStack)) {
    stacks.DestroyedStack.reset();
  } else {
    // Runs before the counters are sorted out, so that the two steps after it work on the repaired
    // stack. The random number and the entry number of the file are passed along with it.
    RepairKnownDamagedDestroyStack(c.session, *stacks.DestroyedStack, c.state.RandomNum,
                                   c.state.EntryNum);
    RemoveOneUseCounters(c.session, *stacks.DestroyedStack);
    // Releases before 0.8.1 left destroyed units here: they go to the
    // destroyed pool.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_8_1))
      MoveOlderDestroyedUnits(*stacks.DestroyedStack);
  }
  // The defenders still to retreat from the combat's hex.
  stacks.RetreatStack.Clear();
  ReadUnitStack(c, stacks.RetreatStack);
  // Index 0 was read by ReadSixStacks; these are the remaining two of the three.
  for (std::size_t i = 1; i < 3; ++i) ReadKeptCombatStack(c, i);
  // The attackers that may advance into the combat's hex.
  stacks.AdvanceStack.Clear();
  ReadUnitStack(c, stacks.AdvanceStack);
  // A game saved between two retreats goes on with the next one: the unit
  // a computer had taken up is taken up again.
  if (TPhaseLandCombatResolution* phase = LandCombatPhase(c.session);
      phase != nullptr && c.session.Game()->Phase() == TPhase::pLandCombatResolution &&
      phase->SubPhase() == TLandCombatResSubPhase::LCRspRetreats) {
    // Set under three conditions: a land combat phase object exists, the game is in the resolution
    // phase, and its subphase is the retreats. In other states the flag is left alone.
    phase->MayProcess = true;
  }
}

// The line holds either -1 with a tag or the number of a unit without one. It is read to its end
// even if there is no game to store the result in. ReadReorgForm depends on the unit set here, so
// this section comes first.
void ReadCurrReorgUnit(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t at = c.r.Int("unit being reorganised");
  TKROVGame* game = c.session.Game();
  if (at == -1) {
    c.r.Tag("CurrReorgUnit");
    c.r.EndOfLine("end of the unit being reorganised");
    if (game != nullptr) game->CurrReorgUnit = nullptr;
    return;
  }
  TUnit* unit = RestoredUnit(c, at, "unit being reorganised");
  c.r.EndOfLine("end of the unit being reorganised");
  if (game != nullptr) game->CurrReorgUnit = unit;
}

// The saved window is described by 0 for open and -1 for absent, followed in the open case by a
// line of tags. A window left from before the restore is closed in both cases.
void ReadReorgForm(TRestoreContext& c) {
  c.session.view.reorganizeForm.reset();
  c.r.NextLine();
  const std::int64_t open = c.r.IntIn("reorganisation window", -1, 0);
  c.r.Tag("ReorgForm");
  c.r.EndOfLine("end of the reorganisation window");
  if (open != 0) return;
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of reorganisation tags", 0, 100000);
  std::vector<std::uint16_t> tags;
  for (std::int64_t i = 0; i < count; ++i) {
    tags.push_back(static_cast<std::uint16_t>(c.r.IntIn("reorganisation tag", 0, 65535)));
  }
  // The line of tags is closed by a 0. A tag may itself be 0, so the count and not this mark tells
  // where the tags end.
  c.r.IntIn("end of the reorganisation tags", 0, 0);
  c.r.EndOfLine("end of the reorganisation tags");
  TKROVGame* game = c.session.Game();
  // Checked after the tags are read, so that their line is consumed even when no window can be
  // built. The window needs a unit to work on, and without one the tags are dropped.
  if (game == nullptr || game->CurrReorgUnit == nullptr) return;
  auto form = std::make_shared<TReorganizeForm>(c.session, *game->CurrReorgUnit, true);
  // The tags from the file replace those the new window has after its construction, so that it
  // shows the state at the time of saving.
  form->OldTags = std::move(tags);
  c.session.view.reorganizeForm = std::move(form);
}

// The order of the steps matters: first the saved flag, then the fresh survey, then the saved
// results.
void ReadPartisans(TRestoreContext& c) {
  TPartisanState& p = c.session.partisans;
  c.r.NextLine();
  // The flag stays as saved, so that a restored game and the game it was
  // saved from hold the same.
  p.PartisansChecked = c.r.Bool("partisans checked");
  // The survey's own figures (the countries' garrisons and partisans) are
  // made afresh; what it found when the game was saved is read below.
  CheckPartisans(c.session);
  p.CurrPartisanCountry = static_cast<std::uint8_t>(c.r.IntIn("partisan country", 0, 255));
  p.PartisanCountry = ReadCountry(c, "partisan country");
  p.PartisanAmt = static_cast<std::uint8_t>(c.r.IntIn("partisan amount", 0, 255));
  p.PartisanEligible = ReadCountrySetLine(c, "PartisanE");
  c.r.NextLine();
  for (std::uint8_t& max : p.PartisanMaxCount) {
    max = static_cast<std::uint8_t>(c.r.IntIn("partisan maximum", 0, 255));
  }
  c.r.Tag("PartisanMax");
}

// The file is ordered by kind of counter, with one line for each kind and one value for each major
// power, while the session holds one set of counters for each power. The line number therefore
// picks the field and the inner loop the power.
void ReadBuildCounters(TRestoreContext& c) {
  constexpr std::array<std::string_view, 6> kTags{"SavedBPs",   "BuiltConvoys", "BuiltPilots",
                                                  "BuiltForts", "BuiltOChits",  "BuiltFactories"};
  // Releases before 2.4.1 b2 kept the saved build points only, those before
  // 1.4.5 b3 none of these lines; what a file lacks is 0.
  const std::size_t lines = SavedBefore(c.session, TSavedBefore::SavedBefore_1_4_5_Build3) ? 0
                            : SavedBefore(c.session, TSavedBefore::SavedBefore_2_4_1_Build2)
                                ? 1
                                : kTags.size();
  // The counters of every power are zeroed first, since a shorter file fills just some of them. A
  // file from 2.0.0 brings one line, the saved build points, and the other five counters stay 0.
  for (auto& counters : c.session.buildCounters) counters = {};
  for (std::size_t line = 0; line < lines; ++line) {
    c.r.NextLine();
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      auto& counters = c.session.buildCounters[static_cast<std::size_t>(mp)];
      const auto value = static_cast<std::uint8_t>(c.r.IntIn("build counter", 0, 255));
      switch (line) {
        case 0: counters.SavedBPs = value; break;
        case 1: counters.BuiltConvoys = value; break;
        case 2: counters.BuiltPilots = value; break;
        case 3: counters.BuiltForts = value; break;
        case 4: counters.BuiltOChits = value; break;
        default: counters.BuiltFactories = value; break;
      }
    }
    c.r.Tag(kTags[line]);
  }
}

// Rebuilds an open production window from its counts, its costs and its list of builds. The lines
// of counts have no fixed length: the layout of the force pools tells how many values belong to
// each category, and it must fit the release that wrote the file.
void ReadProductionForm(TRestoreContext& c) {
  c.session.view.productionForm.reset();
  c.r.NextLine();
  const std::int64_t open = c.r.IntIn("production window", -1, 0);
  // The tag depends on the value before it: an open window is followed by one name, an absent one
  // by another. Expecting the wrong one would fail on a good file.
  c.r.Tag(open == 0 ? "Production" : "ProductionForm");
  c.r.EndOfLine("end of the production window");
  if (open != 0) return;
  // Made whole before it is kept: a file refused halfway leaves no window.
  auto form = std::make_shared<TProductionForm>(c.session, TProductionData{});
  const TForcePoolLayout layout = ForcePoolLayout(c.session);
  // Calls read once for every value the file holds. The first value of a category comes with its
  // index, further ones with kForcePoolCount, which tells the reader to drop them. A category with
  // 3 values gives the calls fp, kForcePoolCount, kForcePoolCount; one with 0 gives none, and its
  // field keeps the window's starting value.
  const auto perPool = [&](auto&& read) {
    for (int fp = 0; fp < kForcePoolCount; ++fp) {
      const int held = ForcePoolValuesHeld(static_cast<TForcePool>(fp), layout);
      if (held > 0) read(static_cast<std::size_t>(fp));
      for (int k = 1; k < held; ++k) read(std::size_t{kForcePoolCount});
    }
  };
  c.r.NextLine();
  form->RemainingBuildPoints = static_cast<int>(c.r.IntIn("build points left", -100000, 100000));
  perPool([&](std::size_t fp) {
    const auto n = static_cast<int>(c.r.IntIn("units available", 0, 255));
    // Surplus values are still read but not stored. The index kForcePoolCount lies one past the
    // last category, so the test also keeps the write inside the array.
    if (fp < kForcePoolCount) {
      // 255 stands for no number at all and becomes an empty optional; 0 remains a real count of
      // no units available.
      form->AvailableUnits[fp] = n == 255 ? std::nullopt : std::optional<int>(n);
    }
  });
  c.r.Tag("AvailableU");
  c.r.NextLine();
  perPool([&](std::size_t fp) {
    const auto n = static_cast<int>(c.r.IntIn("years ahead", -128, 127));
    if (fp < kForcePoolCount) form->BuildAheadYears[fp] = n;
  });
  c.r.Tag("BuildAhead");
  c.r.NextLine();
  perPool([&](std::size_t fp) {
    const auto n = static_cast<int>(c.r.IntIn("units built", 0, 255));
    if (fp < kForcePoolCount) form->Built[fp] = n;
  });
  c.r.Tag("Built");
  c.r.NextLine();
  // Releases before 0.7.4 b4 kept one more value here.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_7_4_Build4)) c.r.Int("older value");
  form->UpdatingUnitCount = static_cast<int>(c.r.IntIn("updating count", -1000, 1000));
  for (int& n : form->GearingBuilt) n = static_cast<int>(c.r.IntIn("gearing used", 0, 255));
  c.r.Tag("GearingUsed");
  c.r.NextLine();
  form->OldForcePool =
      static_cast<TForcePool>(c.r.IntIn("category last chosen", 0, kForcePoolCount - 1));
  const double ships = c.r.Real("ships built");
  // Written as a negated range so that a NaN is refused too: it fails both comparisons, whereas a
  // test for ships < 0 or ships > 1000 would let it through to the conversion below.
  if (!(ships >= 0 && ships <= 1000)) c.r.Refuse("ships built");
  // Ships are counted in halves, and the 0.5 rounds to the nearest whole number of them. 2.5 ships
  // give 2.5 * 2 + 0.5 = 5.5, stored as 5 halves.
  form->ShipHalvesBuilt = static_cast<int>(ships * 2 + 0.5);
  form->SupplyUnitsCost = static_cast<int>(c.r.IntIn("supply units cost", 0, 255));
  c.r.EndOfLine("end of the production window's counts");
  // Here each call consumes a whole line with the lowest and highest cost and the lowest and
  // highest time. A category with several values has as many lines, so the test for surplus ones
  // comes after the line has been read.
  perPool([&](std::size_t fp) {
    c.r.NextLine();
    std::array<int, 4> v{};
    for (int& n : v) n = static_cast<int>(c.r.IntIn("cost or time", -128, 127));
    c.r.EndOfLine("end of a category's costs");
    if (fp >= kForcePoolCount) return;
    form->MinCost[fp] = v[0];
    form->MaxCost[fp] = v[1];
    form->MinTime[fp] = v[2];
    form->MaxTime[fp] = v[3];
  });
  c.r.NextLine();
  // A count of -1 is accepted and acts like 0, as the loop below then does not run.
  const std::int64_t count = c.r.IntIn("count of builds", -1, 10000);
  c.r.EndOfLine("end of the count of builds");
  const bool olderNumbers = SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_0_Build4);
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TUnit* unit = RestoredUnit(c, c.r.Int("unit built"), "unit built");
    int pool = static_cast<int>(c.r.IntIn("category built", 0, kForcePoolCount - 1));
    int type = static_cast<int>(c.r.IntIn("kind built", 0, 53));
    // Older files number from the warlord's category (and kind) on one lower.
    if (olderNumbers && pool >= 39) pool = std::min(pool + 1, kForcePoolCount - 1);
    // Kind 22 of an older file becomes 23 and kind 21 stays as it is. The upper limit keeps a
    // saved 53 at 53 and not at 54, one past the highest kind accepted. The category above is
    // raised the same way from 39 on.
    if (olderNumbers && type >= 22) type = std::min(type + 1, 53);
    const auto gearing = static_cast<TGearingType>(c.r.IntIn("gearing type", 0, 15));
    const bool ahead = c.r.Bool("built ahead");
    const bool gift = c.r.Bool("gift ship");
    const auto cost = static_cast<int>(c.r.IntIn("cost", -128, 127));
    c.r.EndOfLine("end of a build");
    const auto category = static_cast<TForcePool>(pool);
    // The builds go in one after another in the order of the file, so the restored undo table
    // lists them as they were saved.
    form->UndoTable.Add(unit, category, static_cast<TForcePoolType>(type), gearing, ahead, gift,
                        cost);
    // The end-of-phase builds wait in the dialog's own counters.
    TBuildCounters& pending = form->Pending;
    // The pending counts are not in the file and are counted again from the builds: two convoys
    // and one pilot give BuiltConvoys 2 and BuiltPilots 1. The category must already have its
    // current number, or builds of an older file would be counted under the wrong heading.
    if (category == TForcePool::fpConvoy) ++pending.BuiltConvoys;
    if (category == TForcePool::fpPilot) ++pending.BuiltPilots;
    if (category == TForcePool::fpFort1) ++pending.BuiltForts;
    if (category == TForcePool::fpOffensive) ++pending.BuiltOChits;
    if (category == TForcePool::fpFactory) ++pending.BuiltFactories;
    if (category == TForcePool::fpFactory) form->FactoryBuiltThisTurn = true;
    // With several convoys in the list the last one that has a unit stays here.
    if (category == TForcePool::fpConvoy && unit != nullptr) form->ConvoyBuilt = unit;
  }
  c.session.view.productionForm = std::move(form);
}

// Restores how far the set-up has gone. Part is read, and part is worked out from the phase, the
// year and the saved group of deciders, so those must be restored before it. Values read without
// being stored are there to keep the reader in step.
void ReadSetupState(TRestoreContext& c) {
  GameSetup& setup = c.session.setup;
  TKROVGame& game = *c.session.Game();
  c.r.NextLine();
  // The text and the order of the powers are read and dropped; the set-up goes on from the order
  // index further down.
  c.r.Text("set-up text");
  for (int i = 0; i < kMajorCountryCount; ++i) c.r.Int("set-up order");
  const auto older = [&c](TSavedBefore Bound) { return SavedBefore(c.session, Bound); };
  // Older releases: one more flag after the second, dropped (before 0.9.6
  // b5); no fourth (before 0.7.0 b4).
  const bool extraFlag = older(TSavedBefore::SavedBefore_0_9_6_Build5);
  const bool fourthFlag = !older(TSavedBefore::SavedBefore_0_7_0_Build4);
  for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
    // The flags are grouped by power and not by kind: the three to five flags of one power stand
    // together, followed by those of the next.
    setup.ScrapDialogOpened[mp] = c.r.Bool("set-up flag");
    setup.TrayOpened[mp] = c.r.Bool("set-up flag");
    if (extraFlag) c.r.Bool("older set-up flag");
    setup.PartisanTrayOpened[mp] = c.r.Bool("set-up flag");
    setup.OffCityInEffect[mp] = fourthFlag && c.r.Bool("set-up flag");
  }
  const bool before096b7 = older(TSavedBefore::SavedBefore_0_9_6_Build7);
  if (before096b7) {
    // Three flags in place of the subphase, which starts at 1.
    for (int i = 0; i < 3; ++i) c.r.Bool("older set-up flag");
    game.FSetupSubPhase = 1;
  } else {
    game.FSetupSubPhase = static_cast<std::uint8_t>(c.r.Int("set-up subphase"));
  }
  c.r.Bool("set-up flag");
  setup.SettingUpCommunistChina = c.r.Bool("Communist China's set-up");
  c.r.Bool("set-up flag");
  c.r.Bool("set-up flag");
  // This flag exists just in files from 0.5.0 b7 up to the release before 0.9.6 b7, so both bounds
  // are tested. Files on either side of that span go straight on to the next flag.
  if (!older(TSavedBefore::SavedBefore_0_5_0_Build7) && before096b7) c.r.Bool("older set-up flag");
  c.r.Bool("set-up flag");
  c.r.Bool("set-up flag");
  std::int64_t position = c.r.Int("set-up order index");
  // Releases from 0.9.6 b6 to 0.9.7 b1 kept the position one higher.
  if (!older(TSavedBefore::SavedBefore_0_9_6_Build6) &&
      older(TSavedBefore::SavedBefore_0_9_7_Build2)) {
    // A 4 in a file of 0.9.7 b1 becomes 3, while a 4 in one of 0.9.7 b2 stays 4. It is done before
    // the narrowing to a byte.
    --position;
  }
  game.SetupOrderIndex = static_cast<std::uint8_t>(position);
  if (game.Phase() != TPhase::pSetup) {
    // Past the set-up both sides' lend-lease set-ups are done.
    setup.AxisLendLeaseSetupDone = true;
    setup.AlliedLendLeaseSetupDone = true;
    return;
  }
  // How far the set-up has gone is not written: the subphase, who decides
  // and the power setting up now tell it.
  if (game.FSetupSubPhase != 0) {
    setup.AxisLendLeaseSetupDone = true;
    setup.AlliedLendLeaseSetupDone = true;
  } else {
    // The Allies choose first, then the Axis, which has nothing to choose
    // before 1940 or without Italy; the subphase moves on once both are
    // done. So the Axis deciding means the Allies are done; no one
    // deciding yet means neither has begun.
    const TMajorCountry* italy = c.session.countries->Major(TMajorCountries::mcItaly);
    // The Axis has choices only from 1940 on and only if Italy is in the game as a legal country;
    // a missing Italy counts as having none.
    const bool axisHasNone = !(game.Year() >= 1940 && italy != nullptr && italy->LegalCountry());
    const TMajorCountrySet deciding = c.state.SavedDeciderGroup;
    // In 1941 with Italy in play and just the Axis deciding, the Axis is not done and the Allies
    // are. With the Allies deciding, or with nobody deciding, the Allies are not done. If the Axis
    // has nothing to choose it counts as done from the start.
    setup.AxisLendLeaseSetupDone = axisHasNone;
    setup.AlliedLendLeaseSetupDone = (deciding & AxisMajorPowersInGame()) != 0 &&
                                     (deciding & AlliedMajorPowersInGame()) == 0;
  }
  const bool china =
      c.session.countries->Is(CurrSetupCountry(c.session, game), TMajorCountries::mcChina);
  // While the Communist part is being set up the Nationalist part counts as begun too, so the
  // state of a second part begun before the first cannot arise.
  setup.ChineseNationalistPartBegun = china || setup.SettingUpCommunistChina;
  setup.ChineseCommunistPartBegun = setup.SettingUpCommunistChina;
}

// The section exists just in the two return-to-base phases. In other phases no line is read, so
// the phase must be restored by now or the reader would take the next section for this one.
void ReadReturnToBase(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  if (game.FPhase != TPhase::pReturnToBaseA && game.FPhase != TPhase::pReturnToBaseD) return;
  // Releases before 2.0.1 b5 kept no set: it is worked out again.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_2_0_1_Build5)) {
    // Nothing is read for such a file; the sentry set is left to this call.
    FindUnitsToReturnToBase(c.session);
    return;
  }
  game.RTBAllSentryMPs = ReadMajorPowerSetLine(c);
}

// An absent list (-1) leaves the session's pointer null, while a count of 0 leaves an empty list.
// When c.state.Checking is set the lines are read and tested in full, but the session's list is
// not touched.
void ReadBrokenDownUnits(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of broken-down units", -1, 65535);
  if (count < 0) {
    c.r.Tag("BDUnits");
    c.r.EndOfLine("end of the absent broken-down units");
    if (!c.state.Checking) c.session.brokenDownUnits.reset();
    return;
  }
  c.r.EndOfLine("end of the count of broken-down units");
  auto list = std::make_unique<TBrokenDownUnits>();
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TBrokenDownUnitRecord r;
    r.Country = static_cast<std::uint8_t>(c.r.IntIn("broken-down unit's country", 0, 255));
    r.UnitType = static_cast<TUnitType>(c.r.IntIn("broken-down unit's type", 0,
                                                  static_cast<int>(TUnitType::utNone)));
    r.German = c.r.Bool("broken-down unit's German flag");
    r.Reformed = c.r.Bool("broken-down unit's reformed flag");
    r.Motorized = c.r.Bool("broken-down unit's motorized flag");
    c.r.EndOfLine("end of a broken-down unit");
    list->TRecordTable::Add(r);
  }
  // The list is handed over after the last record was read, so a file refused halfway through
  // leaves the earlier list in place.
  if (!c.state.Checking) c.session.brokenDownUnits = std::move(list);
}

// An open air reserves window comes back with its counters and is shown
// again once the game is restored.
void ReadAirReservesForm(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t presence = c.r.IntIn("air reserves window", -1, 0);
  c.r.Tag("AirResForm");
  c.r.EndOfLine("end of the air reserves window's presence");
  c.session.view.airReservesForm.reset();
  if (presence == -1) return;
  c.r.NextLine();
  const auto pilots = static_cast<std::uint16_t>(c.r.IntIn("air reserves pilots", 0, 65535));
  const auto group = static_cast<std::uint16_t>(c.r.IntIn("air reserves group", 0, 65535));
  c.r.EndOfLine("end of the air reserves window");
  // The return stands after the last read, so a checking pass tests the same lines and stops at
  // the same place as a real restore, without building a window.
  if (c.state.Checking) return;
  auto form = std::make_shared<TAirReservesForm>(c.session);
  form->ARPilots = pilots;
  form->ARGroup = group;
  form->Restored = true;
  c.session.view.airReservesForm = std::move(form);
}

// First of three sections that together restore the table of task forces. For files from 0.10.5 b1
// on, this one leaves the stacks in the restore state, ReadNavalMovementOccasions adds their
// occasions, and ReadBeforeNavalIntercept joins them into the table. They must run in this order.
void ReadNavalMovingStacks(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  TRestoreState& pending = c.state;
  pending.TaskForces.clear();
  pending.Occasions.clear();
  // Releases before 0.7.4 kept one more list here, skipped.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_7_4)) {
    c.r.NextLine();
    const std::int64_t lines = c.r.IntIn("count of an older list", 0, 100000);
    for (std::int64_t i = 0; i < lines; ++i) c.r.NextLine();
  }
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of naval moving stacks", -1, 1000);
  std::int32_t& queueCounter = c.session.Game()->AbortingUnits.AbortQueueCounter;
  if (count < 0) {
    c.r.Tag("NMStacks");
    stacks.MovingStackTable.reset();
  } else if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_5_Build1)) {
    // Releases before 0.10.5 b1 kept task forces no later release can
    // continue: each is read and none kept, the table stays empty.
    stacks.MovingStackTable = std::make_unique<TMovingStackTable>();
    for (std::int64_t i = 0; i < count; ++i) {
      // The stack is read in full although it is thrown away, since its length in lines depends on
      // its content and cannot be skipped by a count.
      TMovingStack dropped(true);
      if (!ReadMStack(c, dropped)) c.r.Refuse("naval moving stack");
    }
  } else {
    for (std::int64_t i = 0; i < count; ++i) {
      auto stack = std::make_unique<TMovingStack>(true);
      if (!ReadMStack(c, *stack)) c.r.Refuse("naval moving stack");
      pending.TaskForces.push_back(std::move(stack));
    }
    // Ships aborting from an interception of one of these task forces are
    // numbered from the table's count times 1000.
    if (count > 0) queueCounter = static_cast<std::int32_t>(pending.TaskForces.size()) * 1000;
  }
  // The next number given lies above every number a ship holds: the
  // counter holds the last number given, so it takes the highest one read.
  queueCounter = std::max(queueCounter, pending.HighestQueueNumber);
}

void ReadNavalMovementOccasions(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  if (!stacks.MovingStackTable && c.state.TaskForces.empty()) {
    // The table was written absent: neither this nor the next section is.
    return;
  }
  TRestoreState& pending = c.state;
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of naval movement occasions", 0, 1000);
  const bool kept = !SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_5_Build1);
  // There must be exactly one occasion for each task force, because the next section pairs the two
  // lists by position. Files whose task forces were dropped are not compared, as their list is
  // empty by now.
  if (kept && count != static_cast<std::int64_t>(pending.TaskForces.size())) {
    c.r.Refuse("count of naval movement occasions");
  }
  // Without occasions the second line and its tag are missing as well.
  if (count == 0) return;
  c.r.NextLine();
  for (std::int64_t i = 0; i < count; ++i) {
    const auto occasion =
        static_cast<TNavalMovementOccasions>(c.r.IntIn("naval movement occasion", 0, 2));
    // The occasions of older files are read to get past them and not kept, like the task forces
    // they belong to.
    if (kept) pending.Occasions.push_back(occasion);
  }
  c.r.Tag("NavalMovementOccasions");
}

// Last of the three sections on task forces: reads who was deciding before each interception and
// then builds the table from what the restore state has gathered.
void ReadBeforeNavalIntercept(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  TRestoreState& pending = c.state;
  if (!stacks.MovingStackTable && pending.TaskForces.empty()) return;
  // Releases before 0.10.5 b1 kept none of these sets.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_5_Build1)) return;
  // The file has 20 places whatever the number of task forces: 20 lines of sets, then one line
  // with 20 major powers. They are read in full, and the places beyond the task forces stay
  // unused.
  constexpr std::int32_t kSlots = 20;
  std::array<TMajorCountrySet, kSlots> groups{};
  std::array<TMajorCountry*, kSlots> powers{};
  for (auto& group : groups) group = ReadMajorPowerSetLine(c);
  c.r.NextLine();
  for (auto& power : powers) power = ReadMajorPower(c, "major power before interception");
  c.r.Tag("MPBeforeNavalIntercept");
  stacks.MovingStackTable = std::make_unique<TMovingStackTable>();
  // Pushed bottom first: the K-th pushed is the file's Count - K.
  const auto n = static_cast<std::int32_t>(pending.TaskForces.size());
  for (std::int32_t k = 1; k <= n; ++k) {
    // The two indices run in opposite directions: the file lists the task forces from the top of
    // the stack down, but the groups and powers from the bottom up. With n = 3, k = 1 takes task
    // force 2 and slot 0, and k = 3 takes task force 0 and slot 2.
    const std::size_t at = static_cast<std::size_t>(n - k);
    const std::size_t slot = static_cast<std::size_t>(k - 1);
    // Task forces beyond the twentieth have no place in the file and get an empty set and no
    // power.
    stacks.MovingStackTable->PushRestored(
        std::move(pending.TaskForces[at]), pending.Occasions[at],
        slot < groups.size() ? groups[slot] : TMajorCountrySet{0},
        slot < powers.size() ? powers[slot] : nullptr);
  }
  // The stacks have been moved out and the list holds null pointers, so it is emptied along with
  // the occasions.
  pending.TaskForces.clear();
  pending.Occasions.clear();
}

// Both sets of flags share one line: first the alignment flag of every major power, then the war
// flag of every one, then -1 and the tag.
void ReadAlignAndDeclared(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  // Releases before 0.2.1 b4 wrote one more line before this section.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_2_1_Build4)) c.r.NextLine();
  c.r.NextLine();
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    game.AlignUsed[static_cast<std::size_t>(mp)] = c.r.Bool("alignment used");
  }
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    game.DeclaredWarOnMinorCountry[static_cast<std::size_t>(mp)] = c.r.Bool("war on a minor");
  }
  if (c.r.Int("end of the alignments") != -1) c.r.Refuse("end of the alignments");
  c.r.Tag("Declared war On Minor Country");
}

// Reads a list of lists: each item has a line with its count of straits, followed by one line for
// each strait. The old table is dropped first, so an absent section leaves none.
void ReadStraitsUndo(TRestoreContext& c) {
  Session& session = c.session;
  session.straitsUndo.reset();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of straits undo lists", -1, 100000);
  if (count < 0) {
    c.r.Tag("StraitsUndo");
    return;
  }
  session.straitsUndo = std::make_unique<TStraitsUndoTable>();
  TStraitsUndoTable& table = *session.straitsUndo;
  const auto last = static_cast<std::int32_t>(c.r.Int("last allocated"));
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const std::int64_t entries = c.r.IntIn("count of straits", -1, 100000);
    if (entries < 0) {
      c.r.Tag("SUndoItem");
      // An absent item is kept as a null entry and not left out, so that the items after it keep
      // their positions in the table.
      table.Add(nullptr);
      continue;
    }
    auto entry = std::make_unique<TStraitsUndo>();
    for (std::int64_t k = 0; k < entries; ++k) {
      c.r.NextLine();
      TStraitsUndoRecord record;
      record.SHex = c.r.Point("straits hex");
      record.SHexside = static_cast<THexsideRange>(c.r.IntIn("straits hexside", -1, 7));
      c.r.Tag("StraitsUndo");
      entry->Add(record);
    }
    table.Add(entry.release());
  }
  // Read with the count but stored after the items are in, so the saved value stands whatever
  // adding them did to it.
  table.LastAllocated = last;
}

// A change of control takes four lines: place, old controller and flag; the fort hexsides; the
// captured flag; the count of claims. One line for each claim follows. The old table is dropped
// before the count is read, so an absent section leaves none.
void ReadChangeControl(TRestoreContext& c) {
  Session& session = c.session;
  session.hexControlChanges.reset();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of control changes", -1, 100000);
  if (count < 0) {
    c.r.Tag("ChangeControl");
    return;
  }
  session.hexControlChanges = std::make_unique<TChangeControlTable>();
  TChangeControlTable& table = *session.hexControlChanges;
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const auto column = static_cast<std::uint16_t>(c.r.IntIn("control change's column", 0, 359));
    const auto row = static_cast<std::uint16_t>(c.r.IntIn("control change's row", 0, 194));
    const std::int64_t old = c.r.IntIn("old controller", -1, 255);
    const bool noControl = c.r.Bool("no-control flag");
    c.r.NextLine();
    THexsideRangeSet forts = 0;
    // The hexsides come without a count and end with -1. Each sets one bit, so hexsides 0 and 3
    // give 1 | 8 = 9, and one named twice changes nothing. The limit of 7 keeps the set within
    // eight bits.
    for (;;) {
      const std::int64_t side = c.r.IntIn("fort hexside", -1, 7);
      if (side < 0) break;
      forts = static_cast<THexsideRangeSet>(forts | (1u << side));
    }
    c.r.Tag("FortHexSides");
    c.r.NextLine();
    const bool captured = c.r.Bool("captured flag");
    // The old controller is passed as null because the file has its number and not the country
    // itself; the number is stored right after.
    auto data = std::make_unique<TChangeControlData>(column, row, nullptr, forts, captured);
    data->COldCountry = old < 0 ? kNoCountryID : static_cast<TCountryID>(old);
    data->CNoControl = noControl;
    c.r.NextLine();
    const std::int64_t claims = c.r.IntIn("count of claims", 0, 256);
    for (std::int64_t k = 0; k < claims; ++k) {
      c.r.NextLine();
      TGovernedArea* country = ReadCountry(c, "claimant");
      const auto factors = static_cast<std::uint16_t>(c.r.IntIn("claim's factors", 0, 65535));
      if (country == nullptr || country->AsSubCountry() == nullptr) c.r.Refuse("claimant");
      data->Add(country->AsSubCountry(), factors, noControl);
    }
    // Set a second time because the claims were added in between: whatever Add does to the flag,
    // the saved value is the one that stays.
    data->CNoControl = noControl;
    table.Add(data.release());
  }
}

// Restores the options chosen, the two groups of marker pools and the extra markers. The entry
// object is created even when the file has none (-1); the options are then derived from the
// scenario and the occupation flag, which has to be restored before this.
void ReadUSEntry(TRestoreContext& c) {
  TPoliticalState& p = c.session.Game()->Political;
  c.r.NextLine();
  const std::int64_t presence = c.r.IntIn("US entry", -1, 0);
  c.r.Tag("USEntry");
  c.r.EndOfLine("end of the US entry's presence");
  CreateUSEntry(c.session);
  if (presence == -1) {
    // Without the entry object the options chosen so far are the start's
    // and the occupation of Greenland and Iceland, which the political
    // flags tell.
    p.OptionsChosen = OptionsAtStart(c.session.setup.scenario);
    if (p.USOccupiedGreenlandIceland) {
      p.OptionsChosen |= USEntryOptionBit(TUSEntryOption::useOccupyGreenland);
    }
    // The separate option flags are set from OptionsChosen, so this call must follow the last
    // change to it, in this branch as in the one below.
    SetUSEntryOptionFlags(c.session);
    return;
  }
  TUSEntry& entry = *USEntry(c.session);
  c.r.NextLine();
  c.r.Bool("US entry options flag");
  TUSEntryOptionSet chosen = 0;
  for (;;) {
    // The list ends with -1. The check comes before each read, so a line that runs out without it
    // is refused.
    if (c.r.LineDone()) c.r.Refuse("end of the US entry options");
    const std::int64_t option = c.r.Int("US entry option");
    if (option == -1) break;
    // A number outside the known options is passed over and does not cause a refusal; it also must
    // not reach the shift. Option 3 sets the bit 1 << 3 = 8.
    if (option >= 0 && option < kUSEntryOptionCount) chosen |= TUSEntryOptionSet{1} << option;
  }
  c.r.Tag("USEOptions");
  c.r.EndOfLine("end of the US entry options");
  // In Guadalcanal the United States has chosen every option from the start
  // but the occupation of Northern Ireland.
  if (c.session.setup.scenario == TScenarioType::scGuadalcanal) {
    chosen |= OptionsAtStart(TScenarioType::scGuadalcanal);
  }
  p.OptionsChosen = chosen;
  SetUSEntryOptionFlags(c.session);
  // The pools come without names: first the whole entry group, then the whole tension group, one
  // line for each pool. A count of -1 reads no markers and acts like 0.
  for (auto* pools : {&entry.EntryPool, &entry.TensionPool}) {
    for (TEntryPool& pool : *pools) {
      c.r.NextLine();
      const std::int64_t count = c.r.IntIn("count of US entry markers", -1, 255);
      for (std::int64_t i = 0; i < count; ++i) {
        pool.Add(static_cast<std::uint8_t>(c.r.IntIn("US entry marker", 0, 255)));
      }
    }
  }
  c.r.NextLine();
  entry.ExtraChits[0] = static_cast<std::uint8_t>(c.r.IntIn("extra Germany/Italy markers", 0, 255));
  entry.ExtraChits[1] = static_cast<std::uint8_t>(c.r.IntIn("extra Japan markers", 0, 255));
}

// Rebuilds the set of naval combats from a single line of numbers closed by -1. The sea area table
// must be in place, as its size decides which numbers are valid.
void ReadSeaAreaNavalCombats(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  game.SeaAreaNavalCombats.reset();
  c.r.NextLine();
  for (;;) {
    const std::int64_t id = c.r.Int("sea area of a naval combat");
    if (id == -1) break;
    // The sea areas are numbered by their place in the table: a sea area's
    // number marks a combat still to be fought there, the number plus 100
    // one that has begun.
    const std::int64_t areas = c.session.seaAreas ? c.session.seaAreas->Count() : 0;
    // With 60 sea areas, 12 is a combat still to be fought in area 12 and 112 one already begun
    // there; 75 and 160 are refused. The test against the size of the set keeps the number within
    // it.
    const bool toBeFought = id >= 0 && id < areas;
    const bool begun = id >= 100 && id - 100 < areas &&
                       id < static_cast<std::int64_t>(game.SeaAreaNavalCombats.size());
    if (!toBeFought && !begun) c.r.Refuse("sea area of a naval combat");
    game.SeaAreaNavalCombats.set(static_cast<std::size_t>(id));
    // After a number there must be more on the line, at least the closing -1, so a line cut short
    // is refused here.
    if (c.r.LineDone()) c.r.Refuse("end of the naval combat sea areas");
  }
  c.r.Tag("SANCombats");
}

// The two stacks treat absence differently. An absent saved stack clears the session's, while an
// absent general stack leaves the one the session has. Both are read into new objects, since
// ReadMStack adds units to what it is given.
void ReadTwoMStacks(TRestoreContext& c) {
  TUnitStacks& stacks = *c.session.unitStacks;
  auto saved = std::make_unique<TMovingStack>(true);
  if (ReadMStack(c, *saved)) {
    stacks.SavedMovingStack = std::move(saved);
  } else {
    stacks.SavedMovingStack.reset();
  }
  // The general moving stack of the rules: what the file holds of it.
  auto general = std::make_unique<TMovingStack>(true);
  if (ReadMStack(c, *general)) {
    stacks.MovingStack = std::move(general);
  }
}

// The old filter is dropped first. A new one is filled in completely and put into the session at
// the end, so a file refused halfway leaves no half-filled filter.
void ReadFilter(TRestoreContext& c) {
  c.session.gameFilterData.reset();
  c.r.NextLine();
  const std::int64_t present = c.r.IntIn("unit filter", -1, 0);
  c.r.Tag("GameFilterData");
  c.r.EndOfLine("unit filter");
  if (present == -1) return;
  auto filter = std::make_shared<TUnitFilterData>();
  // Reads one set from its own line: members up to a closing -1, then the tag. High must be below
  // the size of the set passed in, since the number is used directly as a position. Sets of
  // different sizes share this code through the auto parameter.
  const auto members = [&c](auto& Set, std::int64_t High, std::string_view Tag) {
    c.r.NextLine();
    for (;;) {
      if (c.r.LineDone()) c.r.Refuse("end of a unit filter set");
      const std::int64_t member = c.r.IntIn("member of a unit filter set", -1, High);
      if (member == -1) break;
      Set.set(static_cast<std::size_t>(member));
    }
    c.r.Tag(Tag);
    c.r.EndOfLine("end of a unit filter set");
  };
  members(filter->CostFilter, 255, "CostFilter");
  members(filter->SizeFilter, 255, "SizeFilter");
  members(filter->TypeFilter, kUnitTypeCount - 1, "TypeFilter");
  members(filter->YearFilter, 255, "YearFilter");
  members(filter->ControlFilter, 15, "ControlFilter");
  c.r.NextLine();
  for (int i = 0; i < kSavedUnitFilterFlagCount; ++i) {
    const std::int64_t state = c.r.IntIn("unit filter check box", 1, 3);
    // The file numbers the states from 1: 1 is checked, 2 unchecked and 3 grayed.
    filter->Flags[static_cast<std::size_t>(i)] = state == 1   ? TCheckBoxState::cbChecked
                                                 : state == 2 ? TCheckBoxState::cbUnchecked
                                                              : TCheckBoxState::cbGrayed;
  }
  c.r.EndOfLine("unit filter check boxes");
  c.session.gameFilterData = std::move(filter);
}

// Both flags are read even if there is no map or no game to put them in, so the line is consumed
// the same way in each case.
void ReadLastLine(TRestoreContext& c) {
  c.r.NextLine();
  const bool burma = c.r.Bool("Burma Road flag");
  if (c.session.map) c.session.map->SetBurmaRoadOpen(burma);
  const bool recompute = c.r.Bool("production recompute");
  // The saved value replaces whatever the restoring of earlier sections left in this flag.
  if (TKROVGame* game = c.session.Game()) game->Political.NeedsProductionCompute = recompute;
}

}  // namespace veltrana
