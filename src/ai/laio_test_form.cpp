/*
 * Drives a developer's form that takes one AI script through the parser step by step. Each button
 * handler runs one parser step, builds a text listing from the script the parser holds, and passes
 * it to Finish, which adds the parser's messages, fills a memo and tells the window. All handlers
 * share the one parser, so a step works on what earlier steps left there. The handlers fill the
 * left and right memos in turn, so a step's listing stands beside that of the step before it.
 */
#include "ai/laio_test_form.h"

#include <memory>
#include <optional>

#include "game/session.h"
#include "platform/files.h"
#include "game/questions.h"

namespace veltrana {

namespace {

// The most messages one box lists; the memo lists them all.
constexpr std::size_t kMessagesInBox = 20;

constexpr std::string_view kScriptHeading = "**** Script ****";
constexpr std::string_view kVariablesHeading = "**** Variables ****";

}  // namespace

// The position in this table is the DirectoryIndex that DirectoryOf looks up, so entries must stay
// in the order of the radio group. Each folder text begins with a backslash because it is joined
// directly to "\Data".
const std::array<TTestLAIOScriptsForm::TScriptFolder, 16> TTestLAIOScriptsForm::kScriptFolders{{
    {"Grand Strategist", "\\AIO\\Grand Strategist\\"},
    {"Commander in Chief", "\\AIO\\Commander in Chief\\"},
    {"Joint Chiefs of Staff", "\\AIO\\Joint Chiefs of Staff\\"},
    {"Manufacturing Council", "\\AIO\\Manufacturing Council\\"},
    {"Foreign Liaison", "\\AIO\\Foreign Liaison\\"},
    {"Air Marshal", "\\AIO\\Air Marshal\\"},
    {"Admiralty", "\\AIO\\Admiralty\\"},
    {"Field Marshals", "\\AIO\\Field Marshals\\"},
    {"Germany", "\\AIO\\Strategic Plans\\Germany"},
    {"Italy", "\\AIO\\Strategic Plans\\Italy"},
    {"Japan", "\\AIO\\Strategic Plans\\Japan"},
    {"China", "\\AIO\\Strategic Plans\\China"},
    {"Commonwealth", "\\AIO\\Strategic Plans\\Commonwealth"},
    {"France", "\\AIO\\Strategic Plans\\France"},
    {"United States", "\\AIO\\Strategic Plans\\USA"},
    {"USSR", "\\AIO\\Strategic Plans\\USSR"},
}};

// The position of a caption is the number ButtonClick switches on, so both must change together.
// The doubled ampersand shows as a single one in a Windows caption, where a lone one would mark a
// shortcut key.
const std::array<std::string_view, 8> TTestLAIOScriptsForm::kButtonCaptions{
    "Read in a Script",   "Remove Comments",     "Identify Variables", "Find Rules && Labels",
    "Segment into Rules", "Parse Logical Lines", "Parse Expressions",  "Parse Setups"};

// The session is held by reference and must outlive the form.
TTestLAIOScriptsForm::TTestLAIOScriptsForm(Session& session)
    : FileNameLab("File name: "), FSession(session), FParser(session.Files()) {}

TTestLAIOScriptsForm::~TTestLAIOScriptsForm() = default;

std::string TTestLAIOScriptsForm::DirectoryOf(int Index) const {
  // The scripts are data the program ships: under its data folder.
  const auto& folder = kScriptFolders.at(static_cast<std::size_t>(Index));
  // An index outside 0 to 15 never gets here: at() throws, and a negative one becomes a huge
  // unsigned number in the cast and throws too.
  return platform::NativePath(FSession.Program().ProgramFolder() + "\\Data" +
                              std::string(folder.Folder));
}

void TTestLAIOScriptsForm::ButtonClick(int Button) {
  switch (Button) {
    case 0:
      ReadLAIOScriptButClick();
      break;
    case 1:
      StripLAIOScriptButClick();
      break;
    case 2:
      IdentifyVariablesButClick();
      break;
    case 3:
      FindRulesButClick();
      break;
    case 4:
      SegmentRulesButClick();
      break;
    case 5:
      ParseLinesButClick();
      break;
    case 6:
      ParseExpressionsButClick();
      break;
    case 7:
      ParseSetupsButClick();
      break;
    default:
      break;
  }
}

// Listing is empty when the step failed, and the memo then holds the messages alone, or nothing if
// there are none. The old memo text is replaced in every case.
void TTestLAIOScriptsForm::Finish(std::vector<std::string>& Memo,
                                  std::vector<std::string> Listing) {
  const std::vector<TLAIOMessage>& messages = FParser.Messages();
  if (!messages.empty()) {
    // The blank line only separates messages from a listing above them; without a listing the
    // heading comes first.
    if (!Listing.empty()) Listing.emplace_back();
    Listing.emplace_back("**** Messages ****");
    Listing.emplace_back();
    std::string box;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const std::string text = messages[i].FullText();
      Listing.push_back(text);
      // The line break goes before each text but the first, so the box does not end in an empty
      // line. With 25 messages the box shows 20 and then "... and 5 more."
      if (i < kMessagesInBox) box += (box.empty() ? "" : "\n") + text;
    }
    if (messages.size() > kMessagesInBox) {
      box += "\n... and " + std::to_string(messages.size() - kMessagesInBox) + " more.";
    }
    Memo = std::move(Listing);
    // The window is told before the box is put up, so the full list is already in the memo when
    // the short one appears.
    if (Changed) Changed();
    ShowSimpleMessage(FSession, laio_form_ids::kMessages, box);
    return;
  }
  Memo = std::move(Listing);
  if (Changed) Changed();
}

// Index is the place in the atom list, while the number printed is the atom's own Number. An
// Integer atom numbered 3 and named Max gives "3: Max, Integer". The parser must hold a script,
// since the pointer is used unchecked.
std::string TTestLAIOScriptsForm::AtomLine(int Index) const {
  const TLAIOScript& s = *FParser.Script();
  const TLAIOAtom& atom = *s.LAIOAt.GetItemData(Index);
  return std::to_string(atom.Number) + ": " + s.AtomName(Index) + ", " +
         std::string(AtomTypeName(atom.RType));
}

std::string TTestLAIOScriptsForm::LabelLine(int Index) const {
  const TLAIOScript& s = *FParser.Script();
  return std::to_string(s.LAIOAt.GetItemData(Index)->Number) + ": " + s.AtomName(Index);
}

// Rule and setup names are atoms too, but they are left out here because the callers list them
// under their own headings. If labels are the only atoms, the heading still appears with nothing
// below it.
void TTestLAIOScriptsForm::VariableLines(std::vector<std::string>& Lines) const {
  const TLAIOScript& s = *FParser.Script();
  if (s.LAIOAt.Empty()) return;
  Lines.emplace_back(kVariablesHeading);
  Lines.emplace_back();
  for (int i = 0; i < s.LAIOAt.Count(); ++i) {
    const TLAIOAtomTypes type = s.LAIOAt.GetItemData(i)->RType;
    if (type != TLAIOAtomTypes::rtRule && type != TLAIOAtomTypes::rtSetup)
      Lines.push_back(AtomLine(i));
  }
  Lines.emplace_back();
}

void TTestLAIOScriptsForm::ReadLAIOScriptButClick() {
  // Set before the dialog opens, so the folder is updated even when the user cancels.
  LAIODirectory = DirectoryOf(DirectoryIndex);
  platform::Shell::FileDialogRequest request;
  request.title = kOpenTitle;
  request.folder = LAIODirectory;
  request.defaultExtension = kOpenExtension;
  request.filter = kOpenFilter;
  const std::optional<std::string> chosen = FSession.Shell().ChooseFile(request);
  // A cancel reads nothing.
  if (!chosen || chosen->empty()) return;
  ReadScript(*chosen);
}

// On failure at least one message must be there, as the first one is shown without a check.
void TTestLAIOScriptsForm::ReadScript(const std::string& FileName) {
  if (!FParser.ReadLAIOScript(FileName)) {
    // The current script and its listing stay.
    ShowSimpleMessage(FSession, laio_form_ids::kMessages, FParser.Messages().front().FullText());
    return;
  }
  // The label changes before Finish runs, so that the one Changed call there covers both label and
  // memo.
  FileNameLab = "File name: " + FileName;
  std::vector<std::string> listing{std::string(kScriptHeading), {}};
  for (const std::string& line : FParser.Script()->OriginalScript) listing.push_back(line);
  Finish(LeftMemo, std::move(listing));
}

void TTestLAIOScriptsForm::StripLAIOScriptButClick() {
  std::vector<std::string> listing;
  if (FParser.StripLAIOScript()) {
    listing = {std::string(kScriptHeading), {}};
    for (const std::string& line : FParser.Script()->ScriptStrings) listing.push_back(line);
  }
  Finish(RightMemo, std::move(listing));
}

void TTestLAIOScriptsForm::IdentifyVariablesButClick() {
  std::vector<std::string> listing;
  if (FParser.IdentifyVariables()) {
    const TLAIOScript& s = *FParser.Script();
    if (!s.LAIOAt.Empty()) {
      listing = {std::string(kVariablesHeading), {}};
      for (int i = 0; i < s.LAIOAt.Count(); ++i) listing.push_back(AtomLine(i));
      listing.emplace_back();
    }
    listing.emplace_back(kScriptHeading);
    listing.emplace_back();
    for (const std::string& line : s.ReducedScriptStrings) listing.push_back(line);
  }
  Finish(LeftMemo, std::move(listing));
}

void TTestLAIOScriptsForm::FindRulesButClick() {
  std::vector<std::string> listing;
  if (FParser.FindRules()) {
    const TLAIOScript& s = *FParser.Script();
    VariableLines(listing);
    for (const auto& [type, heading] :
         {std::pair{TLAIOAtomTypes::rtRule, "**** Rule Labels ****"},
          std::pair{TLAIOAtomTypes::rtSetup, "**** Setup Labels ****"}}) {
      // The rule or setup list decides whether the section appears, but its lines come from the
      // atom list, filtered by type.
      const bool any = type == TLAIOAtomTypes::rtRule ? !s.LAIORu.Empty() : !s.LAIOSp.Empty();
      if (!any) continue;
      listing.emplace_back(heading);
      listing.emplace_back();
      for (int i = 0; i < s.LAIOAt.Count(); ++i) {
        if (s.LAIOAt.GetItemData(i)->RType == type) listing.push_back(LabelLine(i));
      }
      listing.emplace_back();
    }
    listing.emplace_back(kScriptHeading);
    listing.emplace_back();
    for (const std::string& line : s.ReducedScriptStrings) listing.push_back(line);
  }
  Finish(RightMemo, std::move(listing));
}

void TTestLAIOScriptsForm::SegmentRulesButClick() {
  std::vector<std::string> listing;
  if (FParser.SegmentRules()) {
    const TLAIOScript& s = *FParser.Script();
    VariableLines(listing);
    const auto linesOf = [&](std::int32_t begin, std::int32_t end) {
      for (std::int32_t n = begin + 1; n <= end; ++n) {
        if (n >= 0 && n < static_cast<std::int32_t>(s.ReducedScriptStrings.size())) {
          listing.push_back(s.ReducedScriptStrings[static_cast<std::size_t>(n)]);
        }
      }
    };
    listing.emplace_back();
    listing.emplace_back("**** Rules ****");
    listing.emplace_back();
    for (int r = 0; r < s.LAIORu.Count(); ++r) {
      const TLAIORule& rule = *s.LAIORu.GetItemData(r);
      listing.push_back("** Rule: " + s.AtomName(rule.Atom));
      linesOf(rule.BeginLine, rule.EndLine);
      listing.emplace_back();
    }
    listing.emplace_back();
    listing.emplace_back("**** Setups ****");
    listing.emplace_back();
    for (int i = 0; i < s.LAIOSp.Count(); ++i) {
      const TLAIOSetup& setup = *s.LAIOSp.GetItemData(i);
      listing.push_back("** Setup: " + s.AtomName(setup.Atom));
      linesOf(setup.BeginLine, setup.EndLine);
      listing.emplace_back();
    }
  }
  Finish(LeftMemo, std::move(listing));
}

void TTestLAIOScriptsForm::ParseLinesButClick() {
  std::vector<std::string> listing;
  if (FParser.ParseLines()) listing = {"**** Logical Lines ****", {}};
  Finish(RightMemo, std::move(listing));
}

void TTestLAIOScriptsForm::ParseExpressionsButClick() {
  std::vector<std::string> listing;
  if (FParser.ParseExpressions()) listing = {"**** Expressions ****", {}};
  Finish(LeftMemo, std::move(listing));
}

void TTestLAIOScriptsForm::ParseSetupsButClick() {
  std::vector<std::string> listing;
  if (FParser.ParseSetups()) listing = {"**** Setup Details ****", {}};
  Finish(RightMemo, std::move(listing));
}

// Drops the parser's script but not the form object, which the session's view holds through a
// shared pointer.
void TTestLAIOScriptsForm::FormDestroy() {
  FClosed = true;
  FParser.Free();
}

void ALAIOScrpitsTestExecute(Session& session) {
  if (session.Game() == nullptr) return;
  // A form the view already holds is shown again with its memos and script; a new one is made only
  // when there is none.
  if (!session.view.laioScriptsForm) {
    session.view.laioScriptsForm = std::make_shared<TTestLAIOScriptsForm>(session);
  }
  session.Shell().ShowGameDialog(TTestLAIOScriptsForm::kDialogNumber);
}

}  // namespace veltrana
