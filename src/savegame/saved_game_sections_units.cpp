// Sections 15 to 37: the date and phase, the declarations of war and pacts,
// the deciders, the political state, every unit, the air-mission working
// state and the map's sites.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "countries/country_state.h"
#include "countries/delayed_entry_actions.h"
#include "countries/major_country.h"
#include "countries/neutrality_pact_form.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_claims.h"
#include "countries/political_state.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/declare_war_phase.h"
#include "recordlog/records_liberation_claims.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "savegame/sea_box_shift.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

// The game written, or, with none, a new game's values (the new game is
// made only then: it makes every phase of its own, and the game is written
// at every save and every comparison of two computers).
const TKROVGame& GameOrEmpty(const TKROVGame* game, std::optional<TKROVGame>& empty) {
  // The new game is built inside the caller's optional, so the returned reference lives only as
  // long as that optional does. Callers therefore declare it in the function's own scope, before
  // they take the reference, and with a real game it stays unused.
  return game != nullptr ? *game : empty.emplace();
}

// Every set of major powers goes through here, so each has the same width of kMajorCountryCount
// bits and the same tag. A set with no members is still written and keeps its place.
void WriteSet(TSavedGameWriter& w, TMajorCountrySet set) {
  w.SetBits(set, kMajorCountryCount, "MCSet");
}

// Sub-phases are kept by each phase's own object and per major power, so both have to be named. A
// phase the game has no object for counts as sub-phase 0, which lets the caller write a value in
// every case.
std::uint8_t SubPhaseOf(const TKROVGame& game, TPhase phase, TMajorCountries mp) {
  const TPhaseObj* object = game.PhaseObject(phase);
  return object == nullptr ? 0 : object->CurrentSubPhase(mp);
}

void WriteDateAndPhases(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  if (game == nullptr) {
    // Without a game there is no save (SaveGame stops first); the shape
    // stays whole for a writer called directly.
    for (int i = 0; i < 26; ++i) c.w.Int(0);
    c.w.End();
    return;
  }
  const TKROVGame& g = *game;
  c.w.Date(g.FDate);
  c.w.Date(g.FEndDate);
  // Releases before 0.7.0 b1 numbered the phases after pBreakDown 3 lower.
  const auto phase = [&c](TPhase p) {
    // For a release before 0.7.0 b1, phase 52 is written as 49, while phase 48 and those below it
    // keep their number. For later releases the number goes out as it is.
    const int stored = static_cast<int>(p);
    return c.Older(TSavedBefore::SavedBefore_0_7_0_Build1) && stored > 48 ? stored - 3 : stored;
  };
  c.w.Int(phase(g.FPhase));
  c.w.Int(static_cast<int>(g.OverstackedPhase));
  c.w.Int(g.FNCSubPhase);
  c.w.Int(g.FAirSubPhase);
  // The callers that need a single sub-phase ask for Germany's, here and for the declaration of
  // war below. Only the reinforcement phase is written for each major power.
  c.w.Int(SubPhaseOf(g, TPhase::pLandCombatResolution, TMajorCountries::mcGermany));
  // One value for each major power in the enumeration's order, since the index is cast straight to
  // TMajorCountries. A change in that order would change the meaning of the saved values.
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    c.w.Int(SubPhaseOf(g, TPhase::pReinforcement, static_cast<TMajorCountries>(mp)));
  }
  c.w.Country(g.ReinforcementCountry);
  // This place depends on the running phase. In an air-mission phase it holds that phase's own
  // sub-phase, and in any other it repeats the FAirSubPhase already written above, so the line
  // keeps the same number of values.
  c.w.Int(IsAirMissionPhase(g.FPhase) ? SubPhaseOf(g, g.FPhase, TMajorCountries::mcGermany)
                                      : g.FAirSubPhase);
  c.w.Int(static_cast<int>(g.VichySubPhase));
  c.w.Country(g.VichyCollapser);
  c.w.Int(SubPhaseOf(g, TPhase::pDeclareWar, TMajorCountries::mcGermany));
  c.w.End();
}

// The section has three shapes: the absent mark when there is no declaration phase, a bare count
// line when the phase has no declarations, and otherwise the count followed by all declarations on
// one line that the tag closes.
void WriteWarDeclarations(TSaveContext& c) {
  const TPhaseDOW* phase = DeclareWarPhase(c.session);
  if (phase == nullptr) {
    c.w.Absent("War Declarations");
    return;
  }
  // The declarations this computer's players made and have not recorded
  // yet are the phase's too.
  const std::vector<TWarDeclaration> all = phase->AllDeclarations();
  c.w.CountLine(static_cast<std::int32_t>(all.size()));
  // With a count of zero nothing follows, not even the closing tag, so an empty list is one line
  // and not two.
  if (all.empty()) return;
  for (const TWarDeclaration& d : all) {
    c.w.Int(d.ByC);
    c.w.Int(d.OnC);
    c.w.Bool(d.AutomaticDOW);
    if (!c.Older(TSavedBefore::SavedBefore_2_7_5_Build6)) c.w.Bool(d.USE_Chit_Draw);
    // Releases before 0.4.0 b4 kept no aligners.
    if (c.Older(TSavedBefore::SavedBefore_0_4_0_Build4)) continue;
    // The full count is written even when fewer candidates follow. With a count of 5 the loop
    // writes candidates 0 to 3, with 3 it writes 0 and 1, and with 2 or fewer it writes none, so
    // the count tells how many values come next.
    c.w.Int(d.PossAlignerCount);
    // The file keeps only the first candidates of a long list; a restore
    // makes the list again from the map.
    if (d.PossAlignerCount > 2) {
      for (int k = 0; k < d.PossAlignerCount - 1; ++k) c.w.Int(d.PossAligners[static_cast<std::size_t>(k)]);
    }
  }
  c.w.EndTag("War Declarations");
}

// Outside the declaration phase nothing at all is written, neither an absent mark nor an empty
// line. Whether this line exists follows from the phase, which section 15 has written before it,
// so the two sections have to stay in that order.
void WriteDeclareWarFlags(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  if (game == nullptr || game->FPhase != TPhase::pDeclareWar) return;
  // Releases before 0.4.0 b4 kept none of the flags, those before 0.9.0 b6
  // not the last.
  if (c.Older(TSavedBefore::SavedBefore_0_4_0_Build4)) return;
  const int flags = c.Older(TSavedBefore::SavedBefore_0_9_0_Build6) ? TPhaseDOW::kFlagCount - 1
                                                                    : TPhaseDOW::kFlagCount;
  const TPhaseDOW* phase = DeclareWarPhase(c.session);
  // A missing phase object gives false for each flag. The line thus has the same length whenever
  // the game is in this phase, and only the release written for changes it.
  for (int i = 0; i < flags; ++i) {
    c.w.Bool(phase != nullptr && phase->Flags[static_cast<std::size_t>(i)]);
  }
  c.w.End();
}

void WriteImpulseAndSides(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  std::optional<TKROVGame> empty;
  // With no game these are a new game's values and not zeros, so the sides and the impulse are
  // ones a game can start from.
  const TKROVGame& g = GameOrEmpty(game, empty);
  c.w.Int(g.FImpulse);
  c.w.Int(static_cast<int>(g.FSide));
  c.w.Int(static_cast<int>(g.FFirstSide));
  c.w.Int(static_cast<int>(g.FPhasingSide));
  c.w.Int(static_cast<int>(g.FNonPhasingSide));
  c.w.Int(static_cast<int>(g.FInitiativeSide));
  c.w.Int(g.FInitiativeBonus);
  c.w.End();
}

void WriteWeather(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  // The weather belongs to the session, so its roll, advance and modifier are written even without
  // a game. The two flags below belong to the game and fall back to false.
  const TWeather& weather = c.session.weather;
  c.w.Int(weather.FRoll);
  c.w.Int(weather.FImpulseAdvance);
  c.w.ShortInt(static_cast<std::int8_t>(weather.FModifier));
  c.w.Bool(game != nullptr && game->WeatherRolled);
  c.w.Bool(game != nullptr && game->WeatherSetFirstTime);
  c.w.End();
}

// The pool's size is not part of this line. The caller writes the count on a line before it and
// calls this only for a pool with entries, so an empty pool takes no line here.
void WriteEntryPool(TSavedGameWriter& w, const TEntryPool& pool, std::string_view tag) {
  for (std::uint8_t value : pool.Items()) w.Int(value);
  w.EndTag(tag);
}

void WriteNeutralityPacts(TSaveContext& c) {
  const TNeutralityPactTable* pacts = c.session.neutralityPacts.get();
  if (pacts == nullptr) {
    c.w.Absent("NPacts");
    return;
  }
  // The count stands on a line of its own, and the choice that belongs to the whole table follows
  // on the next one. The pacts come after both, each as a line for the pact and then the lines of
  // its two sides.
  c.w.CountLine(pacts->Count());
  c.w.Bool(pacts->JapanCanPick);
  c.w.End();
  for (std::int32_t i = 0; i < pacts->Count(); ++i) {
    // Each index below Count() has to give a pact with both countries set, because they are used
    // here without a test.
    const TNeutralityPact& pact = *pacts->GetItem(i);
    c.w.Country(pact.Country1->PactCountry);
    c.w.Country(pact.Country2->PactCountry);
    c.w.Date(pact.Start);
    c.w.Date(pact.EffectiveDate());
    c.w.End();
    // The sides are written in the order of the pact line, Country1 and then Country2. That order
    // alone tells the reader whose pools these are, since the country is not repeated.
    for (const TNeutralityPactCountry* side : {pact.Country1.get(), pact.Country2.get()}) {
      c.w.Bool(side->FForceBreak);
      // The size of OEntry shares the line with FForceBreak, while the size of DEntry has its own
      // count line below. The two pools look alike but are laid out differently, so they cannot be
      // folded into one loop over pools.
      c.w.Int(side->OEntry.Count());
      c.w.End();
      if (side->OEntry.Count() > 0) WriteEntryPool(c.w, side->OEntry, "OEntry");
      c.w.CountLine(side->DEntry.Count());
      if (side->DEntry.Count() > 0) WriteEntryPool(c.w, side->DEntry, "DEntry");
    }
  }
}

// The pact dialog is open on the deciding computer only.
void WriteNeutralityPactForm(TSaveContext& c) {
  const auto& form = c.session.view.pactForm;
  // Text the computers compare must not depend on which of them has the dialog open, so sharedOnly
  // writes it as absent. A form that is still held but already destroyed counts as closed.
  if (c.sharedOnly || !form || form->Destroyed()) {
    c.w.Absent("NPactForm");
    return;
  }
  c.w.Present("NPForm");
  c.w.Int(form->FChitsLeft);
  c.w.Int(form->FStage);
  c.w.Int(form->TotalChits);
  c.w.Bool(form->ChitsDrawn);
  c.w.End();
  for (const int index : form->Pacts) c.w.Int(index);
  c.w.EndTag("Pacts");
}

void WriteDeciders(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  std::optional<TKROVGame> empty;
  const TKROVGame& g = GameOrEmpty(game, empty);
  // The sets carry no names in the file, only their place, so this order is the format. A set
  // added or moved here has to be added or moved in ReadDeciders as well.
  for (TMajorCountrySet set :
       {g.NeedToDecideMajorPowers, g.SkippedMajorPowers, g.DigressionMajorPowersToDecide,
        g.DigressionMajorPowersSkipped, g.DigOverrunMajorPowersToDecide,
        g.DigOverrunMajorPowersSkipped, g.DigRTBMajorPowersToDecide, g.DigRTBMajorPowersSkipped,
        g.DigNIMajorPowersToDecide, g.DigNIMajorPowersSkipped, g.DigNAMajorPowersToDecide,
        g.DigNAMajorPowersSkipped, g.DigOverstackedMajorPowersToDecide,
        g.DigOverstackedMajorPowersSkipped}) {
    WriteSet(c.w, set);
  }
  // Two sets of a digression those releases had.
  if (!c.Older(TSavedBefore::SavedBefore_0_3_0_Build5) &&
      c.Older(TSavedBefore::SavedBefore_0_10_2_Build2)) {
    WriteSet(c.w, 1);
    WriteSet(c.w, 2);
  }
  // The last set does not come straight from the game: WrittenDeciderGroup works it out from the
  // session and is told whether only shared values are wanted.
  for (TMajorCountrySet set : {g.NextDeciderMPs, g.AirReservesMPs, g.ReinforcementMPs,
                               g.RemoveableAirMPs, WrittenDeciderGroup(c.session, c.sharedOnly)}) {
    WriteSet(c.w, set);
  }
  // The local major power differs from one computer to the next, so the shared text writes no
  // country in its place and the line keeps its length.
  c.w.Country(c.sharedOnly ? nullptr : g.FLocalMajorPower);
  c.w.Bool(g.ForceDeciderMP);
  c.w.End();
}

void WriteDigressionReturnPoints(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  std::optional<TKROVGame> empty;
  const TKROVGame& g = GameOrEmpty(game, empty);
  // Relocation, overrun, return to base, naval interception: the return
  // point, the major power and the group each kept when it started. The
  // return to base (and the collapse of Vichy France below) keeps this
  // computer's local major power, which the text the computers share leaves
  // out.
  const TMajorCountry* noLocal = nullptr;
  const auto local = [&](const TMajorCountry* mp) { return c.sharedOnly ? noLocal : mp; };
  // The order of these rows is the order in the file. The loop below also relies on the return to
  // base being the third row, index 2, so a row put in before it means changing that index.
  const struct {
    std::uint8_t back;
    const TMajorCountry* mp;
    TMajorCountrySet group;
  } kept[] = {{g.DigRelocateReturn, g.DigRelocateSavedMP, g.DigRelocateSavedMPG},
              {g.DigOverrunReturn, g.DigOverrunSavedMP, g.DigOverrunSavedMPG},
              {g.DigRTBReturn, local(g.DigRTBSavedMP), g.DigRTBSavedMPG},
              {g.DigNIReturn, g.DigNISavedMP, g.DigNISavedMPG}};
  const bool before072 = c.Older(TSavedBefore::SavedBefore_0_7_2);
  // This writes the same shape as a real entry: a return point, a country, the end of the line and
  // a set. It stands in for digressions that are no longer kept, so the entries after it stay
  // where an older reader looks for them.
  const auto dropped = [&c] {
    c.w.Int(0);
    c.w.Country(nullptr);
    c.w.End();
    WriteSet(c.w, 4);
  };
  // The entry has to be taken by reference, because the test at the end of the loop compares its
  // address with that of the third row. With a copy the test would fail for each entry, and the
  // extra return point would be left out.
  for (const auto& k : kept) {
    c.w.Int(k.back);
    c.w.Country(k.mp);
    c.w.End();
    WriteSet(c.w, k.group);
    // Those releases kept one more return point after the return to base's
    // and two more at the end.
    if (before072 && &k == &kept[2]) dropped();
  }
  // A file for a release before 0.7.2 thus holds seven entries: relocation, overrun, return to
  // base, a placeholder, naval interception and two more placeholders. It ends there, as those
  // releases also come before the Vichy entry below.
  if (before072) {
    dropped();
    dropped();
  }
  // The collapse of Vichy France.
  if (c.Older(TSavedBefore::SavedBefore_0_10_2_Build2)) return;
  // This entry has no return point, only the major power and the group, so it does not fit the
  // rows of the table above and is written by itself.
  c.w.Country(local(g.DigCollapseVichySavedMP));
  c.w.End();
  WriteSet(c.w, g.DigCollapseVichySavedMPG);
}

void WriteMiscFlags(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  c.w.Int(game == nullptr ? 0 : game->SavedReservedByte);
  // Releases before 0.8.4 kept one more flag here.
  if (c.Older(TSavedBefore::SavedBefore_0_8_4)) c.w.Bool(true);
  c.w.Bool(game != nullptr && game->AirTransportSecondPass);
  c.w.Bool(game != nullptr && game->FTCCompliance);
  // Without a game the hex is kNoHex, the value this file uses wherever there is no hex, and not a
  // pair of zeros, which could be taken for a place on the map.
  c.w.Point(game == nullptr ? kNoHex : game->LandCombatWindowHex);
  c.w.End();
}

void WriteUSEntryChits(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  const TDelayedEntryActionTable* delayed = c.session.delayedEntryActions.get();
  // A missing table counts as an empty one. This zero also keeps the loop below from running,
  // which is why the table can be used there without a test for null.
  const std::size_t count = delayed == nullptr ? 0 : delayed->Items.size();
  c.w.Bool(game != nullptr && game->USEntryChitPicked);
  c.w.Int(game == nullptr ? 0 : game->EntryChitsG);
  c.w.Int(game == nullptr ? 0 : game->EntryChitsJ);
  // The count closes the line of the chit values instead of having a count line of its own. It is
  // written when it is zero too, and one line for each delayed action follows.
  c.w.Int(static_cast<std::int64_t>(count));
  c.w.End();
  for (std::size_t i = 0; i < count; ++i) {
    const TDelayedEntryAction& a = delayed->Items[i];
    c.w.ShortInt(a.Action);
    c.w.Int(a.MajPow);
    c.w.Int(a.CNum);
    c.w.Point(a.ActionValue);
    c.w.End();
  }
}

void WritePoliticalState(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  std::optional<TKROVGame> empty;
  const TKROVGame& g = GameOrEmpty(game, empty);
  const TPoliticalState& p = g.Political;
  // Three of the rule values below live with the countries and not with the game. Without a
  // country state they are written as false.
  const CountryState* countries = c.session.countries.get();
  c.w.Bool(g.USOccupyNorthernIrelandAnswered);
  c.w.Bool(g.BessarabiaChanged);
  c.w.Bool(g.FinnishBorderlandsChanged);
  // The 32 values of the political rules, B a Byte and b a Boolean.
  constexpr std::string_view kKinds = "bBbbbBbBbBbbbbbBbbbBBbbBbbbbbbbb";
  // Releases before 0.5.3 b3 kept no mutual-peace state (the 11th).
  const bool noPeace = c.Older(TSavedBefore::SavedBefore_0_5_3_Build3);
  // The position picks both the letter in kKinds and the source in the switch, so the two have to
  // be changed together. At position 3, for example, the letter is b and the value is the collapse
  // of Vichy France; at 19 it is B and the value is a number of years.
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // Only the writing is skipped. The index still moves on, so position 11 and those after it
    // keep their letter and their source, and the older line is simply one value shorter.
    if (i == 10 && noPeace) continue;
    std::int64_t value = 0;
    switch (i) {
      case 3: value = countries != nullptr && countries->VichyFranceCollapsed; break;
      case 4: value = p.IndoChinaActionEarlier; break;
      case 5: value = g.AlliedDOWsOnAmericas; break;
      case 6: value = countries != nullptr && countries->BalticStatesTaken; break;
      case 7: value = g.HungaryBulgariaClaimState; break;
      case 8: value = countries != nullptr && countries->EasternPolandTaken; break;
      case 9: value = SavedClaimState(g, TRL_ClFi::Kind); break;
      case 10: value = p.USSRJapanPeaceSettled; break;
      case 11: value = g.GermanyAttackedUSSR; break;
      case 12: value = g.GermanyAttackedYugoslavia; break;
      case 13: value = p.FinlandPeaceEnforced; break;
      case 14: value = g.USSRRumaniaPeaceEnforced; break;
      case 15: value = SavedClaimState(g, TRL_ClRu::Kind); break;
      case 16: value = g.RumaniaAlignsPending ? 1 : 0; break;
      case 17: value = g.HungaryBulgariaClaimsPending ? 1 : 0; break;
      case 18: value = p.WarAppropriationsPassed; break;
      case 19: value = p.WarAppropriationsYears; break;
      case 20: value = static_cast<int>(p.WarAppropriationsTurn); break;
      case 21: value = p.USCannotDeclareWarGermanyItaly; break;
      case 22: value = p.USCannotDeclareWarJapan; break;
      case 23: value = g.DestroyerGiftCount; break;
      case 26: value = p.PolishUnitsAdded; break;
      case 30: value = p.USOccupiedNorthernIreland; break;
      case 31: value = p.USOccupiedGreenlandIceland; break;
      // Positions 0 to 2, 24, 25 and 27 to 29 have no field of their own and come from
      // KeptRuleValues. That array is indexed by the same position and not packed together, so a
      // value that gains its own case does not shift the others.
      default: value = p.KeptRuleValues[i]; break;
    }
    // A value under the letter b is reduced to true or false. If such a field ever came to hold a
    // count, its letter would have to change too, or 2 would be saved the same as 1.
    if (kKinds[i] == 'b') {
      c.w.Bool(value != 0);
    } else {
      c.w.Int(value);
    }
  }
  c.w.End();
}

void WriteUSEntrySets(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  std::optional<TKROVGame> empty;
  // This refers to a part of either the session's game or the one made in the optional above. Both
  // outlive the loop, so the sets can be passed by address and need no copy.
  const TPoliticalState& p = GameOrEmpty(game, empty).Political;
  for (const TCountrySet* set : {&p.AlliedMinorAlignSet, &p.MinorSupportSet, &p.AlliedMinorWarSet,
                                 &p.AxisMinorAlignSet, &p.AxisMinorWarSet, &p.TurnDeclarationSet,
                                 &p.USSRMinorWarSet}) {
    c.w.Set(*set, "CSet");
  }
}

void WriteUSEntryActions(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  // Without a game the major power is -1, while the flags after it are all false. The line has the
  // same number of values either way.
  c.w.Int(game == nullptr ? -1 : game->Political.DeclarationWindowMajorPower);
  for (int i = 0; i < kUSEntryActionCount; ++i) {
    c.w.Bool(game != nullptr && game->Political.EntryActionTaken[static_cast<std::size_t>(i)]);
  }
  c.w.Int(0);
  c.w.End();
}

void WriteUSEntryOptions(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  c.w.SetBits(game == nullptr ? 0 : game->Political.OptionsChosenThisTurn, kUSEntryOptionCount,
              "USOSet");
}

void WriteWarAndProductionFlags(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  // Only the political state is needed here, so an empty one is made directly. GameOrEmpty would
  // make a whole game with all its phases for the sake of these few flags.
  const TPoliticalState empty;
  const TPoliticalState& p = game == nullptr ? empty : game->Political;
  for (bool flag : {p.USDOWBothGermanyItaly, p.USDOWTriedGermanyItaly, p.USDOWTriedJapan}) {
    c.w.Bool(flag);
  }
  // Releases before 0.99.2 b1 kept no flag of the production computation.
  if (!c.Older(TSavedBefore::SavedBefore_0_99_2_Build1)) c.w.Bool(p.ProductionComputed);
  c.w.End();
}

// The undo data follows its unit's packed words and is always represented: by one absent mark, or
// by a line of values and then the two lists. Each list is marked absent by itself, so the undo
// data may exist without either of them.
void WriteUndoData(TSaveContext& c, const TUndoData* undo) {
  TSavedGameWriter& w = c.w;
  if (undo == nullptr) {
    w.Absent("UndoData");
    return;
  }
  w.Int(0);
  w.Int(undo->UID);
  w.ShortInt(static_cast<std::int8_t>(undo->UUL.UnitPlace));
  w.Int(undo->UUL.Column);
  w.Int(undo->UUL.Row);
  w.ShortInt(static_cast<std::int8_t>(undo->UUL.ProdTurn));
  for (bool b : {undo->UDisrupted, undo->UInterception, undo->UForcedAbort, undo->UStayingAtSea}) {
    w.Bool(b);
  }
  // Releases before 0.9.7 b4 kept no UMovedInTurn.
  if (!c.Older(TSavedBefore::SavedBefore_0_9_7_Build4)) w.Bool(undo->UMovedInTurn);
  for (bool b :
       {undo->UAxisEnteredNEI, undo->UChangedBessarabia, undo->UChangedFinnishBorderlands}) {
    w.Bool(b);
  }
  w.Int(undo->UMPUsed);
  w.Int(undo->URangeUsed);
  w.Bool(undo->UFlyingExtended);
  w.ShortInt(static_cast<std::int8_t>(undo->URole));
  w.Int(undo->UTransportedBy);
  w.Int(undo->UStraitsUsed);
  // Releases before 0.8.0 b2 kept one more value here.
  if (c.Older(TSavedBefore::SavedBefore_0_8_0_Build2)) w.Int(0);
  w.Bool(undo->UHQMovedOffRailRoad);
  w.Bool(undo->USentry);
  w.Bool(undo->UNoChange);
  w.End();
  // A missing table and an empty one are kept apart: the first writes the absent mark, the second
  // a count line of 0 with nothing after it. With two affected units the count is 2 and four
  // numbers follow, the AID and AMPUsed of the first and then of the second.
  if (undo->UAffected == nullptr) {
    w.Absent("UAffected");
  } else {
    const TAffectedTable& a = *undo->UAffected;
    w.CountLine(a.Count());
    if (a.Count() > 0) {
      for (std::int32_t i = 0; i < a.Count(); ++i) {
        w.Int(a.GetItemData(i).AID);
        w.Int(a.GetItemData(i).AMPUsed);
      }
      w.EndTag("UAffected");
    }
  }
  if (undo->UPath == nullptr) {
    w.Absent("UPath");
  } else {
    // The path follows the same three shapes as the affected units, with one point for each step
    // in the table's order.
    const TSmallPointTable& p = *undo->UPath;
    w.CountLine(p.Count());
    if (p.Count() > 0) {
      for (std::int32_t i = 0; i < p.Count(); ++i) w.Point(p.GetItem(i));
      w.EndTag("UPath");
    }
  }
}

// A unit's name may hold commas before its last "]", which the reader
// takes whole; a comma after it would split the line.
void WriteUnitName(TSavedGameWriter& w, const std::string& name) {
  // The last bracket is the one that counts, since a name may hold several. The name "[A, B] 2nd"
  // is split into "[A, B]", whose comma may stay, and " 2nd", which is passed on separately. A
  // name with no bracket has no such head.
  const std::size_t bracket = name.rfind(']');
  if (bracket == std::string::npos) {
    w.Bare(name);
    return;
  }
  const std::string_view whole(name);
  w.BareAfterHead(whole.substr(0, bracket + 1), whole.substr(bracket + 1));
}

// The bits of the packed words that only this computer keeps: the counter's
// picture, the units the local player may select or has picked, and the
// tray group a unit is shown in and its set-up status there (which exist on
// the computer setting up only).
std::array<std::uint32_t, 8> LocalBits() {
  std::array<std::uint32_t, 8> local{};
  for (const TUnitField f : {TUnit::kBitmapLoaded, TUnit::kBitmapPage, TUnit::kBitmapCell,
                             TUnit::kSelectable, TUnit::kSelectableCleared, TUnit::kPicked,
                             TUnit::kSetupGroupIndex, TUnit::kSetupStatus}) {
    // Several of these fields may lie in the same word, so the masks are joined with an or. A new
    // field that differs between computers has to be added to this list, or the shared texts would
    // no longer agree.
    local[static_cast<std::size_t>(f.Word)] |= f.Mask();
  }
  return local;
}

// What every unit's writing asks alike, worked out once for the list.
struct TUnitWriting {
  // One object serves the whole list, so the release tests and the masks are not worked out again
  // for each unit. Note that olderFactory is true for 1.2.0 b5 as well; build5 is what tells that
  // build apart from those before it.
  explicit TUnitWriting(const TSaveContext& c)
      // Releases before 1.2.0 b6 kept a factory's permanence only (1.2.0 b5
      // its damage too) and one more value on its class line.
      : olderFactory(c.Older(TSavedBefore::SavedBefore_1_2_0_Build6)),
        build5(c.olderRelease == "1.2.0" && c.olderBuild == 5) {
    // The packed words' bits written: all, or those every computer keeps.
    kept.fill(~0u);
    if (c.sharedOnly) {
      const std::array<std::uint32_t, 8> local = LocalBits();
      // The mask is turned round here: LocalBits names what to leave out, and kept holds what
      // stays. Without sharedOnly all the bits stay set and the words are written whole.
      for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = ~local[i];
    }
  }
  bool olderFactory;
  bool build5;
  std::array<std::uint32_t, 8> kept{};
};

// The packed words as older releases packed them: before 0.9.7 b4 without
// the moved-in-turn bit; before 0.8.1 the moved-in-impulse bit in the top
// bit of Data3; before 0.8.0 b1 Data5 with the zone-of-control bit, the role
// and the years until arrival lower (see ReadOlderPacking).
void WriteOlderPacking(const TSaveContext& c, const TUnit& u, std::array<std::uint32_t, 8>& data) {
  // The array comes in already masked and is changed in place, so the unit itself is never
  // touched. For a current release none of the tests below holds and the words stay as they are.
  constexpr std::uint32_t kTop = 1u << 31;
  constexpr std::uint32_t kImpulse = 1u << 30;
  if (c.Older(TSavedBefore::SavedBefore_0_9_7_Build4)) data[7] &= ~kTop;
  if (c.Older(TSavedBefore::SavedBefore_0_7_0_Build5)) {
    // The position of the unit's carrier (8191 none) in place of the
    // transport type.
    constexpr std::uint32_t kNone = 8191;
    const TUnit* carrier = u.AboardTransport() ? u.TransportedByWhom() : nullptr;
    // The position takes 13 bits, bits 13 to 25 of the word, so a carrier with ID 5 adds 5 shifted
    // by 13, which is 40960. An ID has to stay below 8191, the value that stands for no carrier.
    const std::uint32_t position =
        carrier == nullptr ? kNone : static_cast<std::uint32_t>(carrier->ID);
    data[1] = (data[1] & ~(kNone << 13)) | (position << 13);
  }
  if (c.Older(TSavedBefore::SavedBefore_0_1_1_Build3) && u.AtSea) {
    // The sea area's old box hex.
    const TSmallPoint shift = SeaBoxHexShift(u.SeaArea());
    // The mask keeps the result inside its own field. A difference below zero would otherwise set
    // all the higher bits once it is made unsigned and spill into the neighbouring fields when it
    // is shifted into place.
    const auto column = static_cast<std::uint32_t>(u.Column() - shift.x) & TUnit::kColumn.Max();
    const auto row = static_cast<std::uint32_t>(u.Row() - shift.y) & TUnit::kRow.Max();
    data[3] = (data[3] & ~(TUnit::kColumn.Mask() | TUnit::kRow.Mask())) |
              (column << TUnit::kColumn.Low) | (row << TUnit::kRow.Low);
  }
  if (c.Older(TSavedBefore::SavedBefore_0_8_1)) {
    // Bit 30 of word 7 is copied to bit 31 of word 3, set or cleared. The copy has to come before
    // the next line clears the source, or the state would be lost.
    data[3] = (data[3] & ~kTop) | ((data[7] & kImpulse) != 0 ? kTop : 0u);
    data[7] &= ~kImpulse;
  }
  if (c.Older(TSavedBefore::SavedBefore_0_8_0_Build1)) {
    const TKROVGame* game = c.session.Game();
    const TDate now = game != nullptr ? game->FDate : TDate{};
    int years = static_cast<int>(u.YearArrives()) - static_cast<int>(now.Year);
    // A unit whose turn has already been reached in the current year has one year less to wait. If
    // it arrives in 1943 and the date is 1941, the result is 1 when the current turn is at or past
    // its production turn, and 2 when it is before it.
    if (static_cast<int>(now.Turn) >= static_cast<int>(u.ProductionTurn)) --years;
    // The old field has four bits, so the years are held between 0 and 15. A unit that is overdue
    // gives 0 and not a negative number.
    years = std::clamp(years, 0, 15);
    data[0] &= ~kTop;
    // The seven bits cleared here are filled again below: years in bits 16 to 19, role in 20 and
    // 21, zone of control in 22. One year, role 2 and the last bit set give 1 + 32 + 64 = 97,
    // shifted by 16.
    data[5] &= ~(0x7Fu << 16);
    data[5] |= static_cast<std::uint32_t>(years) << 16;
    data[5] |= (static_cast<std::uint32_t>(u.Role()) & 3u) << 20;
    data[5] |= u.NoAdjacentZOC() ? 1u << 22 : 0u;
  }
}

// Each unit has the same frame: a name line, a line for some types, the common values and flags,
// the history, the eight packed words, the undo data and last the values of its class. The type in
// the name line tells which of the optional parts to expect.
void WriteUnit(TSaveContext& c, const TUnitWriting& writing, const TUnit& u) {
  TSavedGameWriter& w = c.w;
  const bool olderFactory = writing.olderFactory;
  const bool build5 = writing.build5;
  const TUnitType type = u.UnitType();
  // The kept name, which is what every unit's GetName answers, read without a copy.
  WriteUnitName(w, u.StoredName());
  w.Int(u.SourceCountry());
  w.ShortInt(static_cast<std::int8_t>(type));
  w.Int(u.Year());
  w.End();
  // The test relies on the order of the enumeration: each type placed between utInfantry and
  // utLeader gets the extra line with its size.
  if (InRange(type, TUnitType::utInfantry, TUnitType::utLeader)) {
    w.Bool(u.Small());
    w.End();
  } else if (type == TUnitType::utOilPoints || type == TUnitType::utBuildPoints) {
    w.Int(u.Points());
    w.End();
  } else if (type == TUnitType::utFactory) {
    const auto* factory = dynamic_cast<const TFactoryUnit*>(&u);
    w.Bool(u.Permanent());
    if (!olderFactory) w.Int(factory == nullptr ? 1 : factory->FactIndex);
    // Damage is not a flag of the unit but its class, so the type of the object is asked. From
    // 1.2.0 b6 the line holds permanence, index and damage; for 1.2.0 b5 permanence and damage;
    // for earlier releases permanence alone.
    if (!olderFactory || build5) w.Bool(dynamic_cast<const TDamagedFactoryUnit*>(&u) != nullptr);
    w.End();
  }
  w.Int(u.FStartingCountry);
  w.Int(u.ID);
  w.Bare(u.AbbreviatedName);
  // The flags are known by their place alone, so a new one cannot be put between these without
  // changing the reader and the files it accepts.
  w.Bools({u.AtSea, u.OnMap, u.OnTheMove, u.InSetupTray, u.InReservePool, u.InProduction,
           u.InConstruction, u.NeedsRepair, u.InTransferPool, u.InForcePool, u.InFutureForcePool,
           u.InLendLeasePool, u.BrokenDown, u.Interned, u.BeenConquered, u.BeenScrapped,
           u.BeenRemoved});
  w.Int(static_cast<int>(u.ProductionTurn));
  w.End();
  w.EndText(u.History);
  std::array<std::uint32_t, 8> data{};
  // The bits of this computer are masked off before the words are repacked for an older release.
  // The repacking moves bits between words, so a mask applied afterwards would hit the wrong ones.
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = u.GetData(static_cast<int>(i)) & writing.kept[i];
  WriteOlderPacking(c, u, data);
  for (std::uint32_t word : data) w.PackedPair(word);
  w.End();
  WriteUndoData(c, u.UndoData.get());
  // The class of the object decides here, not the type written in the name line. A unit that
  // belongs to none of the four classes ends with its undo data.
  if (const auto* air = dynamic_cast<const TAirUnit*>(&u)) {
    w.PackedPair(air->AirData0);
    w.PackedPair(air->AirData1);
    w.Int(air->FAirSeaType);
    w.Int(air->FLendLeaseSource);
    w.Int(air->FLendLeaseGroup);
    w.Int(static_cast<int>(air->FLendLeaseStatus));
    w.End();
  } else if (const auto* land = dynamic_cast<const TLandUnit*>(&u)) {
    w.PackedPair(land->LandData0);
    w.End();
  } else if (const auto* naval = dynamic_cast<const TNavalUnit*>(&u)) {
    w.PackedPair(naval->NavalData0);
    w.PackedPair(naval->NavalData1);
    w.Int(naval->FAttackType);
    // The queue number goes out as an unsigned byte, so the file holds 0 to 255 and never a
    // character or a negative number.
    w.Int(static_cast<std::uint8_t>(naval->FQueueNumber));
    w.Int(static_cast<int>(naval->FSubmarineType));
    w.End();
  } else if (const auto* located = dynamic_cast<const TLocationUnit*>(&u)) {
    w.Point(located->NewLocationHex);
    // Synthetic oil and oil repair close the line with their own tags, and each other located type
    // uses the factory's. Only the factory branch has the extra zero for releases before 1.2.0 b6.
    if (type == TUnitType::utSynthOil) {
      const auto* synth = dynamic_cast<const TSyntheticOilUnit*>(&u);
      w.Int(synth == nullptr ? 0 : synth->BuildCost);
      w.EndTag("utSynthOil");
    } else if (type == TUnitType::utOilRepair) {
      w.EndTag("utOilRepair");
    } else {
      if (olderFactory) w.Int(0);
      w.EndTag("utFactory");
    }
  }
}

void WriteUnits(TSaveContext& c) {
  const TUnitTable* units = c.session.gameUnits.get();
  // The sort order has a line of its own before the count and is written as 0 when there is no
  // table, so both lines are there in every file.
  c.w.ShortInt(static_cast<std::int8_t>(units == nullptr ? 0 : static_cast<int>(units->SortType())));
  c.w.End();
  const std::int32_t count = units == nullptr ? 0 : units->Count();
  c.w.CountLine(count);
  const TUnitWriting writing(c);
  for (std::int32_t i = 0; i < count; ++i) {
    const TUnit* unit = units->GetItem(i);
    // Empty places are part of the count, so each one needs its own entry. Leaving them out would
    // make the count wrong and move all the later units up by one position.
    if (unit == nullptr) {
      c.w.EndString("Invalid");
      continue;
    }
    WriteUnit(c, writing, *unit);
  }
}

void WriteAirMissionState(TSaveContext& c) {
  // Absent until the game's first air-mission phase made it.
  const TAirMissionState* st = AirMissionsIfAny(c.session);
  // A state that was made but holds nothing is written just like one that was never made.
  // Otherwise two computers in the same position could produce different texts only because one of
  // them had already made the object.
  if (st != nullptr && st->Empty()) st = nullptr;
  WriteSet(c.w, st != nullptr ? st->MissionMPs : 0);
  c.w.Set(st != nullptr ? st->MissionCountries : TCountrySet{}, "CSet");
  WriteSet(c.w, st != nullptr ? st->TargetMPs : 0);
  c.w.Set(st != nullptr ? st->TargetCountries : TCountrySet{}, "CSet");
  WriteHexList(c.w, st != nullptr ? &st->TargetHexes : nullptr);
  WriteHexList(c.w, st != nullptr ? &st->MissionHexes : nullptr);
  // The selectable units (sixth) are this computer's; the eighth stack is
  // kept by no rule.
  const TUnitStack* stacks[8] = {nullptr};
  if (st != nullptr) {
    // The index is the place in the file. Places 5 and 7 are not filled here and stay null.
    stacks[0] = &st->CAPUnits;
    stacks[1] = &st->MissionUnits;
    stacks[2] = &st->EscortUnits;
    stacks[3] = &st->DefendingInterceptors;
    stacks[4] = &st->AttackingInterceptors;
    stacks[6] = &st->AntiAirUnits;
  }
  // All eight entries are written, null ones included, so the stacks after a missing one keep
  // their place.
  for (const TUnitStack* stack : stacks) WriteStack(c.w, stack);
}

// Writes a count line and then calls the given function for each site in the list's order. The
// function writes and ends the site's lines itself. A missing map reaches this as a null list and
// gives a count of 0.
template <class F>
void WriteSites(TSavedGameWriter& w, const TSiteList* list, F&& line) {
  std::int32_t count = 0;
  if (list != nullptr) {
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      // Empty entries are left out here, unlike in the unit list. The count is therefore taken
      // first, with the same test as the second loop, so that it matches the number of sites that
      // follow.
      if (list->GetItem(i) != nullptr) ++count;
    }
  }
  w.CountLine(count);
  if (list == nullptr) return;
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    if (const TSite* site = list->GetItem(i)) line(*site);
  }
}

void WriteCities(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  // Releases before 0.10.3 b4 kept one more flag, followed by one more
  // line when set: the older layout made here sets it for the first city.
  const bool older = c.Older(TSavedBefore::SavedBefore_0_10_3_Build4);
  bool first = true;
  WriteSites(c.w, map == nullptr ? nullptr : &map->FCityList, [&](const TSite& s) {
    c.w.Point(s.Location);
    const auto* city = dynamic_cast<const TCity*>(&s);
    c.w.Bool(city != nullptr && city->NoControl);
    // With three cities the older layout gets the flag as true, false and false, and one extra
    // line after the first city. The variable is captured by reference, so the change made at the
    // end of one call is seen by the next.
    if (older) c.w.Bool(first);
    c.w.End();
    if (older && first) {
      c.w.Int(0);
      c.w.End();
    }
    first = false;
  });
}

void WriteShipping(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  WriteSites(c.w, map == nullptr ? nullptr : &map->FShippingList, [&](const TSite& s) {
    c.w.Point(s.Location);
    const auto* ship = dynamic_cast<const TShippingHex*>(&s);
    c.w.Int(ship == nullptr ? 0 : ship->Shipped);
    c.w.End();
  });
}

void WriteFactories(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  WriteSites(c.w, map == nullptr ? nullptr : &map->FFactoryList, [&](const TSite& s) {
    const auto* f = dynamic_cast<const TFactoryHex*>(&s);
    c.w.Point(s.Location);
    c.w.Country(s.Owner());
    // Releases before 0.4.1 b1 kept only the production lost.
    const bool older = c.Older(TSavedBefore::SavedBefore_0_4_1_Build1);
    // A site of another class gets zeros in the same shape. The 19 values are the ten written one
    // by one below and the nine of ProductionLost; the older layout starts at 10 and so writes the
    // nine alone. A value added below changes both numbers.
    if (f == nullptr) {
      for (int i = older ? 10 : 0; i < 19; ++i) c.w.Int(0);
    } else if (older) {
      for (std::uint8_t lost : f->ProductionLost) c.w.Int(lost);
    } else {
      c.w.Int(f->RedFact);
      c.w.Int(f->BlueFact);
      c.w.Int(f->GreenFact);
      c.w.Int(f->RedDamaged);
      c.w.Int(f->BlueDamaged);
      c.w.Bool(f->GreenDestroyed);
      c.w.Bool(f->Captured);
      c.w.Int(static_cast<std::uint8_t>(f->PrintedFactory));
      c.w.Int(f->UsableCount);
      c.w.Int(f->LendingAvailable);
      for (std::uint8_t lost : f->ProductionLost) c.w.Int(lost);
    }
    c.w.EndTag("ProdLost");
  });
}

// Factories are saved by their hex, since a pointer means nothing in a file. No factory is written
// as kNoHex.
TSmallPoint FactoryHex(const TFactoryHex* factory) {
  return factory == nullptr ? kNoHex : factory->Location;
}

void WriteRoute(TSaveContext& c, const TRouteHexList& route) {
  TSavedGameWriter& w = c.w;
  w.Present("RouteHexList");
  // Releases before 0.6.0 wrote one more line here.
  if (c.Older(TSavedBefore::SavedBefore_0_6_0)) w.CountLine(0);
  // An empty route still has its opening mark and a count of 0, so the three routes of a resource
  // can be told apart by their order.
  w.CountLine(route.Count());
  for (std::int32_t i = 0; i < route.Count(); ++i) {
    const TRouteHex step = route.GetItem(i);
    w.Int(step.Column);
    w.Int(step.Row);
    w.Bool(step.LandHex);
    if (!c.Older(TSavedBefore::SavedBefore_2_4_4_Build4)) w.Int(static_cast<int>(step.Convoy_MajorPower));
    w.Int(step.RouteHexNum);
    w.End();
  }
}

void WriteResource(TSaveContext& c, const TGameRes& r) {
  TSavedGameWriter& w = c.w;
  const TSiteClass kind = r.ClassKind();
  // Only these three kinds are written with their index. The others get -1, so the line has the
  // same number of values for each kind.
  const bool indexed = kind == TSiteClass::GameRes || kind == TSiteClass::OilResource ||
                       kind == TSiteClass::SynthOilResource;
  w.Bare(SavedResourceKind(kind));
  w.Int(r.Location.x);
  w.Int(r.Location.y);
  w.Int(indexed ? r.ResourceIndex : -1);
  w.Country(r.OriginalOwner());
  w.Country(r.Owner());
  w.End();
  // This line exists for oil resources only. The kind written first on the line above lets a
  // reader know that it is coming.
  if (const auto* oil = dynamic_cast<const TOilResource*>(&r)) {
    w.Bool(oil->Damaged);
    w.Bool(oil->ProductionLost);
    w.End();
  }
  // Older releases lacked the defaults and the last values (before 0.5.1
  // b7), the override (before 0.5.2 b2) and the last turn's flag (before
  // 0.5.2 b3), and held one more hex (before 0.5.2).
  const bool before051b7 = c.Older(TSavedBefore::SavedBefore_0_5_1_Build7);
  // The limits lie one inside the other: a release before 0.5.1 b7 is also before 0.5.2 b2 and b3.
  // A file for 0.5.2 b2 itself gets the override values but not LastTurnActive, which came with
  // the next build.
  const bool before052b2 = c.Older(TSavedBefore::SavedBefore_0_5_2_Build2);
  w.Int(static_cast<int>(r.FAction));
  w.Country(r.FCurrentCountry);
  w.Country(r.FTradeCountry);
  if (!before051b7) w.Int(static_cast<int>(r.FDefaultAction));
  w.Point(FactoryHex(r.DefaultFactory));
  if (!before051b7) w.Point(FactoryHex(r.FCurrentFactory));
  w.Point(r.FDestination);
  if (before051b7) {
    // The place of the default destination held a country in those releases, so no country is
    // written there and not an empty hex.
    w.Country(nullptr);
  } else {
    w.Point(r.FDefaultDestination);
  }
  w.Bool(r.DefaultActive);
  if (!before052b2) {
    w.Bool(r.OverrideActive);
    w.Int(static_cast<int>(r.OverrideAction));
    w.Point(FactoryHex(r.OverrideFactory));
    w.Point(r.OverrideDestination);
  }
  if (!c.Older(TSavedBefore::SavedBefore_0_5_2_Build3)) w.Bool(r.LastTurnActive);
  w.Country(r.LastCountry);
  if (!before051b7) {
    w.Int(static_cast<int>(r.LastAction));
    w.Point(FactoryHex(r.LastFactory));
    w.Point(r.LastDestination);
  }
  if (c.Older(TSavedBefore::SavedBefore_0_5_2)) w.Point(kNoHex);
  w.Country(r.OldDestinationCountry);
  w.End();
  if (before051b7) {
    // Two sets in place of the trade countries.
    w.Set(TCountrySet{}, "CSet");
    w.Set(TCountrySet{}, "CSet");
  } else {
    w.Country(r.ReceivingTradeCountry);
    w.Country(r.SendingTradeCountry);
  }
  w.Country(r.Source_Country);
  w.Int(static_cast<int>(r.FSpecial));
  w.End();
  if (c.Older(TSavedBefore::SavedBefore_0_5_1_Build4)) {
    // One more line, followed by a further one when its value is not -1.
    w.Int(0);
    w.End();
    w.CountLine(0);
  }
  // Releases before 0.5.2 b2 kept no routes.
  if (before052b2) return;
  // The routes carry no name for what they belong to. Default, override and last turn are known by
  // this order only.
  WriteRoute(c, r.RouteOf(TValuesShown::vstDefault));
  WriteRoute(c, r.RouteOf(TValuesShown::vstOverride));
  WriteRoute(c, r.RouteOf(TValuesShown::vstLastTurn));
}

void WriteResources(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  const TGameResList* list = map == nullptr ? nullptr : &map->FResourceList;
  c.w.Bool(list != nullptr && list->JapanUSASort);
  c.w.Bool(list != nullptr && list->NEIJapanSort);
  // Releases before 0.2.1 held the saved oil here.
  if (c.Older(TSavedBefore::SavedBefore_0_2_1)) {
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      c.w.Int(list == nullptr ? 0 : list->TotalSavedOil[static_cast<std::size_t>(mp)]);
    }
  }
  c.w.Bool(list != nullptr && list->UseResourceIndexes);
  c.w.Bool(list != nullptr && list->IgnoreResourceTypes);
  std::vector<const TGameRes*> resources;
  if (list != nullptr) {
    // The resources are gathered before anything is written about them, because their number has
    // to stand ahead of them. They follow the save order and not the list's own, and a site that
    // is not a resource is left out of both the count and the lines.
    for (const TSite* site : list->InSaveOrder()) {
      if (const TGameRes* r = site->AsResource()) resources.push_back(r);
    }
  }
  c.w.Int(static_cast<std::int64_t>(resources.size()));
  c.w.End();
  for (const TGameRes* r : resources) WriteResource(c, *r);
}

void WriteObjectives(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  WriteSites(c.w, map == nullptr ? nullptr : &map->FObjectiveList, [&](const TSite& s) {
    c.w.Point(s.Location);
    // The original owner is written here, where the factories above write the present one.
    c.w.Country(s.OriginalOwner());
    c.w.End();
  });
}

// Each row ties a writer to the reader that has to take in exactly what it wrote, so the two
// change together. The size is fixed at 23: one row more does not compile, while one row fewer
// would leave an empty entry at the end without any warning.
constexpr std::array<TSavedGameSection, 23> kUnitSections{{
    {15, "date and phases", WriteDateAndPhases, ReadDateAndPhases},
    {16, "declarations of war", WriteWarDeclarations, ReadWarDeclarations},
    {17, "declaration-of-war flags", WriteDeclareWarFlags, ReadDeclareWarFlags},
    {18, "impulse and sides", WriteImpulseAndSides, ReadImpulseAndSides},
    {19, "weather", WriteWeather, ReadWeather},
    {20, "neutrality pacts", WriteNeutralityPacts, ReadNeutralityPacts},
    {21, "neutrality-pact window", WriteNeutralityPactForm, ReadNeutralityPactForm},
    {22, "deciders", WriteDeciders, ReadDeciders},
    {23, "digression return points", WriteDigressionReturnPoints, ReadDigressionReturnPoints},
    {24, "air transport and FTC flags", WriteMiscFlags, ReadMiscFlags},
    {25, "US entry chits and delayed actions", WriteUSEntryChits, ReadUSEntryChits},
    {26, "political event state", WritePoliticalState, ReadPoliticalState},
    {27, "US entry country sets", WriteUSEntrySets, ReadUSEntrySets},
    {28, "US entry actions", WriteUSEntryActions, ReadUSEntryActions},
    {29, "US entry options", WriteUSEntryOptions, ReadUSEntryOptions},
    {30, "war and production flags", WriteWarAndProductionFlags, ReadWarAndProductionFlags},
    {31, "units", WriteUnits, ReadUnits},
    {32, "air-mission working state", WriteAirMissionState, ReadAirMissionState},
    {33, "cities", WriteCities, ReadCities},
    {34, "shipping hexes", WriteShipping, ReadShipping},
    {35, "factories", WriteFactories, ReadFactories},
    {36, "resources", WriteResources, ReadResources},
    {37, "objectives", WriteObjectives, ReadObjectives},
}};

}  // namespace

// These words are part of the file format, so changing one makes existing saves unreadable for
// that kind. The returned views point at literals and stay valid for as long as the program runs.
std::string_view SavedResourceKind(TSiteClass kind) {
  switch (kind) {
    case TSiteClass::GameRes: return "Resource";
    case TSiteClass::OilResource: return "Oil Resource";
    case TSiteClass::SynthOilResource: return "Synthetic Oil Resource";
    case TSiteClass::BuildResource: return "Build Resource";
    case TSiteClass::BuildPointResource: return "Build Point Resource";
    case TSiteClass::OilPointResource: return "Oil Point Resource";
    default: return "";
  }
}

bool SavedResourceClass(std::string_view name, TSiteClass& kind) {
  // The search goes through SavedResourceKind, so the words stand in one place and both directions
  // agree. A new kind needs a case in that switch and an entry in this list. The match is exact,
  // including capitals.
  for (const TSiteClass k : {TSiteClass::GameRes, TSiteClass::OilResource, TSiteClass::SynthOilResource,
                             TSiteClass::BuildResource, TSiteClass::BuildPointResource,
                             TSiteClass::OilPointResource}) {
    if (name == SavedResourceKind(k)) {
      kind = k;
      return true;
    }
  }
  // An unknown name leaves the caller's kind as it was, so the result has to be checked before the
  // kind is used.
  return false;
}

std::span<const TSavedGameSection> PhaseUnitAndSiteSections() {
  // The span refers to the constant table above, which lasts as long as the program, so the caller
  // can keep it and owns nothing.
  return kUnitSections;
}

}  // namespace veltrana
