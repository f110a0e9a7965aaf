/*
 * Values the acts of other powers in US entry markers and carries each one from the computer that
 * decides it to all the others. A table gives an action its text, value, pool and way of counting,
 * while a few actions take their value or pool from the target country, city or declaring power.
 * SendUSEntryAction either queues the action or writes a roll record, if a die is needed, and then
 * the action record. ApplyUSEntryActionRoll parks the roll in PendingRoll and
 * ApplyUSEntryActionRecord uses it up, so the two must be applied in that order. Sender and
 * receivers each work out the value with EntryActionChits, so they must see the same phase, map
 * and countries.
 */
#include "countries/us_entry_actions.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "countries/country_state.h"
#include "countries/delayed_entry_actions.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_us_entry.h"
#include "game/scenario_data.h"
#include "game/main_form_services.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TUSEntryAction;

// How an action counts once it has happened.
enum class TEntryCounting : std::uint8_t {
  Once,            // marked taken, never again
  OncePerCountry,  // the country is noted and does not count again
  CountryNoted,    // the country is noted, the action keeps counting
  ExtraMarker,     // one more marker for the side in each US entry phase
  // Nothing is noted when it happens, so each occurrence counts again.
  Repeatable,
};

// A negative value takes markers out of the pool, a positive one adds them. 35 means three sure
// markers and a fourth on a roll of 5 or less; -12 removes one, and a second on a roll of 1 or 2.
struct TEntryActionRow {
  const char* Text;
  std::int8_t Value;         // 0: worked out by the action's own rule
  std::int8_t ReducedValue;  // in the surrender and factory destruction phases
  // EntryActionPool overrides this for the Axis alignment of a minor and for Axis war on a minor.
  TUSEntryTarget Pool;
  // Read only when the record is applied. Whether an action still counts is decided by the switch
  // in EntryActionCounts, so a change here needs the matching change there.
  TEntryCounting Counted;
};

constexpr auto kActGI = TUSEntryTarget::usetGermanyItaly;
constexpr auto kActJA = TUSEntryTarget::usetJapan;
constexpr auto kActAll = TUSEntryTarget::usetAll;
constexpr auto ONCE = TEntryCounting::Once;
constexpr auto PER = TEntryCounting::OncePerCountry;
constexpr auto NOTED = TEntryCounting::CountryNoted;
constexpr auto EXTRA = TEntryCounting::ExtraMarker;
constexpr auto REP = TEntryCounting::Repeatable;

// Rows stand in the order of TUSEntryAction, because Row indexes with the enum's number. A row too
// many does not compile, but a missing one shifts those after it and leaves the last with a null
// Text. The reduced value differs only in the conquest rows, where it is half, rounded up: 35
// becomes 18 and 23 becomes 12.
constexpr std::array<TEntryActionRow, kUSEntryActionCount> kEntryActions{{
    {"Japan occupies French Indo-China.", 12, 12, kActJA, ONCE},
    {"Japan and USSR sign neutrality pact.", 3, 3, kActJA, ONCE},
    {"Japan militarizes Marshalls.", 6, 6, kActJA, ONCE},
    {"China conquered.", 35, 18, kActJA, ONCE},
    {"Japan occupies Madagascar.", 15, 15, kActJA, ONCE},
    {"Japan forces closure of Burma Road.", 5, 5, kActJA, ONCE},
    {"Italy declares war on Commonwealth.", 7, 7, kActGI, ONCE},
    {"Italy declares war on France.", 7, 7, kActGI, ONCE},
    {"Axis conquers France.", 18, 9, kActGI, ONCE},
    {"Axis creates Vichy France.", 18, 18, kActGI, ONCE},
    {"Japan declares war on USSR.", 7, 7, kActJA, ONCE},
    {"Japan occupies a Chinese city (%s).", 0, 0, kActJA, REP},
    {"Japan declares war on the United States.", 45, 45, kActJA, EXTRA},
    {"Germany declares war on the United States.", 55, 55, kActGI, EXTRA},
    {"Germany declares war on China.", 55, 55, kActGI, EXTRA},
    {"Italy declares war on the United States.", 55, 55, kActGI, EXTRA},
    {"Italy declares war on China.", 55, 55, kActGI, EXTRA},
    {"Germany declares war on the USSR.", 8, 8, kActGI, ONCE},
    {"Italy declares war on the USSR.", 8, 8, kActGI, ONCE},
    {"Axis conqueres the USSR.", 23, 12, kActGI, ONCE},
    {"Axis invades the United Kingdom.", 15, 15, kActGI, ONCE},
    {"Axis conquers the United Kingdom.", 35, 18, kActGI, ONCE},
    {"Axis conquers Australia.", 12, 6, kActAll, ONCE},
    {"Axis conquers Canada.", 12, 6, kActAll, ONCE},
    {"Axis conquers India.", 12, 6, kActAll, ONCE},
    {"Axis conquers New Zealand.", 12, 6, kActAll, ONCE},
    {"Axis conquers South Africa.", 12, 6, kActAll, ONCE},
    {"Axis occupies Gibraltar.", 8, 8, kActGI, ONCE},
    {"Axis occupies Singapore.", 8, 8, kActJA, ONCE},
    {"Axis occupies Suez.", 8, 8, kActAll, ONCE},
    {"Axis aligns a minor country (%s).", 3, 3, kActGI, PER},
    {"Axis declares war on a minor country (%s).", 0, 0, kActGI, NOTED},
    {"Allies support an attacked minor (%s).", 7, 7, kActGI, PER},
    {"Commonwealth declares war on Italy.", -12, -12, kActGI, ONCE},
    {"France declares war on Italy.", -12, -12, kActGI, ONCE},
    {"Allies conquer Italy.", -18, -9, kActGI, ONCE},
    {"Commonwealth declares war on Japan.", -26, -26, kActJA, ONCE},
    {"France declares war on Japan.", -26, -26, kActJA, ONCE},
    {"Commonwealth declares war on Germany.", -9, -9, kActGI, ONCE},
    {"France declares war on Germany.", -9, -9, kActGI, ONCE},
    {"USSR occupies Eastern Poland.", -7, -7, kActGI, ONCE},
    {"USSR occupies Baltic states.", -4, -4, kActGI, ONCE},
    {"USSR declares war on Japan.", -17, -17, kActJA, ONCE},
    {"USSR declares war on Germany.", -35, -35, kActGI, ONCE},
    {"USSR declares war on Italy.", -35, -35, kActGI, ONCE},
    {"Allies align a minor country (%s).", -5, -5, kActGI, PER},
    {"USSR declares war on a minor country or Vichy France (%s).", 0, 0, kActGI, PER},
    {"Allied major power other than USSR declares war on a minor country or Vichy France (%s).", 0,
     0, kActGI, NOTED},
    {"Japan declares war on the Commonwealth.", 28, 28, kActJA, EXTRA},
    {"Japan declares war on France.", 28, 28, kActJA, EXTRA},
    {"Japan declares war on Netherlands.", 28, 28, kActJA, EXTRA},
    {"Japan executes a search and seizure.", 2, 2, kActJA, REP},
    {"Axis major power other than Japan executes a search and seizure.", 2, 2, kActGI, REP},
    {"Allied major power executes a search and seizure.", -2, -2, kActAll, REP},
    {"Vichy France is collapsed.", 18, 18, kActGI, ONCE},
}};

bool InTable(TUSEntryAction Action) {
  return static_cast<int>(Action) < kUSEntryActionCount;
}

// Indexes without a range check, so callers first test InTable or compare the record's number with
// kUSEntryActionCount.
const TEntryActionRow& Row(TUSEntryAction Action) {
  return kEntryActions[static_cast<std::size_t>(Action)];
}

// The country set an action notes its countries in; null for none.
TCountrySet* NotedSet(TPoliticalState& p, TUSEntryAction Action) {
  // AxisMinorWarSet and AlliedMinorWarSet are filled through here but not asked by
  // EntryActionCounts: those wars count each time, even against a country already in the set.
  switch (Action) {
    case eaAxisMinorAlign:
      return &p.AxisMinorAlignSet;
    case eaAxisMinorWar:
      return &p.AxisMinorWarSet;
    case eaMinorSupport:
      return &p.MinorSupportSet;
    case eaAlliedMinorAlign:
      return &p.AlliedMinorAlignSet;
    case eaUSSRMinorWar:
      return &p.USSRMinorWarSet;
    case eaAlliedMinorWar:
      return &p.AlliedMinorWarSet;
    default:
      return nullptr;
  }
}

// The group of a minor country for the war actions: 0 Poland, Spain, Turkey
// and the Americas; 1 Belgium, Finland, Rumania, Sweden, Switzerland; 2 any
// other.
int MinorWarGroup(const Session& session, TCountryID Country) {
  // An unknown or missing country falls into group 2, which has the smallest values of each war
  // action.
  if (!session.countries || Country == kNoCountryID) return 2;
  const CountryState& cs = *session.countries;
  const TGovernedArea* area = cs.AllCountries.GetItem(Country);
  if (area == nullptr) return 2;
  using enum TNamedCountry;
  if (cs.Is(area, ncPoland) || cs.Is(area, ncSpain) || cs.Is(area, ncTurkey) || area->America) {
    return 0;
  }
  for (TNamedCountry nc : {ncBelgium, ncFinland, ncRumania, ncSweden, ncSwitzerland}) {
    if (cs.Is(area, nc)) return 1;
  }
  return 2;
}

// An action sent without a power carries kNoCountryID, which matches no major power here.
bool IsMajor(const Session& session, TCountryID Id, TMajorCountries mc) {
  if (!session.countries || Id == kNoCountryID) return false;
  const TMajorCountry* power = session.countries->Major(mc);
  return power != nullptr && power->ID == Id;
}

// Replaces the first %s only. The finished text is later handed to snprintf as an argument and not
// as the format, so a percent sign in a name does no harm there.
std::string FillAction(std::string_view Text, const std::string& Name) {
  std::string text(Text);
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Name);
  return text;
}

// While this holds, an arriving action is still noted, but it shows no report and opens no pools
// task.
bool GameClosing(const Session& session) {
  return session.control.FreeingGame || session.control.ProgramClosing;
}

}  // namespace

std::string_view USEntryActionText(TUSEntryAction Action) {
  return InTable(Action) ? Row(Action).Text : "";
}

// Three war actions are valued by the country's group, a Chinese city by its factories, and the
// rest by their table row. The result holds the chance part undecided: USSR war on Poland gives
// -25, two markers removed for sure and a third on a roll of 5 or less.
std::int32_t EntryActionChits(const Session& session, TUSEntryAction Action, TCountryID Country,
                              TSmallPoint Hex) {
  if (!InTable(Action)) return -2;
  switch (Action) {
    case eaChineseCity: {
      // Without this option a city is worth a flat 4. With it, a city with 3 factories is worth 2
      // + 3 = 5, and one without factories, or an off-map hex, is worth 2.
      if (!OptionOn(session, TOptionalRule::AddChineseCities)) return 4;
      if (!session.map || !TMap::LegalHex(Hex.x, Hex.y)) return 2;
      const TFactoryHex* factories = session.map->FFactoryList.Search(Hex.x, Hex.y);
      return 2 + (factories != nullptr ? factories->TotalFact() : 0);
    }
    case eaAxisMinorWar:
      // The index is the group from MinorWarGroup, so the three values must stay in the order 0,
      // 1, 2.
      return std::array{12, 8, 3}[MinorWarGroup(session, Country)];
    case eaUSSRMinorWar:
      return std::array{-25, -18, -9}[MinorWarGroup(session, Country)];
    case eaAlliedMinorWar:
      return std::array{-17, -12, -5}[MinorWarGroup(session, Country)];
    default:
      break;
  }
  // The phase is read at the moment of the call and the value is not sent along, so a conquest
  // must be applied in the same kind of phase in which it was sent. Without a game the full value
  // holds.
  const TKROVGame* game = session.Game();
  const bool reduced = game != nullptr && (game->Phase() == TPhase::pSurrender ||
                                           game->Phase() == TPhase::pFactoryDestruction);
  return reduced ? Row(Action).ReducedValue : Row(Action).Value;
}

TUSEntryTarget EntryActionPool(const Session& session, TUSEntryAction Action, TCountryID MajorPower,
                               TCountryID Country) {
  if (!InTable(Action)) return TUSEntryTarget::usetAll;
  // Siam is the one country whose alignment moves the Japan pool. Without country state the row's
  // own pool is used.
  if (Action == eaAxisMinorAlign && session.countries) {
    const TGovernedArea* area = session.countries->AllCountries.GetItem(Country);
    return session.countries->Is(area, TNamedCountry::ncSiam) ? TUSEntryTarget::usetJapan
                                                              : TUSEntryTarget::usetGermanyItaly;
  }
  // The declaring power chooses the pool: Japan its own, any other power, or none given, the pool
  // of Germany and Italy.
  if (Action == eaAxisMinorWar) {
    return IsMajor(session, MajorPower, TMajorCountries::mcJapan)
               ? TUSEntryTarget::usetJapan
               : TUSEntryTarget::usetGermanyItaly;
  }
  return Row(Action).Pool;
}

bool EntryActionCounts(const Session& session, TUSEntryAction Action, TCountryID Country) {
  if (!InTable(Action) || session.Game() == nullptr) return false;
  const TPoliticalState& p = Politics(session);
  // An action sent without a country is not found in a set, so it still counts.
  const auto noted = [&](const TCountrySet& set) {
    return Country != kNoCountryID && set.test(Country);
  };
  switch (Action) {
    // These count however often they happen; the two minor wars do so even though their countries
    // are noted.
    case eaChineseCity:
    case eaAxisMinorWar:
    case eaAlliedMinorWar:
    case eaJapanSS:
    case eaAxisSS:
    case eaAlliedSS:
      return true;
    case eaAxisMinorAlign:
      return !noted(p.AxisMinorAlignSet);
    case eaMinorSupport:
      return !noted(p.MinorSupportSet);
    case eaAlliedMinorAlign:
      return !noted(p.AlliedMinorAlignSet);
    case eaUSSRMinorWar:
      return !noted(p.USSRMinorWarSet);
    default:
      return !p.Taken(Action);
  }
}

std::int32_t USEntryPoolShortage(const Session& session, TUSEntryAction Action,
                                 TCountryID MajorPower, TCountryID Country) {
  if (!EntryActionCounts(session, Action, Country)) return 0;
  const TUSEntryTarget pool = EntryActionPool(session, Action, MajorPower, Country);
  // usetAll names no single pool whose markers could be compared, so it reports no shortage.
  if (pool == TUSEntryTarget::usetAll || !USEntryPoolNeeded(session, pool)) return 0;
  const TUSEntry* entry = USEntry(session);
  if (entry == nullptr) return 0;
  // The hex is passed as off-map, so a Chinese city is valued here without its factories.
  const std::int32_t b = std::abs(EntryActionChits(session, Action, Country, TSmallPoint{-1, -1}));
  const std::int32_t m = entry->EntryPool[static_cast<std::size_t>(pool)].Count();
  // (b + 9) / 10 is the sure markers plus the possible one, b / 10 the sure ones alone. For a
  // value of 35 these are 4 and 3: a pool of 4 gives 0, a pool of 3 gives 1 and a pool of 2 gives
  // 2.
  if (m < (b + 9) / 10) return m < b / 10 ? 2 : 1;
  return 0;
}

void SendUSEntryAction(Session& session, TUSEntryAction Action, TCountryID MajorPower,
                       TCountryID Country, TSmallPoint Hex) {
  // A new game's start already holds the actions its situation implies
  // (InitializePolitics, alike on every computer): the set-up of the
  // powers adds none.
  if (session.Game() == nullptr || session.control.CreatingNewGame || !IsMasterComputer(session)) {
    return;
  }
  if (!USEntryNeeded(session) || !EntryActionCounts(session, Action, Country)) return;
  // Held, or met in the effect of a record another computer sent, where no
  // record goes out: nothing is written until the hold ends, or the record
  // is applied (ProcessDelayedEntryActions, SendEntryActionsOfReceivedRecord).
  if ((DelayEntryActions(session) || session.GRL().ReceivedGRLDepth != 0) &&
      session.delayedEntryActions) {
    // Keeps only what happened, with no value and no roll; both are worked out once the action is
    // really sent. Appending keeps the order in which the actions occurred.
    session.delayedEntryActions->Items.push_back(
        {static_cast<std::uint8_t>(Action), MajorPower, Country, Hex});
    return;
  }
  // The chance marker's die is rolled here, before the records; the roll
  // travels in record 380 just ahead of the action.
  const std::int32_t value = EntryActionChits(session, Action, Country, Hex);
  const bool skipped = Action == eaUKInvaded && Politics(session).Taken(eaUKInvaded);
  // A roll is needed only when the value has units: 12 rolls for its 2, while a city worth 10
  // sends no roll. The receiver applies the same test and refuses an action whose expected roll is
  // absent.
  if (std::abs(value) % 10 >= 1 && !skipped) {
    // The name only labels the roll. The country goes first, then the city or port of the hex;
    // with neither it stays empty.
    std::string name;
    if (Country != kNoCountryID && session.countries) {
      if (const TGovernedArea* area = session.countries->AllCountries.GetItem(Country)) {
        name = area->Name();
      }
    } else if (session.map && TMap::LegalHex(Hex.x, Hex.y)) {
      name = session.map->GetCityPortNameProper(Hex.x, Hex.y);
    }
    const std::int32_t roll =
        RollD10(session, "US Entry Action: " + FillAction(USEntryActionText(Action), name));
    TRL_EARo rollRecord;
    // The receiver compares this number with the action record that follows, so that a roll cannot
    // serve another action.
    rollRecord.Byte1 = static_cast<std::uint8_t>(Action);
    rollRecord.Byte2 = static_cast<std::uint8_t>(roll);
    // Marks the record as the roll of an entry action; ApplyUSEntryActionRoll turns it away
    // without this.
    rollRecord.Bool1 = true;
    MakeGRLRecord(session, rollRecord, TGRLTransaction::Same, true);
  }
  // Carries what the action was and not how many markers it moves: each computer derives the count
  // from these fields and the roll.
  TRL_EACh record;
  record.Action = static_cast<std::uint8_t>(Action);
  record.MajPow = MajorPower;
  record.CNum = Country;
  record.ActionValue = Hex;
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

// This and the next three senders fill what they do not have with kNoCountryID and the hex {-1,
// -1}, which lies off the map and so names no city and finds no factories.
void USEntryAction(Session& session, TUSEntryAction Action) {
  SendUSEntryAction(session, Action, kNoCountryID, kNoCountryID, TSmallPoint{-1, -1});
}

void USEntryActionForCountry(Session& session, TUSEntryAction Action, TCountryID Country) {
  SendUSEntryAction(session, Action, kNoCountryID, Country, TSmallPoint{-1, -1});
}

// In EntryActionPool the power matters only for Axis war on a minor; other actions get the same
// pool without it.
void USEntryActionByMajor(Session& session, TUSEntryAction Action, TCountryID MajorPower,
                          TCountryID Country) {
  SendUSEntryAction(session, Action, MajorPower, Country, TSmallPoint{-1, -1});
}

// The hex gives a Chinese city its name and, with the matching option, its factory count.
void USEntryActionWithValue(Session& session, TUSEntryAction Action, TSmallPoint Hex) {
  SendUSEntryAction(session, Action, kNoCountryID, kNoCountryID, Hex);
}

void ApplyUSEntryActionRoll(Session& session, const TRL_EARo& record) {
  TUSEntry* entry = USEntry(session);
  if (entry == nullptr || !record.Bool1 || record.Byte1 >= kUSEntryActionCount ||
      record.Byte2 < 1 || record.Byte2 > 10) {
    session.Trace().Line("[UseGRL]: EARo carries no roll of an entry action");
    return;
  }
  // There is room for one roll: a second one overwrites the first if no action record came between
  // them.
  entry->PendingRoll = {true, record.Byte1, record.Byte2};
}

void ApplyUSEntryActionRecord(Session& session, const TRL_EACh& record) {
  TUSEntry* entry = USEntry(session);
  TKROVGame* game = session.Game();
  if (entry == nullptr || game == nullptr || record.Action >= kUSEntryActionCount) {
    session.Trace().Line("[UseGRL]: EACh names no entry action (" + std::to_string(record.Action) +
                         ")");
    return;
  }
  const auto action = static_cast<TUSEntryAction>(record.Action);
  const TUSEntryActionRoll roll = entry->PendingRoll;
  // Emptied before the returns below, so a roll left by a refused or repeated action cannot be
  // taken for that of a later one.
  entry->PendingRoll = {};
  TPoliticalState& p = Politics(session);
  // A second invasion of the United Kingdom changes nothing, and its roll is dropped with it.
  if (action == eaUKInvaded && p.Taken(eaUKInvaded)) return;

  const CountryState* cs = session.countries.get();
  const TGovernedArea* country = cs != nullptr && record.CNum != kNoCountryID
                                     ? cs->AllCountries.GetItem(record.CNum)
                                     : nullptr;
  const TSmallPoint hex = record.ActionValue;
  std::string name;
  if (country != nullptr) {
    name = country->Name();
  } else if (session.map && TMap::LegalHex(hex.x, hex.y)) {
    name = session.map->GetCityPortNameProper(hex.x, hex.y);
  }
  const std::string text = FillAction(USEntryActionText(action), name);

  const std::int32_t v = EntryActionChits(session, action, record.CNum, hex);
  // The sign is set aside here and comes back as the direction of the move. A value of -25 gives n
  // = 2 and c = 5; a roll of 4 then makes n = 3, a roll of 6 leaves it at 2.
  std::int32_t n = std::abs(v) / 10;
  const std::int32_t c = std::abs(v) % 10;
  const bool rolled = c >= 1;
  if (rolled && (!roll.Set || roll.Action != record.Action)) {
    // The sender rolls before it writes the action: without the roll the
    // record cannot be carried out alike everywhere.
    session.Trace().Line("[UseGRL]: EACh of action " + std::to_string(record.Action) +
                         " came without its die roll");
    return;
  }
  if (rolled && c >= roll.Roll) ++n;

  if (!GameClosing(session) && game->Phase() != TPhase::pSetup) {
    // Every computer works the report out alike, so each shows its own.
    char report[512];
    // After a failed roll on a value below 10, n is 0 and the report says 0 chits, so players
    // still see that the action took place.
    const char* verb = v < 0 ? "removed" : "added";
    const char* chits = n == 1 ? "chit" : "chits";
    if (rolled) {
      std::snprintf(report, sizeof report,
                    "US Entry Action: %s  %d US Entry %s %s (die roll = %d).", text.c_str(),
                    static_cast<int>(n), chits, verb, static_cast<int>(roll.Roll));
    } else {
      std::snprintf(report, sizeof report, "US Entry Action: %s  %d US Entry %s %s (no die roll).",
                    text.c_str(), static_cast<int>(n), chits, verb);
    }
    session.Messages().Show(platform::MessageKind::Information, "us_entry.action_report", report);
  }

  // The note, on every computer.
  switch (Row(action).Counted) {
    case TEntryCounting::Once:
      p.EntryActionTaken[record.Action] = true;
      break;
    case TEntryCounting::OncePerCountry:
    case TEntryCounting::CountryNoted:
      // Both kinds write the note alike; they differ only in whether EntryActionCounts asks for it
      // afterwards. An action without a country leaves no note.
      if (TCountrySet* set = NotedSet(p, action); set != nullptr && record.CNum != kNoCountryID) {
        set->set(record.CNum);
      }
      break;
    case TEntryCounting::ExtraMarker:
      entry->ExtraChitAction(EntryActionPool(session, action, record.MajPow, record.CNum));
      break;
    case TEntryCounting::Repeatable:
      break;
  }

  // With no marker to move there is no task. The sign of v, lost in n, tells the task whether
  // markers are removed.
  if (n > 0 && !GameClosing(session)) {
    const TUSEntryTarget pool = EntryActionPool(session, action, record.MajPow, record.CNum);
    OpenUSEntryActionTask(session, pool, n, v < 0);
  }
  EnableDoneConditionally(session);
}

}  // namespace veltrana
