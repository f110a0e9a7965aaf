/*
 * Builds the rows of the US entry actions dialog and runs it modally. The constructor fills the
 * grid once from the action rules and the political state, so the rows do not follow later
 * changes. ShowUSEntryActionsModal puts the form on the session, opens the dialog and waits until
 * OKButClick sets the closed flag. The pools and options buttons open other dialogs and then call
 * FormShow again to refresh the form.
 */
#include "countries/us_entry_action_form.h"

#include <memory>

#include "countries/entry_pool_form.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_options_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "game/message_pump.h"

namespace veltrana {

namespace {

using enum TUSEntryAction;

// The descriptions that differ from the actions' message texts.
std::string_view ActionDescription(TUSEntryAction Action) {
  switch (Action) {
    case eaChineseCity:
      return "Japan occupies Chinese city.";
    case eaUSSRConquered:
      return "Axis conqueres USSR.";
    case eaGibraltar:
      return "Axis conquers Gibraltar.";
    case eaSingapore:
      return "Axis conquers Singapore.";
    case eaSuez:
      return "Axis conquers Suez.";
    case eaMinorSupport:
      return "Allies support attacked minor.";
    case eaAlliedMinorAlign:
      return "Allies align minor country.";
    case eaAxisSS:
      return "Germany or Italy executes a search and seizure.";
    default:
      return USEntryActionText(Action);
  }
}

// Replaces the first "%s" with First and the next with Second, stopping when none is left. The
// search restarts at the beginning each time, so First must not itself contain "%s".
std::string Filled(std::string_view Format, std::string_view First, std::string_view Second = {}) {
  std::string text(Format);
  for (std::string_view value : {First, Second}) {
    const std::size_t at = text.find("%s");
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
  }
  return text;
}

// The three groups of minor countries whose values differ, as the rows of
// the declarations on minor countries name them.
struct TMinorGroupRow {
  const char* AxisName;
  const char* AlliedName;
  std::int32_t Axis;
  std::int32_t USSR;
  std::int32_t Allied;
};
// The numbers are shown as they stand in the Die column: the first group reads 12 for an Axis
// declaration, -25 for the USSR and -17 for the other Allies.
constexpr std::array<TMinorGroupRow, 3> kMinorGroups{{
    {"Poland, Spain, Turkey, or Americas", "Poland, Spain, Turkey, or any American country", 12,
     -25, -17},
    {"Belgium, Finland, Rumania, Sweden, or Switzerland",
     "Belgium, Finland, Rumania, Sweden, or Switzerland", 8, -18, -12},
    {"other minor country or Vichy France", "other minor country or Vichy France", 3, -9, -5},
}};

}  // namespace

TUSEntryActionForm::TUSEntryActionForm(Session& session) : FSession(session) {
  // Without a game there is no political state to ask, and no action is marked done.
  const TPoliticalState* politics = session.Game() != nullptr ? &Politics(session) : nullptr;
  for (int a = 0; a < kUSEntryActionCount; ++a) {
    const auto action = static_cast<TUSEntryAction>(a);
    const std::string number = std::to_string(a + 1);
    const std::string done = politics != nullptr && politics->Taken(action) ? " - Done" : "";
    // Rows of one action share its number and its " - Done" mark, both captured from the current
    // pass of the loop.
    const auto add = [&](std::string Die, std::string Description, TUSEntryTarget Target) {
      Rows.push_back({number, std::move(Die), std::move(Description) + done,
                      std::string(USEntryTargetText(Target))});
    };
    const std::string_view text = ActionDescription(action);
    switch (action) {
      case eaChineseCity:
        add("2..4", std::string(text), TUSEntryTarget::usetJapan);
        break;
      case eaAxisMinorAlign:
        add("3", Filled("Axis aligns minor country (%s).", "Siam"), TUSEntryTarget::usetJapan);
        add("3", Filled("Axis aligns minor country (%s).", "not Siam"),
            TUSEntryTarget::usetGermanyItaly);
        break;
      // Two actors times three groups give six rows, Japan's three first, each actor's rows aimed
      // at its own pool.
      case eaAxisMinorWar:
        for (const auto& [actor, target] :
             {std::pair{"Japan", TUSEntryTarget::usetJapan},
              std::pair{"Germany or Italy", TUSEntryTarget::usetGermanyItaly}}) {
          for (const TMinorGroupRow& g : kMinorGroups) {
            add(std::to_string(g.Axis), Filled("%s declares war on %s.", actor, g.AxisName),
                target);
          }
        }
        break;
      case eaUSSRMinorWar:
      case eaAlliedMinorWar:
        for (const TMinorGroupRow& g : kMinorGroups) {
          const bool ussr = action == eaUSSRMinorWar;
          add(std::to_string(ussr ? g.USSR : g.Allied),
              Filled(ussr ? "USSR declares war on %s." : "France, CW, or US declares war on %s.",
                     g.AlliedName),
              TUSEntryTarget::usetGermanyItaly);
        }
        break;
      default:
        // No country or hex is concerned in a plain listing, so the rules get kNoCountryID and the
        // hex (-1, -1).
        add(std::to_string(EntryActionChits(session, action, kNoCountryID, TSmallPoint{-1, -1})),
            std::string(text), EntryActionPool(session, action, kNoCountryID, kNoCountryID));
        break;
    }
  }
}

// Also runs after a dialog opened from here returns, so the selection goes back to the first row
// and both button states are worked out afresh.
void TUSEntryActionForm::FormShow() {
  SelectedRow = 1;
  PoolsButtonVisible = EntryPoolForm(FSession) == nullptr;
  OptionsButtonVisible = USEntryOptionsForm(FSession) == nullptr;
  Notify();
}

// Only sets the flag and notifies; the form leaves the session when the waiting
// ShowUSEntryActionsModal returns.
void TUSEntryActionForm::OKButClick() {
  FClosed = true;
  Notify();
}

void TUSEntryActionForm::PoolsButClick() {
  ViewEntryPoolsModal(FSession);
  FormShow();
}

void TUSEntryActionForm::OptionsButClick() {
  OpenUSEntryOptions(FSession, false);
  FormShow();
}

void TUSEntryActionForm::HelpButClick() {
  ShowHelpMessage(FSession, "DialogHelpTexts", kDialogNumber);
}

TUSEntryActionForm* USEntryActionForm(Session& session) {
  return session.view.usEntryActionForm.get();
}

void ShowUSEntryActionsModal(Session& session) {
  // The local shared pointer keeps the old form alive after the session lets go of it, so
  // OKButClick can still end that form's wait.
  if (auto old = session.view.usEntryActionForm) {
    session.view.usEntryActionForm.reset();
    old->OKButClick();
  }
  // This pointer keeps the form, and the flag being waited on, alive even if another call replaces
  // the form on the session meanwhile.
  auto form = std::make_shared<TUSEntryActionForm>(session);
  session.view.usEntryActionForm = form;
  form->FormShow();
  struct TForgetActionForm {
    Session& s;
    const TUSEntryActionForm* f;
    ~TForgetActionForm() {
      // Clears the session's pointer only if it still names this form; a newer dialog that took
      // its place is left alone. Being a destructor, it also runs when an exception leaves the
      // function.
      if (s.view.usEntryActionForm.get() == f) s.view.usEntryActionForm.reset();
    }
  } forget{session, form.get()};
  OpenGameDialog(session, TUSEntryActionForm::kDialogNumber);
  WaitUntilSet(form->ClosedFlag(), true);
}

}  // namespace veltrana
