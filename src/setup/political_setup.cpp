/*
 * Brings a freshly loaded game to its scenario's political start. PoliticalSetup runs the steps in
 * a fixed order under a TSetupScope, which holds the direct-change flag, the sending switch and
 * the dice for the whole run. The steps hand data on through the session, and through one
 * TPoliticalSetup given to the relations step and then to the hex-control step. The forts, trade
 * and pact steps choose by scenario, so a scenario added to the game has to be considered in each
 * of them.
 */
#include "setup/political_setup.h"

#include <memory>

#include "countries/country_state.h"
#include "countries/delayed_entry_actions.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "countries/trade_agreement.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_production_intel.h"
#include "recordlog/records_setup.h"
#include "setup/legal_countries.h"
#include "setup/new_game.h"
#include "setup/starting_relations.h"
#include "tables/sides.h"
#include "units/air_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_filter_data.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TScenarioType;

// The order must match the step calls in PoliticalSetup one for one: a name is picked by a running
// index, not by the function called. A step added there without a name here would shift the later
// names and index past the end.
constexpr std::array<std::string_view, 17> kSteps{"SetStartingInitiative",
                                                  "SetStartingIntelligence",
                                                  "RemoveStartingForts",
                                                  "CreateStartingTradeAgreements",
                                                  "CreateStartingNeutralityPacts",
                                                  "SetRelationships",
                                                  "SetLegalCountries",
                                                  "SetStartingHexControl",
                                                  "PlaceStartingUnits",
                                                  "RemoveStartingFactories",
                                                  "TransferStartingShips",
                                                  "ResetGearing",
                                                  "SetStartingConvoyAndHexUse",
                                                  "StartPolitics",
                                                  "PlaceStartingAirUnits",
                                                  "CreateDelayedEntryActions",
                                                  "CreateGameFilterData"};

// While the set-up runs: the direct-change flag set, sending off, and the
// draws of the set-up (a liberation's return of units) made from a
// generator every computer seeds alike from the game's number, which the
// opening records carry; the game's own dice are left as they were. The
// originator creates the game inside record 9's effect, the others after
// record 2's: the set-up runs as an effect on both, so that a unit routine
// that records outside an effect (a counter leaving the game) changes the
// game alike everywhere. All of it is put back on every way out.
class TSetupScope {
 public:
  // The sending switch and the dice are copied in the initializer list, before the body overwrites
  // them; moving either copy into the body after its assignment would save the set-up's own value
  // instead.
  explicit TSetupScope(Session& session)
      : FSession(session),
        FSending(session.GRL().SendGRLOn),
        FDice(session.Dice()),
        FEffect(session.GRL().GRLEffect) {
    session.control.DirectChange = true;
    session.GRL().SendGRLOn = false;
    session.Dice() = TRandom(static_cast<std::uint32_t>(session.GRL().RandomNum));
  }
  // Runs on a normal return and when an exception unwinds alike. The dice go back to the saved
  // copy, so draws made during the set-up do not advance the game's own sequence. The
  // direct-change flag is cleared rather than restored, so a caller that had it set finds it off
  // afterwards.
  ~TSetupScope() {
    FSession.Dice() = FDice;
    FSession.control.DirectChange = false;
    FSession.GRL().SendGRLOn = FSending;
  }
  // A copy would put the same state back a second time, possibly after the game had moved on.
  TSetupScope(const TSetupScope&) = delete;
  TSetupScope& operator=(const TSetupScope&) = delete;

 private:
  Session& FSession;
  bool FSending;
  TRandom FDice;
  TGRLEffectScope FEffect;
};

// Dereferences without a test: the session must already hold a game when the set-up starts.
TKROVGame& PoliticalGame(Session& session) {
  return *session.Game();
}

// Two sides are kept apart here: the one with the initiative becomes the phasing side, while the
// scenario's starting side becomes the first side. The game is changed directly; the record made
// afterwards carries the bonus and the first side.
void SetStartingInitiative(Session& session) {
  TKROVGame& game = PoliticalGame(session);
  const TScenarioData& scenario = session.setup.currentScenario;
  game.FInitiativeSide = scenario.Initiative;
  game.FInitiativeBonus = static_cast<std::uint8_t>(scenario.InitiativeBonus);
  game.FFirstSide = scenario.StartingSide;
  game.FPhasingSide = scenario.Initiative;
  game.FNonPhasingSide = OppositeSide(scenario.Initiative);
  session.GRL().GRLBy = 0;
  TRL_InSe record;
  record.InitiativeBonus = game.FInitiativeBonus;
  record.Side = static_cast<std::uint8_t>(game.FFirstSide);
  MakeGRLRecordUnapplied(session, record, TGRLTransaction::New, false);
}

// The transaction number is raised once by hand before the loop, and each power's record is then
// made with Same instead of New. Powers that are not legal in the scenario, or that the country
// table lacks, get neither a value nor a record.
void SetStartingIntelligence(Session& session) {
  TGRLState& grl = session.GRL();
  ++grl.GRLTransNum;
  grl.GRLBy = 0;
  const TScenarioData& scenario = session.setup.currentScenario;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    if (!InMajorSet(session.setup.legalMajorCountries, value)) continue;
    TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr) continue;
    // The scenario's array is indexed by the major country's enum value, so its order has to
    // follow TMajorCountries.
    power->Intelligence = scenario.Intelligence[static_cast<std::size_t>(mc)];
    TRL_IntC record;
    record.MajPow = power->ID;
    record.Value = static_cast<std::uint8_t>(power->Intelligence);
    MakeGRLRecordUnapplied(session, record, TGRLTransaction::Same, false);
  }
}

void RemoveStartingForts(Session& session) {
  TMap& map = *session.map;
  const TScenarioType s = session.setup.scenario;
  // These four hexes keep their forts in scFascistTide and scGlobalWar alone; every other scenario
  // clears them.
  if (s != scFascistTide && s != scGlobalWar) {
    for (TSmallPoint hex :
         {TSmallPoint{33, 55}, TSmallPoint{34, 55}, TSmallPoint{34, 56}, TSmallPoint{33, 57}}) {
      map.FortDeleteAll(hex);
    }
  }
  // A missing place table gives kNoHex, and the legality test keeps an illegal hex from reaching
  // the map, so a place that cannot be found is skipped without a message.
  const auto city = [&](std::string_view name) {
    const TSmallPoint hex = map.NamedPlaces ? map.NamedPlaces->Of(name) : kNoHex;
    if (TMap::LegalHex(hex.x, hex.y)) map.FortDeleteAll(hex);
  };
  if (s == scGuadalcanal || s == scBruteForce || s == scDarkness || s == scDeclineAndFall) {
    city("Singapore");
  }
  // The two scenarios here are also in the list above, so scDarkness, for example, loses the forts
  // of both cities, while scGuadalcanal loses those of Singapore alone.
  if (s == scDarkness || s == scDeclineAndFall) city("Sevastopol");
}

// One permanent agreement: the lender (a country's name), the receiver,
// resource points, the least oil resources among them, build points.
struct TStartingTrade {
  std::string_view Source;
  std::string_view Dest;
  std::uint8_t Resources;
  // Counted inside Resources, not added to it: the row "USSR", "Germany", 7, 2, 0 is seven
  // resource points of which at least two are oil, not nine.
  std::uint8_t MinOil;
  std::uint8_t BuildPoints;
};

using TTrades = std::initializer_list<TStartingTrade>;

// Shared by several scenario lists. With 3 and 3, the whole of the three resource points must be
// oil.
constexpr TStartingTrade kVenezuelaCW{"Venezuela", "Commonwealth", 3, 3, 0};
constexpr TStartingTrade kVenezuelaUS{"Venezuela", "United States", 3, 3, 0};

// Both names are looked up before either is tested, so a row with two unknown names shows two
// messages. A row is dropped, and the rest still added, when a country is missing, the lender has
// no minor-country view or the receiver is not a major country.
void AddTrades(Session& session, TTrades Trades) {
  for (const TStartingTrade& t : Trades) {
    TGovernedArea* source = FindStartingCountry(session, t.Source);
    TGovernedArea* dest = FindStartingCountry(session, t.Dest);
    if (source == nullptr || dest == nullptr || source->AsMinorCountry() == nullptr ||
        dest->AsMajorCountry() == nullptr) {
      continue;
    }
    session.tradeAgreements->Add(source->AsMinorCountry(), dest->AsMajorCountry(), t.Resources,
                                 t.MinOil, t.BuildPoints, TTradeLength::tlPermanent);
  }
}

void CreateStartingTradeAgreements(Session& session) {
  // A new table replaces any earlier one, so running the step starts from no agreements. It is
  // made before the scenario is looked at and therefore exists, though empty, where a scenario has
  // none.
  session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
  // The two scenarios that use this differ by the three rows with Japan. These are added in the
  // middle, which keeps one order of adding for the rows that both share.
  const auto fascistTide = [&](bool globalWar) {
    AddTrades(session, {{"USSR", "Germany", 7, 2, 0},
                        {"Germany", "USSR", 0, 0, 2},
                        {"Hungary", "Germany", 1, 0, 0},
                        {"Iraq", "France", 1, 1, 0}});
    if (globalWar) {
      AddTrades(session, {{"United States", "Japan", 4, 2, 0},
                          {"Japan", "United States", 0, 0, 1},
                          {"Netherlands", "Japan", 2, 2, 0}});
    }
    AddTrades(session, {{"Netherlands", "Commonwealth", 2, 2, 0},
                        {"Persia", "Commonwealth", 1, 1, 0},
                        {"Rumania", "Germany", 2, 2, 0},
                        {"Rumania", "Italy", 1, 1, 0},
                        {"Sweden", "Germany", 3, 0, 0},
                        {"Turkey", "Germany", 1, 0, 0},
                        kVenezuelaCW,
                        kVenezuelaUS});
  };
  // A scenario without a case gets no agreements and no message. The amounts differ between
  // scenarios even for the same pair: Spain gives Germany 4 resource points in scBarbarossa but 1
  // in scMissedTheBus, so rows cannot be merged by name alone.
  switch (session.setup.scenario) {
    case scBarbarossa:
      AddTrades(session, {{"Hungary", "Germany", 1, 0, 0},
                          {"Spain", "Germany", 4, 0, 0},
                          {"Sweden", "Germany", 3, 0, 0},
                          {"Turkey", "Germany", 1, 0, 0}});
      break;
    case scGuadalcanal:
      break;
    case scFascistTide:
      fascistTide(false);
      break;
    case scGlobalWar:
      fascistTide(true);
      break;
    case scDayOfInfamy:
      AddTrades(session, {{"Netherlands", "Commonwealth", 4, 4, 0}, kVenezuelaCW, kVenezuelaUS});
      break;
    case scMissedTheBus:
      AddTrades(session, {{"USSR", "Germany", 5, 2, 0},
                          {"Germany", "USSR", 0, 0, 2},
                          {"Hungary", "Germany", 1, 0, 0},
                          {"Iraq", "Germany", 1, 1, 0},
                          {"United States", "Japan", 4, 2, 0},
                          {"Japan", "United States", 0, 0, 1},
                          {"Netherlands", "Japan", 2, 2, 0},
                          {"Netherlands", "Commonwealth", 2, 2, 0},
                          {"Persia", "Commonwealth", 1, 1, 0},
                          {"Rumania", "Germany", 2, 2, 0},
                          {"Rumania", "Italy", 1, 1, 0},
                          {"Spain", "Germany", 1, 0, 0},
                          {"Sweden", "Germany", 3, 0, 0},
                          {"Turkey", "Germany", 1, 0, 0},
                          kVenezuelaCW,
                          kVenezuelaUS});
      break;
    case scLebensraum:
      AddTrades(session, {{"USSR", "Germany", 4, 2, 0},
                          {"Germany", "USSR", 0, 0, 2},
                          {"Hungary", "Germany", 1, 0, 0},
                          {"Iraq", "Germany", 1, 1, 0},
                          {"United States", "Japan", 3, 2, 0},
                          {"Netherlands", "Japan", 2, 2, 0},
                          {"Netherlands", "Commonwealth", 2, 2, 0},
                          {"Persia", "Commonwealth", 1, 1, 0},
                          {"Spain", "Germany", 1, 0, 0},
                          {"Sweden", "Germany", 3, 0, 0},
                          {"Turkey", "Germany", 1, 0, 0},
                          kVenezuelaCW,
                          kVenezuelaUS});
      break;
    case scWakingGiant:
      AddTrades(session, {{"Netherlands", "Commonwealth", 4, 4, 0},
                          {"Spain", "Germany", 1, 0, 0},
                          {"Sweden", "Germany", 3, 0, 0},
                          {"Turkey", "Germany", 1, 0, 0},
                          kVenezuelaCW,
                          kVenezuelaUS});
      break;
    case scBruteForce:
    case scDarkness:
    case scDeclineAndFall:
      AddTrades(session, {{"Spain", "Germany", 1, 0, 0},
                          {"Sweden", "Germany", 3, 0, 0},
                          {"Turkey", "Germany", 1, 0, 0},
                          kVenezuelaCW,
                          kVenezuelaUS});
      break;
  }
}

void CreateStartingNeutralityPacts(Session& session) {
  // As with the trade agreements, the table is made anew even when the scenario has no pact, so
  // later code finds an empty table rather than a null pointer.
  session.neutralityPacts = std::make_unique<TNeutralityPactTable>();
  const CountryState& cs = *session.countries;
  const TScenarioType s = session.setup.scenario;
  TMajorCountry* ussr = cs.Major(MC::mcUSSR);
  // Mind the argument order: the lambda takes the turn before the year, while the table's Add
  // takes the year before the turn. The USSR is a party to both pacts, so without it, or without
  // the other power, nothing is added.
  const auto pact = [&](MC Other, TTurn Turn, std::uint16_t Year) {
    TMajorCountry* other = cs.Major(Other);
    if (other != nullptr && ussr != nullptr) {
      session.neutralityPacts->Add(session, other, ussr, Year, Turn);
    }
  };
  if (s == scFascistTide || s == scMissedTheBus || s == scLebensraum || s == scGlobalWar) {
    pact(MC::mcGermany, TTurn::tSepOct, 1939);
  }
  // The two tests are independent, not alternatives: scLebensraum is in both lists and starts with
  // the German pact of 1939 and the Japanese pact of 1941.
  if (s == scDayOfInfamy || s == scLebensraum || s == scWakingGiant || s == scBruteForce ||
      s == scDarkness || s == scDeclineAndFall) {
    pact(MC::mcJapan, TTurn::tMarApr, 1941);
  }
}

// Covers each major country in the table, legal in the scenario or not. The entries are filled
// with 255, which differs from a gearing of zero.
void ResetGearing(Session& session) {
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = session.countries->Major(static_cast<MC>(mc))) {
      power->Gearing.fill(255);
    }
  }
}

// Builds two bit masks per power from Side() and Neutral(), so it has to follow the step that sets
// the starting relations. The masks are cleared before the legality test, which leaves a power
// outside the scenario with empty masks instead of old ones.
void SetStartingConvoyAndHexUse(Session& session) {
  const CountryState& cs = *session.countries;
  const TMajorCountrySet legal = session.setup.legalMajorCountries;
  for (int p = 0; p < kMajorCountryCount; ++p) {
    TMajorCountry* P = cs.Major(static_cast<MC>(p));
    if (P == nullptr) continue;
    P->AllowConvoyUse = 0;
    P->AllowHexUse = 0;
    if (!InMajorSet(legal, P->Value)) continue;
    for (int q = 0; q < kMajorCountryCount; ++q) {
      const TMajorCountry* Q = cs.Major(static_cast<MC>(q));
      if (Q == nullptr || !InMajorSet(legal, Q->Value)) continue;
      const bool sameSide = Q->Side() == P->Side();
      if (sameSide) P->AllowHexUse |= MajorSetOf(Q->Value);
      // Hex use asks only for the same side, convoy use also that both be at war. If P is neutral
      // and Q is an active power of its side, P may use Q's hexes but not its convoys. The Q == P
      // test keeps a neutral power's own convoys in its mask.
      if (Q == P || (!P->Neutral() && !Q->Neutral() && sameSide)) {
        P->AllowConvoyUse |= MajorSetOf(Q->Value);
      }
    }
  }
}

// The road is closed after InitializePolitics, so it starts closed whatever that call leaves
// behind.
void StartPolitics(Session& session) {
  InitializePolitics(session);
  session.map->SetBurmaRoadOpen(false);
}

// Takes aircraft that are not legal out of the game and puts those with a lend-lease source into
// the lend-lease pool. Deleted entries and units that are not aircraft are passed over, and so are
// legal planes with no source or still in the future force pool.
void PlaceStartingAirUnits(Session& session) {
  TUnitTable& units = *session.gameUnits;
  const CountryState& cs = *session.countries;
  const TGovernedArea* nationalists = cs.Named(TNamedCountry::ncNationalistChina);
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  const bool chineseAircraft =
      USEntryOptions(session).OptionChosen(TUSEntryOption::useChineseBuildAC);
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    if (units.GetDeleted(i)) continue;
    auto* plane = dynamic_cast<TAirUnit*>(units.GetItem(i));
    if (plane == nullptr) continue;
    if (!plane->Legal()) {
      PlaceUnitRemoved(session, *plane);
      continue;
    }
    if (plane->InFutureForcePool || plane->FLendLeaseSource == 0) continue;
    // Without the Chinese aircraft option, a Nationalist Chinese plane supplied by the United
    // States is marked unavailable but still goes into the pool below; there is deliberately no
    // skip, so the status alone tells it apart.
    if (nationalists != nullptr && us != nullptr && plane->Country() == nationalists->ID &&
        plane->FLendLeaseSource == us->ID && !chineseAircraft) {
      plane->FLendLeaseStatus = TLLStatus::llNotAvailable;
    }
    PlaceUnitInLendLeasePool(session, *plane);
  }
  // Sorted once after the loop, since each plane placed above may change a pool.
  SortPoolStacks(session);
}

}  // namespace

const std::array<std::string_view, 17>& PoliticalSetupSteps() {
  return kSteps;
}

// Returns null after showing the message and does not stop the set-up, so callers must test the
// result, as AddTrades does.
TGovernedArea* FindStartingCountry(Session& session, std::string_view Name) {
  TGovernedArea* country = session.countries->AllCountries.FindData(Name);
  if (country == nullptr) {
    session.Messages().Show(platform::MessageKind::Error, political_setup_ids::kCountryNotFound,
                            "Country not found: " + std::string(Name) + ".");
  }
  return country;
}

void PoliticalSetup(Session& session, TNewGameWatcher* watcher) {
  // Declared first so that it is destroyed last: each step, and the closing of wars after them,
  // runs with sending off and the seeded dice.
  TSetupScope scope(session);
  TPoliticalSetup setup(session);
  platform::LoadStatus& status = session.LoadStatus();
  std::size_t next = 0;
  // The watcher is told before the step runs and sees the state the previous steps left. The index
  // moves on before run(), and also without a watcher, so names and steps stay in line.
  const auto step = [&](auto&& run) {
    if (watcher != nullptr) watcher->PoliticalStep(kSteps[next], setup);
    ++next;
    run();
  };
  const auto progress = [&](int position, int part) {
    status.SetLoadStatusLabel("Setting Political Relationships", position, part);
  };
  step([&] { SetStartingInitiative(session); });
  step([&] { SetStartingIntelligence(session); });
  step([&] { RemoveStartingForts(session); });
  progress(92, 20);
  step([&] { CreateStartingTradeAgreements(session); });
  step([&] { CreateStartingNeutralityPacts(session); });
  // Works on the same setup object that SetStartingHexControl receives below; the transfers and
  // changed countries it holds would be lost if each step had its own.
  step([&] { SetRelationships(setup); });
  progress(93, 40);
  step([&] { SetLegalCountries(session); });
  progress(93, 60);
  step([&] { SetStartingHexControl(setup); });
  step([&] { PlaceStartingUnits(session); });
  step([&] { RemoveStartingFactories(session); });
  progress(94, 80);
  step([&] { TransferStartingShips(session); });
  step([&] { ResetGearing(session); });
  step([&] { SetStartingConvoyAndHexUse(session); });
  progress(94, 90);
  step([&] { StartPolitics(session); });
  step([&] { PlaceStartingAirUnits(session); });
  step([&] { CreateDelayedEntryActions(session); });
  step([&] { CreateGameFilterData(session); });
  // A country aligned with a power after its side's enemy was at war with
  // it (French Indo-China, aligned with Japan after Germany declared war on
  // France and its colonies) is at war with no power of its own side.
  session.countries->EndWarsWithOwnSide(session.setup.legalCountries);
}

}  // namespace veltrana
