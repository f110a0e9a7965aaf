#pragma once
// Messages and questions that the rules put to the player. Every call names a
// stable id beside its text: the text is what the player reads, the id is what
// tests and logs match, so a reworded text breaks nothing.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {
class TDiceForm;
class TDropOffForm;
class TSelectUnitsForm;
class TNavalAbortQueueSelForm;
class TBidForm;
class TIncludeNotionalForm;
class TAirTransportLandForm;
class TUnitDlg;
class TSectionForm;
}  // namespace veltrana

namespace veltrana::platform {

enum class MessageKind {
  Information,  // "Informative Message"
  Error,        // "Error Message"
  Warning,      // "Warning Message"
  Simple,       // "Informational Message"
};

enum class YesNoCancel { Yes, No, Cancel };

class Messages {
 public:
  virtual ~Messages() = default;

  // A modal box with an OK button: true when closed by OK or a key, false by
  // the window's close box.
  virtual bool Show(MessageKind kind, std::string_view id, std::string_view text) = 0;

  // The air-to-air results message ("Air-to-air Combat Die Roll Effects"):
  // its lines, acknowledged once by OK or a key. Shown as an information box
  // with the id "air_combat.results" where no form of its own is given.
  virtual void ShowAirCombatResults(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    Show(MessageKind::Information, "air_combat.results", text);
  }
  // A modal yes/no question; true when the player answers Yes.
  virtual bool AskYesNo(std::string_view id, std::string_view text) = 0;

  // A modal yes/no/cancel question.
  virtual YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) = 0;

  // The same question in three lines, left-justified (the question before
  // leaving a game, which names the file it would overwrite).
  virtual YesNoCancel AskYesNoCancelLines(std::string_view id,
                                          const std::array<std::string, 3>& lines) = 0;

  // The two forms that ask without holding the program: each is shown on top
  // of the others but not modally, and calls back once when the player
  // answers (Yes true) or acknowledges. Whoever opens one runs the message
  // loop until the call comes (ui/questions.h).
  virtual void OpenYesNoForm(std::string_view id, std::string_view question,
                             std::function<void(bool yes)> answered) = 0;
  virtual void OpenDecisionForm(std::string_view id, std::string_view text,
                                std::function<void()> acknowledged) = 0;

  // The list dialog: a caption, a prompt over the list and its items.
  struct ListRequest {
    std::string caption;
    std::string prompt;
    std::vector<std::string> items;
    // Without a Cancel button the player has to choose an item.
    bool canCancel = true;
    // The item chosen when the list opens; -1 for none.
    int itemIndex = 0;
  };
  // A modal list to choose one item from; the index chosen, or none when
  // the player cancels.
  virtual std::optional<int> ChooseFromList(std::string_view id, const ListRequest& request) = 0;
  // A list whose caption is its prompt too.
  std::optional<int> ChooseFromList(std::string_view id, std::string_view title,
                                    const std::vector<std::string>& items) {
    return ChooseFromList(id, ListRequest{std::string(title), std::string(title), items, true});
  }

  // A modal list to choose any number of items from, some chosen already:
  // the indices chosen when the player presses OK (in list order), none
  // when the player cancels.
  struct MultiListRequest {
    std::string caption;
    std::string prompt;
    std::vector<std::string> items;
    std::vector<bool> chosen;  // per item, chosen when the list opens
    // OK takes at most this many items (-1: any number).
    int maxChosen = -1;
    // Without a Cancel button the list always ends with OK.
    bool canCancel = true;
  };
  virtual std::optional<std::vector<int>> ChooseManyFromList(std::string_view id,
                                                             const MultiListRequest& request) = 0;

  // The number dialog: a number within
  // request.low..request.high, preset with request.value; none when the
  // player cancels.
  struct NumberRequest {
    std::string caption;
    std::string prompt;
    int low = 0;
    int high = 0;
    int value = 0;
    bool canCancel = true;
    bool stayOnTop = false;
    int helpContext = 0;
  };
  virtual std::optional<int> AskNumber(std::string_view id, const NumberRequest& request) = 0;

  // The string dialog: one line of text, preset with request.text when
  // request.useDefault. The answer holds the field's text whichever button
  // closed it, and whether OK closed it. Without a view of its own the
  // dialog is cancelled untouched.
  struct StringRequest {
    std::string caption;
    std::string prompt;
    std::string text;
    bool useDefault = false;
    bool canCancel = true;
    int helpContext = 0;
  };
  struct StringAnswer {
    bool ok = false;
    std::string field;
  };
  virtual StringAnswer AskString(std::string_view /*id*/, const StringRequest& request) {
    return {false, request.useDefault ? request.text : std::string()};
  }

  // The dice form, shown modally on its model: the view hands the number
  // field's edits, OK and the close box to the model, which keeps the roll.
  virtual void ShowDiceForm(TDiceForm& form) = 0;

  // The drop-off window of a naval move, shown modally on its model until
  // its OK or Cancel closes it.
  virtual void ShowDropOffForm(TDropOffForm& form) = 0;

  // The "Choose Sea Section Box" window of a move into a sea area, shown
  // modally on its prepared model until its OK (or an allowed Cancel or
  // close box) closes it.
  virtual void ShowSectionForm(TSectionForm& form) = 0;

  // The "Select Units" window of a pick-up on the map, shown modally on its
  // model until its OK or Cancel closes it.
  virtual void ShowSelectUnitsForm(TSelectUnitsForm& form) = 0;

  // "Select units from Naval Abort Queue", shown on its model until OK
  // closes it (a close is refused while the model says so).
  virtual void ShowNavalAbortQueueForm(TNavalAbortQueueSelForm& form) = 0;

  // The question of the notional phase, shown modally on its model until
  // Yes or No closes it.
  virtual void ShowIncludeNotionalForm(TIncludeNotionalForm& form) = 0;

  // The air transport's landing question, shown modally on its model until
  // one of its answers or the close box ("Do Not Land") closes it.
  virtual void ShowAirTransportLandForm(TAirTransportLandForm& form) = 0;

  // The unit selection dialog (ui/unit_dialog.h), shown modally on its form
  // until OK or Cancel closes it.
  virtual void ShowUnitDialog(TUnitDlg& form) = 0;

  // The bidding for the major-power groups, shown modally on its model
  // until the bidding ends (true) or the player closes it (false).
  virtual bool ShowBidForm(TBidForm& form) = 0;
};

}  // namespace veltrana::platform
