/*
 * Runs the choices a player makes when declaring war, breaking pacts, aligning minor countries and
 * adding units to the force pool. The forms build their lists from the local major power, and a
 * click turns the selected row back into a country, pact or special action. Where a choice could
 * hinder United States entry, a question comes first; then the record or phase declaration is
 * made. The forms store no power of their own, so after a switch the lists and flag must be filled
 * again. A United States attempt on a major power other than Vichy France is settled by a die
 * roll.
 */
#include "countries/declare_war_forms.h"

#include <algorithm>
#include <string>

#include "countries/alignment_records.h"
#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/declare_war_phase.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_us_entry.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "standins/help.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TUSEntryAction;

TMajorCountry* LocalPower(Session& session) {
  TKROVGame* game = session.Game();
  return game != nullptr ? game->LocalMajorPower() : nullptr;
}

// Each argument replaces the first "%s" still in the text, so arguments must come in sentence
// order. Surplus arguments are dropped, and a "%s" without an argument stays as it is.
std::string FormFill(std::string format, std::initializer_list<std::string> args) {
  for (const std::string& arg : args) {
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) break;
    format.replace(at, 2, arg);
  }
  return format;
}

// The names of the set's countries, in id order, then sorted by name.
TCountryChoice SortedNames(Session& session, const TCountrySet& Set, bool Sort) {
  // A fresh choice starts with ItemIndex -1, so refilling a list through here also drops its
  // selection.
  TCountryChoice choice;
  session.countries->AllCountries.SetNameListInclude(choice.Names, Set);
  if (Sort) std::sort(choice.Names.begin(), choice.Names.end());
  return choice;
}

// Finds the country by the name in the selected row, not by its position, which is why the lists
// may be sorted freely. No selection (-1) or an index past the end gives null, and the callers
// must check for it.
TGovernedArea* Chosen(Session& session, const TCountryChoice& Choice) {
  if (Choice.ItemIndex < 0 || Choice.ItemIndex >= static_cast<std::int32_t>(Choice.Names.size())) {
    return nullptr;
  }
  return session.countries->AllCountries.FindData(
      Choice.Names[static_cast<std::size_t>(Choice.ItemIndex)]);
}

// The declarations of the phase, newest first: "%s declared war on %s.".
std::vector<std::string> DeclarationLines(Session& session) {
  std::vector<std::string> lines;
  const TPhaseDOW* phase = DeclareWarPhase(session);
  if (phase == nullptr) return lines;
  const std::vector<TWarDeclaration> all = phase->AllDeclarations();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const TGovernedArea* by = session.countries->AllCountries.GetItem(it->ByC);
    const TGovernedArea* on = session.countries->AllCountries.GetItem(it->OnC);
    // A declaration is left out of the list when either of its ids finds no country.
    if (by != nullptr && on != nullptr) {
      lines.push_back(FormFill("%s declared war on %s.", {by->Name(), on->Name()}));
    }
  }
  return lines;
}

// False means that nothing was recorded: either there is no declare war phase or the phase refused
// the declaration. Both ids are narrowed to one byte.
bool Declare(Session& session, const TMajorCountry& By, const TGovernedArea& On) {
  TPhaseDOW* phase = DeclareWarPhase(session);
  return phase != nullptr && phase->AddLocalDeclaration(static_cast<std::uint8_t>(By.ID),
                                                        static_cast<std::uint8_t>(On.ID));
}

// A shortage of 1 gives "may" and any other value gives "will". Zero would also read as "will", so
// the callers ask only when there is a shortage.
const char* MayOrWill(std::int32_t Shortage) { return Shortage == 1 ? "may" : "will"; }

}  // namespace

bool SeveralAwaitLocalDecision(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr || !session.countries) return false;
  // Powers that were skipped count along with those that still need to decide, so a power put
  // aside earlier can be switched to again.
  const TMajorCountrySet set =
      static_cast<TMajorCountrySet>(game->SkippedMajorPowers | game->NeedToDecideMajorPowers);
  int count = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
    if (power != nullptr && InMajorSet(set, power->Value) &&
        power->Player == game->LocalMajorPower()->Player) {
      ++count;
    }
  }
  // Two powers of the local player in the combined set give 2 and allow a switch; a single one
  // gives 1 and leaves nothing to switch to.
  return count > 1;
}

void SwitchDecidingMajorPower(Session& session) {
  TMajorCountry* local = LocalPower(session);
  if (local == nullptr) return;
  // The scope lasts until the function returns, so it covers the record made below. That record
  // names the power being put aside, which is why the local power is read before it is made.
  const TSendGRLScope quiet(session, false);
  TRL_SkpA record;
  record.MajPow = static_cast<std::uint8_t>(local->Value);
  MakeGRLRecord(session, record, TGRLTransaction::Zero, false);
}

// --- The shared buttons -------------------------------------------------------------

TDOWDialogButtons::TDOWDialogButtons(Session& session, int HelpEntry)
    : buttonsSession_(session), helpEntry_(HelpEntry) {
  const TKROVGame* game = session.Game();
  const auto* weather =
      game != nullptr ? static_cast<const TPhaseWeather*>(game->PhaseObject(TPhase::pWeather))
                      : nullptr;
  // Without a weather phase or a report the button stays enabled; only a report that is still open
  // disables it. Both button states are worked out once, when the dialog is built.
  WeatherButEnabled = weather == nullptr || weather->Report == nullptr || weather->Report->Closed();
  USEntryChitsVisible = session.view.entryPoolForm == nullptr;
  ShowFlag();
}

void TDOWDialogButtons::ShowFlag() {
  const TMajorCountry* local = LocalPower(buttonsSession_);
  Flag = local != nullptr ? local->Flag() : TFlagPicture{};
  FlagName = local != nullptr ? local->Name() : std::string();
}

void TDOWDialogButtons::WeatherButClick() {
  if (WeatherButEnabled) OpenWeatherReport(buttonsSession_);
}

void TDOWDialogButtons::USEntryChitsButClick() {
  if (USEntryChitsVisible) ViewEntryPoolsModal(buttonsSession_);
}

void TDOWDialogButtons::HelpButClick() {
  ShowHelpMessage(buttonsSession_, "DialogHelpTexts", helpEntry_);
}

// --- Dialog 11 ----------------------------------------------------------------------

TDOWMajorsForm::TDOWMajorsForm(Session& session)
    : TDOWDialogButtons(session, kDialogNumber), session_(session) {
  SkipBut = SeveralAwaitLocalDecision(session);
  WarDeclarationList = DeclarationLines(session);
  FillTargetList();
  FillPactsList();
  EnableDone(session, false);
}

std::string TDOWMajorsForm::Caption() const {
  return CurrCountryCaption(session_, "Declare War on Major Powers");
}

void TDOWMajorsForm::FillTargetList() {
  TMajorCountry* local = LocalPower(session_);
  TCountrySet set = local != nullptr ? local->CanDeclareWarOnSet(true, false) : TCountrySet{};
  // Countries this dialog has already declared war on are taken out here, so DidDOWSet must be
  // updated before the list is refilled.
  set &= ~DidDOWSet;
  DeclareWarList = SortedNames(session_, set, true);
}

void TDOWMajorsForm::FillPactsList() {
  // PactsList and PactsShown are emptied and filled in step: row n of the one is pact n of the
  // other. BreakPactButClick relies on this, so a pact must be added to both or to neither.
  PactsList = {};
  PactsShown.clear();
  const TMajorCountry* local = LocalPower(session_);
  const TNeutralityPactTable* pacts = session_.neutralityPacts.get();
  // The null checks stand in the loop condition, so without a local power or a pact table the loop
  // ends before Count is called and both lists stay empty.
  for (std::int32_t i = 0; local != nullptr && pacts != nullptr && i < pacts->Count(); ++i) {
    const TNeutralityPact* pact = pacts->GetItem(i);
    const TNeutralityPactCountry* own = pact != nullptr ? pact->PactCountry(local) : nullptr;
    // PactCountry gives the local power's own side of the pact; a null result means that the pact
    // is not listed for it.
    if (own == nullptr || !own->CanBreakPact(session_)) continue;
    PactsList.Names.push_back(
        FormFill("Break Pact with %s.", {pact->OtherCountry(local)->Name()}));
    PactsShown.push_back(pact);
  }
}

TGovernedArea* TDOWMajorsForm::SelectedTarget() const { return Chosen(session_, DeclareWarList); }

bool TDOWMajorsForm::DeclareWarEnabled() const {
  const TMajorCountry* local = LocalPower(session_);
  if (DeclareWarList.ItemIndex < 0 || local == nullptr) return false;
  const TPhaseDOW* phase = DeclareWarPhase(session_);
  // Only the United States is held back by a failed attempt this turn; any other power just needs
  // a selected row.
  return !(local->Value == MC::mcUnitedStates && phase != nullptr &&
           phase->Flags[TPhaseDOW::USDOWFailedThisTurn]);
}

std::string TDOWMajorsForm::ChanceText() const {
  const TMajorCountry* local = LocalPower(session_);
  const TGovernedArea* target = SelectedTarget();
  const TMajorCountry* major = target != nullptr ? target->AsMajorCountry() : nullptr;
  // Because DeclareWarEnabled is part of the test, the text also disappears once a United States
  // attempt has failed this turn. Vichy France is left out because war on it is declared without a
  // roll.
  if (local == nullptr || local->Value != MC::mcUnitedStates || !DeclareWarEnabled() ||
      major == nullptr || major->Value == MC::mcVichyFrance) {
    return {};
  }
  // The chance is counted in tenths, so a chance of 4 is shown as 40%.
  return "Chance of US successfully declaring war: " +
         std::to_string(USDeclarationChanceOn(session_, major->Value) * 10) + "%";
}

void TDOWMajorsForm::SkipButClick() {
  ModResult = 1;
  // The switch has to come before the refills and ShowFlag, since each of them reads the local
  // power anew and would otherwise show the power that was just put aside.
  SwitchDecidingMajorPower(session_);
  FillTargetList();
  FillPactsList();
  ShowFlag();
}

void TDOWMajorsForm::BreakPactButClick() {
  TMajorCountry* local = LocalPower(session_);
  if (local == nullptr || PactsList.ItemIndex < 0 ||
      PactsList.ItemIndex >= static_cast<std::int32_t>(PactsShown.size())) {
    return;
  }
  // The row is resolved before the question is asked, and the same pact is used for the texts and
  // for the break.
  const TNeutralityPact* pact = PactsShown[static_cast<std::size_t>(PactsList.ItemIndex)];
  const TMajorCountry* other = pact->OtherCountry(local);
  if (!AskNoYes(session_, "politics.break_pact",
                FormFill("Are you sure that %s wants to break its pact with %s?  If you click on "
                         "Yes, the decision cannot be undone.",
                         {local->Name(), other->Name()}))) {
    return;
  }
  pact->PactCountry(local)->BreakPact(session_);
  // Both lists are rebuilt from the game state after the break. PactsShown changes with them, so
  // row numbers from before no longer apply.
  FillPactsList();
  FillTargetList();
}

// Returns true when the declaration may go on, either because no warning applies or because the
// player answered Yes. The attacker and target pick an entry action, its pool shortage decides
// whether to ask, and the target decides which side the question names. For example, the
// Commonwealth on Italy gives eaCWItaly, and a shortage of 1 asks with "may" about Germany and
// Italy.
bool TDOWMajorsForm::AskUSWarning(const TMajorCountry& L, const TGovernedArea& C,
                                  const char* Subject, const char* Question) {
  const TPoliticalState& p = Politics(session_);
  const TMajorCountry* target = C.AsMajorCountry();
  if (target == nullptr) return true;
  TUSEntryAction action = eaNone;
  const MC on = target->Value;
  switch (L.Value) {
    case MC::mcCommonwealth:
      action = on == MC::mcItaly ? eaCWItaly : on == MC::mcJapan ? eaCWJapan : eaNone;
      break;
    case MC::mcFrance:
      action = on == MC::mcItaly ? eaFranceItaly : on == MC::mcJapan ? eaFranceJapan : eaNone;
      break;
    case MC::mcUSSR:
      action = on == MC::mcItaly   ? eaUSSRItaly
               : on == MC::mcJapan ? eaUSSRJapan
               : on == MC::mcGermany ? eaUSSRGermany
                                     : eaNone;
      break;
    default:
      break;
  }
  // Pairs without an entry action, such as the Commonwealth on Germany, pass without a question.
  if (action == eaNone) return true;
  const std::int32_t s = USEntryPoolShortage(session_, action, L.ID, C.ID);
  // Only shortages of 1 and 2 lead to a question; any other result lets the declaration go on.
  if (s != 1 && s != 2) return true;
  const auto ask = [&](const char* what) {
    if (AskNoYes(session_, "politics.us_declaration_warning",
                 FormFill(Question, {MayOrWill(s), what}))) {
      return true;
    }
    SetIdleCheckOn(session_);
    return false;
  };
  (void)Subject;
  // A side is asked about only while the United States can still declare war on it, because
  // otherwise there is nothing left to lose. The target belongs to one side at most, so at most
  // one question appears.
  if (!p.USCannotDeclareWarGermanyItaly && (on == MC::mcItaly || on == MC::mcGermany)) {
    if (!ask("Germany and Italy")) return false;
  }
  if (!p.USCannotDeclareWarJapan && on == MC::mcJapan) {
    if (!ask("Japan")) return false;
  }
  return true;
}

void TDOWMajorsForm::DeclareWarButClick() {
  TMajorCountry* L = LocalPower(session_);
  TGovernedArea* C = SelectedTarget();
  if (L == nullptr || C == nullptr || !DeclareWarEnabled()) return;
  const TPoliticalState& p = Politics(session_);
  // The warning concerns only Allied powers other than the United States itself, and is skipped
  // once the United States can declare war on neither side. A No ends the click before anything is
  // recorded.
  if (L->Side() == TSides::sdAllied && L->Value != MC::mcUnitedStates &&
      (!p.USCannotDeclareWarGermanyItaly || !p.USCannotDeclareWarJapan) &&
      !AskUSWarning(*L, *C, "declaration",
                    "This declaration of war %s stops the United States from being able to "
                    "declare war on %s.  Declare war anyway?")) {
    return;
  }
  if (!AskNoYes(session_, "politics.declare_war",
                FormFill("Are you sure that %s wants to declare war on %s?  If you click on Yes, "
                         "the decision cannot be undone.",
                         {L->Name(), C->Name()}))) {
    return;
  }
  const TMajorCountry* target = C->AsMajorCountry();
  // The plain path, without a roll: every power other than the United States, and the United
  // States against Vichy France or a target that is not a major power.
  if (L->Value != MC::mcUnitedStates || target == nullptr || target->Value == MC::mcVichyFrance) {
    WarDeclarationList.push_back(FormFill("%s declared war on %s.", {L->Name(), C->Name()}));
    Declare(session_, *L, *C);
    // The target is marked before the refill, so it drops out of the list at once.
    DidDOWSet.set(static_cast<std::size_t>(C->ID));
    FillTargetList();
    return;
  }
  // The United States' attempt: one roll decides, before its records.
  const CountryState& cs = *session_.countries;
  bool both = false;
  TMajorCountry* second = nullptr;
  if (target->Value != MC::mcJapan) {
    // Germany is paired with Italy, and any other target here with Germany. The second country is
    // offered only while the United States is still neutral towards it.
    second = cs.Major(target->Value == MC::mcGermany ? MC::mcItaly : MC::mcGermany);
    if (second != nullptr && L->GetRelations(second->ID) == TRelations::crNeutral) {
      both = AskNoYes(session_, "politics.us_declare_both", "Declare war on both Germany and Italy?");
    }
  }
  const auto attempt = [&](const TGovernedArea& on) {
    TRL_DOWA record;
    record.CNum = static_cast<std::uint8_t>(L->ID);
    record.CNum2 = static_cast<std::uint8_t>(on.ID);
    MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  };
  attempt(*C);
  if (both) attempt(*second);
  const std::string name = both ? std::string("Germany and Italy") : C->Name();
  // One chance, taken from the selected target, and one roll serve the whole attempt, even when
  // both countries are named in it.
  const std::int32_t chance = USDeclarationChanceOn(session_, target->Value);
  const std::int32_t modifier = [&] {
    const TUSEntryTarget side =
        target->Value == MC::mcJapan ? TUSEntryTarget::usetJapan : TUSEntryTarget::usetGermanyItaly;
    TPoliticalState& q = Politics(session_);
    // USDeclarationChance is called here for its side effect: it leaves the modifier sum in
    // USDOWModifier. The old value is kept and put back, so that reading the sum for the record
    // does not change the political state.
    const std::int32_t kept = q.USDOWModifier;
    USDeclarationChance(session_, target->Value, USEntryPoolTotal(session_, side, false),
                        USEntryPoolTotal(session_, side, true));
    const std::int32_t sum = q.USDOWModifier;
    q.USDOWModifier = kept;
    return sum;
  }();
  const std::int32_t roll = RollD10(session_, "United States war declaration attempt");
  {
    TRL_DOWR record;
    record.DieRoll = static_cast<std::uint8_t>(roll);
    record.Modifier = modifier;
    // A negative chance is raised to 0 first, because in one unsigned byte -1 would become 255.
    record.Chance = static_cast<std::uint8_t>(std::max(chance, 0));
    MakeGRLRecord(session_, record, TGRLTransaction::Zero, false);
  }
  // The attempt succeeds when the roll is not above the chance: with a chance of 4, a roll of 4
  // succeeds and a 5 fails. From a chance of 10 upwards it succeeds whatever the roll.
  if (chance < roll && chance < 10) {
    WarDeclarationList.push_back(FormFill("US failed in an attempt to declare war on %s.", {name}));
    const bool japan = target->Value == MC::mcJapan;
    // The removals are the pools dialog's task; its moves travel as records.
    RemoveEntryAndTensionChit(session_, japan);
    TRL_DOWN record;
    record.CNum = static_cast<std::uint8_t>(C->ID);
    MakeGRLRecord(session_, record, TGRLTransaction::Zero, false);
    return;
  }
  const auto total = [&](TUSEntryTarget side, bool tension) {
    return std::to_string(USEntryPoolTotal(session_, side, tension));
  };
  // The line gives entry and tension totals for both sides. They are read before the success
  // record is made, so they show the pools as they stood until then.
  WarDeclarationList.push_back(
      "US DOW on " + name + ".  Ge/It entry,tension = " +
      total(TUSEntryTarget::usetGermanyItaly, false) + "," +
      total(TUSEntryTarget::usetGermanyItaly, true) +
      "; Ja = " + total(TUSEntryTarget::usetJapan, false) + "," +
      total(TUSEntryTarget::usetJapan, true) + ".");
  MakeGRLRecord(session_, TRL_DOWY{}, TGRLTransaction::Zero, false);
  Declare(session_, *L, *C);
  DidDOWSet.set(static_cast<std::size_t>(C->ID));
  // The second country was covered by the same roll, so it is declared on and marked without
  // another one.
  if (both) {
    Declare(session_, *L, *second);
    DidDOWSet.set(static_cast<std::size_t>(second->ID));
  }
  FillTargetList();
}

// --- Dialog 12 ----------------------------------------------------------------------

TDOWMinorsForm::TDOWMinorsForm(Session& session)
    : TDOWDialogButtons(session, kDialogNumber), session_(session) {
  WarDeclarationList = DeclarationLines(session);
  SkipBut = SeveralAwaitLocalDecision(session);
  FillDecisionLists();
  EnableDone(session, false);
}

std::string TDOWMinorsForm::Caption() const {
  return CurrCountryCaption(session_, "Declare War on Minor Countries");
}

void TDOWMinorsForm::FillDecisionLists() {
  TMajorCountry* local = LocalPower(session_);
  DeclareWarList = SortedNames(
      session_, local != nullptr ? local->CanDeclareWarOnSet(false, true) : TCountrySet{}, true);
  SpecialList = {};
  SpecialDecisionsShown.clear();
  const TDeclareWarSpecialSet special = local != nullptr ? local->CanDeclareWarSpecialSet() : 0;
  // Each set bit adds one row, and SpecialDecisionsShown keeps the bit number behind it. With a
  // set of 20 (bits 2 and 4), the rows are "Close Burma Road" and "Add Polish Units" and the
  // numbers kept are 2 and 4. The limit of 5 must match the size of kSpecialTexts.
  for (std::uint8_t i = 0; i < 5; ++i) {
    if ((special & (1u << i)) == 0) continue;
    SpecialList.Names.emplace_back(kSpecialTexts[i]);
    SpecialDecisionsShown.push_back(i);
  }
}

void TDOWMinorsForm::ClearClick() {
  DeclareWarList.ItemIndex = -1;
  SpecialList.ItemIndex = -1;
}

void TDOWMinorsForm::DeclareWarButClick() {
  TMajorCountry* L = LocalPower(session_);
  TGovernedArea* C = Chosen(session_, DeclareWarList);
  if (L == nullptr || C == nullptr) return;
  const std::string N = C->Name();
  const TPhaseDOW* phase = DeclareWarPhase(session_);
  if (phase != nullptr) {
    // The list is not refilled after a declaration here, so the same country can be chosen twice.
    // This search of the phase's declarations catches the second attempt before any question is
    // asked.
    for (const TWarDeclaration& d : phase->AllDeclarations()) {
      if (d.ByC == L->ID && d.OnC == C->ID) {
        // A mend: the note asks nothing, so it is no yes/no question.
        ShowInformativeMessage(session_, "politics.already_declared",
                               FormFill("You already declared war on %s.", {N}));
        return;
      }
    }
  }
  const TPoliticalState& p = Politics(session_);
  if (L->Side() == TSides::sdAllied &&
      (!p.USCannotDeclareWarGermanyItaly || !p.USCannotDeclareWarJapan)) {
    const bool ussr = L->Value == MC::mcUSSR;
    const std::int32_t s =
        USEntryPoolShortage(session_, ussr ? eaUSSRMinorWar : eaAlliedMinorWar, L->ID, C->ID);
    // A minor country belongs to neither side, so unlike in the majors dialog both sides may be
    // asked about in turn. The first No ends the click with nothing declared.
    if (s != 0) {
      const auto ask = [&](const char* what) {
        if (AskNoYes(session_, "politics.us_declaration_warning",
                     FormFill("This declaration of war %s stops the United States from being "
                              "able to declare war on %s.  Declare war anyway?",
                              {MayOrWill(s), what}))) {
          return true;
        }
        SetIdleCheckOn(session_);
        return false;
      };
      if (!p.USCannotDeclareWarGermanyItaly && !ask("Germany and Italy")) return;
      if (!p.USCannotDeclareWarJapan && !ask("Japan")) return;
    }
  }
  if (!AskNoYes(session_, "politics.declare_war",
                FormFill("Are you sure that %s wants to declare war on %s?  If you click on Yes, "
                         "the decision cannot be undone.",
                         {L->Name(), N}))) {
    return;
  }
  // The line is added only when the phase accepted the declaration, so the list does not show a
  // war that was not recorded.
  if (Declare(session_, *L, *C)) {
    WarDeclarationList.push_back(FormFill("%s declared war on %s.", {L->Name(), N}));
  }
}

void TDOWMinorsForm::SpecialButClick() {
  TMajorCountry* L = LocalPower(session_);
  if (L == nullptr || SpecialList.ItemIndex < 0 ||
      SpecialList.ItemIndex >= static_cast<std::int32_t>(SpecialDecisionsShown.size())) {
    return;
  }
  // The row is turned back into its bit number, since the rows shown may skip some actions.
  const std::uint8_t index = SpecialDecisionsShown[static_cast<std::size_t>(SpecialList.ItemIndex)];
  if (index <= 1) {
    const TGovernedArea* claimed =
        session_.countries->Named(index == 0 ? TNamedCountry::ncFinland : TNamedCountry::ncRumania);
    const TMajorCountry* ussr = session_.countries->Major(MC::mcUSSR);
    // The shortage is worked out for the USSR as the claiming power. If either country is not
    // found it counts as 0, and the claim goes on without a question.
    const std::int32_t s = claimed == nullptr || ussr == nullptr
                               ? 0
                               : USEntryPoolShortage(session_, eaUSSRMinorWar, ussr->ID, claimed->ID);
    if (s != 0 && !Politics(session_).USCannotDeclareWarGermanyItaly &&
        !AskNoYes(session_, "politics.us_declaration_warning",
                  "This action may stop the United States from being able to declare war on "
                  "Germany and Italy.  Continue anyway?")) {
      // The game may have begun to close while the question was open, so the flag is checked after
      // the answer.
      if (!session_.control.ClosingGame) SetIdleCheckOn(session_);
      return;
    }
  }
  // The case numbers follow the order of kSpecialTexts, so a change to one needs the same change
  // to the other.
  switch (index) {
    case 0:
      MakeGRLRecord(session_, TRL_ClFi{}, TGRLTransaction::New, true);
      break;
    case 1:
      MakeGRLRecord(session_, TRL_ClRu{}, TGRLTransaction::New, true);
      break;
    case 2: {
      TRL_EA6a record;
      record.Bool1 = true;   // closed by military means
      record.Bool2 = false;  // not by political pressure
      MakeGRLRecord(session_, record, TGRLTransaction::New, true);
      break;
    }
    case 3:
      MakeGRLRecord(session_, TRL_OcPF{}, TGRLTransaction::New, true);
      break;
    case 4:
      AddPolishUnitsToForcePool(session_);
      break;
    default:
      break;
  }
  // Carrying out an action can change what is still allowed, so the lists are read again, except
  // when the game is closing.
  if (!session_.control.ClosingGame) FillDecisionLists();
}

void TDOWMinorsForm::SkipButClick() {
  ModResult = 1;
  SwitchDecidingMajorPower(session_);
  ClearClick();
  FillDecisionLists();
  ShowFlag();
  // The local power is read again because the switch may have changed it. If it is now Germany,
  // its pending Rumania questions are handled at once.
  const TMajorCountry* local = LocalPower(session_);
  if (local != nullptr && local->Value == MC::mcGermany) HandlePendingRumaniaQuestions(session_);
}

// --- Dialog 13 ----------------------------------------------------------------------

TDOWAlignForm::TDOWAlignForm(Session& session)
    : TDOWDialogButtons(session, kHelpEntry), session_(session) {
  SkipBut = SeveralAwaitLocalDecision(session);
  FillList();
}

std::string TDOWAlignForm::Caption() const {
  return CurrCountryCaption(session_, "Align Minor Countries");
}

void TDOWAlignForm::FillList() {
  // Tag has to be reset together with the new list, whose selection is -1; an old Tag would make
  // the first click on that row count as a second one.
  Tag = -1;
  const TMajorCountry* local = LocalPower(session_);
  AlignList = SortedNames(session_, local != nullptr ? local->CanAlignSet(true) : TCountrySet{},
                          false);
}

void TDOWAlignForm::AlignListClick(std::int32_t Index) {
  // Tag remembers the row of the last click, so clicking it again clears the selection. Clicking
  // row 2 sets both values to 2, and a second click sets both back to -1.
  if (Index == Tag) {
    AlignList.ItemIndex = -1;
    Tag = -1;
  } else {
    AlignList.ItemIndex = Index;
    Tag = Index;
  }
}

void TDOWAlignForm::ClearClick() {
  AlignList.ItemIndex = -1;
  Tag = -1;
}

bool TDOWAlignForm::AlignEnabled() const {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // AlignUsed is kept per major power, so one power's used alignment does not block another.
  // OKEnabled and ClearEnabled in the header follow from this result.
  return AlignList.ItemIndex >= 0 && local != nullptr &&
         !game->AlignUsed[static_cast<std::size_t>(local->Value)];
}

bool TDOWAlignForm::AlignButClick() {
  TMajorCountry* L = LocalPower(session_);
  TGovernedArea* C = Chosen(session_, AlignList);
  if (L == nullptr || C == nullptr || !AlignEnabled()) return false;
  if (L->Side() == TSides::sdAllied && L->Value != MC::mcUnitedStates) {
    const std::int32_t r = USEntryPoolShortage(session_, eaAlliedMinorAlign, L->ID, C->ID);
    const TPoliticalState& p = Politics(session_);
    const auto ask = [&](const char* what) {
      if (AskNoYes(session_, "politics.us_alignment_warning",
                   FormFill("This alignment %s stop the United States from being able to declare "
                            "war on %s.  Align anyway?",
                            {MayOrWill(r), what}))) {
        return true;
      }
      SetIdleCheckOn(session_);
      return false;
    };
    // Without a shortage no question is asked. Otherwise each side the United States can still
    // declare war on gets its own question, and a No returns before NoneAligned is changed.
    if (r != 0) {
      if (!p.USCannotDeclareWarGermanyItaly && !ask("Germany and Italy")) return false;
      if (!p.USCannotDeclareWarJapan && !ask("Japan")) return false;
    }
  }
  // Cleared before the record is made, so that FormDestroy no longer reports the power as done on
  // the grounds that nothing was aligned.
  NoneAligned = false;
  TRL_AMin record;
  record.CNum = static_cast<std::uint8_t>(L->ID);
  record.CNum2 = static_cast<std::uint8_t>(C->ID);
  record.CNum3 = static_cast<std::uint8_t>(C->ID);
  record.InDeclarationWalk = false;
  MakeGRLRecord(session_, record, TGRLTransaction::New, true);
  return true;
}

void TDOWAlignForm::SkipClick() {
  ModResult = 1;
  SwitchDecidingMajorPower(session_);
  FillList();
  ShowFlag();
}

void TDOWAlignForm::FormDestroy() {
  if (session_.control.FreeingGame || session_.Game() == nullptr) return;
  if (NoneAligned) MajorPowerDone(session_);
}

// --- Dialog 15 ----------------------------------------------------------------------

TAddMinorUnitsForm::TAddMinorUnitsForm(Session& session) : session_(session) {
  const TMajorCountry* local = LocalPower(session);
  TCountrySet set;
  const TCountryTable& all = session.countries->AllCountries;
  // The loop index is the country's id and also its bit in the set. Without a local power the loop
  // does not start and the list stays empty.
  for (std::int32_t id = 0; local != nullptr && id < all.Count(); ++id) {
    const TGovernedArea* area = all.GetItem(id);
    if (area != nullptr && local->CanAddToForcePool(*area)) set.set(static_cast<std::size_t>(id));
  }
  CountryList = SortedNames(session, set, true);
  // The first row is selected in advance, so OK works without a click. An empty list keeps -1, and
  // OKClick then does nothing.
  if (!CountryList.Names.empty()) CountryList.ItemIndex = 0;
}

std::string TAddMinorUnitsForm::Caption() const {
  const TMajorCountry* local = LocalPower(session_);
  return FormFill("Add Minor Country Units To Force Pool (%s)",
                  {local != nullptr ? local->Name() : std::string()});
}

void TAddMinorUnitsForm::OKClick() {
  const TMajorCountry* local = LocalPower(session_);
  const TGovernedArea* C = Chosen(session_, CountryList);
  if (local == nullptr || C == nullptr) return;
  AddToForcePool(session_, local->ID, C->ID);
}

void TAddMinorUnitsForm::HelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry);
}

}  // namespace veltrana
