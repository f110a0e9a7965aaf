#pragma once
// The reader of AI scripts: it reads a script file into the current script
// (ai/laio_script.h) in separate steps, each run by its own button of the
// script test form, in this order: ReadLAIOScript, StripLAIOScript,
// IdentifyVariables, FindRules, SegmentRules, ParseLines; ParseExpressions
// and ParseSetups do nothing yet. The steps do not check that the earlier
// ones have run: each works on what the current script holds. A line a
// step cannot accept gives a message, naming the file, the line of the file
// and the column where the offending text starts, and the step goes on with
// the next line. A step run again replaces what it made before.
//
// The grammar, as the steps accept it:
//   comment        a line that begins with "//" (a line of one character
//                  is dropped too)
//   declaration    a name, ":", one blank and a type word: one of the
//                  twelve variable type words or the 26 enumeration type
//                  names (any line with ":")
//   rule header    "R." and the rule's name, then a blank and more text
//   set-up header  "[Setup " and the name, then "]"
//   condition      "IF", a blank, the condition, a blank and "THEN"; the
//                  next logical line is its THEN part
//   ELSE part      "ELSE", a blank and its text, right after a THEN part
//   return         "Return", a blank and an expression or a rule's name
//                  with its bracketed arguments
//   assignment     a variable's name, a blank, "=", a blank, the expression
//   call           a rule's name right followed by "(" and its arguments,
//                  with no blank anywhere in the line
// A line that ends with an operator (but ")" and "]") or "," goes on on the
// next line; the test looks at the end of the text alone, so a name that
// ends in such letters ("BRAND") goes on too. "Return" alone is an
// expression return of the text "Return"; an assignment written without
// blanks is a call; "ELSE IF" after a THEN part is an ELSE part whose text
// begins with "IF".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/laio_script.h"

namespace veltrana {

namespace platform {
class FileStore;
}

// A message of a step: its text and where the offending text starts (line
// and column from 1; 0 where it names no line).
struct TLAIOMessage {
  std::string Text;
  std::string File;
  std::int32_t Line = 0;
  std::int32_t Column = 0;
  // "<file>, line <n>, column <c>: <text>".
  std::string FullText() const;
  friend bool operator==(const TLAIOMessage&, const TLAIOMessage&) = default;
};

namespace laio_texts {
inline constexpr std::string_view kUnknownType = "Unknown local variable type: ";
inline constexpr std::string_view kIfWithoutThen = "IF statement without a terminating THEN: ";
inline constexpr std::string_view kElseWithoutThen =
    "ELSE statement found without preceding THEN: ";
inline constexpr std::string_view kUnknownAssignment = "Unknown assignment name: ";
inline constexpr std::string_view kNotParsed = "This line could not be parsed: ";
inline constexpr std::string_view kPoolFull = "More than 2000 variables of the type ";
inline constexpr std::string_view kNoScript =
    "No script has been read: press \"Read in a Script\" first.";
// The text of a line quoted in a message is cut after this many characters.
inline constexpr std::size_t kQuotedLength = 120;
}  // namespace laio_texts

// Splits Text at the first Separator: Head is what stands before it (the
// whole text when there is none, and the result is false); with Cut set,
// Text loses the head and the separator.
bool SplitAtFirst(char Separator, std::string& Text, std::string& Head, bool Cut);

class TLAIOParser {
 public:
  explicit TLAIOParser(platform::FileStore& Files);

  // The current script, null before the first read.
  TLAIOScript* Script() { return FScript.get(); }
  const TLAIOScript* Script() const { return FScript.get(); }
  // The file the current script was read from.
  const std::string& FileName() const { return FFileName; }
  // What the last step said.
  const std::vector<TLAIOMessage>& Messages() const { return FMessages; }

  // Reads the file, line by line, into a new current script. A file that
  // cannot be read gives a message naming it and leaves the current script
  // as it was: false.
  bool ReadLAIOScript(const std::string& FileName);
  // Each false, with a message, when no script has been read.
  bool StripLAIOScript();
  bool IdentifyVariables();
  bool FindRules();
  bool SegmentRules();
  bool ParseLines();
  bool ParseExpressions();
  bool ParseSetups();

  // Frees the current script.
  void Free() { FScript.reset(); }

 private:
  bool StepReady();
  void Say(std::string_view Text, std::string_view Quoted, TLAIOSourcePlace Place);

  platform::FileStore& FFiles;
  std::unique_ptr<TLAIOScript> FScript;
  std::string FFileName;
  std::vector<TLAIOMessage> FMessages;
};

}  // namespace veltrana
