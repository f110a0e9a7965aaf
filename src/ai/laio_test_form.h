#pragma once
// The AI script test form ("Process a LAIO Script") without its window: a
// developer's form that runs the steps of the script reader one button at a
// time on a script file and lists what each step made in two memos. The main
// window opens it from "Test LAIO Scripts" on the Debug menu while a game is
// loaded; it is made on first use and kept until it closes or the game's
// dialogs are closed.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/laio_parser.h"

namespace veltrana {

class Session;

class TTestLAIOScriptsForm {
 public:
  static constexpr int kDialogNumber = 1701;
  static constexpr const char* kCaption = "Process a LAIO Script";
  static constexpr const char* kDirectoriesCaption = "LAIO Script Directories";
  static constexpr const char* kOpenTitle = "Restore Saved Map View";
  static constexpr const char* kOpenFilter = "LAIO Script|*.Txt|Any|*.*";
  static constexpr const char* kOpenExtension = "TXT";

  // The script folders of the radio group: caption and folder under the
  // program's data folder.
  struct TScriptFolder {
    std::string_view Caption;
    std::string_view Folder;
  };
  static const std::array<TScriptFolder, 16> kScriptFolders;
  // The eight buttons' captions, in their column's order.
  static const std::array<std::string_view, 8> kButtonCaptions;

  // FormCreate: the second folder chosen, the label "File name: ".
  explicit TTestLAIOScriptsForm(Session& session);
  ~TTestLAIOScriptsForm();
  TTestLAIOScriptsForm(const TTestLAIOScriptsForm&) = delete;
  TTestLAIOScriptsForm& operator=(const TTestLAIOScriptsForm&) = delete;

  int DirectoryIndex = 1;
  std::string FileNameLab;
  // The folder of the chosen item, under the program's folder.
  std::string LAIODirectory;
  std::vector<std::string> LeftMemo;
  std::vector<std::string> RightMemo;

  // The eight buttons. "Read in a Script" asks for the file in the chosen
  // folder; a cancel reads nothing.
  void ReadLAIOScriptButClick();
  void StripLAIOScriptButClick();
  void IdentifyVariablesButClick();
  void FindRulesButClick();
  void SegmentRulesButClick();
  void ParseLinesButClick();
  void ParseExpressionsButClick();
  void ParseSetupsButClick();
  // The button of that column position (0 to 7).
  void ButtonClick(int Button);
  // Reads the file as "Read in a Script" does once the dialog chose it.
  void ReadScript(const std::string& FileName);

  // The folder the dialog starts in for item Index.
  std::string DirectoryOf(int Index) const;

  // FormDestroy: the current script goes.
  void FormDestroy();
  bool Closed() const { return FClosed; }

  TLAIOParser& Parser() { return FParser; }
  // Told after every change of the memos or the label.
  std::function<void()> Changed;

 private:
  // The listing of a step, with the step's messages after it (and shown in
  // one box).
  void Finish(std::vector<std::string>& Memo, std::vector<std::string> Listing);
  void VariableLines(std::vector<std::string>& Lines) const;
  std::string AtomLine(int Index) const;
  std::string LabelLine(int Index) const;

  Session& FSession;
  TLAIOParser FParser;
  bool FClosed = false;
};

namespace laio_form_ids {
inline constexpr std::string_view kMessages = "laio.messages";
}

// "Test LAIO Scripts": opens the form (made on first use) while a game is
// loaded.
void ALAIOScrpitsTestExecute(Session& session);

}  // namespace veltrana
