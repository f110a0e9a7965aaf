// Sections 1 to 14: the map's changed hexes and control, the rail hexes, the
// game's country sets, the players, Vichy France, the countries and the
// trade agreements.

#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "savegame/production_line.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {

namespace {

// Writes the first fourteen sections of a saved game, covering the map, the players, the countries
// and their trade, and pairs each writer with its reader in the table at the end. All the writers
// share one TSaveContext, which holds the session, the text writer, the test for older releases
// and the sharedOnly switch. A missing map, game or table still gives zero counts, empty sets or
// absent marks, so the order of fields holds. Most fields are known only by their place, so a
// writer's order of calls is the format itself. The countries section goes deepest, passing from
// WriteCountry down to the lines of a legal major power.
constexpr int kMapColumns = 360;
constexpr int kMapRows = 195;

// The count goes ahead of the records, and a missing table is written as a count of 0, which also
// keeps the loop from touching the null pointer.
void WriteChangedTerrain(TSaveContext& c) {
  const TChangedTerrainTable* table = c.session.changedTerrain.get();
  const std::int32_t count = table == nullptr ? 0 : table->Count();
  c.w.CountLine(count);
  for (std::int32_t i = 0; i < count; ++i) {
    const TChangedTerrainRecord& r = table->GetItemData(i);
    c.w.Int(static_cast<int>(r.CType));
    c.w.Point(r.Hex);
    // The hexside is narrowed to a signed 8-bit value before it is written, so a stored 255 would
    // reach the writer as -1.
    c.w.ShortInt(static_cast<std::int8_t>(r.Hexside));
    c.w.Int(r.Index);
    c.w.EndString("0");
  }
}

// Puts out 195 rows of 360 ids, each closed by its own tag, whichever of the three sources the row
// comes from.
void WriteHexControl(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  // A row at a time, straight from the map's table (kept row by row, as
  // the file is), or 255 throughout without a map.
  std::array<std::uint8_t, kMapColumns> ids;
  ids.fill(255);
  // The table can be read in place only if it holds exactly 360 * 195 = 70200 ids. With any other
  // size the pointer steps below could run past its end, so the ids are then asked for one by one.
  const bool whole = map != nullptr &&
                     map->HexControl().size() == static_cast<std::size_t>(kMapColumns) * kMapRows;
  for (int row = 0; row < kMapRows; ++row) {
    const std::uint8_t* written = ids.data();
    if (whole) {
      // Row 2, for example, starts at id 720 of the table.
      written = map->HexControl().data() + static_cast<std::size_t>(row) * kMapColumns;
    } else if (map != nullptr) {
      // Every column is set again for each row, so nothing of the row before is left in the
      // buffer.
      for (int column = 0; column < kMapColumns; ++column)
        ids[static_cast<std::size_t>(column)] = map->HexControlID(column, row);
    }
    // The buffer's size serves as the row length here even when the bytes come from the map's own
    // table.
    c.w.Bytes(written, ids.size());
    c.w.EndTag("HexControlID");
  }
}

// Lists the numbers of the bits that are set, from 0 to 5, and closes the list with the absent
// mark. Bits 100101 (37) give 0, 2, 5 and then the mark; no bits give the mark alone. Bits 6 and 7
// are not looked at.
void WriteHexsideBits(TSavedGameWriter& w, std::uint8_t bits, std::string_view tag) {
  for (int side = 0; side < 6; ++side) {
    if ((bits >> side) & 1u) w.Int(side);
  }
  w.Absent(tag);
}

// Goes over the table twice, first to count the hexes and then to write them. Both passes must
// skip the same empty places, or the count would not match the pairs of lines that follow.
void WriteRailHexes(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  std::int32_t count = 0;
  if (map != nullptr) {
    for (std::int32_t i = 0; i < map->FRailHexes.Count(); ++i) {
      if (map->FRailHexes.GetItem(i) != nullptr) ++count;
    }
  }
  c.w.CountLine(count);
  if (map == nullptr) return;
  for (std::int32_t i = 0; i < map->FRailHexes.Count(); ++i) {
    const TRailHexData* hex = map->FRailHexes.GetItem(i);
    if (hex == nullptr) continue;
    // Neither the hex nor its index is written, so a pair of lines belongs to a rail hex only by
    // its place among the filled entries.
    WriteHexsideBits(c.w, hex->RStraitsUsed[0], "StraitsUsedAxis");
    WriteHexsideBits(c.w, hex->RStraitsUsed[1], "StraitsUsedAllied");
  }
}

// The three sets carry the same tag and can be told apart only by this order.
void WriteCountrySets(TSaveContext& c) {
  const GameSetup& setup = c.session.setup;
  c.w.Set(setup.legalCountries, "CSet");
  c.w.Set(setup.activeCountries, "CSet");
  c.w.Set(setup.gameAreaCountries, "CSet");
}

void WriteSideSets(TSaveContext& c) {
  const bool countries = HasCountries();
  // The sets of major powers are asked for only when there are countries; otherwise both sides go
  // out with no bits set.
  c.w.SetBits(countries ? AxisMajorPowersInGame() : 0, kMajorCountryCount, "MCSet");
  c.w.SetBits(countries ? AlliedMajorPowersInGame() : 0, kMajorCountryCount, "MCSet");
}

// Only the first of the five flags comes from the session. The other four are fixed at false and
// hold their places in the line.
void WriteNetworkFlags(TSaveContext& c) {
  c.w.Bool(c.session.GRL().GameMode == 2);
  for (int i = 0; i < 3; ++i) c.w.Bool(false);
  c.w.Bool(false);
  c.w.End();
}

void WritePlayers(TSaveContext& c) {
  const TPlayerTable* players = c.session.players.get();
  const std::int32_t count = players == nullptr ? 0 : players->Count();
  c.w.CountLine(count);
  for (std::int32_t i = 0; i < count; ++i) {
    // The entry is used without a null test, so the table must hold a player in each place up to
    // its count.
    const TPlayer& p = *players->GetItem(i);
    c.w.Bare(p.Name());
    c.w.Bool(p.FAIPlayer);
    c.w.Bool(p.FWatch);
    c.w.Int(p.FBid);
    // This text and the selected hex below are replaced by fixed values when only shared state is
    // written, so a difference in them between computers does not show.
    c.w.Bare(c.sharedOnly ? std::string() : p.FCurrSL);
    c.w.Int(static_cast<int>(p.FCurrMPower));
    c.w.End();
    c.w.SetBits(p.FCountrySet, kMajorCountryCount, "MCSet");
    c.w.Bool(p.FHasMail);
    c.w.Real(p.FVictoryPoints);
    c.w.Bool(p.FReorganized);
    c.w.Point(c.sharedOnly ? kNoHex : p.FSelectedHex);
    c.w.End();
    // Releases before 0.9.2 b2 wrote one more line here.
    if (c.Older(TSavedBefore::SavedBefore_0_9_2_Build2)) c.w.CountLine(0);
    // A player's notes are this computer's own: outside what computers share.
    const auto& notes = p.FUnitNotes.Items();
    // No notes is written as an absent mark, not as a count of 0, and the loop goes straight on to
    // the next player.
    if (notes.empty() || c.sharedOnly) {
      c.w.Absent("UnitNotes");
      continue;
    }
    c.w.CountLine(static_cast<std::int64_t>(notes.size()));
    for (const auto& [id, note] : notes) {
      c.w.Int(id);
      c.w.EndString(note);
    }
  }
}

// The first flag tells whether the block of Vichy details follows. The set of metropolitan hexes'
// countries at the end is written in either case, so it must stay outside the block.
void WriteVichy(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  const TMajorCountry* vichy =
      HasCountries() ? Countries().Major(TMajorCountries::mcVichyFrance) : nullptr;
  const bool legal = vichy != nullptr && vichy->LegalCountry();
  c.w.Bool(legal);
  c.w.End();
  if (legal) {
    if (game == nullptr || game->VichyFranceController == nullptr) {
      c.w.Absent("VFController");
    } else {
      c.w.Int(static_cast<int>(game->VichyFranceController->Value));
      c.w.End();
    }
    c.w.SetBits(game == nullptr ? 0 : game->VichyHostileTo, kMajorCountryCount, "MCSet");
    c.w.ShortInt(static_cast<std::int8_t>(game == nullptr ? 0 : static_cast<int>(game->VichyCountry)));
    // Ten flags are written whatever the size of the stored list: a list of 7 gives its own seven
    // and then three times false. The size is tested before the entry is read.
    for (int i = 0; i < 10; ++i) {
      c.w.Bool(game != nullptr && i < static_cast<int>(game->VichyControl.size()) &&
               game->VichyControl[static_cast<std::size_t>(i)]);
    }
    c.w.Bool(game != nullptr && game->VichyAlliedMovedIn);
    c.w.End();
  }
  c.w.Set(game == nullptr ? TCountrySet{} : game->MetropolitanVichyFrance, "CSet");
}

void WriteLegalMajorPowers(TSaveContext& c) {
  c.w.SetBits(c.session.setup.legalMajorCountries, kMajorCountryCount, "MCSet");
}

void WriteConverted(TSaveContext& c) {
  c.w.Set(HasCountries() ? Countries().AllCountries.Converted : TCountrySet{}, "CSet");
}

void WriteLimits(TSavedGameWriter& w, const TLimits& limits) {
  w.Int(limits.AirMissions);
  w.Int(limits.NavalMoves);
  w.Int(limits.RailMoves);
  w.Int(limits.LandMoves);
  w.Int(limits.LandAttacks);
  w.End();
}

// Line P: the production figures of the last computation.
void WriteProductionData(TSaveContext& c, const TMajorCountry& m) {
  // The layout chosen for the release decides which figures stand before the multiple and which
  // after it.
  TSavedGameWriter& w = c.w;
  const TProductionLineLayout layout = ProductionLineLayout(
      c.Older(TSavedBefore::SavedBefore_0_9_8), c.Older(TSavedBefore::SavedBefore_0_5_2_Build7),
      c.Older(TSavedBefore::SavedBefore_1_2_0_Build6));
  // The layout hands out pointers to plain ints, which a const major power cannot supply. These
  // local copies are pointed at instead, and must live until both loops are done.
  TProductionData data = m.Prod_Data;
  int phaseStart = m.ProductionPhaseSBPAtStart;
  int usable = m.UsableSavedBuildPoints;
  const TProductionLineFigures figures{data, phaseStart, usable};
  for (int* figure : layout.BeforeMultiple(figures)) w.Int(*figure);
  // The multiple is no int like the figures around it, so it has its own call between the two
  // lists.
  w.PMultiple(static_cast<double>(m.Prod_Data.PMultiple));
  for (int* figure : layout.AfterMultiple(figures)) w.Int(*figure);
  w.End();
}

void WriteMajorPowerLines(TSaveContext& c, const TMajorCountry& m) {
  // All 256 possible ids are written, however many countries the game has, so the length of this
  // line does not depend on the country table.
  for (int id = 0; id < 256; ++id) {
    c.w.Int(static_cast<int>(m.StoredRelation(static_cast<TCountryID>(id))));
  }
  c.w.Int(0);
  c.w.End();
  // J4
  c.w.Int(static_cast<int>(m.Action_Choice));
  // For an older release these four are left out altogether, with no filler, and Intelligence
  // follows the action choice directly.
  if (!c.Older(TSavedBefore::SavedBefore_2_7_5_Build6)) {
    c.w.Bool(m.OffChit_Used);
    c.w.Int(m.OffChit_HQ);
    c.w.Bool(m.OC_HQRestore);
    c.w.Int(m.OffChit_SeaArea);
  }
  c.w.Int(m.Intelligence);
  c.w.End();
  // K
  for (std::uint8_t g : m.Gearing) c.w.Int(g);
  c.w.Int(0);
  c.w.End();
  // Both calls give lines of the same shape, so the current limits must stay ahead of the totals.
  WriteLimits(c.w, m.CurrLimits());
  WriteLimits(c.w, m.TotalLimits());
  // L
  c.w.Int(m.FOffensiveHQ >= 8191 ? -1 : static_cast<std::int64_t>(m.FOffensiveHQ));
  c.w.Int(m.Offensives);
  c.w.Int(m.AvailablePilots);
  c.w.Int(m.FactoriesDestroyed);
  c.w.Int(m.OilDestroyed);
  c.w.Int(m.SynthOilDestroyed);
  c.w.Int(m.BuildPointsLost);
  c.w.Int(m.ProductionLost);
  c.w.Int(m.SynthOilLost);
  c.w.Int(m.OilLost);
  c.w.Int(m.SavedOilLost);
  // The flag and the hex came in at different releases, so a file between the two bounds has the
  // flag without the hex. The two tests cannot be merged.
  if (!c.Older(TSavedBefore::SavedBefore_0_5_3_Build4)) c.w.Bool(m.SavedAnOilPoint);
  if (!c.Older(TSavedBefore::SavedBefore_2_2_1_Build2)) c.w.Point(m.SavedOilPointLocation);
  c.w.Bool(m.EnemyAttack);
  c.w.Bool(m.DeclaredAligned);
  if (!c.Older(TSavedBefore::SavedBefore_4_0_0_Build42)) {
    c.w.Int(m.Convoys_Lost_This_Turn);
    c.w.Int(m.Pilots_Lost_This_Turn);
  }
  c.w.Int(m.MinorBeingSetup);
  c.w.End();
  // M
  c.w.Set(m.MinorsToSetup, "CSet");
  c.w.Set(m.MinorsToDecideAligner, "CSet");
  c.w.Set(m.DeclaredWarThisImpulse, "CSet");
  c.w.SetBits(m.DidNotReturnTerritory, kMajorCountryCount, "MCSet");
  // N
  c.w.Int(m.Production);
  c.w.Int(m.LastProduction);
  c.w.Int(m.VictoryPoints);
  c.w.End();
  // N2
  c.w.SetBits(m.AllowConvoyUse, kMajorCountryCount, "MCSet");
  c.w.SetBits(m.AllowHexUse, kMajorCountryCount, "MCSet");
  WriteProductionData(c, m);
  // Q
  c.w.Set(m.CAP, "PhSet");
  if (!c.Older(TSavedBefore::SavedBefore_0_1_0_Build2)) c.w.Set(m.DisPhases, "PhSet");
  // R
  c.w.Country(m.NavalControlCountry);
  // The default action is the player's own, kept on the player's computer.
  c.w.Int(static_cast<int>(c.sharedOnly ? TMPAction::aNaval : m.DefaultAction));
  c.w.Bool(m.ReturnUnusedConvoys);
  c.w.End();
  // S
  const TForcePoolLayout layout = c.ForcePools();
  // A force pool takes as many values as the layout holds for it. With 3 held, the number built is
  // written and then two zeros; with 0 held, the pool leaves no trace in the line.
  for (std::size_t fp = 0; fp < m.BuiltThisTurn.size(); ++fp) {
    const int held = ForcePoolValuesHeld(static_cast<TForcePool>(fp), layout);
    if (held > 0) c.w.Int(m.BuiltThisTurn[fp]);
    for (int k = 1; k < held; ++k) c.w.Int(0);
  }
  c.w.Int(0);
  c.w.End();
}

// Writes the parts common to every kind first and returns as soon as a kind has no more to say: a
// territory first, then a subcountry, then a minor country, and last a major power. The casts on
// the way down rely on ClassKind matching the object's real class.
void WriteCountry(TSaveContext& c, const TGovernedArea& country) {
  const TCountryClass kind = country.ClassKind();
  c.w.Country(country.Parent());
  c.w.Country(country.ControllingMajorPower());
  c.w.End();
  // Minor countries and major powers skip this line; their conqueror is written further down.
  if (kind == TCountryClass::Territory || kind == TCountryClass::SubCountry) {
    c.w.Country(country.LastCityPortCaptured);
    c.w.Country(country.Conqueror);
    c.w.End();
  }
  if (kind == TCountryClass::Territory) {
    // Releases before 0.4.1 b7 wrote the partisan line for these too.
    if (c.Older(TSavedBefore::SavedBefore_0_4_1_Build7) && country.Name() != "Bhutan") {
      // Two empty countries fill the places that the partisan country and the force pool's major
      // power take for other kinds. The territory named in the test has no such line even in the
      // older form.
      c.w.Country(nullptr);
      c.w.Country(nullptr);
      c.w.End();
    }
    return;
  }
  const auto& sub = static_cast<const TSubCountry&>(country);
  // Found when first asked for: two computers need not have asked alike.
  c.w.Country(c.sharedOnly ? nullptr : sub.CachedPartisanCountry());
  c.w.Country(sub.ForcePoolMP());
  c.w.End();
  if (kind == TCountryClass::SubCountry) return;
  const auto& minor = static_cast<const TMinorCountry&>(country);
  c.w.Country(minor.Conqueror);
  if (!c.Older(TSavedBefore::SavedBefore_0_10_1_Build3)) c.w.Bool(minor.Reconquered);
  c.w.Country(minor.Liberator);
  c.w.Bool(minor.LiberationDenied);
  c.w.End();
  c.w.Set(minor.SurprisedBy, "CSet");
  c.w.Bool(minor.NeutralThisYear());
  c.w.End();
  // Major powers pass through this part too but have no unit counts, hence the test for the exact
  // kind.
  if (kind == TCountryClass::MinorCountry) {
    c.w.Int(minor.UnitsInCountry);
    c.w.Int(minor.UnitsOnMap);
    c.w.End();
  }
  const TCommitmentTable& commitments = minor.CommitmentTable();
  c.w.CountLine(commitments.Count());
  for (std::int32_t i = 0; i < commitments.Count(); ++i) {
    const TCommitmentRecord& r = commitments.GetItemData(i);
    c.w.Int(r.HostCountry);
    c.w.Int(r.CommitmentMax);
    c.w.Int(r.CommitmentTotal);
    c.w.End();
  }
  c.w.Bool(minor.ConqueredThisTurn);
  c.w.Bool(minor.CompletelyConquered);
  c.w.Country(minor.LastFactoryCapitalCaptured);
  c.w.Country(minor.NewHomeCountry);
  c.w.End();
  if (kind != TCountryClass::MajorCountry) return;
  const auto& major = static_cast<const TMajorCountry&>(country);
  const TMajorCountrySet legal = c.session.setup.legalMajorCountries;
  // The bit at the power's own value decides: a Value of 3 tests bit 3 of the set. A power outside
  // the set ends here, without its long lines. The same set goes out as section 9, ahead of the
  // countries.
  if (((legal >> static_cast<int>(major.Value)) & 1u) == 0) return;
  WriteMajorPowerLines(c, major);
}

void WriteCountries(TSaveContext& c) {
  if (!HasCountries()) {
    c.w.CountLine(0);
    return;
  }
  const TCountryTable& table = Countries().AllCountries;
  // The count takes in the empty slots, so a country's place in the file equals its id.
  c.w.CountLine(table.Count());
  for (int id = 0; id < table.Count(); ++id) {
    const TGovernedArea* country = table.GetItem(id);
    if (country == nullptr) {
      // A slot without a country still takes its place in the order.
      c.w.Int(-1);
      c.w.Int(-1);
      c.w.End();
      continue;
    }
    WriteCountry(c, *country);
  }
}

// For an older release the section stays wholly empty. Otherwise both lines are written even
// without a game, from a default TLimits.
void WriteChinaLimits(TSaveContext& c) {
  // Releases before 0.5.1 b4 kept neither record.
  if (c.Older(TSavedBefore::SavedBefore_0_5_1_Build4)) return;
  const TKROVGame* game = c.session.Game();
  WriteLimits(c.w, game == nullptr ? TLimits{} : game->CommunistChinaCurrLimits);
  WriteLimits(c.w, game == nullptr ? TLimits{} : game->CommunistChinaTotalLimits);
}

// Spain has been given Gibraltar, which happens once a game.
void WriteAlignFlag(TSaveContext& c) {
  // Releases before 0.8.3 b2 kept no such flag.
  if (c.Older(TSavedBefore::SavedBefore_0_8_3_Build2)) return;
  const TKROVGame* game = c.session.Game();
  c.w.Bool(game != nullptr && game->SpainGibraltarGiven);
  c.w.End();
}

// The trade agreements' sending factories or receiving sites, in their
// order; an empty list as none.
void WriteFactoryList(TSavedGameWriter& w, const TFactoryList* list) {
  // A list whose entries are all deleted counts as empty too, since only live ones are counted.
  if (list == nullptr || LiveCount(*list) == 0) {
    w.Absent("FactoryList");
    return;
  }
  w.Present("FactoryList");
  w.Int(static_cast<int>(list->SortType()));
  w.Country(list->SortCountry);
  w.Country(list->SortDestCountry);
  w.Country(list->SortOwner);
  w.Point(list->SortLocation);
  w.End();
  // The count must leave out the same deleted entries as the loop below: of 5 sites with 2
  // deleted, it says 3 and three lines follow.
  w.CountLine(LiveCount(*list));
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    if (list->GetDeleted(i)) continue;
    const TSite& site = *list->GetItem(i);
    w.Point(site.Location);
    w.Country(site.OriginalOwner());
    w.Country(site.Owner());
    w.End();
  }
}

// The number of live agreements opens the section, but the agreements themselves come last, after
// both factory lists and the traded resources. Whoever reads it has to keep that number until
// then.
void WriteTradeAgreements(TSaveContext& c) {
  const TTradeAgreementTable* table = c.session.tradeAgreements.get();
  c.w.Int(table == nullptr ? 0 : LiveCount(*table));
  c.w.Bool(table != nullptr && table->TraceSort());
  c.w.End();
  c.w.Set(table == nullptr ? TCountrySet{} : table->AgreementReduced, "CSet");
  WriteFactoryList(c.w, table == nullptr ? nullptr : &table->FactorySource);
  WriteFactoryList(c.w, table == nullptr ? nullptr : &table->FactoryDest);
  c.w.Country(table == nullptr ? nullptr : table->LastSource);
  c.w.Country(table == nullptr ? nullptr : table->LastDest);
  c.w.End();
  // Each major power gets a count, 0 without a table, so the number of lists is the same in any
  // file.
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    if (table == nullptr) {
      c.w.CountLine(0);
      continue;
    }
    const TTradeResourceTable& traded = table->TradeResources(static_cast<TMajorCountries>(mp));
    c.w.CountLine(traded.Count());
    for (std::int32_t i = 0; i < traded.Count(); ++i) {
      const TTradeResourceData& item = traded.Items(i);
      c.w.Present("TradeResourceData");
      if (c.Older(TSavedBefore::SavedBefore_0_5_1_Build4)) {
        // The older search record: a value; then no factory, a hex, the
        // record's hex, its owner by major power, a value and the index.
        c.w.CountLine(0);
        c.w.Int(-1);
        c.w.Point(item.ResDatHex);
        c.w.Point(item.ResDatHex);
        // The older form names the owner by its value as a major power, or -1 for none, where the
        // newer one writes a country.
        c.w.Int(item.ResDatOwner == nullptr ? -1 : static_cast<int>(item.ResDatOwner->Value));
        c.w.Int(0);
        c.w.Int(item.ResDatIndex);
        c.w.End();
        continue;
      }
      c.w.Bare(SavedResourceKind(item.ResDatType));
      c.w.Point(item.ResDatHex);
      c.w.Country(item.ResDatOwner);
      c.w.Int(item.ResDatIndex);
      c.w.End();
    }
  }
  // The null test stands in the loop's condition, so a missing table writes nothing here. Deleted
  // agreements are skipped to agree with the count at the head of the section.
  for (std::int32_t i = 0; table != nullptr && i < table->Count(); ++i) {
    if (table->GetDeleted(i)) continue;
    const TTradeAgreement& a = *table->GetItem(i);
    c.w.Int(a.TradeBuildPoints());
    c.w.Int(a.MinOilResources());
    c.w.Int(a.TradeResources());
    c.w.Int(a.OilAmt);
    c.w.Int(a.NonOilAmt);
    c.w.Int(a.BAmt);
    c.w.Country(a.CountrySource);
    c.w.Country(a.CountryDest);
    c.w.Bool(a.MadeThisTurn);
    c.w.Int(static_cast<int>(a.TradeLength));
    c.w.End();
  }
}

// The numbers run from 1 to 14 in the order of the entries. A change to what a writer puts out
// needs the same change in the reader beside it, under the same release test.
constexpr std::array<TSavedGameSection, 14> kWorldSections{{
    {1, "changed terrain", WriteChangedTerrain, ReadChangedTerrain},
    {2, "hex control", WriteHexControl, ReadHexControl},
    {3, "rail hexes", WriteRailHexes, ReadRailHexes},
    {4, "country sets", WriteCountrySets, ReadCountrySets},
    {5, "side major powers", WriteSideSets, ReadSideSets},
    {6, "network play", WriteNetworkFlags, ReadNetworkFlags},
    {7, "players", WritePlayers, ReadPlayers},
    {8, "Vichy France", WriteVichy, ReadVichy},
    {9, "legal major powers", WriteLegalMajorPowers, ReadLegalMajorPowers},
    {10, "converted countries", WriteConverted, ReadConverted},
    {11, "countries", WriteCountries, ReadCountries},
    {12, "China's limits", WriteChinaLimits, ReadChinaLimits},
    {13, "alignment flag", WriteAlignFlag, ReadAlignFlag},
    {14, "trade agreements", WriteTradeAgreements, ReadTradeAgreements},
}};

}  // namespace

// The span looks into a constant with static storage, so it stays valid for as long as the program
// runs.
std::span<const TSavedGameSection> MapAndCountrySections() {
  return kWorldSections;
}

}  // namespace veltrana
