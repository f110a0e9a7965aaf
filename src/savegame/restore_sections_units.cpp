// Reading sections 15 to 37 back: the date and phase, the pacts, the
// deciders, the political state, every unit, the air-mission working state
// and the map's sites.

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/delayed_entry_actions.h"
#include "countries/major_country.h"
#include "countries/neutrality_pact_form.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_claims.h"
#include "countries/political_state.h"
#include "countries/sub_country.h"
#include "countries/vichy_france.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/declare_war_phase.h"
#include "game/phase_obj.h"
#include "game/weather_phase.h"
#include "recordlog/records_liberation_claims.h"
#include "savegame/game_restore.h"
#include "savegame/restore_sections.h"
#include "savegame/restore_transport_repairs.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "savegame/sea_box_shift.h"
#include "standins/savegame.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/map_sea_locator.h"
#include "world/site.h"

namespace veltrana {

namespace {

// Dereferences the session's game without a test, so a game has to exist before a reader that
// calls this runs. The readers also build on one another: ReadImpulseAndSides uses the date, and
// ReadDeclareWarFlags and ReadUnits the phase, that ReadDateAndPhases stored.
TKROVGame& Game(TRestoreContext& c) {
  return *c.session.Game();
}

bool Older(const TRestoreContext& c, TSavedBefore Bound) {
  return SavedBefore(c.session, Bound);
}

// Takes the turn first and the year second, as the line holds them; the bounds keep both casts in
// range. It does not start a line itself, so the caller must have called NextLine.
TDate ReadDate(TRestoreContext& c, std::string_view What) {
  const auto turn = static_cast<TTurn>(c.r.IntIn(What, 0, 5));
  const auto year = static_cast<std::uint16_t>(c.r.IntIn(What, 0, 65535));
  return TDate(turn, year);
}

// The callers read the value before the call, so it is taken from the line even when the game has
// no object for the phase and nothing is stored.
void SetSubPhase(TKROVGame& game, TPhase phase, TMajorCountries mp, std::int64_t value) {
  if (TPhaseObj* object = game.PhaseObject(phase)) {
    object->SetCurrentSubPhase(mp, static_cast<std::uint8_t>(value));
  }
}

// The upper bound is sdNone itself, so a side saved as sdNone is accepted and comes back as such.
TSides ReadSide(TRestoreContext& c, std::string_view What) {
  return static_cast<TSides>(c.r.IntIn(What, 0, static_cast<int>(TSides::sdNone)));
}

}  // namespace

// The date, the phase and the subphases stand in one line, so the order of these reads is the
// format. The phase is stored early because the France test and the air-mission subphase below
// depend on it.
void ReadDateAndPhases(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  c.r.NextLine();
  g.BypassDate(ReadDate(c, "date"));
  g.FEndDate = ReadDate(c, "end date");
  std::int64_t phase = c.r.IntIn("phase", 0, kPhaseCount - 1);
  // Releases before 0.7.0 b1 numbered the phases after pBreakDown 3 lower.
  if (Older(c, TSavedBefore::SavedBefore_0_7_0_Build1) && phase > 45) phase += 3;
  // The shift above can carry a value past the bound already checked: 46 becomes 49 and 45 stays
  // 45, but a value within three of the end would land outside the enumeration.
  if (phase >= kPhaseCount) c.r.Refuse("phase");
  g.BypassPhase(static_cast<TPhase>(phase));
  const TMajorCountry* vichy =
      c.session.countries ? c.session.countries->Major(TMajorCountries::mcVichyFrance) : nullptr;
  // The rename depends on the phase set just above: it is done once Vichy France is a legal
  // country, but not while the phase is pVichy itself.
  if (vichy != nullptr && vichy->LegalCountry() && g.FPhase != TPhase::pVichy) {
    RenameFrance(c.session);
  }
  g.OverstackedPhase = static_cast<TPhase>(c.r.IntIn("overstacked phase", 0, kPhaseCount - 1));
  g.FNCSubPhase = static_cast<std::uint8_t>(c.r.Int("naval combat subphase"));
  g.FAirSubPhase = static_cast<std::uint8_t>(c.r.Int("air subphase"));
  c.state.SavedAirSubPhase = g.FAirSubPhase;
  SetSubPhase(g, TPhase::pLandCombatResolution, TMajorCountries::mcGermany,
              c.r.Int("land combat resolution subphase"));
  // One value stands here for each major power, in enumeration order, whether or not the
  // reinforcement phase has an object to take it.
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    SetSubPhase(g, TPhase::pReinforcement, static_cast<TMajorCountries>(mp),
                c.r.Int("reinforcement subphase"));
  }
  g.ReinforcementCountry = ReadMajorPower(c, "reinforcing major power");
  // Read before the phase is tested: the line holds this value in other phases too, and leaving it
  // unread there would shift the values that follow.
  const std::int64_t airMission = c.r.Int("air-mission subphase");
  if (IsAirMissionPhase(g.FPhase)) SetSubPhase(g, g.FPhase, TMajorCountries::mcGermany, airMission);
  g.VichySubPhase = static_cast<TVichySubPhase>(c.r.Int("Vichy subphase"));
  g.VichyCollapser = ReadMajorPower(c, "Vichy collapser");
  SetSubPhase(g, TPhase::pDeclareWar, TMajorCountries::mcGermany,
              c.r.Int("declaration-of-war subphase"));
  c.r.EndOfLine("end of the date and phases");
}

// A count of -1 means no list was saved, and the phase's lists stay as they are; 0 empties them
// and no further line follows; a positive count is followed by one line with the declarations and
// the closing tag.
void ReadWarDeclarations(TRestoreContext& c) {
  TPhaseDOW* phase = DeclareWarPhase(c.session);
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of declarations of war", -1, 1000);
  if (count < 0) {
    c.r.Tag("War Declarations");
    return;
  }
  // Tested after the -1 case, so a saved game without a list can be read where there is no phase
  // object, while a list that has nowhere to go is refused before the pointer is used.
  if (phase == nullptr) c.r.Refuse("declarations of war outside a game");
  phase->WarDeclarations.clear();
  phase->LocalDeclarations.clear();
  if (count == 0) return;
  c.r.NextLine();
  // The id must lead to an entry of the country table before it is narrowed to a byte. The upper
  // bound of 254 keeps 255 from being taken as a country.
  const auto country = [&c](std::string_view what) {
    const std::int64_t id = c.r.IntIn(what, 0, 254);
    if (c.session.countries == nullptr ||
        c.session.countries->AllCountries.GetItem(static_cast<std::int32_t>(id)) == nullptr) {
      c.r.Refuse(what);
    }
    return static_cast<std::uint8_t>(id);
  };
  for (std::int64_t i = 0; i < count; ++i) {
    TWarDeclaration d;
    d.ByC = country("declaring country");
    d.OnC = country("country declared war on");
    d.AutomaticDOW = c.r.Bool("automatic declaration");
    // The value is read only from saved games that hold it. Reading it unconditionally would
    // consume the next value of an older line, so for those the flag is taken as true.
    d.USE_Chit_Draw = SavedBefore(c.session, TSavedBefore::SavedBefore_2_7_5_Build6)
                          ? true
                          : c.r.Bool("declaration draws entry markers");
    // Releases before 0.4.0 b4 kept no aligners.
    d.PossAlignerCount =
        Older(c, TSavedBefore::SavedBefore_0_4_0_Build4)
            ? 0
            : static_cast<std::uint8_t>(c.r.IntIn("aligner candidate", 0, kMajorCountryCount - 1));
    if (d.PossAlignerCount > 2) {
      for (int k = 0; k < d.PossAlignerCount - 1; ++k) {
        d.PossAligners[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(c.r.IntIn("aligner candidate", 0, kMajorCountryCount - 1));
      }
    }
    phase->WarDeclarations.push_back(d);
  }
  c.r.Tag("War Declarations");
}

void ReadDeclareWarFlags(TRestoreContext& c) {
  // Outside pDeclareWar the section has no line at all, so nothing may be read. This is why the
  // phase has to be restored before this call.
  if (Game(c).FPhase != TPhase::pDeclareWar) return;
  TPhaseDOW* phase = DeclareWarPhase(c.session);
  // Releases before 0.4.0 b4 kept none of the flags, those before 0.9.0 b6
  // not the last: the flags they lack are False.
  if (phase != nullptr) phase->Flags.fill(false);
  if (Older(c, TSavedBefore::SavedBefore_0_4_0_Build4)) return;
  // In the older layout the loop stops one flag short, and the last flag keeps the False that the
  // fill above gave it.
  const int flags = Older(c, TSavedBefore::SavedBefore_0_9_0_Build6) ? TPhaseDOW::kFlagCount - 1
                                                                     : TPhaseDOW::kFlagCount;
  c.r.NextLine();
  for (int i = 0; i < flags; ++i) {
    // The flag is taken from the line even when there is no phase object to hold it, so that the
    // reader ends at the same place either way.
    const bool flag = c.r.Bool("declaration-of-war flag");
    if (phase != nullptr) phase->Flags[static_cast<std::size_t>(i)] = flag;
  }
}

// Besides reading the line, this lowers activity limits in the session's setup table in place. It
// counts on the table being as the scenario gave it: a second call on the same setup would halve
// the limits again.
void ReadImpulseAndSides(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  c.r.NextLine();
  g.BypassImpulse(static_cast<std::uint8_t>(c.r.IntIn("impulse", 0, 255)));
  g.BypassSide(ReadSide(c, "side"));
  g.FFirstSide = ReadSide(c, "first side");
  g.FPhasingSide = ReadSide(c, "phasing side");
  g.FNonPhasingSide = ReadSide(c, "non-phasing side");
  g.FInitiativeSide = ReadSide(c, "initiative side");
  g.FInitiativeBonus = static_cast<std::uint8_t>(c.r.Int("initiative bonus"));
  // The scenario's own limits.
  GameSetup& setup = c.session.setup;
  const auto halve = [&setup](TMajorCountries mp) {
    for (std::uint8_t& limit : setup.ActivityLimitTable[static_cast<std::size_t>(mp)]) {
      // Halves and rounds up: 5 becomes 3, 4 becomes 2, 1 stays 1 and 0 stays 0. The sum is worked
      // out as an int, so 255 gives 128 and does not wrap.
      limit = static_cast<std::uint8_t>((limit + 1) / 2);
    }
  };
  const CountryState* countries = c.session.countries.get();
  // Here the limits of the USSR are halved in any case, those of the United States and the
  // Commonwealth only when Japan is at war with at least one of the two. Without the country state
  // nothing is changed.
  if (setup.scenario == TScenarioType::scDayOfInfamy && countries != nullptr) {
    halve(TMajorCountries::mcUSSR);
    const TMajorCountry* japan = countries->Major(TMajorCountries::mcJapan);
    const TMajorCountry* usa = countries->Major(TMajorCountries::mcUnitedStates);
    const TMajorCountry* cw = countries->Major(TMajorCountries::mcCommonwealth);
    // A power that is not there counts as not at war, so each pointer is tested before its ID is
    // used.
    const bool atWar = japan != nullptr &&
                       ((usa != nullptr && japan->StoredRelation(usa->ID) == TRelations::crWar) ||
                        (cw != nullptr && japan->StoredRelation(cw->ID) == TRelations::crWar));
    if (atWar) {
      halve(TMajorCountries::mcUnitedStates);
      halve(TMajorCountries::mcCommonwealth);
    }
  } else if (setup.scenario == TScenarioType::scFascistTide && g.FDate.Year > 1941) {
    // The test is on the year restored by ReadDateAndPhases: 1941 leaves the limits alone, 1942
    // halves them for both powers.
    halve(TMajorCountries::mcUnitedStates);
    halve(TMajorCountries::mcCommonwealth);
  }
}

// The zones themselves are not read from the line: they are looked up again from the saved roll
// and the turn the roll belongs to.
void ReadWeather(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  TWeather& weather = c.session.weather;
  c.r.NextLine();
  weather.FRoll = static_cast<std::uint8_t>(c.r.IntIn("weather roll", 0, kWeatherRolls));
  weather.FImpulseAdvance = static_cast<std::uint8_t>(c.r.IntIn("impulse advance", 0, 255));
  // A signed modifier is kept in an unsigned byte: -1 is stored as 255 and -128 as 128. Code that
  // uses the field has to turn it back into a signed value.
  weather.FModifier = static_cast<std::uint8_t>(c.r.IntIn("weather modifier", -128, 127));
  g.WeatherRolled = c.r.Bool("weather rolled");
  g.WeatherSetFirstTime = c.r.Bool("weather set");
  // With a saved roll of 0 the lookup below is skipped, and this value stays in the zones.
  weather.Current().fill(static_cast<TWeatherTypes>(4));
  // The zones as the roll gave them: at a new turn's start, before its
  // first roll, the last turn's row, which the saved game still had.
  if (weather.FRoll != 0)
    weather.Current() =
        WeatherTableEntry(TurnOfWeatherRoll(g, c.session.setup.currentScenario), weather.FRoll).Zones;
}

namespace {

// A count of 0 has neither a line of markers nor a closing tag, so the early return must come
// before NextLine; otherwise the following section's line would be eaten.
void ReadEntryPool(TRestoreContext& c, TEntryPool& pool, std::int64_t count, std::string_view tag) {
  if (count <= 0) return;
  c.r.NextLine();
  for (std::int64_t i = 0; i < count; ++i) pool.Add(static_cast<std::uint8_t>(c.r.Int("chit")));
  c.r.Tag(tag);
}

}  // namespace

// A count of -1 leaves the session without a table, while 0 gives a table with no pacts that still
// holds Japan's pick. The old table is dropped first, so it is gone in both cases.
void ReadNeutralityPacts(TRestoreContext& c) {
  Session& session = c.session;
  session.neutralityPacts.reset();
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of neutrality pacts", -1, 100);
  if (count < 0) {
    c.r.Tag("NPacts");
    return;
  }
  session.neutralityPacts = std::make_unique<TNeutralityPactTable>();
  TNeutralityPactTable& pacts = *session.neutralityPacts;
  c.r.NextLine();
  pacts.JapanCanPick = c.r.Bool("Japan's pick");
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TMajorCountry* one = ReadMajorPower(c, "pact's country");
    TMajorCountry* two = ReadMajorPower(c, "pact's country");
    // ReadMajorPower can give null, which a pact cannot take, so both countries are tested before
    // Add uses them.
    if (one == nullptr || two == nullptr) c.r.Refuse("pact's countries");
    const TDate start = ReadDate(c, "pact's start");
    const TDate effective = ReadDate(c, "pact's effective date");
    TNeutralityPact* pact = pacts.Add(session, one, two, start.Year, start.Turn);
    // The start is set outright after Add, and the effective date through Reconfirm, so the pact
    // ends up with the dates saved for it.
    pact->Start = start;
    pact->Reconfirm(effective);
    // Country1's markers come before Country2's. For each side the offensive count shares the line
    // of the force-break flag, while the defensive count has a line of its own, which is why
    // NextLine stands before the second count alone.
    for (TNeutralityPactCountry* side : {pact->Country1.get(), pact->Country2.get()}) {
      c.r.NextLine();
      side->FForceBreak = c.r.Bool("pact's force break");
      const std::int64_t offensive = c.r.IntIn("count of offensive chits", 0, 1000);
      ReadEntryPool(c, side->OEntry, offensive, "OEntry");
      c.r.NextLine();
      const std::int64_t defensive = c.r.IntIn("count of defensive chits", 0, 1000);
      ReadEntryPool(c, side->DEntry, defensive, "DEntry");
    }
  }
}

// The session's window is dropped before its saved state is read, so a saved game without one,
// marked by -1, leaves none behind. The tag differs between the two cases and has to match the
// presence value.
void ReadNeutralityPactForm(TRestoreContext& c) {
  c.r.NextLine();
  const std::int64_t presence = c.r.IntIn("neutrality pact window", -1, 0);
  c.r.Tag(presence == -1 ? "NPactForm" : "NPForm");
  c.r.EndOfLine("end of the neutrality pact window's presence");
  c.session.view.pactForm.reset();
  if (presence == -1) return;
  c.r.NextLine();
  const auto chitsLeft = static_cast<int>(c.r.IntIn("pact markers left", 0, 255));
  const auto stage = static_cast<int>(c.r.IntIn("pact window stage", 1, 4));
  const auto total = static_cast<int>(c.r.IntIn("pact markers in all", 0, 255));
  const bool drawn = c.r.Bool("pact markers drawn");
  c.r.EndOfLine("end of the neutrality pact window");
  c.r.NextLine();
  // The markers refer to pacts by index, so ReadNeutralityPacts must have run before this. With no
  // table the count is 0 and a marker that names a pact is refused.
  const std::int32_t pactCount =
      c.session.neutralityPacts != nullptr ? c.session.neutralityPacts->Count() : 0;
  std::vector<int> pacts;
  // The list has no count: it ends at the word Pacts. An empty value or a 256th entry is refused,
  // which also bounds the loop when the closing word does not come.
  while (true) {
    const std::string_view value = c.r.Text("pact of a marker");
    if (value == "Pacts") break;
    if (value.empty() || pacts.size() >= 255) c.r.Refuse("pact of a marker");
    int index = -1;
    // The whole text has to be a number: for 3x the parse stops at the x, end is not the end of
    // the text, and the value is refused. With two pacts, 0 and 1 are accepted and 2 is not.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (error != std::errc() || end != value.data() + value.size() || index < 0 ||
        index >= pactCount) {
      c.r.Refuse("pact of a marker");
    }
    pacts.push_back(index);
  }
  c.r.EndOfLine("end of the markers' pacts");
  // In a checking run the section is still read and tested to its end, but no window is made.
  if (c.state.Checking) return;
  auto form = std::make_shared<TNeutralityPactForm>(c.session);
  form->NewPact = true;
  form->TotalChits = total;
  form->ChitsDrawn = drawn;
  form->Pacts = std::move(pacts);
  form->Restored = true;
  form->SetStage(stage);
  form->SetChitsLeft(chitsLeft);
  c.session.view.pactForm = std::move(form);
}

void ReadDeciders(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  // The order of the pointers is the order of the lines in the saved game. Moving one would put a
  // set into another's field without an error, since the lines are all read in the same way.
  for (TMajorCountrySet* set :
       {&g.NeedToDecideMajorPowers, &g.SkippedMajorPowers, &g.DigressionMajorPowersToDecide,
        &g.DigressionMajorPowersSkipped, &g.DigOverrunMajorPowersToDecide,
        &g.DigOverrunMajorPowersSkipped, &g.DigRTBMajorPowersToDecide, &g.DigRTBMajorPowersSkipped,
        &g.DigNIMajorPowersToDecide, &g.DigNIMajorPowersSkipped, &g.DigNAMajorPowersToDecide,
        &g.DigNAMajorPowersSkipped, &g.DigOverstackedMajorPowersToDecide,
        &g.DigOverstackedMajorPowersSkipped}) {
    *set = ReadMajorPowerSetLine(c);
  }
  // Two sets of a digression those releases had, dropped.
  if (!Older(c, TSavedBefore::SavedBefore_0_3_0_Build5) &&
      Older(c, TSavedBefore::SavedBefore_0_10_2_Build2)) {
    // The two extra lines exist only from 0.3.0 b5 up to, but not including, 0.10.2 b2: a 0.5.0
    // file has them, a 0.2.0 file does not. They are read just to reach the sets that follow.
    ReadMajorPowerSetLine(c);
    ReadMajorPowerSetLine(c);
  }
  for (TMajorCountrySet* set :
       {&g.NextDeciderMPs, &g.AirReservesMPs, &g.ReinforcementMPs, &g.RemoveableAirMPs}) {
    *set = ReadMajorPowerSetLine(c);
  }
  c.state.SavedDeciderGroup = ReadMajorPowerSetLine(c);
  c.r.NextLine();
  TMajorCountry* local = ReadMajorPower(c, "local major power");
  const CountryState* countries = c.session.countries.get();
  // In this scenario a saved local power of the Commonwealth is taken as the USSR, before the
  // value is kept in the restore state.
  if (local != nullptr && c.session.setup.scenario == TScenarioType::scBarbarossa &&
      local->Value == TMajorCountries::mcCommonwealth && countries != nullptr) {
    local = countries->Major(TMajorCountries::mcUSSR);
  }
  c.state.SavedLocalMajorPower = local;
  // The saved flag is read to get past it and then dropped: a restored game starts with no forced
  // decider.
  c.r.Bool("forced decider");
  g.ForceDeciderMP = false;
}

void ReadDigressionReturnPoints(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  // Relocation, overrun, return to base, naval interception: the return
  // point, the major power and the group each kept when it started.
  struct TKept {
    std::uint8_t* back;
    TMajorCountry** mp;
    TMajorCountrySet* group;
  };
  // The order is that of the lines in the saved game, and the loop below also relies on the return
  // to base being the third entry.
  const TKept kept[] = {{&g.DigRelocateReturn, &g.DigRelocateSavedMP, &g.DigRelocateSavedMPG},
                        {&g.DigOverrunReturn, &g.DigOverrunSavedMP, &g.DigOverrunSavedMPG},
                        {&g.DigRTBReturn, &g.DigRTBSavedMP, &g.DigRTBSavedMPG},
                        {&g.DigNIReturn, &g.DigNISavedMP, &g.DigNISavedMPG}};
  // The return points are bounded by the last value of the enumeration, so a larger number cannot
  // be stored as one.
  constexpr std::int64_t kLastReturn =
      static_cast<std::int64_t>(TDigressionReturns::drNavalMovePhase);
  const bool before072 = Older(c, TSavedBefore::SavedBefore_0_7_2);
  // A return point those releases kept and this one does not: a line and a
  // set line, dropped.
  const auto dropped = [&c] {
    c.r.NextLine();
    ReadMajorPowerSetLine(c);
  };
  for (const TKept& k : kept) {
    c.r.NextLine();
    *k.back = static_cast<std::uint8_t>(c.r.IntIn("digression return point", 0, kLastReturn));
    *k.mp = ReadMajorPower(c, "digression's major power");
    *k.group = ReadMajorPowerSetLine(c);
    // The loop variable is a reference, so its address can be compared with the entry's. Before
    // 0.7.2 one dropped return point stood after the return to base, and two more stood after the
    // four kept ones.
    if (before072 && &k == &kept[2]) dropped();
  }
  if (before072) {
    dropped();
    dropped();
  }
  // The collapse of Vichy France; older files hold none and restore it as
  // Germany's.
  if (Older(c, TSavedBefore::SavedBefore_0_10_2_Build2)) {
    // Without the country state the power stays null, but the group below still names Germany.
    g.DigCollapseVichySavedMP =
        c.session.countries ? c.session.countries->Major(TMajorCountries::mcGermany) : nullptr;
    // A set of major powers is a bit mask in which the enumeration value is the bit number, so
    // this is the set holding Germany alone.
    g.DigCollapseVichySavedMPG =
        static_cast<TMajorCountrySet>(1u << static_cast<unsigned>(TMajorCountries::mcGermany));
  } else {
    c.r.NextLine();
    g.DigCollapseVichySavedMP = ReadMajorPower(c, "Vichy collapse's major power");
    g.DigCollapseVichySavedMPG = ReadMajorPowerSetLine(c);
  }
  // The working flags are not taken from the saved game. They are set as for a game at rest, with
  // no phase change, open window or digression under way, whatever they were in the session
  // before.
  g.PhaseChanging = false;
  g.SubPhaseChanging = false;
  g.ModelessFormActive = 0;
  g.DigressionInProgress = false;
  g.NotDigressing = true;
}

void ReadMiscFlags(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  c.r.NextLine();
  g.SavedReservedByte = static_cast<std::uint8_t>(c.r.Int("reserved byte"));
  // Releases before 0.8.4 kept one more flag here, dropped.
  if (Older(c, TSavedBefore::SavedBefore_0_8_4)) c.r.Bool("older flag");
  g.AirTransportSecondPass = c.r.Bool("air transport flag");
  g.FTCCompliance = c.r.Bool("foreign troop commitment flag");
  g.LandCombatWindowHex = c.r.Point("land combat window's hex");
}

// A new table is made even when the count is 0, so delayed actions of the game held before do not
// carry over.
void ReadUSEntryChits(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  c.session.delayedEntryActions = std::make_unique<TDelayedEntryActionTable>();
  c.r.NextLine();
  g.USEntryChitPicked = c.r.Bool("entry chit picked");
  g.EntryChitsG = static_cast<std::uint8_t>(c.r.Int("German entry chits"));
  g.EntryChitsJ = static_cast<std::uint8_t>(c.r.Int("Japanese entry chits"));
  const std::int64_t count = c.r.IntIn("count of delayed entry actions", 0, 1000);
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    TDelayedEntryAction a;
    a.Action = static_cast<std::uint8_t>(c.r.Int("delayed action"));
    // The bound keeps the number within the major powers, since it is stored as a bare byte.
    a.MajPow = static_cast<std::uint8_t>(c.r.IntIn("delayed action's major power", 0, kMajorCountryCount - 1));
    a.CNum = static_cast<std::uint8_t>(c.r.IntIn("delayed action's country", 0, 255));
    a.ActionValue = c.r.Point("delayed action's value");
    c.session.delayedEntryActions->Items.push_back(a);
  }
}

// After three flags of its own the line holds a run of 32 values told apart by position alone: the
// loop index is the position in the line, and the switch gives it its field.
void ReadPoliticalState(TRestoreContext& c) {
  TKROVGame& g = Game(c);
  TPoliticalState& p = g.Political;
  CountryState* countries = c.session.countries.get();
  c.r.NextLine();
  g.USOccupyNorthernIrelandAnswered = c.r.Bool("Northern Ireland answered");
  g.BessarabiaChanged = c.r.Bool("Bessarabia changed");
  g.FinnishBorderlandsChanged = c.r.Bool("Finnish borderlands changed");
  // One letter for each value: b is read as a flag, B as a number from 0 to 255. The case numbers
  // below count from 0 in this string, so a letter added in the middle would shift the cases after
  // it.
  constexpr std::string_view kKinds = "bBbbbBbBbBbbbbbBbbbBBbbBbbbbbbbb";
  // A USSR claim asked and not yet answered (at most one waits).
  std::uint16_t waiting = 0;
  // The asked state is not stored. The claim's kind is noted in waiting and the field gets 0, so
  // that the claim can be raised again after the loop; other values pass through unchanged.
  const auto claimState = [&waiting](std::uint8_t Value, std::uint16_t Kind) {
    if (Value != kClaimAskedState) return Value;
    waiting = Kind;
    return std::uint8_t{0};
  };
  // Releases before 0.5.3 b3 kept no mutual-peace state (the 11th): False.
  const bool noPeace = Older(c, TSavedBefore::SavedBefore_0_5_3_Build3);
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const bool lacked = i == 10 && noPeace;
    // A lacked value takes nothing from the line. Reading one for position 10 of an older file
    // would use up the value of position 11 and shift the rest.
    const std::int64_t value = lacked             ? 0
                               : kKinds[i] == 'b' ? (c.r.Bool("political flag") ? 1 : 0)
                                                  : c.r.IntIn("political value", 0, 255);
    const bool on = value != 0;
    const auto byte = static_cast<std::uint8_t>(value);
    switch (i) {
      // The value is already read when the country state is tested, so without that state it is
      // dropped and the later positions still fit.
      case 3: if (countries != nullptr) countries->VichyFranceCollapsed = on; break;
      case 4: p.IndoChinaActionEarlier = on; break;
      case 5: g.AlliedDOWsOnAmericas = byte; break;
      case 6: if (countries != nullptr) countries->BalticStatesTaken = on; break;
      case 7: g.HungaryBulgariaClaimState = byte; break;
      case 8: if (countries != nullptr) countries->EasternPolandTaken = on; break;
      case 9: g.FinnishClaimState = claimState(byte, TRL_ClFi::Kind); break;
      case 10: p.USSRJapanPeaceSettled = on; break;
      case 11: g.GermanyAttackedUSSR = on; break;
      case 12: g.GermanyAttackedYugoslavia = on; break;
      case 13: p.FinlandPeaceEnforced = on; break;
      case 14: g.USSRRumaniaPeaceEnforced = on; break;
      case 15: g.BessarabiaClaimState = claimState(byte, TRL_ClRu::Kind); break;
      case 16: g.RumaniaAlignsPending = on; break;
      case 17: g.HungaryBulgariaClaimsPending = on; break;
      case 18: p.WarAppropriationsPassed = on; break;
      case 19: p.WarAppropriationsYears = byte; break;
      // A turn runs from 0 to 5, so a larger saved number is brought down to 5 before the cast: 9
      // becomes 5.
      case 20: p.WarAppropriationsTurn = static_cast<TTurn>(std::min<std::uint8_t>(byte, 5)); break;
      case 21: p.USCannotDeclareWarGermanyItaly = on; break;
      case 22: p.USCannotDeclareWarJapan = on; break;
      case 23: g.DestroyerGiftCount = byte; break;
      case 26: p.PolishUnitsAdded = on; break;
      case 30: p.USOccupiedNorthernIreland = on; break;
      case 31: p.USOccupiedGreenlandIceland = on; break;
      default:
        // Values of rules that keep nothing yet go back as they came.
        p.KeptRuleValues[i] = byte;
        break;
    }
  }
  // Done after the loop, when the flags and claim states are in place, and skipped when neither
  // claim was waiting.
  if (waiting != 0) RestoreWaitingClaim(c.session, waiting);
}

void ReadUSEntrySets(TRestoreContext& c) {
  TPoliticalState& p = Game(c).Political;
  // Seven sets in seven lines, matched to their fields by order alone.
  for (TCountrySet* set : {&p.AlliedMinorAlignSet, &p.MinorSupportSet, &p.AlliedMinorWarSet,
                           &p.AxisMinorAlignSet, &p.AxisMinorWarSet, &p.TurnDeclarationSet,
                           &p.USSRMinorWarSet}) {
    *set = ReadCountrySetLine(c);
  }
}

void ReadUSEntryActions(TRestoreContext& c) {
  TPoliticalState& p = Game(c).Political;
  c.r.NextLine();
  // The value -1 is allowed besides the byte range, so the field is a signed 16-bit number and not
  // a byte.
  p.DeclarationWindowMajorPower =
      static_cast<std::int16_t>(c.r.IntIn("major power of the declaration window", -1, 255));
  for (int i = 0; i < kUSEntryActionCount; ++i) {
    p.EntryActionTaken[static_cast<std::size_t>(i)] = c.r.Bool("entry action");
  }
  // The line holds one more value after the actions; it is read and dropped.
  c.r.Int("end of the entry actions");
}

void ReadUSEntryOptions(TRestoreContext& c) {
  Game(c).Political.OptionsChosenThisTurn = ReadBitSetLine(c, kUSEntryOptionCount, "USOSet");
}

void ReadWarAndProductionFlags(TRestoreContext& c) {
  TPoliticalState& p = Game(c).Political;
  c.r.NextLine();
  p.USDOWBothGermanyItaly = c.r.Bool("US declaration on both Germany and Italy");
  p.USDOWTriedGermanyItaly = c.r.Bool("US declaration tried on Germany or Italy");
  p.USDOWTriedJapan = c.r.Bool("US declaration tried on Japan");
  // The left side is tested first, so an older file, which lacks the value, is not read for it and
  // the flag is False.
  p.ProductionComputed = !SavedBefore(c.session, TSavedBefore::SavedBefore_0_99_2_Build1) &&
                             c.r.Bool("production computed");
}

// --- The unit list ----------------------------------------------------------------

TUnit* RestoredUnit(TRestoreContext& c, std::int64_t Position, std::string_view What) {
  // A position of -1 stands for no unit and gives null. The others go through the index map that
  // ReadUnits fills, so this works only after the units are read. A position outside the list, or
  // one whose entry made no unit, is refused.
  if (Position == -1) return nullptr;
  const auto& map = c.state.UnitFileIndexMap;
  if (Position < 0 || Position >= static_cast<std::int64_t>(map.size()) ||
      map[static_cast<std::size_t>(Position)] < 0) {
    c.r.Refuse(What);
  }
  TUnit* unit = c.session.gameUnits->GetItem(map[static_cast<std::size_t>(Position)]);
  // Makes sure that the caller gets null for -1 alone, and not for a position whose unit is gone
  // from the table.
  if (unit == nullptr) c.r.Refuse(What);
  return unit;
}

namespace {

// A 32-bit word is saved as two 16-bit halves, the high one first: 1 and 2 give 65538. The reads
// stand in two statements because their order matters.
std::uint32_t ReadPackedPair(TRestoreContext& c, std::string_view What) {
  const auto high = static_cast<std::uint32_t>(c.r.IntIn(What, 0, 65535));
  const auto low = static_cast<std::uint32_t>(c.r.IntIn(What, 0, 65535));
  return (high << 16) | low;
}

void ReadPlacementLine(TRestoreContext& c, TUnit& u) {
  c.r.NextLine();
  u.FStartingCountry = static_cast<std::uint8_t>(c.r.Int("starting country"));
  // The saved number is read and dropped. A unit has the number it was given when it was made, and
  // references reach it through its position in the list.
  c.r.Int("saved unit number");
  u.AbbreviatedName = std::string(c.r.Text("abbreviated name"));
  // The list follows the order of the flags in the line. A flag put in another place would shift
  // the others without an error, since all are read as plain flags.
  for (bool* flag : {&u.AtSea, &u.OnMap, &u.OnTheMove, &u.InSetupTray, &u.InReservePool,
                     &u.InProduction, &u.InConstruction, &u.NeedsRepair, &u.InTransferPool,
                     &u.InForcePool, &u.InFutureForcePool, &u.InLendLeasePool, &u.BrokenDown,
                     &u.Interned, &u.BeenConquered, &u.BeenScrapped, &u.BeenRemoved}) {
    *flag = c.r.Bool("placement flag");
  }
  u.ProductionTurn = static_cast<TTurn>(c.r.IntIn("production turn", 0, 5));
}

// The leading value is 0 when undo data follows; another value means none, and the tag closes the
// line. The unit numbers read here are positions of the saved list, which ReadUnits turns into
// unit numbers once the whole list is made.
std::unique_ptr<TUndoData> ReadUndoData(TRestoreContext& c) {
  c.r.NextLine();
  if (c.r.Int("undo data") != 0) {
    c.r.Tag("UndoData");
    return nullptr;
  }
  // The unit is a position of the unit list until every unit is made.
  auto undo = std::make_unique<TUndoData>(static_cast<std::uint16_t>(c.r.Int("undo unit")));
  TUndoData& d = *undo;
  d.UUL.UnitPlace = static_cast<TUnitPlacement>(static_cast<std::uint8_t>(c.r.Int("undo placement")));
  d.UUL.Column = static_cast<std::int16_t>(c.r.Int("undo column"));
  d.UUL.Row = static_cast<std::int16_t>(c.r.Int("undo row"));
  d.UUL.ProdTurn = static_cast<TTurn>(static_cast<std::uint8_t>(c.r.Int("undo turn")));
  for (bool* b : {&d.UDisrupted, &d.UInterception, &d.UForcedAbort, &d.UStayingAtSea}) {
    *b = c.r.Bool("undo flag");
  }
  // Releases before 0.9.7 b4 kept no UMovedInTurn.
  d.UMovedInTurn = !Older(c, TSavedBefore::SavedBefore_0_9_7_Build4) && c.r.Bool("undo flag");
  // These flags are read apart from the four above because UMovedInTurn stands between them in the
  // line, and older files lack it.
  for (bool* b : {&d.UAxisEnteredNEI, &d.UChangedBessarabia, &d.UChangedFinnishBorderlands}) {
    *b = c.r.Bool("undo flag");
  }
  d.UMPUsed = static_cast<decltype(d.UMPUsed)>(c.r.Int("undo movement points"));
  d.URangeUsed = static_cast<decltype(d.URangeUsed)>(c.r.Int("undo range"));
  d.UFlyingExtended = c.r.Bool("undo extended flight");
  d.URole = static_cast<decltype(d.URole)>(static_cast<std::uint8_t>(c.r.Int("undo role")));
  d.UTransportedBy = static_cast<decltype(d.UTransportedBy)>(c.r.Int("undo transport"));
  d.UStraitsUsed = static_cast<decltype(d.UStraitsUsed)>(c.r.Int("undo straits"));
  // Releases before 0.8.0 b2 kept one more value here, dropped.
  if (Older(c, TSavedBefore::SavedBefore_0_8_0_Build2)) c.r.Int("older undo value");
  d.UHQMovedOffRailRoad = c.r.Bool("undo HQ rail flag");
  d.USentry = c.r.Bool("undo sentry");
  d.UNoChange = c.r.Bool("undo no change");
  c.r.NextLine();
  // A count of -1 gives no table, 0 an empty one. The two are kept apart, and only a positive
  // count has a line of entries, closed by the tag.
  const std::int64_t affected = c.r.IntIn("count of affected units", -1, 100000);
  if (affected < 0) {
    c.r.Tag("UAffected");
  } else {
    d.UAffected = std::make_unique<TAffectedTable>();
    if (affected > 0) {
      c.r.NextLine();
      for (std::int64_t i = 0; i < affected; ++i) {
        const auto unit = static_cast<std::uint16_t>(c.r.Int("affected unit"));
        const auto used = static_cast<std::uint16_t>(c.r.Int("affected movement"));
        d.UAffected->Add(unit, used);
      }
      c.r.Tag("UAffected");
    }
  }
  c.r.NextLine();
  // The path follows the same rule as the affected units: -1 leaves the pointer null, 0 makes an
  // empty path without a further line.
  const std::int64_t path = c.r.IntIn("count of path hexes", -1, 100000);
  if (path < 0) {
    c.r.Tag("UPath");
  } else {
    d.UPath = std::make_unique<TSmallPointTable>();
    if (path > 0) {
      c.r.NextLine();
      for (std::int64_t i = 0; i < path; ++i) d.UPath->Add(c.r.Point("path hex"));
      c.r.Tag("UPath");
    }
  }
  return undo;
}

// Where releases before 0.7.0 b5 kept a unit's carrier in Data1, and the
// position that names none.
constexpr int kOlderCarrierLow = 13;
// 8191 is 13 one-bits, so it serves both as the mask of the carrier's position and as the value
// for no carrier. With the shift of 13 the field covers bits 13 to 25.
constexpr std::uint32_t kNoOlderCarrier = 8191;

// The packed words of older releases made current: before 0.8.1 the
// moved-in-impulse bit stood in the top bit of Data3; before 0.8.0 b1 Data5
// held the zone-of-control bit in bit 22, the role in bits 20 and 21 and the
// years until the unit arrives in bits 16 to 19; before 0.9.7 b4 there was
// no moved-in-turn bit (every unit counts as moved).
void ReadOlderPacking(TRestoreContext& c, TUnit& u) {
  constexpr std::uint32_t kTop = 1u << 31;
  if (Older(c, TSavedBefore::SavedBefore_0_8_1)) {
    const std::uint32_t data3 = u.GetData(3);
    // The old bit is cleared before the flag is set in its present place, so that the setter has
    // the last word if both stand in the same word.
    u.SetData(3, data3 & ~kTop);
    u.SetMovedInImpulse((data3 & kTop) != 0);
  }
  if (Older(c, TSavedBefore::SavedBefore_0_8_0_Build1)) {
    const std::uint32_t data5 = u.GetData(5);
    int years = static_cast<int>((data5 >> 16) & 15u);
    const auto role = static_cast<TAirRole>((data5 >> 20) & 3u);
    const bool noZOC = ((data5 >> 22) & 1u) != 0;
    // The mask clears bits 16 to 22, which held the three old values. They are taken out above and
    // the setters run after the clearing, so nothing of the old layout is left in the word and
    // nothing newly set is lost.
    u.SetData(5, data5 & ~(0x7Fu << 16));
    u.SetNoAdjacentZOC(noZOC);
    u.SetRole(role);
    const TKROVGame* game = c.session.Game();
    const TDate now = game != nullptr ? game->FDate : TDate{};
    // The saved years count from the current date, and a production turn already reached this year
    // means the next year's. With turn 2 of 1940, production turn 1 and a saved 1, the unit
    // arrives in 1942; with production turn 3, in 1941. The date and the placement line must be
    // read before.
    if (static_cast<int>(now.Turn) >= static_cast<int>(u.ProductionTurn)) ++years;
    u.SetYearArrives(static_cast<std::uint16_t>(now.Year + years));
  }
  if (Older(c, TSavedBefore::SavedBefore_0_9_7_Build4)) u.SetMovedInTurn(true);
}

TUnit* MakeUnit(TRestoreContext& c, const std::string& name, TCountryID country, TUnitType type,
                std::uint16_t year) {
  // Some types have a line of their own between the unit's first line and its placement line. It
  // has to be read here, before the unit is made, because the constructor takes its values.
  if (IsLandType(type)) {
    c.r.NextLine();
    const bool small = c.r.Bool("small flag");
    return new TLandUnit(name, small, country, type, year);
  }
  if (IsNavalType(type)) return new TNavalUnit(name, country, type, year);
  if (IsAirType(type)) return new TAirUnit(name, year, type, country);
  switch (type) {
    case TUnitType::utFort:
      return new TFortUnit(country, type);
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints: {
      c.r.NextLine();
      const auto points = static_cast<std::uint8_t>(c.r.Int("points"));
      if (type == TUnitType::utOilPoints) return new TOilPoints(country, points);
      return new TBuildPoints(country, points);
    }
    case TUnitType::utSynthOil:
      return new TSyntheticOilUnit(country, 0, 0, year);
    case TUnitType::utOilRepair:
      return new TDamagedOilUnit(country, year);
    case TUnitType::utFactory: {
      c.r.NextLine();
      const bool permanent = c.r.Bool("permanent flag");
      // Releases before 1.2.0 b6 kept no index (0) and no damage (but
      // 1.2.0 b5, which kept the damage).
      const bool older = SavedBefore(c.session, TSavedBefore::SavedBefore_1_2_0_Build6);
      // Release 1.2.0 b5 falls under the older layout but did save the damage, so it has to be
      // told apart by its exact version and build.
      const bool build5 =
          c.session.saving.SavedVersion == "1.2.0" && c.session.saving.SavedBuild == 5;
      const auto index = older ? 0 : static_cast<std::int32_t>(c.r.Int("factory index"));
      // From 1.2.0 b6 both index and damage are read; for 1.2.0 b5 the index is 0 and the damage
      // is read; for earlier files neither is, and the factory counts as undamaged. The damage has
      // to be known now because it decides the class.
      const bool damaged = (!older || build5) && c.r.Bool("damaged flag");
      TFactoryUnit* factory = damaged ? new TDamagedFactoryUnit(country, index, year, permanent)
                                      : new TFactoryUnit(country, index, year, permanent);
      factory->SetName(name);
      return factory;
    }
    default:
      return new TSpecialUnit(country, 1936, type);
  }
}

// Reads one entry of the list: the first line says what to make, MakeUnit makes it, and then the
// placement, history, packed words, undo data and class line follow in that order. Other units are
// still known by list position here; ReadUnits puts those references right afterwards.
void ReadUnit(TRestoreContext& c, std::int64_t position) {
  c.r.NextLine();
  const std::string name = c.r.BracketField("unit's name");
  // The name of a position that made no unit, a delimited string.
  const std::string_view invalid =
      c.r.StringDelimitingInUse() == TStringDelimiting::Bars          ? "|Invalid|"
      : c.r.StringDelimitingInUse() == TStringDelimiting::Backslashes ? "\\Invalid\\"
                                                                      : "Invalid";
  if (name == invalid) {
    // The position keeps its place in the map although no unit stands there, so the positions
    // after it still fit, and a reference to it can be recognised by the -1.
    c.state.UnitFileIndexMap[static_cast<std::size_t>(position)] = -1;
    return;
  }
  const CountryState* countries = c.session.countries.get();
  const std::int64_t countryID = c.r.Int("unit's country");
  // The range is tested before GetItem, and an empty slot of the country table is refused as well,
  // so the id passed on names a country that exists.
  if (countries == nullptr || countryID < 0 || countryID >= countries->AllCountries.Count() ||
      countries->AllCountries.GetItem(static_cast<int>(countryID)) == nullptr) {
    c.r.Refuse("unit's country");
  }
  const auto type = static_cast<TUnitType>(
      c.r.IntIn("unit type", 0, static_cast<int>(TUnitType::utNone)));
  const auto year = static_cast<std::uint16_t>(c.r.IntIn("unit's year", 0, 65535));
  c.r.EndOfLine("end of a unit's first line");
  TUnit* made = MakeUnit(c, name, static_cast<TCountryID>(countryID), type, year);
  TUnit& u = *made;
  // Counters made without a name (plants, forts, points) keep the one saved.
  if (u.StoredName() != name) u.SetName(name);
  // From here on the position leads to the unit's number. The two differ as soon as an entry makes
  // no unit or the table numbers units in another way.
  c.state.UnitFileIndexMap[static_cast<std::size_t>(position)] = u.ID;
  ReadPlacementLine(c, u);
  c.r.NextLine();
  u.History = std::string(c.r.WholeLine());
  c.r.NextLine();
  // The eight words are stored as saved; the corrections for older layouts come after them, since
  // they take their values out of these words.
  for (int i = 0; i < 8; ++i) u.SetData(i, ReadPackedPair(c, "packed word"));
  ReadOlderPacking(c, u);
  // Releases before 0.1.1 b3 kept a unit at sea in its sea area's old box.
  if (Older(c, TSavedBefore::SavedBefore_0_1_1_Build3) && u.AtSea) ShiftSeaBoxHex(u);
  if (Older(c, TSavedBefore::SavedBefore_0_7_0_Build5)) {
    // Releases before 0.7.0 b5 kept the position of the unit's carrier
    // where the transport type (and the flags after it) now stand: it
    // names the carrier once every unit is made.
    const std::uint32_t data1 = u.GetData(1);
    // The carrier's position is set aside under the unit's number, because the carrier may stand
    // later in the list and not be made yet. A word with 5 in bits 13 to 25, which is 40960 if the
    // rest is 0, gives position 5.
    c.state.OlderCarriers[u.ID] = static_cast<std::int32_t>((data1 >> kOlderCarrierLow) & kNoOlderCarrier);
    // The bits are cleared once the position is taken out; left in place they would be read as a
    // transport type and flags.
    u.SetData(1, data1 & ~(kNoOlderCarrier << kOlderCarrierLow));
  } else if (Older(c, TSavedBefore::SavedBefore_4_0_0_Build42)) {
    // Older releases kept no kamikaze flag in its bit.
    u.SetKamikaze(false);
  }
  // The undo lines stand before the class line, and they are there for a plain counter too, so
  // this comes before the early return below.
  u.UndoData = ReadUndoData(c);
  // Pilots, offensive chits and the other plain counters have no class line.
  if (dynamic_cast<TAirUnit*>(&u) == nullptr && dynamic_cast<TLandUnit*>(&u) == nullptr &&
      dynamic_cast<TNavalUnit*>(&u) == nullptr && dynamic_cast<TLocationUnit*>(&u) == nullptr) {
    return;
  }
  c.r.NextLine();
  // The class of the object made, not the saved type number, decides which fields the line holds,
  // so the choice in MakeUnit and the branches here have to agree.
  if (auto* air = dynamic_cast<TAirUnit*>(&u)) {
    air->AirData0 = ReadPackedPair(c, "air word");
    air->AirData1 = ReadPackedPair(c, "air word");
    air->FAirSeaType = static_cast<std::uint8_t>(c.r.Int("air-sea type"));
    air->FLendLeaseSource = static_cast<std::uint8_t>(c.r.Int("lend-lease source"));
    air->FLendLeaseGroup = static_cast<std::uint8_t>(c.r.Int("lend-lease group"));
    air->FLendLeaseStatus = static_cast<TLLStatus>(
        c.r.IntIn("lend-lease status", 0, static_cast<int>(TLLStatus::llLent)));
  } else if (auto* land = dynamic_cast<TLandUnit*>(&u)) {
    land->LandData0 = ReadPackedPair(c, "land word");
  } else if (auto* naval = dynamic_cast<TNavalUnit*>(&u)) {
    naval->NavalData0 = ReadPackedPair(c, "naval word");
    naval->NavalData1 = ReadPackedPair(c, "naval word");
    naval->FAttackType = static_cast<std::uint8_t>(c.r.Int("attack type"));
    naval->FQueueNumber = static_cast<std::int32_t>(c.r.IntIn("queue number", 0, 255));
    // The highest number met so far is kept in the restore state while the units are read.
    c.state.HighestQueueNumber = std::max(c.state.HighestQueueNumber, naval->FQueueNumber);
    naval->FSubmarineType = static_cast<TSubType>(c.r.IntIn("submarine type", 0, 255));
    // Releases before 1.2.2 left a ship in port with the movement it had
    // used in the naval movement phase: it may move there again.
    const TKROVGame* game = c.session.Game();
    // Applies in the naval movement phase alone, to a ship on land that is not disrupted and has
    // used some movement. Other ships keep the movement saved for them.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_1_2_2) && game != nullptr &&
        game->FPhase == TPhase::pNavalMovement && u.OnLand() && !u.Disrupted() &&
        u.CurrMove() != 0) {
      u.SetMPUsed(0);
      u.SetMovedInImpulse(false);
    }
  } else if (auto* located = dynamic_cast<TLocationUnit*>(&u)) {
    located->NewLocationHex = c.r.Point("new location");
    // The closing tag names the kind of unit, so each kind has to be checked against its own; only
    // synthetic oil has a build cost before it.
    if (type == TUnitType::utSynthOil) {
      static_cast<TSyntheticOilUnit&>(u).BuildCost = static_cast<std::uint8_t>(c.r.Int("build cost"));
      c.r.Tag("utSynthOil");
    } else if (type == TUnitType::utOilRepair) {
      c.r.Tag("utOilRepair");
    } else {
      // Releases before 1.2.0 b6 kept one more value here, dropped.
      if (SavedBefore(c.session, TSavedBefore::SavedBefore_1_2_0_Build6)) c.r.Int("older factory value");
      c.r.Tag("utFactory");
    }
  }
}

}  // namespace

TTransType RestoredTransType(TTransType Type, TPhase Phase) {
  using enum TPhase;
  // Both ends are included, and the test relies on the phases being numbered in the order of play.
  const auto between = [Phase](TPhase First, TPhase Last) {
    return static_cast<int>(Phase) >= static_cast<int>(First) &&
           static_cast<int>(Phase) <= static_cast<int>(Last);
  };
  switch (Type) {
    case TTransType::trtyFromUnload:
      return Phase == pUnloadLandUnits ? Type : TTransType::trtyNone;
    case TTransType::trtyFromInv:
      // The type lasts from unloading through land combat resolution. In the phases from
      // pUnloadLandUnits to pLandCombatResolution it is kept; in another phase, such as
      // pNavalMovement, it becomes trtyNone.
      return between(pUnloadLandUnits, pLandCombatResolution) ? Type : TTransType::trtyNone;
    case TTransType::trtyFromAirRebase:
      return Phase == pAirRebase ? Type : TTransType::trtyNone;
    case TTransType::trtyByR:
      // Unlike the others this type does not fall to trtyNone outside its phase: the unit is still
      // carried, so it becomes the plain trtyBy1.
      return Phase == pAirRebase ? Type : TTransType::trtyBy1;
    default:
      return Type;
  }
}

namespace {

// A carried land unit on the move joins its transport; a carrier whose
// links disagree with its count of carried units is put right.
void RepairRestoredCarriers(Session& session) {
  TUnitTable& units = *session.gameUnits;
  TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    if (u == nullptr) continue;
    // A land unit carried while on the move stands where its transport does.
    if (u->IsLandUnit() && u->OnTheMove && u->AboardTransport()) {
      // A unit can count as aboard without a transport being found, so the pointer is tested. The
      // move is made only when the two places differ.
      if (const TUnit* transport = u->TransportedByWhom()) {
        const TUnitLocation at = transport->GetUnitLocation();
        if (!(u->GetUnitLocation() == at)) u->MoveToLoc(at, true);
      }
    }
    // The links are examined only for carriers on the map whose transport type says that they
    // carry something.
    if (!u->OnMap || !IsCarrierType(u->UnitType()) || u->TransportingTotal() == 0) continue;
    const std::uint16_t first = u->GetTransLinkID(1);
    const std::uint16_t second = u->GetTransLinkID(2);
    // The type counts one unit but the second link names another than the first, so the links are
    // believed and the type is raised to two.
    if (u->TransportingTotal() == 1 && second != kNoUnitID && second != first) {
      // It carries both: the second stands last in the carrier's hex.
      u->SetTransType(TTransType::trtyIng2);
      TUnit* carried = units.GetItem(second);
      TMapStack* stack = grid != nullptr ? grid->OwnStack(u->Column(), u->Row()) : nullptr;
      // The second unit is moved to the end only when it is really in the stack of the carrier's
      // hex, so a unit that stands elsewhere is not added here.
      if (carried != nullptr && stack != nullptr && stack->UnitInStack(carried)) {
        stack->DeleteUnitObject(carried);
        stack->Append(carried);
      }
    } else if (second != kNoUnitID && second == first) {
      // Both links name one unit, so it is carried once: a count of two is lowered to one, and the
      // second link is emptied in either case. With links 7 and 7 the carrier ends with 7 and
      // none.
      if (u->TransportingTotal() == 2) u->SetTransType(TTransType::trtyIng1);
      u->SetTransLinkID(2, kNoUnitID);
    }
  }
}

}  // namespace

// Older releases gave French Indo-China's partisans no source country of
// their own: they rise for that country, China controlling them.
void RepairIndoChinesePartisans(TRestoreContext& c) {
  Session& session = c.session;
  // Without countries, map or units there is nothing to repair, so this returns and does not
  // refuse the saved game.
  if (!session.countries || !session.map || !session.gameUnits) return;
  TGovernedArea* area = session.countries->Named(TNamedCountry::ncFrenchIndoChina);
  TSubCountry* indoChina = area != nullptr ? area->AsSubCountry() : nullptr;
  if (indoChina == nullptr) return;
  const TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    // Picks partisans by the hex they stand in: those off the map, or in a hex of another country,
    // keep their source country.
    if (u == nullptr || u->UnitType() != TUnitType::utPartisan || !u->OnMap ||
        session.map->GetHexCountryID(u->Column(), u->Row()) != indoChina->ID) {
      continue;
    }
    indoChina->SetControllingPartisanCountry(session.countries->Major(TMajorCountries::mcChina));
    u->SetSourceCountry(indoChina->ID);
  }
}

namespace {

// A unit of such a file carried by nobody: its transport type follows from
// its links.
void DeriveOlderTransType(Session& session, TUnit& u, TPhase phase) {
  using enum TTransType;
  // The links are read once at the start, because the helper below writes into the first link
  // while the decisions still need the values as saved.
  const std::uint16_t first = u.GetTransLinkID(1);
  const std::uint16_t second = u.GetTransLinkID(2);
  // Gives the unit its unloaded type and copies the second link into the first: links none and 7
  // become 7 and 7. Only after a normal unload does the unit at the other end get a type too,
  // trtyUnloaded1.
  const auto unloaded = [&session, &u, second](TTransType type) {
    u.SetTransType(type);
    u.SetTransLinkID(1, second);
    if (type != trtyNormalUnload) return;
    if (TUnit* other = session.gameUnits->GetItem(second)) other->SetTransType(trtyUnloaded1);
  };
  const TUnitType type = u.UnitType();
  if (u.IsLandUnit()) {
    // For a land unit the second link alone decides: without it the type stays trtyNone. With it
    // the phase picks between unloading, invasion up to land combat, and a normal unload.
    if (second == kNoUnitID) return;
    if (phase == TPhase::pUnloadLandUnits) {
      unloaded(trtyFromUnload);
    } else if (static_cast<int>(phase) >= static_cast<int>(TPhase::pInvasion) &&
               static_cast<int>(phase) <= static_cast<int>(TPhase::pLandCombatResolution)) {
      unloaded(trtyFromInv);
    } else {
      unloaded(trtyNormalUnload);
    }
  } else if (u.IsNavalUnit()) {
    // For a ship the first link means it carries something, and a second makes it two: links 7 and
    // none give trtyIng1, links 7 and 9 give trtyIng2.
    if (first != kNoUnitID) u.SetTransType(second != kNoUnitID ? trtyIng2 : trtyIng1);
  } else if (InRange(type, TUnitType::utFighter, TUnitType::utABomb)) {
    // An aircraft able to transport is first taken as a carrier of its first link. The second link
    // is read as the trace of an unload only when that does not apply, so the order of these tests
    // matters.
    if (first != kNoUnitID && u.CanAirTransport()) {
      u.SetTransType(second != kNoUnitID ? trtyIng2 : trtyIng1);
    } else if (second != kNoUnitID) {
      if (phase == TPhase::pAirRebase) {
        unloaded(trtyFromAirRebase);
      } else if (type == TUnitType::utCarrierAir) {
        unloaded(trtyFromCarrier);
      } else {
        unloaded(trtyNormalUnload);
      }
    }
  }
}

}  // namespace

// Works in passes. The first makes the units and fills the index map; then the table and stacks
// are put in order; then references saved as list positions become unit numbers, and transport
// types are fitted to the phase. The notional unit, notes and offensive HQs come last because they
// too need the full map.
void ReadUnits(TRestoreContext& c) {
  Session& session = c.session;
  c.r.NextLine();
  const auto sortType = static_cast<TUnitSortTypes>(c.r.IntIn("unit sort type", 0, kUnitSortTypeCount - 1));
  c.r.NextLine();
  const std::int64_t count = c.r.IntIn("count of units", 0, TUnitTable::kMaxUnitNumbers);
  // The map starts with -1 throughout, so a position counts as naming no unit until its entry has
  // made one.
  c.state.UnitFileIndexMap.assign(static_cast<std::size_t>(count), -1);
  platform::LoadStatus& status = session.LoadStatus();
  for (std::int64_t i = 0; i < count; ++i) {
    // The label is renewed once in 200 units and not in a checking run. With 1000 units, position
    // 200 shows 60 and 20 percent. A count of 0 does not enter the loop, so there is no division
    // by zero.
    if (i % 200 == 0 && !c.state.Checking) {
      status.SetLoadStatusLabel("Loading Unit Data", static_cast<int>(58 + i * 13 / count),
                                static_cast<int>(i * 100 / count));
    }
    ReadUnit(c, i);
  }
  if (SavedBefore(session, TSavedBefore::SavedBefore_2_7_5_Build6)) RepairIndoChinesePartisans(c);
  RepairKnownDamagedGame(session, c.state.RandomNum, c.state.EntryNum);
  TUnitTable& units = *session.gameUnits;
  units.SetSortType(sortType);
  ClearPoolStacks(session);
  // The pools are filled again, sorted, once the air-mission state is read:
  // the units rejoin them here without a search for their places.
  PoolStacksTakeUnitsAtTheEnd(session);
  units.PostProcess();
  // Every reference to a unit is a position of the file's list.
  const auto unitAt = [&c](std::int32_t position) -> std::int32_t {
    const auto& map = c.state.UnitFileIndexMap;
    if (position < 0 || position >= static_cast<std::int32_t>(map.size())) return -1;
    return map[static_cast<std::size_t>(position)];
  };
  const TPhase phase = session.Game()->FPhase;
  const bool olderTransport = Older(c, TSavedBefore::SavedBefore_0_7_0_Build5);
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    if (u == nullptr) continue;
    // The carrier a unit of a file before 0.7.0 b5 named.
    std::int32_t carrier = -1;
    // A unit is looked up by its number in the positions that ReadUnit set aside. The value for no
    // carrier leaves it at -1; a position that leads to no unit is refused.
    if (olderTransport) {
      const auto position = c.state.OlderCarriers.find(u->ID);
      if (position != c.state.OlderCarriers.end() &&
          position->second != static_cast<std::int32_t>(kNoOlderCarrier)) {
        carrier = unitAt(position->second);
        if (carrier < 0) c.r.Refuse("carrier of a unit");
      }
    }
    if (!u->IsLandUnit()) {
      for (int link : {1, 2}) {
        const std::uint16_t id = u->GetTransLinkID(link);
        if (id != kNoUnitID) {
          // The saved link is a list position, and the unit number replaces it in place. This must
          // happen once only: a number already replaced would be taken for a position again.
          const std::int32_t at = unitAt(id);
          if (at < 0) c.r.Refuse("transport link");
          u->SetTransLinkID(link, static_cast<std::uint16_t>(at));
        }
      }
    }
    if (olderTransport) {
      // An older file has no transport type of its own, so the type is built anew: carried by the
      // unit named, or none, in which case the links decide further down.
      u->SetTransType(TTransType::trtyNone);
      if (carrier >= 0) {
        u->SetTransType(TTransType::trtyBy1);
        u->SetTransLinkID(1, static_cast<std::uint16_t>(carrier));
      }
    }
    // Types that last for certain phases are dropped or changed here, before the test for trtyNone
    // below and before the carriers are repaired.
    u->SetTransType(RestoredTransType(u->TransType(), phase));
    if (olderTransport && u->TransType() == TTransType::trtyNone)
      DeriveOlderTransType(session, *u, phase);
    // A ship that carries units only at sea carries nothing on land, in a
    // file whose types were derived from the links. A file of a later
    // release holds the ship's state as the game left it, which is sound
    // in port too: a transport that came into port carrying units still
    // carries them until the naval movement ends, and one that unloaded
    // there keeps its passenger's link (an undo of its move loads it
    // again); after the phase's reset the type is none and the old link
    // means nothing. Clearing them would give back another game.
    if (olderTransport && u->OnLand() && (u->UnitType() == TUnitType::utAmphibious ||
                        u->UnitType() == TUnitType::utNavalTransport ||
                        u->UnitType() == TUnitType::utNavalSupply ||
                        u->UnitType() == TUnitType::utLiner)) {
      u->SetTransType(TTransType::trtyNone);
      u->SetTransLinkID(1, kNoUnitID);
      u->SetTransLinkID(2, kNoUnitID);
    }
    if (u->UndoData) {
      TUndoData& d = *u->UndoData;
      const std::int32_t at = unitAt(d.UID);
      // When the position leads to no unit the number is left as read and the game is not refused;
      // the affected units below are treated alike.
      if (at >= 0) d.UID = static_cast<std::uint16_t>(at);
      if (d.UAffected) {
        // The entries go into a new table with their movement unchanged, and the new table
        // replaces the old one after the loop, so the table being walked is not altered.
        auto renumbered = std::make_unique<TAffectedTable>();
        for (std::int32_t k = 0; k < d.UAffected->Count(); ++k) {
          const TAffectedUnitRecord& record = d.UAffected->GetItemData(k);
          const std::int32_t affected = unitAt(record.AID);
          renumbered->Add(static_cast<std::uint16_t>(affected < 0 ? record.AID : affected),
                          record.AMPUsed);
        }
        d.UAffected = std::move(renumbered);
      }
    }
  }
  RepairRestoredCarriers(session);
  CheckRestoredTransportLinks(session, !c.state.Checking);
  // The game's notional unit is the one the file holds, or one made now.
  units.SetNotional(nullptr);
  // If more than one unit counts as notional, the last in the table is the one kept. One is made
  // only when the loop finds none.
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* u = units.GetItem(i);
    if (u != nullptr && u->NotionalUnit()) units.SetNotional(u);
  }
  if (units.Notional() == nullptr) {
    units.SetNotional(new TLandUnit("Notional", true, 0, TUnitType::utGarrison, 1936));
  }
  // The units' data-file ids lead to their places in the table.
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* u = units.GetItem(i);
    if (u != nullptr && u->UnitIDRead() > 0) {
      // The place is stored counting from 1: the unit at index 0 gets 1. Units whose data-file id
      // is not above 0 are left out.
      units.SetUnitIDPosition(u->UnitIDRead(), static_cast<std::uint16_t>(i + 1));
    }
  }
  // The players' notes name units by their place in the file's list.
  if (session.players) {
    for (std::int32_t p = 0; p < session.players->Count(); ++p) {
      TUnitNoteTable& notes = session.players->GetItem(p)->FUnitNotes;
      // Built as a second table because old positions and new numbers overlap: renumbered in
      // place, a note moved from 3 to 5 could overwrite the one still waiting at 5.
      TUnitNoteTable renumbered;
      for (const auto& [position, note] : notes.Items()) {
        const std::int32_t at = unitAt(position);
        if (at < 0) c.r.Refuse("unit of a note");
        renumbered.Set(static_cast<std::uint16_t>(at), note);
      }
      notes = std::move(renumbered);
    }
  }
  // The offensive HQs.
  if (CountryState* countries = session.countries.get()) {
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      TMajorCountry* power = countries->Major(static_cast<TMajorCountries>(mp));
      // The legal powers are a bit mask: for power 3 the mask is shifted by three and its lowest
      // bit tested. Powers not in the game keep their field as it is.
      if (power == nullptr || ((session.setup.legalMajorCountries >> mp) & 1u) == 0) continue;
      const std::int32_t position = c.state.OffensiveHQ[static_cast<std::size_t>(mp)];
      // Position 0 counts as no HQ here, unlike in the other references, so it is not looked up.
      const std::int32_t at = position > 0 ? unitAt(position) : -1;
      power->FOffensiveHQ = at < 0 ? 8191 : static_cast<std::uint16_t>(at);
    }
  }
  if (!c.state.Checking) status.SetLoadStatusLabel("Loading Unit Graphics", 66, 0);
  units.BuildLendLeaseGroups(true);
}

void ReadAirMissionState(TRestoreContext& c) {
  // Read into a state of its own: the game's is made only when the file
  // holds one (its lists and stacks present).
  auto st = std::make_unique<TAirMissionState>();
  st->MissionMPs = ReadMajorPowerSetLine(c);
  st->MissionCountries = ReadCountrySetLine(c);
  st->TargetMPs = ReadMajorPowerSetLine(c);
  st->TargetCountries = ReadCountrySetLine(c);
  // The two lists are joined with the read on the left of the || in the second line; the other way
  // round, a first list that is present would leave the second unread.
  bool present = ReadHexList(c, st->TargetHexes);
  present = ReadHexList(c, st->MissionHexes) || present;
  TUnitStack unused;
  // The order is that of the saved stacks. Two of the eight have no field in the state, so they
  // are read into a spare stack to get past them.
  TUnitStack* stacks[8] = {&st->CAPUnits, &st->MissionUnits, &st->EscortUnits,
                           &st->DefendingInterceptors, &st->AttackingInterceptors, &unused,
                           &st->AntiAirUnits, &unused};
  for (TUnitStack* stack : stacks) {
    present = ReadUnitStack(c, *stack) || present;
    // Empties the spare stack after each read, so the units of the first unwanted stack are not
    // still there when the second is read.
    unused.Clear();
  }
  // A list, a stack or a non-empty set is enough to keep the state. Otherwise the session's old
  // state is dropped, so one from the game held before does not remain.
  if (present || st->MissionMPs != 0 || st->TargetMPs != 0 || st->MissionCountries.any() ||
      st->TargetCountries.any()) {
    c.session.airMissions = std::move(st);
  } else {
    c.session.airMissions.reset();
  }
  // The map stacks are sorted and the pools filled here, not in ReadUnits, which had the units
  // rejoin the pools unsorted until this section was read.
  SortRestoredMapStacks(c.session);
  RebuildPoolStacks(c.session);
}

// Returns quietly when there are no stacks. The selection flags are changed only for the length of
// the sort and put back afterwards.
void SortRestoredMapStacks(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return;
  stacks->UnitStackTable->ForEachStack([](TMapStack& stack) {
    if (stack.Count() < 2) return;
    // Which units the local player may select is this computer's own (its
    // file holds its own flags): sorted on them, two computers restoring
    // one game would hold their stacks in two orders. The sort leaves them
    // out (each unit's selection cleared meanwhile), and they stand as read
    // after it.
    std::vector<std::pair<TUnit*, bool>> cleared;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      TUnit* unit = stack.GetItem(i);
      if (unit == nullptr) continue;
      // The flag is saved before it is overwritten, one pair for each unit, so that exactly the
      // state found is put back at the end.
      cleared.emplace_back(unit, unit->SelectableCleared());
      unit->SetSelectableCleared(true);
    }
    stack.SetSortType(TUnitSortTypes::usSelectable);
    stack.SetSortType(TUnitSortTypes::usNone);
    for (const auto& [unit, flag] : cleared) unit->SetSelectableCleared(flag);
  });
}

namespace {

// Starts a new line for the count, unlike the other small helpers here, so the caller must not
// call NextLine before it.
std::int64_t ReadCount(TRestoreContext& c, std::string_view What) {
  c.r.NextLine();
  return c.r.IntIn(What, 0, 1000000);
}

// For hexes that have to be on the map. Values that may stand for no hex, such as a resource's
// destination, are read with Point directly, since this would refuse them.
TSmallPoint ReadMapHex(TRestoreContext& c, std::string_view What) {
  const TSmallPoint hex = c.r.Point(What);
  if (!TMap::LegalHex(hex.x, hex.y)) c.r.Refuse(What);
  return hex;
}

// The site readers call this first, so a session without a map is refused before a list is
// touched. The dereference relies on Refuse not returning.
TMap& Map(TRestoreContext& c) {
  if (!c.session.map) c.r.Refuse("map (the map data did not load)");
  return *c.session.map;
}

}  // namespace

void ReadCities(TRestoreContext& c) {
  TMap& map = Map(c);
  const std::int64_t count = ReadCount(c, "count of cities");
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSmallPoint hex = ReadMapHex(c, "city's hex");
    const bool noControl = c.r.Bool("city's no-control flag");
    // Releases before 0.10.3 b4: one more flag, and when it is set one more
    // line, both dropped.
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_0_10_3_Build4) &&
        c.r.Bool("older city flag")) {
      c.r.NextLine();
    }
    // The list search gives a site of the base type or null, and the cast keeps null as null, so
    // one test covers a hex without a city. The map data decides which cities exist; the saved
    // game only sets their flag.
    auto* city = dynamic_cast<TCity*>(map.FCityList.Search(hex.x, hex.y));
    if (city == nullptr) c.r.Refuse("city's hex (no city there)");
    city->NoControl = noControl;
  }
}

void ReadShipping(TRestoreContext& c) {
  TMap& map = Map(c);
  const std::int64_t count = ReadCount(c, "count of shipping hexes");
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSmallPoint hex = ReadMapHex(c, "shipping hex");
    const auto shipped = static_cast<std::uint8_t>(c.r.Int("shipped"));
    auto* site = dynamic_cast<TShippingHex*>(map.FShippingList.Search(hex.x, hex.y));
    if (site == nullptr) {
      // A hex missing from the list joins it.
      site = new TShippingHex(hex.x, hex.y);
      map.FShippingList.AddSite(site);
    }
    // Reached both for a site found and for one just added, so a shipping hex the map lacks is not
    // refused, in contrast to a city, factory or objective.
    site->Shipped = shipped;
  }
}

namespace {

// The factory counters of a file before 0.9.8 b4: a damaged factory is
// damaged again (its counter goes to the repair pool), and an undamaged
// factory other than a red one, on a site whose owner is at war with the
// side of the power controlling the hex's home country, gives that power a
// factory counter in its reserve.
void RepairOlderFactoryCounters(Session& session) {
  TMap& map = *session.map;
  TFactoryList& list = map.FFactoryList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    // Deleted entries are passed over before GetItem is asked, and a site without factories has
    // nothing to repair.
    auto* site = list.GetDeleted(i) ? nullptr : dynamic_cast<TFactoryHex*>(list.GetItem(i));
    if (site == nullptr || site->TotalFact() <= 0) continue;
    const std::int32_t column = site->Location.x;
    const std::int32_t row = site->Location.y;
    const std::int32_t total = site->TotalFact();
    for (std::int32_t k = 0; k < total; ++k) {
      // The factory counts as damaged already; damaging it once more is what brings its counter
      // back. Such a factory then takes no part in the step for undamaged ones.
      if (list.GetFactoryDamaged(column, row, k)) {
        list.FactoryDamage(column, row, k);
        continue;
      }
      const TMajorCountry* owner = site->Owner();
      const TGovernedArea* home = map.GetHexHomeCountryCommonwealth(column, row);
      // The home country can be null, so its controller is looked up only when there is one; a
      // null controller ends this factory's turn in the test below.
      TMajorCountry* controller = home == nullptr ? nullptr : home->ControllingMajorPower();
      const TSingleFactoryTypes type = list.GetFactorySingleType(column, row, k);
      if (owner == nullptr || controller == nullptr || controller->Side() == owner->Side() ||
          type == TSingleFactoryTypes::ftRed) {
        continue;
      }
      // As a damaged factory's counter is made, but undamaged: a red
      // factory's alone would be permanent.
      TFactoryUnit* factory =
          PickFactory(*controller, false, false, false, static_cast<std::uint8_t>(k));
      factory->NewLocationHex = site->Location;
      // The counter keeps the hex and the factory's index in it, so that with several factories in
      // one hex each counter stands for its own. Both are set before the name is made.
      factory->FactIndex = k;
      factory->GenerateName();
      factory->MoveToReservePool();
    }
  }
}

}  // namespace

void ReadFactories(TRestoreContext& c) {
  TMap& map = Map(c);
  const std::int64_t count = ReadCount(c, "count of factories");
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSmallPoint hex = ReadMapHex(c, "factory's hex");
    TMajorCountry* owner = ReadMajorPower(c, "factory's owner");
    // The factory must already be known from the map data, and the entry overwrites its values.
    // The line holds hex and owner first, so both are read before the site is tested.
    auto* f = dynamic_cast<TFactoryHex*>(map.FFactoryList.Search(hex.x, hex.y));
    if (f == nullptr) c.r.Refuse("factory's hex (no factory there)");
    f->SetOwner(owner);
    // Releases before 0.4.1 b1 kept only the production lost: the rest
    // stays as the map data gave it.
    if (Older(c, TSavedBefore::SavedBefore_0_4_1_Build1)) {
      for (std::uint8_t& lost : f->ProductionLost)
        lost = static_cast<std::uint8_t>(c.r.Int("production lost"));
      c.r.Tag("ProdLost");
      // The line of such an old file ends with this tag, so the values below must not be read for
      // it.
      continue;
    }
    f->RedFact = static_cast<std::uint8_t>(c.r.Int("red factories"));
    f->BlueFact = static_cast<std::uint8_t>(c.r.Int("blue factories"));
    f->GreenFact = static_cast<std::uint8_t>(c.r.Int("green factories"));
    f->RedDamaged = static_cast<std::uint8_t>(c.r.Int("red damaged"));
    f->BlueDamaged = static_cast<std::uint8_t>(c.r.Int("blue damaged"));
    f->GreenDestroyed = c.r.Bool("green destroyed");
    f->Captured = c.r.Bool("captured");
    // The value goes through a signed byte, so a saved 255 comes back as -1 and not as 255, while
    // -1 stays -1.
    f->PrintedFactory = static_cast<std::int32_t>(static_cast<std::int8_t>(c.r.Int("printed factory")));
    f->UsableCount = static_cast<std::uint8_t>(c.r.Int("usable count"));
    f->LendingAvailable = static_cast<std::uint8_t>(c.r.Int("lending available"));
    for (std::uint8_t& lost : f->ProductionLost) lost = static_cast<std::uint8_t>(c.r.Int("production lost"));
    c.r.Tag("ProdLost");
  }
  // Releases before 0.9.8 b4 kept the factory counters out of step with
  // the sites: they are made again, directly and alike on every computer.
  if (Older(c, TSavedBefore::SavedBefore_0_9_8_Build4)) RepairOlderFactoryCounters(c.session);
}

namespace {

// The kind is set by SavedResourceClass through its reference argument; a name it does not know is
// refused, so the starting value is not handed on.
TSiteClass ResourceClass(TRestoreContext& c, std::string_view name) {
  TSiteClass kind = TSiteClass::GameRes;
  if (!SavedResourceClass(name, kind)) c.r.Refuse("resource class");
  return kind;
}

// Looks for the resource an entry of the saved game describes, by class, hex and index. The taken
// list keeps two entries from ending on one resource; null tells the caller to add one.
TGameRes* FindResource(TGameResList& list, TSiteClass kind, TSmallPoint hex, std::int32_t index,
                       const TMajorCountry* owner, const std::vector<const TSite*>& taken) {
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (list.GetDeleted(i)) continue;
    TSite* site = list.GetItem(i);
    if (site->ClassKind() != kind || site->Location != hex) continue;
    TGameRes* res = site->AsResource();
    // An index of -1 in the saved game matches a resource with whatever index; another has to be
    // equal.
    if (index != -1 && res->ResourceIndex != index) continue;
    // Oil points in one hex are told apart by their owner, so for them the owner has to match too;
    // for the other classes a changed owner does not prevent the match.
    if (kind == TSiteClass::OilPointResource && res->Owner() != owner) continue;
    // Two alike resources of a hex are two entries of the file.
    if (std::find(taken.begin(), taken.end(), site) != taken.end()) continue;
    return res;
  }
  return nullptr;
}

// Gives null both for the mark of no hex and for a hex without a factory, so a target that is not
// there leaves the resource without one and does not refuse the game.
TFactoryHex* FactoryAt(TMap& map, TSmallPoint hex) {
  return hex == kNoHex ? nullptr : dynamic_cast<TFactoryHex*>(map.FFactoryList.Search(hex.x, hex.y));
}

// A route: absent (an older file) or its steps.
void ReadRoute(TRestoreContext& c, TRouteHexList& route) {
  // Emptied first, so an absent route leaves no steps from the map data or the game held before.
  route.Clear();
  c.r.NextLine();
  // As with undo data, 0 means that a route follows and another value that there is none. The tag
  // stands in both cases.
  if (c.r.Int("route present") != 0) {
    c.r.Tag("RouteHexList");
    return;
  }
  c.r.Tag("RouteHexList");
  // Releases before 0.6.0 wrote one more line here, skipped.
  if (Older(c, TSavedBefore::SavedBefore_0_6_0)) c.r.NextLine();
  c.r.NextLine();
  // The count is bounded before the loop, and each step has its own line. The length that a
  // restored route may keep is a separate limit, applied in TrimRestoredRoute.
  const std::int64_t steps = c.r.IntIn("count of route hexes", 0, kMaxCopiedRouteSteps);
  for (std::int64_t i = 0; i < steps; ++i) {
    c.r.NextLine();
    TRouteHex step;
    step.Column = static_cast<std::int32_t>(c.r.Int("route hex column"));
    step.Row = static_cast<std::int32_t>(c.r.Int("route hex row"));
    step.LandHex = c.r.Bool("route land hex");
    step.Convoy_MajorPower =
        SavedBefore(c.session, TSavedBefore::SavedBefore_2_4_4_Build4)
            ? TMajorCountries::mcGermany
            : static_cast<TMajorCountries>(
                  c.r.IntIn("route convoy power", 0, kMajorCountryCount - 1));
    step.RouteHexNum = static_cast<std::int32_t>(c.r.Int("route hex number"));
    route.Add(step);
  }
  // Done once the whole route is in, because both the length test and the search for a loop need
  // all its steps.
  TrimRestoredRoute(route, TMapSeaLocator(Map(c)));
}

TResourceAction ReadAction(TRestoreContext& c, std::string_view What) {
  return static_cast<TResourceAction>(
      c.r.IntIn(What, 0, static_cast<int>(TResourceAction::raLost_Seized)));
}

}  // namespace

void TrimRestoredRoute(TRouteHexList& Route, const TSeaLocator& Map) {
  // A route over the limit is emptied as a whole, not shortened, since its first part alone would
  // not lead to the destination.
  if (Route.Count() > kMaxRestoredRouteHexes) {
    Route.Clear();
    return;
  }
  if (!Route.OverseasRoute(Map)) return;
  // An overseas route that comes back to a sea hex it passed is cut at the
  // second visit: the walk collects the hexes marked at sea until one
  // repeats, or until a land hex follows them.
  std::vector<std::pair<std::int32_t, std::int32_t>> collected;
  std::int32_t loopAt = -1;
  for (std::int32_t i = 0; i < Route.Count(); ++i) {
    const TRouteHex hex = Route.GetItem(i);
    if (hex.LandHex) {
      // Land hexes before the first sea hex are passed over; the first one after it ends the walk.
      // A sea hex repeated in a later stretch of sea is therefore not looked for.
      if (!collected.empty()) break;
      continue;
    }
    const std::pair<std::int32_t, std::int32_t> at{hex.Column, hex.Row};
    if (std::find(collected.begin(), collected.end(), at) != collected.end()) {
      loopAt = i;
      break;
    }
    collected.push_back(at);
  }
  if (loopAt < 0) return;
  // Deletes from the end so that the indexes still to visit do not move. Land hexes are kept: with
  // sea hexes A, B, C, A, D and then land L, the loop is found at index 3, D and the second A go,
  // and A, B, C, L remain.
  for (std::int32_t i = Route.Count() - 1; i >= loopAt; --i) {
    if (!Route.GetItem(i).LandHex) Route.Delete(i);
  }
}

// A resource's third line and the trade countries of its fourth (up to its
// source country). Older releases lacked the defaults and the last values
// (before 0.5.1 b7: taken from the current ones), the override (before
// 0.5.2 b2) and the last turn's flag (before 0.5.2 b3), and held one more
// hex (before 0.5.2) and, before 0.5.1 b7, two sets in place of the trade
// countries.
void ReadResourceValues(TRestoreContext& c, TMap& map, TGameRes& res) {
  // The two limits are worked out once because several reads below depend on them. A value an
  // older file lacks must not be read, and the one standing in for it has to be read before it is
  // copied.
  const bool before051b7 = Older(c, TSavedBefore::SavedBefore_0_5_1_Build7);
  const bool before052b2 = Older(c, TSavedBefore::SavedBefore_0_5_2_Build2);
  c.r.NextLine();
  res.FAction = ReadAction(c, "resource action");
  res.FCurrentCountry = ReadMajorPower(c, "resource's current country");
  res.FTradeCountry = ReadCountry(c, "resource's trade country");
  // An older file has no default action, so the current one serves for both. For the factory
  // further down it is the other way round: the saved default also becomes the current one.
  res.FDefaultAction = before051b7 ? res.FAction : ReadAction(c, "default action");
  res.DefaultFactory = FactoryAt(map, c.r.Point("default factory"));
  res.FCurrentFactory =
      before051b7 ? res.DefaultFactory : FactoryAt(map, c.r.Point("current factory"));
  res.FDestination = c.r.Point("destination");
  if (before051b7) {
    // The country read here is one the older line held in place of the default destination; it is
    // dropped, and the destination just read is copied.
    ReadCountry(c, "older country value");
    res.FDefaultDestination = res.FDestination;
  } else {
    res.FDefaultDestination = c.r.Point("default destination");
  }
  res.DefaultActive = c.r.Bool("default active");
  if (before052b2) {
    // Without saved values the override is switched off and its fields emptied, so nothing set
    // earlier on this resource remains.
    res.OverrideActive = false;
    res.OverrideAction = TResourceAction::raIdle;
    res.OverrideFactory = nullptr;
    res.OverrideDestination = kNoHex;
  } else {
    res.OverrideActive = c.r.Bool("override active");
    res.OverrideAction = ReadAction(c, "override action");
    res.OverrideFactory = FactoryAt(map, c.r.Point("override factory"));
    res.OverrideDestination = c.r.Point("override destination");
  }
  res.LastTurnActive =
      !Older(c, TSavedBefore::SavedBefore_0_5_2_Build3) && c.r.Bool("last turn active");
  res.LastCountry = ReadCountry(c, "last country");
  if (before051b7) {
    // The last turn's values are copied from the current ones, so that the three fields hold
    // something consistent with the restored action.
    res.LastAction = res.FAction;
    res.LastFactory = res.DefaultFactory;
    res.LastDestination = res.FDestination;
  } else {
    res.LastAction = ReadAction(c, "last action");
    res.LastFactory = FactoryAt(map, c.r.Point("last factory"));
    res.LastDestination = c.r.Point("last destination");
  }
  if (Older(c, TSavedBefore::SavedBefore_0_5_2)) c.r.Point("older hex");
  res.OldDestinationCountry = ReadMajorPower(c, "old destination country");
  // The two set lines are read and dropped, and the trade countries stay as they were. Both
  // branches end inside the fourth line, where the source country follows and, after the return,
  // the special value that ReadResources reads.
  if (before051b7) {
    ReadCountrySetLine(c);
    ReadCountrySetLine(c);
    c.r.NextLine();
  } else {
    c.r.NextLine();
    res.ReceivingTradeCountry = ReadMajorPower(c, "receiving trade country");
    res.SendingTradeCountry = ReadMajorPower(c, "sending trade country");
  }
  res.Source_Country = ReadCountry(c, "source country");
}

void ReadResources(TRestoreContext& c) {
  TMap& map = Map(c);
  TGameResList& list = map.FResourceList;
  c.r.NextLine();
  list.JapanUSASort = c.r.Bool("Japan-USA sort");
  list.NEIJapanSort = c.r.Bool("NEI-Japan sort");
  // Releases before 0.2.1 held the saved oil here (worked out again below).
  if (Older(c, TSavedBefore::SavedBefore_0_2_1)) {
    // These totals are read only to get past them; the ones kept are worked out after the
    // resources are in.
    for (std::uint16_t& oil : list.TotalSavedOil)
      oil = static_cast<std::uint16_t>(c.r.Int("saved oil"));
  }
  list.UseResourceIndexes = c.r.Bool("resource indexes flag");
  list.IgnoreResourceTypes = c.r.Bool("resource types flag");
  const std::int64_t count = c.r.IntIn("count of resources", 0, 1000000);
  // The file lists every resource of the game: those the map data made
  // that play removed are not listed, and go.
  std::vector<const TSite*> listed;
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSiteClass kind = ResourceClass(c, c.r.Text("resource class"));
    const auto column = static_cast<std::int16_t>(c.r.IntIn("resource's column", 0, 359));
    const auto row = static_cast<std::int16_t>(c.r.IntIn("resource's row", 0, 194));
    const auto index = static_cast<std::int32_t>(c.r.Int("resource index"));
    TMajorCountry* original = ReadMajorPower(c, "resource's original owner");
    TMajorCountry* owner = ReadMajorPower(c, "resource's owner");
    // The owner from the saved game is used for the search before it is stored on the resource,
    // and the entries already matched are passed along, so two alike resources in a hex take one
    // each.
    TGameRes* res = FindResource(list, kind, TSmallPoint{column, row}, index, owner, listed);
    if (res == nullptr) {
      // A resource the map data does not have is added. An index of -1 cannot be stored as a
      // place, so it becomes 0.
      const std::int32_t at = list.AddResource(kind, column, row, owner, index < 0 ? 0 : index, false);
      res = list.GetItem(at)->AsResource();
    }
    listed.push_back(res);
    res->SetOriginalOwner(original);
    res->SetOwner(owner);
    // Oil resources alone have this extra line. The test is on the object found or added, so its
    // class has to agree with the class named in the entry.
    if (auto* oil = dynamic_cast<TOilResource*>(res)) {
      c.r.NextLine();
      oil->Damaged = c.r.Bool("oil damaged");
      oil->ProductionLost = c.r.Bool("oil production lost");
    }
    ReadResourceValues(c, map, *res);
    if (SavedBefore(c.session, TSavedBefore::SavedBefore_2_4_4_Build9)) {
      // The older meanings: only the Soviet mark is kept.
      const std::int64_t special = c.r.IntIn("special", 0, 255);
      // Only the one value with an unchanged meaning is taken over; another number from an older
      // file gives resNone and not whatever it would mean today.
      res->FSpecial = special == static_cast<int>(TGameResSpecial::resUSSR)
                          ? TGameResSpecial::resUSSR
                          : TGameResSpecial::resNone;
    } else {
      res->FSpecial = static_cast<TGameResSpecial>(c.r.IntIn("special", 0, 3));
    }
    if (Older(c, TSavedBefore::SavedBefore_0_5_1_Build4)) {
      // One more line, and a further one when its value is not -1.
      c.r.NextLine();
      if (c.r.Int("older resource value") != -1) c.r.NextLine();
    }
    // Releases before 0.5.2 b2 kept no routes: they stay empty.
    if (Older(c, TSavedBefore::SavedBefore_0_5_2_Build2)) {
      res->DefaultRoutePtr().Clear();
      res->OverrideRoutePtr().Clear();
      res->LastRoutePtr().Clear();
      // Such a file has no route lines for this resource, so the next line read has to be the next
      // entry's first.
      continue;
    }
    ReadRoute(c, res->DefaultRoutePtr());
    ReadRoute(c, res->OverrideRoutePtr());
    ReadRoute(c, res->LastRoutePtr());
  }
  // Sorted by address so that the search below can be a binary one. The order has no other
  // meaning, and the list is not used for matching after this.
  std::sort(listed.begin(), listed.end());
  // Goes from the end so that a removal cannot shift an entry not yet looked at. A resource the
  // map data made and the saved game does not name is removed here.
  for (std::int32_t i = list.Count() - 1; i >= 0; --i) {
    if (list.GetDeleted(i)) continue;
    if (!std::binary_search(listed.begin(), listed.end(), static_cast<const TSite*>(list.GetItem(i)))) {
      list.Delete(i);
    }
  }
  // Has to come last: the totals follow from the resources, and these are final only after the
  // entries are read and the unlisted ones removed.
  list.RedetermineTotalSavedOil();
}

void ReadObjectives(TRestoreContext& c) {
  TMap& map = Map(c);
  const std::int64_t count = ReadCount(c, "count of objectives");
  for (std::int64_t i = 0; i < count; ++i) {
    c.r.NextLine();
    const TSmallPoint hex = ReadMapHex(c, "objective's hex");
    TMajorCountry* original = ReadMajorPower(c, "objective's original owner");
    // The objectives come from the map data, and the saved game sets nothing but their original
    // owner. A hex without one is refused before the site is used; the owner itself may be null.
    TSite* site = map.FObjectiveList.Search(hex.x, hex.y);
    if (site == nullptr) c.r.Refuse("objective's hex (no objective there)");
    site->SetOriginalOwner(original);
  }
}

}  // namespace veltrana
