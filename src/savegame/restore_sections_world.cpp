// Reading sections 1 to 14 back: the map's changed hexes and control, the
// rail hexes, the game's country sets, the players, Vichy France, the
// countries and the trade agreements.

#include <array>
#include <fstream>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/vichy_france.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/player_record_effects.h"
#include "game/session.h"
#include "platform/messages.h"
#include "platform/files.h"
#include "game/setup_record_effects.h"
#include "recordlog/grl_state.h"
#include "savegame/production_line.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_versions.h"
#include "setup/new_game.h"
#include "standins/savegame.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {

namespace {

// Stops the restore when no country table is loaded. The reference is taken right after the
// refusal, so this relies on Refuse not returning, as do the other checks in this code. Callers
// can use the result without a null test.
CountryState& RestoredCountries(TRestoreContext& c) {
  if (!c.session.countries) c.r.Refuse("countries (the map data did not load them)");
  return *c.session.countries;
}

// Reads one line of hexside numbers closed by -1 and then the tag, and packs them into a byte with
// one bit per side. The line "1 4 -1" gives bits 1 and 4, which is 18. Numbers outside 0 to 7 are
// consumed but set no bit.
std::uint8_t HexsideBits(TRestoreContext& c, std::string_view tag) {
  c.r.NextLine();
  std::uint8_t bits = 0;
  for (;;) {
    const std::int64_t side = c.r.Int("hexside");
    if (side == -1) break;
    if (side >= 0 && side <= 7) bits = static_cast<std::uint8_t>(bits | (1u << side));
    // Reached only after a value other than -1, so a line that runs out here has lost its closing
    // -1 and is refused instead of being read past its end.
    if (c.r.LineDone()) c.r.Refuse("end of a hexside set");
  }
  c.r.Tag(tag);
  return bits;
}

}  // namespace

// Takes one country number from the current line and does not move to a new line, so several calls
// can share a line. A result of nullptr means the file said -1, "no country". A number beyond the
// table, or one whose slot is empty, is refused and never returned as nullptr.
TGovernedArea* ReadCountry(TRestoreContext& c, std::string_view What) {
  const std::int64_t id = c.r.Int(What);
  if (id == -1) return nullptr;
  const TCountryTable& all = RestoredCountries(c).AllCountries;
  if (id < 0 || id >= all.Count()) c.r.Refuse(What);
  TGovernedArea* country = all.GetItem(static_cast<int>(id));
  if (country == nullptr) c.r.Refuse(What);
  return country;
}

// Builds on ReadCountry: the file stores a country number here, not a TMajorCountries value. -1
// still gives nullptr, while a country that is not a major power is refused, so callers may treat
// nullptr as "none".
TMajorCountry* ReadMajorPower(TRestoreContext& c, std::string_view What) {
  TGovernedArea* country = ReadCountry(c, What);
  if (country == nullptr) return nullptr;
  TMajorCountry* power = country->AsMajorCountry();
  if (power == nullptr) c.r.Refuse(What);
  return power;
}

// Advances to its own line, so callers must not call NextLine first. The set is a list of member
// numbers ended by -1: "0 3 -1" with Size 16 gives binary 1001, which is 9. "-1" alone is the
// empty set.
std::uint64_t ReadBitSetLine(TRestoreContext& c, int Size, std::string_view Tag) {
  c.r.NextLine();
  std::uint64_t bits = 0;
  for (;;) {
    // Tested before each read, so even a line with nothing on it is refused. The -1 is required to
    // end a set.
    if (c.r.LineDone()) c.r.Refuse("end of a set");
    const std::int64_t member = c.r.Int("member of a set");
    if (member == -1) break;
    // A member outside the range is consumed but left out, so the values after it still line up.
    if (member >= 0 && member < Size) bits |= std::uint64_t{1} << member;
  }
  c.r.Tag(Tag);
  c.r.EndOfLine("end of a set");
  return bits;
}

// Same line form as ReadBitSetLine, but for country numbers 0 to 255, which do not fit in a 64-bit
// word. It also moves to its own line first.
TCountrySet ReadCountrySetLine(TRestoreContext& c, std::string_view Tag) {
  c.r.NextLine();
  TCountrySet set;
  for (;;) {
    if (c.r.LineDone()) c.r.Refuse("end of a set of countries");
    const std::int64_t member = c.r.Int("country of a set");
    if (member == -1) break;
    if (member >= 0 && member < 256) set.set(static_cast<std::size_t>(member));
  }
  c.r.Tag(Tag);
  c.r.EndOfLine("end of a set of countries");
  return set;
}

// Sixteen possible members, so the bits fit the narrower set type. Bit n stands for the major
// power whose TMajorCountries value is n, which is how ReadCountry and ApplyVichyConvoyRule test
// such sets.
TMajorCountrySet ReadMajorPowerSetLine(TRestoreContext& c) {
  return static_cast<TMajorCountrySet>(ReadBitSetLine(c, 16, "MCSet"));
}

// Moves to its own line and takes the five limits in the order the file holds them: air, naval,
// rail, land moves, land attacks. The statements must stay in this order, as the values have no
// names in the file.
TLimits ReadLimitsLine(TRestoreContext& c) {
  c.r.NextLine();
  TLimits limits;
  limits.AirMissions = static_cast<std::uint8_t>(c.r.Int("air missions"));
  limits.NavalMoves = static_cast<std::uint8_t>(c.r.Int("naval moves"));
  limits.RailMoves = static_cast<std::uint8_t>(c.r.Int("rail moves"));
  limits.LandMoves = static_cast<std::uint8_t>(c.r.Int("land moves"));
  limits.LandAttacks = static_cast<std::uint8_t>(c.r.Int("land attacks"));
  return limits;
}

// For an object that can only be restored as "none": the line must hold -1 and the tag. Any other
// value goes to the caller's Refusal with the place in the file, so each section can word its own
// refusal.
void ReadAbsent(TRestoreContext& c, std::string_view Tag, void (*Refusal)(const std::string&)) {
  c.r.NextLine();
  if (c.r.Int("absent object") != -1) Refusal(c.r.Where());
  c.r.Tag(Tag);
  c.r.EndOfLine("end of an absent object");
}

void ReadChangedTerrain(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of terrain changes", 0, 1000000);
  // A new table replaces the session's old one, so changes from a game played before do not mix
  // with those of the file.
  c.session.changedTerrain = std::make_unique<TChangedTerrainTable>();
  TChangedTerrainTable& table = *c.session.changedTerrain;
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const auto kind = static_cast<TChangedTerrainTypes>(
        c.r.IntIn("kind of terrain change", 0, static_cast<int>(TChangedTerrainTypes::ctFactoryAdded) + 8));
    const TSmallPoint hex = c.r.Point("hex of a terrain change");
    // Point only yields two coordinates; whether they lie on the map is checked here, before the
    // hex enters the table.
    if (!TMap::LegalHex(hex.x, hex.y)) c.r.Refuse("hex of a terrain change");
    const auto hexside = static_cast<THexsideRange>(c.r.IntIn("hexside of a terrain change", -1, 7));
    const auto index = static_cast<std::uint8_t>(c.r.Int("value of a terrain change"));
    c.r.BarredField("end of a terrain change");
    TChangedTerrainRecord record;
    record.CType = kind;
    record.Hex = hex;
    record.Hexside = hexside;
    record.Index = index;
    // The log as it was kept: what a later entry took back is gone already.
    table.TRecordTable::Add(record);
  }
  // Runs once, after the last record, so the map gets the complete table. Without a map the
  // records are still read and kept, but nothing is applied.
  if (c.session.map) table.PostProcess(*c.session.map);
}

// One line for each map row, with a value for each column and a closing tag. The values are
// consumed even when there is no map, so the reader still ends at the start of the next section.
void ReadHexControl(TRestoreContext& c) {
  TMap* map = c.session.map.get();
  for (int row = 0; row < kMapRows; ++row) {
    c.r.NextLine();
    for (int column = 0; column < kMapColumns; ++column) {
      // -1 is accepted and becomes 255 in the unsigned byte, so -1 and 255 in the file mean the
      // same stored value.
      const auto value = static_cast<std::uint8_t>(c.r.IntIn("hex control", -1, 255));
      if (map != nullptr) map->SetHexControlID(column, row, value);
    }
    c.r.Tag("HexControlID");
  }
}

// The file gives no position for a rail hex: the n-th entry belongs to the n-th non-empty slot of
// the map's own table. This holds only while the map data builds that table in the order it had
// when the game was saved.
void ReadRailHexes(TRestoreContext& c) {
  TMap* map = c.session.map.get();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of rail hexes", 0, 1000000);
  std::int32_t next = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    TRailHexData* hex = nullptr;
    // next keeps its place between entries, so each slot is used at most once. With slots A,
    // empty, B, the first entry goes to A and the second skips the empty slot and goes to B.
    while (map != nullptr && next < map->FRailHexes.Count() && hex == nullptr) {
      hex = map->FRailHexes.GetItem(next++);
    }
    // Also reached when there is no map and the count is above zero. A count below the number of
    // slots is accepted, and the remaining rail hexes keep what they had.
    if (hex == nullptr) c.r.Refuse("rail hex (more than the map holds)");
    // Each entry takes two lines, Axis first and Allied second. HexsideBits moves to the next line
    // itself.
    hex->RStraitsUsed[0] = HexsideBits(c, "StraitsUsedAxis");
    hex->RStraitsUsed[1] = HexsideBits(c, "StraitsUsedAllied");
  }
}

void ReadCountrySets(TRestoreContext& c) {
  // The scenario's record, folders and default legal major powers.
  SetScenarioDirectories(c.session);
  GameSetup& setup = c.session.setup;
  setup.legalCountries = ReadCountrySetLine(c);
  setup.activeCountries = ReadCountrySetLine(c);
  setup.gameAreaCountries = ReadCountrySetLine(c);
  // Not in the file but worked out: the countries inside the game area that are not legal. With
  // legal {1, 2} and area {1, 2, 5} it becomes {5}. Both sets must have been read before this
  // line.
  setup.extraCountries = setup.gameAreaCountries & ~setup.legalCountries;
}

void ReadSideSets(TRestoreContext& c) {
  // Derived from the major powers in play.
  ReadMajorPowerSetLine(c);
  // The results of both reads are dropped on purpose. The calls are still needed to step over the
  // two lines and check their form, or the next section would start two lines early.
  ReadMajorPowerSetLine(c);
}

void ReadNetworkFlags(TRestoreContext& c) {
  c.r.NextLine();
  // Five flags are read and dropped; nothing from this line is restored.
  for (int i = 0; i < 5; ++i) c.r.Bool("network flag");
}

namespace {

constexpr std::uint8_t kInternetMode = 2;
constexpr std::uint8_t kPlayByEMailMode = 4;

// The first line of the program folder's "NetPlayReg.txt", the name
// registered on this computer; empty when there is none.
std::string RegisteredPlayName(Session& session) {
  std::ifstream file(platform::NativePath(session.Program().ProgramFolder() + "/NetPlayReg.txt"),
                     std::ios::binary);
  std::string name;
  // A missing file and one without a first line both give an empty name, so the caller need not
  // tell them apart.
  if (!file.is_open() || !std::getline(file, name)) return "";
  // The file is opened in binary mode, so a line ending of CR LF leaves the CR at the end of the
  // name. Left there, it would make the comparison with the player's name fail.
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

}  // namespace

// Reads the players into a new table, then works out which of them sits at this computer, and last
// sets the flags that follow from that. The second loop has to wait for the first, since the
// choice needs the names of the players and their count.
void ReadPlayers(TRestoreContext& c) {
  Session& session = c.session;
  session.players = std::make_unique<TPlayerTable>();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of players", 0, 16);
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    std::string name(c.r.Text("player's name"));
    const bool ai = c.r.Bool("player's AI flag");
    const bool watch = c.r.Bool("player's watch flag");
    auto player = std::make_unique<TPlayer>(name, watch, ai);
    TPlayer& p = *player;
    // The number is the player's position in the file, so it matches the index in the table and
    // the localPlayerIndex set below.
    p.FID = static_cast<std::int32_t>(i);
    p.FBid = static_cast<std::int8_t>(c.r.Int("player's bid"));
    p.FCurrSL = std::string(c.r.Text("player's screen layout"));
    p.FCurrMPower = static_cast<TMajorCountries>(
        c.r.IntIn("player's major power", 0, kMajorCountryCount - 1));
    // This set has a line of its own, which is why the fields after it begin with another
    // NextLine.
    p.FCountrySet = ReadMajorPowerSetLine(c);
    c.r.NextLine();
    p.FHasMail = c.r.Bool("player's mail flag");
    p.FVictoryPoints = c.r.Real("player's victory points");
    p.FReorganized = c.r.Bool("player's reorganised flag");
    p.FSelectedHex = c.r.Point("player's selected hex");
    // Releases before 0.9.2 b2 wrote one more line here, skipped.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_9_2_Build2)) c.r.NextLine();
    c.r.NextLine();
    const std::int64_t notes = c.r.IntIn("count of unit notes", -1, 100000);
    // -1 stands for no note list at all and is followed by the tag on the same line. The loop
    // below then runs zero times. A count of 0 is a list without entries and has no tag.
    if (notes < 0) {
      c.r.Tag("UnitNotes");
    }
    for (std::int64_t n = 0; n < notes; ++n) {
      c.r.NextLine();
      // A position of the unit list: made a unit's number once the units
      // are read.
      const auto position = static_cast<std::uint16_t>(c.r.IntIn("unit of a note", 0, 65535));
      p.FUnitNotes.Set(position, c.r.BarredField("note"));
    }
    // The unique_ptr owns the player while its lines are being read; release hands it to the table
    // only when it is complete.
    session.players->Add(player.release());
  }
  // Players other than the first act at other computers; the first is
  // this computer's unless the game is played online, where this computer
  // is the player of the name it plays under (in review, the name
  // registered on it), else the second.
  std::int32_t local = 0;
  if (session.GRL().GameMode == kInternetMode) {
    // In review the name the player goes by online is replaced with the one registered here,
    // before the comparison below uses it.
    if (session.control.ReviewingGame) {
      session.saving.OnlinePlayName = RegisteredPlayName(session);
    }
    // The count is tested first because GetItem(0) needs a player to exist. If the first player's
    // name differs from the name used here, the second is taken as local, without comparing that
    // one's name.
    if (count > 0 && session.saving.OnlinePlayName != session.players->GetItem(0)->Name()) {
      local = 1;
    }
  }
  // A game by e-mail is restored on either player's computer: the player
  // says which of the two sits here.
  if (session.GRL().GameMode == kPlayByEMailMode && count == 2 && !c.state.Checking &&
      !session.control.ReviewingGame) {
    const std::string first = session.players->GetItem(0)->Name();
    const std::string second = session.players->GetItem(1)->Name();
    local = session.Messages().AskYesNo("pbem.restoreLocalPlayer",
                                        "Does " + first + " play at this computer? (No: " +
                                            second + " does.)")
                ? 0
                : 1;
  }
  // -1 means that no player sits here. With two players and local 1 the index is 1; with one
  // player and local 1 it is -1, and the loop below then marks nobody as FMyself.
  session.view.localPlayerIndex = count > local ? local : -1;
  for (std::int32_t i = 0; i < session.players->Count(); ++i) {
    TPlayer& player = *session.players->GetItem(i);
    player.FMyself = i == local;
    // The first player made the game; the team leaders follow from the
    // scenario and the powers each player commands, as in a new game.
    player.FGameOriginator = i == 0;
    // Called last for each player, once the powers it commands and its originator flag are set.
    SetTeamLeader(session, player);
  }
}

namespace {

// The scenarios whose France is Free France though Vichy France takes no
// part.
bool RenamedFrance(TScenarioType Scenario) {
  return Scenario == TScenarioType::scGuadalcanal || Scenario == TScenarioType::scDayOfInfamy;
}

}  // namespace

// The length of this section depends on its first flag: the controller, hostile set and control
// flags are in the file only when Vichy France takes part. The set of metropolitan countries is
// there in both cases.
void ReadVichy(TRestoreContext& c) {
  Session& session = c.session;
  TKROVGame& game = *session.Game();
  c.r.NextLine();
  const bool legal = c.r.Bool("Vichy France's part in the game");
  const TScenarioType scenario = session.setup.scenario;
  // Two scenarios need France renamed though the flag is false, so the flag alone cannot decide
  // it.
  if (legal || RenamedFrance(scenario)) RenameFrance(session);
  if (legal) {
    c.r.NextLine();
    const std::int64_t controller = c.r.IntIn("Vichy France's controller", -1, kMajorCountryCount - 1);
    // With no controller the value is -1 and a tag follows it on the same line. A controller from
    // 0 up has no tag, and must name a power in the country table or the file is refused.
    if (controller < 0) {
      c.r.Tag("VFController");
      game.VichyFranceController = nullptr;
    } else if (TMajorCountry* power = RestoredCountries(c).Major(static_cast<TMajorCountries>(controller))) {
      // Vichy France stands in the country table as the map data made it;
      // the game names who installed it.
      game.VichyFranceController = power;
    } else {
      c.r.Refuse("Vichy France's controller");
    }
    game.VichyHostileTo = ReadMajorPowerSetLine(c);
    c.r.NextLine();
    game.VichyCountry =
        static_cast<TMajorCountries>(c.r.IntIn("Vichy country", 0, kMajorCountryCount - 1));
    // Takes at most ten flags, and no more than the array has room for, so the flag after them is
    // read from the right place.
    for (std::size_t i = 0; i < game.VichyControl.size() && i < 10; ++i) {
      game.VichyControl[i] = c.r.Bool("Vichy control flag");
    }
    game.VichyAlliedMovedIn = c.r.Bool("Allied move into Vichy France");
  }
  game.MetropolitanVichyFrance = ReadCountrySetLine(c);
  // Where Vichy France was installed (France renamed without it taking
  // part, or installed under a controller) its capital is Vichy again.
  if ((legal && game.VichyFranceController != nullptr) || (!legal && RenamedFrance(scenario))) {
    session.countries->VichyFranceEverCreated = true;
    c.state.VichyCapital = PlaceVichyCapital(session);
  }
  if (!legal && RenamedFrance(scenario)) {
    // The file holds the Vichy groups' control only while Vichy France
    // takes part; these scenarios start with all but East Africa under it.
    game.VichyControl.fill(true);
    game.VichyControl[static_cast<std::size_t>(TVichyGroup::vgEAfrica)] = false;
  }
}

// ReadCountry uses this set to decide whether a major power's long block is in the file, so it
// must be restored before the countries are read.
void ReadLegalMajorPowers(TRestoreContext& c) {
  c.session.setup.legalMajorCountries = ReadMajorPowerSetLine(c);
}

// Must run before ReadCountries. The class of a country decides how many lines ReadCountry takes
// for it, so one converted too late would be read in its old form and shift everything behind it.
void ReadConverted(TRestoreContext& c) {
  TCountryTable& all = RestoredCountries(c).AllCountries;
  all.Converted = ReadCountrySetLine(c);
  for (int id = 0; id < all.Count(); ++id) {
    if (!all.Converted.test(static_cast<std::size_t>(id))) continue;
    TGovernedArea* country = all.GetItem(id);
    // Countries that already count as minor are left as they are, so a member of the set is not
    // converted twice.
    if (country != nullptr && country->AsMinorCountry() == nullptr) country->ConvertToMinorCountry();
  }
}

namespace {

// Reads the part of a country's block that only legal major powers have. Values go straight into
// the power, so the statement order is the file order. Version tests must match what each release
// wrote: one value too many or too few shifts every later one.
void ReadMajorPowerLines(TRestoreContext& c, TMajorCountry& m) {
  c.r.NextLine();
  for (int id = 0; id < 256; ++id) {
    m.SetRelations(static_cast<TCountryID>(id),
                   static_cast<TRelations>(c.r.IntIn("relation", 0, 3)));
  }
  // A closing value after the 256 relations. It is consumed and not checked.
  c.r.Int("end of the relations");
  c.r.NextLine();
  m.Action_Choice = static_cast<TMPAction>(c.r.IntIn("action choice", 0, 5));
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_2_7_5_Build6)) {
    // Older files have no such values on this line, so the defaults are set without reading, and
    // the next value read is the intelligence.
    m.OffChit_Used = false;
    m.OffChit_HQ = 0;
    m.OC_HQRestore = false;
    m.OffChit_SeaArea = 255;
  } else {
    m.OffChit_Used = c.r.Bool("offensive chit flag");
    m.OffChit_HQ = static_cast<std::uint16_t>(c.r.Int("offensive chit HQ"));
    m.OC_HQRestore = c.r.Bool("offensive chit HQ restore");
    m.OffChit_SeaArea = static_cast<std::uint8_t>(c.r.Int("offensive chit sea area"));
  }
  m.Intelligence = static_cast<std::uint16_t>(c.r.Int("intelligence"));
  c.r.NextLine();
  for (std::uint8_t& g : m.Gearing) g = static_cast<std::uint8_t>(c.r.Int("gearing"));
  m.SetCurrLimits(ReadLimitsLine(c));
  m.SetTotalLimits(ReadLimitsLine(c));
  // One long line starts here and runs to the minor being set up. No NextLine may be placed in
  // between.
  c.r.NextLine();
  // Kept in the restore state under the power's number, not on the power itself.
  c.state.OffensiveHQ[static_cast<std::size_t>(m.Value)] =
      static_cast<std::int32_t>(c.r.Int("offensive HQ"));
  const std::int64_t offensives = c.r.Int("offensives");
  // A count outside 0 to 200 is taken as 0 and not cut to the limit: 200 stays 200, while 201
  // becomes 0. The pilots below work the same way with a limit of 1000.
  m.Offensives = static_cast<std::uint8_t>(offensives > 200 || offensives < 0 ? 0 : offensives);
  const std::int64_t pilots = c.r.Int("available pilots");
  m.AvailablePilots = static_cast<std::uint16_t>(pilots > 1000 || pilots < 0 ? 0 : pilots);
  m.FactoriesDestroyed = static_cast<std::uint8_t>(c.r.Int("factories destroyed"));
  m.OilDestroyed = static_cast<std::uint8_t>(c.r.Int("oil destroyed"));
  m.SynthOilDestroyed = static_cast<std::uint8_t>(c.r.Int("synthetic oil destroyed"));
  m.BuildPointsLost = static_cast<std::uint8_t>(c.r.Int("build points lost"));
  m.ProductionLost = static_cast<std::uint8_t>(c.r.Int("production lost"));
  m.SynthOilLost = static_cast<std::uint8_t>(c.r.Int("synthetic oil lost"));
  m.OilLost = static_cast<std::uint8_t>(c.r.Int("oil lost"));
  m.SavedOilLost = static_cast<std::uint8_t>(c.r.Int("saved oil lost"));
  // The order of the two operands matters. For an older file the && stops before Bool is called,
  // so no value is taken from a line that does not hold one.
  m.SavedAnOilPoint = !SavedBefore(c.session, TSavedBefore::SavedBefore_0_5_3_Build4) &&
                      c.r.Bool("saved oil point flag");
  m.SavedOilPointLocation = SavedBefore(c.session, TSavedBefore::SavedBefore_2_2_1_Build2)
                                ? kNoHex
                                : c.r.Point("saved oil point location");
  m.EnemyAttack = c.r.Bool("enemy attack flag");
  m.DeclaredAligned = c.r.Bool("declared aligned flag");
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_4_0_0_Build42)) {
    // These counts are absent from older files; zero is set and nothing is consumed.
    m.Convoys_Lost_This_Turn = 0;
    m.Pilots_Lost_This_Turn = 0;
  } else {
    m.Convoys_Lost_This_Turn = static_cast<std::uint8_t>(c.r.Int("convoys lost"));
    m.Pilots_Lost_This_Turn = static_cast<std::uint8_t>(c.r.Int("pilots lost"));
  }
  m.MinorBeingSetup = static_cast<std::uint8_t>(c.r.Int("minor being set up"));
  m.MinorsToSetup = ReadCountrySetLine(c);
  m.MinorsToDecideAligner = ReadCountrySetLine(c);
  m.DeclaredWarThisImpulse = ReadCountrySetLine(c);
  m.DidNotReturnTerritory = ReadMajorPowerSetLine(c);
  c.r.NextLine();
  m.Production = static_cast<std::uint16_t>(c.r.Int("production"));
  m.LastProduction = static_cast<std::uint16_t>(c.r.Int("last production"));
  m.VictoryPoints = static_cast<int>(c.r.Int("victory points"));
  m.AllowConvoyUse = ReadMajorPowerSetLine(c);
  m.AllowHexUse = ReadMajorPowerSetLine(c);
  // Line P: the production figures of the last computation. A figure the
  // file's release did not keep reads 0.
  c.r.NextLine();
  {
    // The layout says which figures the file's release wrote and in what order. It hands out
    // pointers into data, phaseStart and usable, so the loops fill the right places without
    // knowing the release.
    const TProductionLineLayout layout =
        ProductionLineLayout(SavedBefore(c.session, TSavedBefore::SavedBefore_0_9_8),
                             SavedBefore(c.session, TSavedBefore::SavedBefore_0_5_2_Build7),
                             SavedBefore(c.session, TSavedBefore::SavedBefore_1_2_0_Build6));
    TProductionData data;
    // Start at zero because the layout of an older release may not name them, and then no loop
    // writes to them.
    int phaseStart = 0, usable = 0;
    const TProductionLineFigures figures{data, phaseStart, usable};
    for (int* figure : layout.BeforeMultiple(figures)) {
      *figure = static_cast<int>(c.r.IntIn("production figure", 0, kMaxProductionFigure));
    }
    const double multiple = c.r.Real("production multiple");
    // Written as a negated range so that a value that is not a number is refused too; such a value
    // fails both comparisons.
    if (!(multiple >= 0 && multiple <= 20)) c.r.Refuse("production multiple");
    data.PMultiple = multiple;
    for (int* figure : layout.AfterMultiple(figures)) {
      *figure = static_cast<int>(c.r.IntIn("production figure", 0, kMaxProductionFigure));
    }
    // Copied to the power only after all figures passed their checks.
    m.Prod_Data = data;
    m.ProductionPhaseSBPAtStart = phaseStart;
    m.UsableSavedBuildPoints = usable;
  }
  m.CAP = TPhaseSet(ReadBitSetLine(c, 72, "PhSet"));
  // The oldest files have no line for this set. The condition keeps the reader from moving on, and
  // the set is left empty.
  m.DisPhases = SavedBefore(c.session, TSavedBefore::SavedBefore_0_1_0_Build2)
                    ? TPhaseSet{}
                    : TPhaseSet(ReadBitSetLine(c, 72, "PhSet"));
  c.r.NextLine();
  m.NavalControlCountry = ReadMajorPower(c, "naval control country");
  m.DefaultAction = static_cast<TMPAction>(c.r.IntIn("default action", 0, 5));
  // The saved flag is not read back.
  m.ReturnUnusedConvoys = false;
  c.r.NextLine();
  const TForcePoolLayout layout = ForcePoolLayout(c.session);
  // The release decides how many values each force pool has. Only the first is kept: with three
  // held, the first is stored and two are read and dropped. With none held the pool gets 0 and
  // nothing is consumed.
  for (std::size_t fp = 0; fp < m.BuiltThisTurn.size(); ++fp) {
    const int held = ForcePoolValuesHeld(static_cast<TForcePool>(fp), layout);
    m.BuiltThisTurn[fp] = held > 0 ? static_cast<std::uint16_t>(c.r.Int("units built")) : 0;
    for (int k = 1; k < held; ++k) c.r.Int("older units built");
  }
  // No distances come from the file, so those left from before the restore are thrown away.
  m.AirDistances.Clear();
}

// Reads one country's block. The classes build on each other: territory, subcountry, minor
// country, major power. Each stops where its own lines end, so the returns below are part of the
// file format. The class is taken once at the start and must already match the class the country
// had when it was saved.
void ReadCountry(TRestoreContext& c, TGovernedArea& country) {
  const TCountryClass kind = country.ClassKind();
  c.r.NextLine();
  country.LinkParent(ReadCountry(c, "parent country"));
  country.SetControllingMajorPower(ReadMajorPower(c, "controlling major power"));
  // A file of this release holds every conqueror as the game had it; an
  // older file's nil conqueror of a country whose controller was completely
  // conquered takes that controller's conqueror.
  const bool older = SavedBeforeThisRelease(c.session.saving.SavedVersion);
  // Fills in a missing conqueror for older files only, and only if the controller was completely
  // conquered. A conqueror named in the file is never replaced. It has to run after both the
  // controller and the conqueror have been read.
  const auto conquerorOf = [older](TGovernedArea& area) {
    if (older && area.Conqueror == nullptr) {
      const TMajorCountry* controller = area.ControllingMajorPower();
      if (controller != nullptr && controller->CompletelyConquered) {
        area.Conqueror = controller->Conqueror;
      }
    }
  };
  // These two classes have a separate line for the conqueror. Minor countries and major powers
  // hold it on a later line, read below, and would lose their place if they came in here.
  if (kind == TCountryClass::Territory || kind == TCountryClass::SubCountry) {
    c.r.NextLine();
    country.LastCityPortCaptured = ReadMajorPower(c, "last city or port captured");
    country.Conqueror = ReadMajorPower(c, "conqueror");
    conquerorOf(country);
  }
  if (kind == TCountryClass::Territory) {
    // Releases before 0.4.1 b7 wrote the partisan line for these too.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_4_1_Build7) &&
        country.Name() != "Bhutan") {
      // Steps over the extra line without using it. Bhutan is left out of the condition, so its
      // block stays at two lines for those releases as well.
      c.r.NextLine();
    }
    return;
  }
  // Territories have returned by now, so what is left is at least a subcountry. The casts further
  // down depend on the returns before them in the same way.
  auto& sub = static_cast<TSubCountry&>(country);
  c.r.NextLine();
  // Found again when first asked for.
  ReadCountry(c, "controlling partisan country");
  sub.SetControllingPartisanCountry(nullptr);
  sub.SetForcePoolMP(ReadMajorPower(c, "force pool major power"));
  if (kind == TCountryClass::SubCountry) return;
  auto& minor = static_cast<TMinorCountry&>(country);
  c.r.NextLine();
  minor.Conqueror = ReadMajorPower(c, "conqueror");
  conquerorOf(minor);
  minor.Reconquered = !SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_1_Build3) &&
                      c.r.Bool("reconquered flag");
  minor.Liberator = ReadMajorPower(c, "liberator");
  minor.LiberationDenied = c.r.Bool("liberation denied flag");
  // The fourth line of a minor country's block. ReadCountries looks at the end of this line to
  // tell a minor country from a territory, so its position must not change.
  minor.SurprisedBy = ReadCountrySetLine(c);
  c.r.NextLine();
  minor.SetNeutralThisYear(c.r.Bool("neutral this year"));
  // Only plain minor countries have this line; a major power's block goes on directly with the
  // commitments.
  if (kind == TCountryClass::MinorCountry) {
    // Counted again once the units are read.
    c.r.NextLine();
    minor.UnitsInCountry = 0;
    minor.UnitsOnMap = 0;
  }
  c.r.NextLine();
  const std::int64_t commitments = c.r.IntIn("count of commitments", 0, 256);
  TCommitmentTable& table = minor.CommitmentTable();
  // Emptied first, so commitments set up by the map data do not stay beside those of the file.
  table.Clear();
  for (std::int64_t i = 0; i < commitments; ++i) {
    c.r.NextLine();
    const auto host = static_cast<TCountryID>(c.r.IntIn("commitment's host", 0, 255));
    table.SetMax(host, static_cast<std::uint8_t>(c.r.Int("commitment maximum")));
    table.SetTotal(host, static_cast<std::uint8_t>(c.r.Int("commitment total")));
  }
  c.r.NextLine();
  minor.ConqueredThisTurn = c.r.Bool("conquered this turn");
  minor.CompletelyConquered = c.r.Bool("completely conquered");
  minor.LastFactoryCapitalCaptured = ReadMajorPower(c, "last factory or capital captured");
  // Read as a general country so that two cases can be told apart: -1 means no new home and is
  // accepted, while a country that is not a minor one is refused.
  TGovernedArea* home = ReadCountry(c, "new home country");
  minor.NewHomeCountry = home == nullptr ? nullptr : home->AsMinorCountry();
  if (home != nullptr && minor.NewHomeCountry == nullptr) c.r.Refuse("new home country");
  if (kind != TCountryClass::MajorCountry) return;
  auto& major = static_cast<TMajorCountry&>(country);
  // Shifts the power's own bit down to position 0 and tests it. For a power of value 3, the set 9
  // (binary 1001) gives 1, and the lines follow; the set 7 (binary 0111) gives 0, and the block
  // ends here.
  if (((c.session.setup.legalMajorCountries >> static_cast<int>(major.Value)) & 1u) == 0) return;
  ReadMajorPowerLines(c, major);
}

// Vichy France and every other Axis power use each other's convoys only
// while neither is neutral.
void ApplyVichyConvoyRule(CountryState& countries) {
  TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
  if (vichy == nullptr || !vichy->LegalCountry()) return;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMajorCountry* power = countries.Major(static_cast<TMajorCountries>(mp));
    if (power == nullptr || power == vichy || power->Side() != TSides::sdAxis) continue;
    const auto bit = [](const TMajorCountry& m) {
      return static_cast<TMajorCountrySet>(1u << static_cast<int>(m.Value));
    };
    // Both bits are cleared first and set again only if neither power is neutral, so a permission
    // from the file cannot outlast the rule.
    vichy->AllowConvoyUse = static_cast<TMajorCountrySet>(vichy->AllowConvoyUse & ~bit(*power));
    power->AllowConvoyUse = static_cast<TMajorCountrySet>(power->AllowConvoyUse & ~bit(*vichy));
    if (!vichy->Neutral() && !power->Neutral()) {
      vichy->AllowConvoyUse = static_cast<TMajorCountrySet>(vichy->AllowConvoyUse | bit(*power));
      power->AllowConvoyUse = static_cast<TMajorCountrySet>(power->AllowConvoyUse | bit(*vichy));
    }
  }
}

}  // namespace

// Restores the countries in table order, then applies the rules that span several countries. These
// come after the loop because they compare powers with each other, and every power must have its
// side, neutrality and relations by then.
void ReadCountries(TRestoreContext& c) {
  CountryState& countries = RestoredCountries(c);
  TCountryTable& all = countries.AllCountries;
  c.r.NextLine();
  // The count may be smaller than the table, in which case the countries after it keep the state
  // the map data gave them. A larger count is refused.
  const std::int64_t count = c.r.IntIn("count of countries", 0, all.Count());
  for (int id = 0; id < count; ++id) {
    TGovernedArea* country = all.GetItem(id);
    // A slot without a country still has one line in the file, which must be stepped over.
    if (country == nullptr) {
      c.r.NextLine();
      continue;
    }
    // A minor country the game has made a territory (the United States'
    // occupation of Greenland and Iceland) is written as a territory, two
    // lines, while the map data makes it a minor country again: a minor
    // country's fourth line is its SurprisedBy set.
    if (country->ClassKind() == TCountryClass::MinorCountry &&
        !c.r.LineAhead(4).ends_with(",CSet")) {
      // The returned pointer replaces the old one, so that the block is read into the territory
      // and by its shorter form.
      country = country->ConvertToTerritory(nullptr);
    }
    ReadCountry(c, *country);
  }
  ApplyVichyConvoyRule(countries);
  // Country repair: no legal country is at war with a major power of the
  // side that controls it.
  countries.EndWarsWithOwnSide(c.session.setup.legalCountries);
}

namespace {

// Releases before 0.5.1 b4 kept no limits of China's shared activity: they
// follow China's action choice, else the USSR's limits.
void DeriveChinaLimits(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  CountryState& countries = RestoredCountries(c);
  const TMajorCountry* china = countries.Major(TMajorCountries::mcChina);
  const TMajorCountry* ussr = countries.Major(TMajorCountries::mcUSSR);
  TLimits total;
  // A missing China counts as a naval choice, which skips the block below. That is why china can
  // be used there without another test.
  const TMPAction action = china != nullptr ? china->Action_Choice : TMPAction::aNaval;
  if (action == TMPAction::aLand || action == TMPAction::aCombined) {
    // A combined action with 255 land moves takes China's own limits. The other land and combined
    // cases turn to the USSR: from the limit table if it is completely conquered, else from its
    // current total limits.
    if (action == TMPAction::aCombined && china->TotalLimits().LandMoves == 255) {
      total.RailMoves = china->TotalLimits().RailMoves;
      total.LandMoves = china->TotalLimits().LandMoves;
      total.LandAttacks = china->TotalLimits().LandAttacks;
    } else if (ussr != nullptr && ussr->CompletelyConquered) {
      const auto row = static_cast<std::size_t>(TMajorCountries::mcUSSR);
      total.RailMoves = c.session.setup.ActivityLimitTable[row][4];
      total.LandMoves = 255;
      total.LandAttacks = 255;
    } else if (ussr != nullptr) {
      total.RailMoves = ussr->TotalLimits().RailMoves;
      total.LandMoves = ussr->TotalLimits().LandMoves;
      total.LandAttacks = ussr->TotalLimits().LandAttacks;
    }
  }
  game.CommunistChinaTotalLimits = total;
  // An older file says nothing of what was already used, so the current limits start equal to the
  // total.
  game.CommunistChinaCurrLimits = total;
}

}  // namespace

// Sets the limit table, reads or derives China's limits, and then links the restored parts
// together.
void ReadChinaLimits(TRestoreContext& c) {
  TKROVGame& game = *c.session.Game();
  GameSetup& setup = c.session.setup;
  for (std::size_t mp = 0; mp < setup.ActivityLimitTable.size(); ++mp) {
    // The table must be filled before DeriveChinaLimits runs, as that reads the USSR's row when
    // the USSR is completely conquered.
    setup.ActivityLimitTable[mp] = DefaultActivityLimits()[mp];
  }
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_5_1_Build4)) {
    DeriveChinaLimits(c);
  } else {
    // The file holds the current limits first and the total second.
    game.CommunistChinaCurrLimits = ReadLimitsLine(c);
    game.CommunistChinaTotalLimits = ReadLimitsLine(c);
  }
  RestoredCountries(c).SetRankedCountries();
  // Needs the players' table, so ReadPlayers must come before this section.
  RestoredCountries(c).LinkPlayersToMPs(c.session.players.get());
}

void ReadAlignFlag(TRestoreContext& c) {
  // Releases before 0.8.3 b2 kept no such flag.
  if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_8_3_Build2)) {
    // For an older file the flag is set to false and no line is taken.
    c.session.Game()->SpainGibraltarGiven = false;
    return;
  }
  c.r.NextLine();
  c.session.Game()->SpainGibraltarGiven = c.r.Bool("Gibraltar flag");
}

namespace {

// A traded resource as releases before 0.5.1 b4 kept it: a line with a
// value not used; a line with a factory (-1 for none, else its hex, looked
// up and not used), a hex not used, the resource's hex, its owner by major
// power, a value not used and its index. It is an ordinary resource.
void ReadOlderSearchRecord(TRestoreContext& c, TTradeResourceTable& traded) {
  c.r.NextLine();
  c.r.Int("older search value");
  c.r.NextLine();
  // The number of values on this line varies: -1 stands alone, while any other value is a column
  // and has a row after it. Taking the row in both cases would shift the hexes that follow.
  if (c.r.Int("older search factory") != -1) c.r.Int("older search factory's row");
  c.r.Point("older search hex");
  const TSmallPoint hex = c.r.Point("traded resource hex");
  const std::int64_t power = c.r.IntIn("traded resource owner", -1, kMajorCountryCount - 1);
  // The owner is given here as a major power's value, not as a country number as in newer files,
  // so it is looked up with Major and not with ReadMajorPower.
  TMajorCountry* owner =
      power < 0 ? nullptr : RestoredCountries(c).Major(static_cast<TMajorCountries>(power));
  c.r.Int("older search value");
  const auto index = static_cast<std::uint8_t>(c.r.IntIn("traded resource index", 0, 255));
  traded.Add(TSiteClass::GameRes, hex, index, owner);
}

}  // namespace
// The site of the map that a trade agreements' list names at the hex: its
// factories, else its city, else its port.
TSite* ReceivingSiteAt(TRestoreContext& c, TSmallPoint Hex) {
  if (!c.session.map) c.r.Refuse("map (the map data did not load)");
  TMap& map = *c.session.map;
  if (TSite* site = map.FFactoryList.Search(Hex.x, Hex.y)) return site;
  if (TSite* site = map.FCityList.Search(Hex.x, Hex.y)) return site;
  return map.FPortList.Search(Hex.x, Hex.y);
}

// The sending factories or receiving sites, read back in their order.
void ReadFactoryList(TRestoreContext& c, TFactoryList& List) {
  c.r.NextLine();
  const std::int64_t present = c.r.IntIn("factory list", -1, 0);
  c.r.Tag("FactoryList");
  // Set to no order before sites are added, so they stay as the file lists them. The saved order
  // is put back only after the last one.
  List.KeepOrderAs(TSiteSortType::ssNone);
  List.Clear();
  // Only -1 and 0 are possible here. -1 leaves the list empty and sorted by location, and no
  // further lines belong to it.
  if (present < 0) {
    // None, or empty: a new list.
    List.SetSortType(TSiteSortType::ssLocation);
    return;
  }
  c.r.NextLine();
  const auto order = static_cast<TSiteSortType>(
      c.r.IntIn("factory list's order", 0, static_cast<int>(TSiteSortType::ssNone)));
  List.SortCountry = ReadCountry(c, "factory list's country");
  List.SortDestCountry = ReadCountry(c, "factory list's destination country");
  List.SortOwner = ReadMajorPower(c, "factory list's owner");
  List.SortLocation = c.r.Point("factory list's location");
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of factory list sites", 0, 100000);
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSmallPoint hex = c.r.Point("factory list site");
    // Both owners are read to get past them and to check that they are valid countries; the site
    // itself is found by its hex alone.
    ReadCountry(c, "factory list site's first owner");
    ReadCountry(c, "factory list site's owner");
    // The hex is checked before the search, so a position off the map is refused just like a hex
    // without a site.
    TSite* site = TMap::LegalHex(hex.x, hex.y) ? ReceivingSiteAt(c, hex) : nullptr;
    if (site == nullptr) c.r.Refuse("factory list site (no factory, city or port there)");
    List.AddSite(site);
  }
  List.KeepOrderAs(order);
}

// Restores the table's own settings, the traded resources of each major power and then the
// agreements. It finishes with the sides of the rail hexes, which need the countries' controllers.
void ReadTradeAgreements(TRestoreContext& c) {
  Session& session = c.session;
  session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
  TTradeAgreementTable& table = *session.tradeAgreements;
  c.r.NextLine();
  // The number of agreements stands at the head of the section, but the agreements themselves come
  // last, so the count is kept until the final loop.
  const std::int64_t count = c.r.IntIn("count of trade agreements", 0, 10000);
  table.SetTraceSort(c.r.Bool("trace sort"));
  table.AgreementReduced = ReadCountrySetLine(c);
  ReadFactoryList(c, table.FactorySource);
  ReadFactoryList(c, table.FactoryDest);
  c.r.NextLine();
  TGovernedArea* source = ReadCountry(c, "last lender");
  // Stays nullptr both when the file says -1 and when the country is not a minor one; neither is
  // refused here.
  table.LastSource = source == nullptr ? nullptr : source->AsMinorCountry();
  table.LastDest = ReadMajorPower(c, "last receiver");
  // Every major power has an entry here, legal or not, so the loop must not skip any.
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TTradeResourceTable& traded = table.TradeResources(static_cast<TMajorCountries>(mp));
    c.r.NextLine();
    const std::int64_t entries = c.r.IntIn("count of traded resources", 0, 100000);
    for (std::int64_t i = 0; i < entries; ++i) {
      c.r.NextLine();
      // 0 means a resource follows. Any other value marks an empty entry, which has only its tag
      // and adds nothing to the table.
      if (c.r.Int("traded resource present") != 0) {
        c.r.Tag("SearchData");
        continue;
      }
      c.r.Tag("TradeResourceData");
      if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_5_1_Build4)) {
        ReadOlderSearchRecord(c, traded);
        continue;
      }
      c.r.NextLine();
      TSiteClass kind = TSiteClass::GameRes;
      // The class is stored as text. A word that is not known is refused, and the starting value
      // of kind is not used in its place.
      if (!SavedResourceClass(c.r.Text("traded resource class"), kind)) {
        c.r.Refuse("traded resource class");
      }
      const TSmallPoint hex = c.r.Point("traded resource hex");
      TMajorCountry* owner = ReadMajorPower(c, "traded resource owner");
      const auto index = static_cast<std::uint8_t>(c.r.IntIn("traded resource index", 0, 255));
      traded.Add(kind, hex, index, owner);
    }
  }
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const auto buildPoints = static_cast<std::uint8_t>(c.r.Int("lent build points"));
    const auto minOil = static_cast<std::uint8_t>(c.r.Int("least oil resources"));
    const auto resources = static_cast<std::uint8_t>(c.r.Int("lent resources"));
    const auto oil = static_cast<std::uint8_t>(c.r.Int("oil amount"));
    const auto nonOil = static_cast<std::uint8_t>(c.r.Int("other amount"));
    const auto bAmt = static_cast<std::uint8_t>(c.r.Int("build point amount"));
    TGovernedArea* lender = ReadCountry(c, "lender");
    TMajorCountry* receiver = ReadMajorPower(c, "receiver");
    // Both sides of an agreement are required, so the -1 that is accepted elsewhere is refused
    // here, as is a lender that is not a minor country.
    if (lender == nullptr || lender->AsMinorCountry() == nullptr || receiver == nullptr) {
      c.r.Refuse("trade agreement's countries");
    }
    const bool madeThisTurn = c.r.Bool("made this turn");
    const auto length = static_cast<TTradeLength>(c.r.IntIn("trade length", 0, 2));
    // Add takes only the terms of the agreement. The amounts and the flag for this turn are
    // written afterwards through the index it returns.
    const std::int32_t index =
        table.Add(lender->AsMinorCountry(), receiver, resources, minOil, buildPoints, length);
    TTradeAgreement& agreement = *table.GetItem(index);
    agreement.OilAmt = oil;
    agreement.NonOilAmt = nonOil;
    agreement.BAmt = bAmt;
    agreement.MadeThisTurn = madeThisTurn;
  }
  // The file keeps no side per rail hex: each takes the side of the major
  // power that controls its hex now that the countries are read, as a
  // change of control sets it in play (without it no rail move of the
  // restored game finds a hex of its own side).
  if (TMap* map = c.session.map.get()) {
    for (std::int32_t i = 0; i < map->FRailHexes.Count(); ++i) {
      TRailHexData* rail = map->FRailHexes.GetItem(i);
      if (rail == nullptr) continue;
      const TGovernedArea* control = map->GetHexControl(rail->RColumn, rail->RRow);
      const TMajorCountry* power = control != nullptr ? control->ControllingMajorPower() : nullptr;
      // A hex without a controlling country, or whose country has no controlling major power, gets
      // sdNone, so a side left from before the restore does not remain.
      rail->RControl = power != nullptr ? power->Side() : TSides::sdNone;
    }
  }
}

}  // namespace veltrana
