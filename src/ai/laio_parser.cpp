/*
 * The text passes through ever narrower line tables: the raw lines, the stripped ones, then the
 * reduced ones left once the declarations are taken out. Rules and set-ups are ranges of reduced
 * lines, and ParseLines turns each rule's range into typed logical lines. A table of source places
 * is filled alongside the stripped and the reduced lines, so a message can name the file's own
 * line and column although text was dropped or joined. The steps pass data on only through the
 * current script, and every step after the read starts with StepReady. Refused lines are reported
 * through Say and do not make a step's result false.
 */
#include "ai/laio_parser.h"

#include <algorithm>
#include <optional>

#include "platform/file_store.h"

namespace veltrana {

namespace {

using AT = TLAIOAtomTypes;
using LT = TLAIOLineTypes;

// The variable type words, each with the type it makes.
struct TLAIOTypeWord {
  // Matched whole and by letter case, so "integer" does not find the "Integer" entry.
  std::string_view Word;
  AT Type;
};
constexpr std::array<TLAIOTypeWord, 12> kLAIOTypeWords{{{"Boolean", AT::rtBool},
                                                        {"Integer", AT::rtInt},
                                                        {"Hex", AT::rtHex},
                                                        {"Real", AT::rtReal},
                                                        {"String", AT::rtStr},
                                                        {"Set", AT::rtSet},
                                                        {"TUnit", AT::rtUnit},
                                                        {"TUnitList", AT::rtUnits},
                                                        {"TRegion", AT::rtRegion},
                                                        {"TRegionList", AT::rtRegions},
                                                        {"TLocation", AT::rtLocation},
                                                        {"TLocationList", AT::rtLocations}}};

// The texts at the end of a line that carry it on to the next: every
// operator text but ")" and "]", and ",".
constexpr std::array<std::string_view, 16> kLAIOContinuations{
    "AND", "OR", "NOT", "(", "[", "=", "<>", ">", "<", ">=", "<=", "+", "-", "*", "/", ","};

// Rests on the order of the enumeration: whatever stands at or before rtLocations counts as made
// by a declaration. A type added in that range is therefore removed when IdentifyVariables runs
// again.
bool IsVariableAtom(AT Type) {
  return static_cast<int>(Type) <= static_cast<int>(AT::rtLocations);
}
// The atoms FindRules makes; a rerun of that step removes these and leaves the variables.
bool IsLabelAtom(AT Type) {
  return Type == AT::rtRule || Type == AT::rtSetup;
}
// ParseLines adds strings but no atoms, so its call of RemoveMade has to keep every atom.
bool IsNoAtom(AT /*Type*/) {
  return false;
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than End.
bool EndsWithText(std::string_view Text, std::string_view End) {
  return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

// Looks at the bare end of the text, so it relies on StripLAIOScript having cut the trailing
// blanks: "a +" goes on, "a + " with a blank behind it would not.
bool LineGoesOn(std::string_view Text) {
  return std::any_of(kLAIOContinuations.begin(), kLAIOContinuations.end(),
                     [&](std::string_view token) { return EndsWithText(Text, token); });
}

// The file's lines: a line ends at LF, CR LF or CR; an end at the end of the
// file adds no empty line.
std::vector<std::string> SplitLines(const std::string& Bytes) {
  std::vector<std::string> lines;
  std::string line;
  // True while the current line holds at least one character not yet stored. Hence "a\n" gives one
  // line and an empty file none, while "a\n\nb" gives "a", an empty line and "b".
  bool open = false;
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    const char c = Bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before the next line is
      // gathered.
      line.clear();
      open = false;
      // Takes the LF of a CR LF pair together with its CR; otherwise each pair would add an empty
      // line and shift the line numbers in later messages.
      if (c == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

// A text of exactly kQuotedLength characters stays whole; a longer one is cut there and gets three
// dots on top of that length.
std::string Quoted(std::string_view Text) {
  if (Text.size() <= laio_texts::kQuotedLength) return std::string(Text);
  return std::string(Text.substr(0, laio_texts::kQuotedLength)) + "...";
}

std::string BaseName(const std::string& Path) {
  const std::size_t slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// A logical line: the text of one or more reduced lines joined by a blank,
// with the place in the file of each character.
struct TLogicalLine {
  // Text and Places keep the same length, one place for each character, so an offset found in the
  // text can be looked up directly.
  std::string Text;
  std::vector<TLAIOSourcePlace> Places;
  // The place just after the text's end.
  TLAIOSourcePlace End;
  TLAIOSourcePlace PlaceOf(std::size_t Offset) const {
    return Offset < Places.size() ? Places[Offset] : End;
  }
  // The joining blank gets a place of its own to keep the two in step: "a +" and "b" become "a +
  // b" with five places, and the offset of "b" leads to the second file line.
  void Append(const std::string& Line, const TLAIOSourceLine& Place) {
    if (!Text.empty() || !Places.empty()) {
      // The joining blank stands just after the previous line's end.
      Places.push_back(End);
      Text += ' ';
    }
    for (std::size_t i = 0; i < Line.size(); ++i) Places.push_back(Place.PlaceOf(i));
    Text += Line;
    End = Place.PlaceOf(Line.size());
  }
};

}  // namespace

// Without a separator Text stays whole even with Cut set. ParseLines builds on this: for a line of
// one word both the first word and the rest are the entire line.
bool SplitAtFirst(char Separator, std::string& Text, std::string& Head, bool Cut) {
  const std::size_t at = Text.find(Separator);
  if (at == std::string::npos) {
    Head = Text;
    return false;
  }
  Head = Text.substr(0, at);
  if (Cut) Text.erase(0, at + 1);
  return true;
}

// A message without a line number shows its text alone, or the file and the text when a file is
// set.
std::string TLAIOMessage::FullText() const {
  if (Line <= 0) return File.empty() ? Text : File + ": " + Text;
  return File + ", line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " +
         Text;
}

// Only a reference to the store is kept, so the store has to outlive the parser.
TLAIOParser::TLAIOParser(platform::FileStore& Files) : FFiles(Files) {}

// Only the quoted part is shortened, and the file is named without its folders. FFileName belongs
// to the current script, so Place must come from that script too.
void TLAIOParser::Say(std::string_view Text, std::string_view QuotedText, TLAIOSourcePlace Place) {
  TLAIOMessage message;
  message.Text = std::string(Text) + Quoted(QuotedText);
  message.File = BaseName(FFileName);
  message.Line = Place.Line;
  message.Column = Place.Column;
  FMessages.push_back(std::move(message));
}

// Emptying the messages first means that Messages() holds what the latest step said and nothing
// older.
bool TLAIOParser::StepReady() {
  FMessages.clear();
  if (FScript) return true;
  FMessages.push_back({std::string(laio_texts::kNoScript), {}, 0, 0});
  return false;
}

bool TLAIOParser::ReadLAIOScript(const std::string& FileName) {
  FMessages.clear();
  const std::optional<std::string> bytes = FFiles.Read(FileName);
  if (!bytes) {
    FMessages.push_back({"The script \"" + FileName + "\" could not be read.", {}, 0, 0});
    return false;
  }
  // Reached only once the bytes are in hand, so a failed read keeps the old script and its file
  // name together. The old script is destroyed here, and pointers taken from Script() earlier
  // become invalid.
  FScript = std::make_unique<TLAIOScript>();
  FFileName = FileName;
  FScript->OriginalScript = SplitLines(*bytes);
  return true;
}

bool TLAIOParser::StripLAIOScript() {
  if (!StepReady()) return false;
  TLAIOScript& s = *FScript;
  s.ScriptStrings.clear();
  s.ScriptPlaces.clear();
  for (std::size_t n = 0; n < s.OriginalScript.size(); ++n) {
    const std::string& line = s.OriginalScript[n];
    if (line.size() < 2) continue;
    // Tested on the untrimmed line, so "//" counts only in the first two columns.
    if (line.compare(0, 2, "//") == 0) continue;
    // Tabs become blanks, the blanks at both ends go and every run of blanks
    // becomes one; each character kept remembers its column.
    std::size_t first = 0;
    std::size_t last = line.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (first < last && blank(line[first])) ++first;
    while (last > first && blank(line[last - 1])) --last;
    std::string text;
    TLAIOSourceLine place;
    // Counted in the original lines, from 1, so dropped lines do not shift the numbers.
    place.Line = static_cast<std::int32_t>(n + 1);
    for (std::size_t i = first; i < last; ++i) {
      const bool isBlank = blank(line[i]);
      // Only the first blank of a run is kept, with its own column: "a", a blank, a tab, a blank
      // and "b" become "a b" with the columns 1, 2 and 5.
      if (isBlank && !text.empty() && text.back() == ' ') continue;
      text += isBlank ? ' ' : line[i];
      place.Columns.push_back(static_cast<std::int32_t>(i + 1));
    }
    // A line of two or more blanks stays as an empty text. Its single column lies just past the
    // line's end, so three blanks give column 4.
    if (place.Columns.empty()) place.Columns.push_back(static_cast<std::int32_t>(first + 1));
    s.ScriptStrings.push_back(std::move(text));
    s.ScriptPlaces.push_back(std::move(place));
  }
  return true;
}

bool TLAIOParser::IdentifyVariables() {
  if (!StepReady()) return false;
  TLAIOScript& s = *FScript;
  // What an earlier run made goes first.
  s.RemoveMade(TLAIOScript::TStringMaker::Variables, &IsVariableAtom);
  // Puts the pools back to the values the TLAIOScript constructor gives them; the two places have
  // to agree.
  s.LAIOBo.fill(true);
  s.LAIOIn.fill(0);
  s.LAIOHe.fill(kNoHex);
  s.LAIORe.fill(0.0);
  s.BoolCount = s.IntCount = s.HexCount = s.RealCount = 0;
  s.LAIOEn.Clear();
  s.LAIOSe.Clear();
  s.LAIOUn.clear();
  s.LAIOUns.Clear();
  s.LAIORg.Clear();
  s.LAIORgs.Clear();
  s.LAIOLo.Clear();
  s.LAIOLos.Clear();
  s.ReducedScriptStrings.clear();
  s.ReducedPlaces.clear();
  for (std::size_t n = 0; n < s.ScriptStrings.size(); ++n) {
    const std::string& line = s.ScriptStrings[n];
    const TLAIOSourceLine& place = s.ScriptPlaces[n];
    const std::size_t colon = line.find(':');
    // A line without a colon moves on unchanged with its place. One that is taken as a declaration
    // is used up here, even when its type word is unknown, so the later steps do not see it.
    if ((!line.empty() && line[0] == ' ') || colon == std::string::npos) {
      s.ReducedScriptStrings.push_back(line);
      s.ReducedPlaces.push_back(place);
      continue;
    }
    const std::string name = line.substr(0, colon);
    // The type word: after the colon less its first character, up to a blank.
    const std::size_t wordStart = std::min(colon + 2, line.size());
    // For "Foo: Integer" the colon is at 3 and the word starts at 5. The start is capped at the
    // line's length because substr throws beyond it, as "a:" would cause. With no blank after the
    // word, the count is larger than what is left and substr stops at the line's end.
    const std::string word = line.substr(wordStart, line.find(' ', wordStart) - wordStart);
    TLAIOAtom atom;
    // The number equals the position the atom will take in the list; RemoveMade renumbers the
    // atoms it keeps by the same rule.
    atom.Number = s.LAIOAt.Count();
    atom.Name = s.AddString(name, TLAIOScript::TStringMaker::Variables);
    // Takes the next slot of a fixed pool. A full pool gives a message and leaves the count alone,
    // and the variable then gets no atom.
    const auto pooled = [&](std::int32_t& count, std::string_view typeWord) {
      if (count >= kLAIOPoolSize) {
        Say(std::string(laio_texts::kPoolFull) + std::string(typeWord) + ": ", name,
            place.PlaceOf(0));
        return false;
      }
      // Pool slots are numbered from 1: the first Integer gets ListIndex 1. Units, in contrast,
      // count from 0.
      atom.ListIndex = ++count;
      return true;
    };
    bool made = true;
    const auto typeWord = std::find_if(kLAIOTypeWords.begin(), kLAIOTypeWords.end(),
                                       [&](const TLAIOTypeWord& w) { return w.Word == word; });
    const auto enumName = std::find(kLAIOEnumTypeNames.begin(), kLAIOEnumTypeNames.end(), word);
    if (typeWord != kLAIOTypeWords.end()) {
      atom.RType = typeWord->Type;
      switch (typeWord->Type) {
        case AT::rtBool:
          made = pooled(s.BoolCount, word);
          break;
        case AT::rtInt:
          made = pooled(s.IntCount, word);
          break;
        case AT::rtHex:
          made = pooled(s.HexCount, word);
          break;
        case AT::rtReal:
          made = pooled(s.RealCount, word);
          break;
        case AT::rtStr:
          // A String variable's value is itself a pool string, marked as made by this step so that
          // a rerun removes it along with the name.
          atom.ListIndex = s.AddString(" ", TLAIOScript::TStringMaker::Variables);
          break;
        case AT::rtSet:
          atom.ListIndex = s.LAIOSe.Add({});
          break;
        case AT::rtUnit:
          s.LAIOUn.push_back(nullptr);
          atom.ListIndex = static_cast<std::int32_t>(s.LAIOUn.size()) - 1;
          break;
        case AT::rtUnits:
          atom.ListIndex = s.LAIOUns.Add(nullptr);
          break;
        case AT::rtRegion:
          atom.ListIndex = s.LAIORg.Add({});
          break;
        case AT::rtRegions:
          atom.ListIndex = s.LAIORgs.Add(nullptr);
          break;
        case AT::rtLocation:
          atom.ListIndex = s.LAIOLo.Add({});
          break;
        case AT::rtLocations:
          atom.ListIndex = s.LAIOLos.Add(nullptr);
          break;
        default:
          break;
      }
    } else if (enumName != kLAIOEnumTypeNames.end()) {
      atom.RType = AT::rtEnum;
      TLAIOEnum value;
      // The position in the name table is cast to the enumeration value, so kLAIOEnumTypeNames and
      // TEnumTypes must keep the same order.
      value.EnumType = static_cast<TEnumTypes>(enumName - kLAIOEnumTypeNames.begin());
      atom.ListIndex = s.LAIOEn.Add(value);
    } else {
      // The name stays in the pool; no atom.
      Say(laio_texts::kUnknownType, word, place.PlaceOf(wordStart));
      made = false;
    }
    // Added only on success, so refused declarations leave no gap in the atom numbers.
    if (made) s.LAIOAt.Add(atom);
  }
  return true;
}

bool TLAIOParser::FindRules() {
  if (!StepReady()) return false;
  TLAIOScript& s = *FScript;
  s.RemoveMade(TLAIOScript::TStringMaker::Labels, &IsLabelAtom);
  s.LAIORu.Clear();
  s.LAIOSp.Clear();
  for (std::size_t i = 0; i < s.ReducedScriptStrings.size(); ++i) {
    const std::string& line = s.ReducedScriptStrings[i];
    TLAIOAtom atom;
    atom.Number = s.LAIOAt.Count();
    if (line.compare(0, 2, "R.") == 0) {
      // "R.Attack now" has its blank at 8, which gives the name "Attack". Without a blank the
      // search fails and the cap makes the rest of the line the name.
      const std::size_t end = std::min(line.find(' ', 2), line.size());
      atom.Name = s.AddString(line.substr(2, end - 2), TLAIOScript::TStringMaker::Labels);
      atom.RType = AT::rtRule;
      // Atom and rule point at each other: the atom holds the position the rule is about to take,
      // and the rule holds the atom's index.
      atom.ListIndex = s.LAIORu.Count();
      TLAIORule rule;
      rule.Atom = s.LAIOAt.Add(atom);
      rule.BeginLine = static_cast<std::int32_t>(i);
      s.LAIORu.Add(rule);
    } else if (line.compare(0, 1, "[") == 0) {
      // "[Setup " and the name, up to the first "]".
      const std::size_t end = std::min(line.find(']'), line.size());
      // The prefix is seven characters long: in "[Setup Base]" the bracket is at 11, so four
      // characters from 7 give "Base". A bracket at 7 or earlier gives an empty name.
      atom.Name = s.AddString(end > 7 ? line.substr(7, end - 7) : std::string(),
                              TLAIOScript::TStringMaker::Labels);
      atom.RType = AT::rtSetup;
      atom.ListIndex = s.LAIOSp.Count();
      TLAIOSetup setup;
      setup.Atom = s.LAIOAt.Add(atom);
      setup.BeginLine = static_cast<std::int32_t>(i);
      s.LAIOSp.Add(setup);
    }
  }
  return true;
}

// Ranges include both ends and begin with the header line. With rule headers at 0 and 5, a set-up
// at 8 and 9 as the last line, the rules get 0 to 4 and 5 to 7, and the set-up 8 to 9. This counts
// on the set-ups following the rules, and on FindRules storing both in line order.
bool TLAIOParser::SegmentRules() {
  if (!StepReady()) return false;
  TLAIOScript& s = *FScript;
  const std::int32_t lastLine = static_cast<std::int32_t>(s.ReducedScriptStrings.size()) - 1;
  std::vector<TLAIORule>& rules = s.LAIORu.Items();
  std::vector<TLAIOSetup>& setups = s.LAIOSp.Items();
  for (std::size_t r = 0; r < rules.size(); ++r) {
    if (r + 1 < rules.size()) {
      rules[r].EndLine = rules[r + 1].BeginLine - 1;
    } else {
      rules[r].EndLine = setups.empty() ? lastLine : setups.front().BeginLine - 1;
    }
  }
  for (std::size_t i = 0; i < setups.size(); ++i) {
    setups[i].EndLine = i + 1 < setups.size() ? setups[i + 1].BeginLine - 1 : lastLine;
  }
  return true;
}

bool TLAIOParser::ParseLines() {
  if (!StepReady()) return false;
  TLAIOScript& s = *FScript;
  s.LAIOLg.Clear();
  s.LAIORuCall.Clear();
  s.LAIOFuCall.Clear();
  s.LAIOPrCall.Clear();
  s.LAIOAs.Clear();
  s.LAIORt.Clear();
  s.LAIOCo.Clear();
  s.LAIOAc.Clear();
  s.LAIOPr.Clear();
  s.LAIOFu.Clear();
  s.OperCount = 0;
  // The expressions of an earlier run go too.
  s.LAIOEx.Clear();
  // Removing the expression texts can move the names and String values in the pool; RemoveMade
  // corrects the indexes that point to them.
  s.RemoveMade(TLAIOScript::TStringMaker::Expressions, &IsNoAtom);
  const auto newExpression = [&s](const std::string& text) {
    TLAIOExpression expression;
    expression.Raw = s.AddString(text, TLAIOScript::TStringMaker::Expressions);
    return s.LAIOEx.Add(expression);
  };
  // The value's meaning depends on the type: for an assignment or a return it is what Add gave for
  // that table, for a rule call the index of the rule called.
  const auto addLine = [&s](LT type, std::int32_t value) { s.LAIOLg.Add({type, value}); };
  const std::int32_t lastLine = static_cast<std::int32_t>(s.ReducedScriptStrings.size()) - 1;
  for (TLAIORule& rule : s.LAIORu.Items()) {
    rule.BeginLg = s.LAIOLg.Count();
    // Remembers what the previous logical line was, which decides whether a THEN or ELSE part may
    // follow. Starting afresh for each rule keeps a condition from reaching into the next one.
    LT state = LT::llinNone;
    // Capped because EndLine dates from the last SegmentRules, and the reduced lines may have
    // become fewer since.
    const std::int32_t endLine = std::min(rule.EndLine, lastLine);
    std::int32_t i = rule.BeginLine + 1;
    while (i <= endLine && i >= 0) {
      // a. The logical line, with the lines it goes on to.
      TLogicalLine logical;
      const auto at = [](std::int32_t n) { return static_cast<std::size_t>(n); };
      logical.Append(s.ReducedScriptStrings[at(i)], s.ReducedPlaces[at(i)]);
      std::int32_t last = i;
      // The whole joined text is tested again after each addition, so a chain can span many lines.
      // It stops at the rule's end, so a trailing operator there cannot pull in the next header.
      while (LineGoesOn(logical.Text) && last < endLine) {
        ++last;
        logical.Append(s.ReducedScriptStrings[at(last)], s.ReducedPlaces[at(last)]);
      }
      const std::string& text = logical.Text;
      if (state == LT::llinConditional || state == LT::llinElseConditional) {
        // b. The THEN part of the condition before.
        s.LAIOCo.back().CThen = newExpression(text);
        addLine(LT::llinThen, s.LAIOCo.Count());
        state = LT::llinThen;
      } else {
        // c. The first word decides.
        std::string rest = text;
        std::string first;
        SplitAtFirst(' ', rest, first, true);
        // The rest is a tail of the text, so the difference in length is its offset: for "IF a
        // THEN" that is 9 - 6 = 3. For a line of one word it is 0.
        const std::size_t restAt = text.size() - rest.size();
        std::string restHead;
        std::string restCopy = rest;
        SplitAtFirst(' ', restCopy, restHead, false);
        std::string callee;
        // Taken from the rest, which serves two forms: "Attack(a,b)" has no blank, so the rest is
        // the whole line, and "Return Attack(a)" leaves "Attack(a)". Both give the callee
        // "Attack".
        std::string beforeBracket = rest;
        SplitAtFirst('(', beforeBracket, callee, false);
        const bool calleeBlank = callee.find(' ') != std::string::npos;
        std::int32_t ruleIndex = -1;
        std::int32_t funcIndex = -1;
        std::int32_t procIndex = -1;
        if (first == "IF") {
          if (!EndsWithText(rest, "THEN")) {
            Say(laio_texts::kIfWithoutThen, rest, logical.PlaceOf(restAt));
          } else {
            TLAIOConditional condition;
            condition.CondT = LT::llinConditional;
            // Cuts the blank and "THEN", five characters: "a > b THEN" leaves "a > b". A rest of
            // just "THEN" is shorter than that and gives an empty condition.
            condition.Cond = newExpression(rest.substr(0, rest.size() >= 5 ? rest.size() - 5 : 0));
            addLine(LT::llinConditional, s.LAIOCo.Add(condition));
            state = LT::llinConditional;
          }
        } else if (first == "ELSE") {
          // An accepted ELSE changes the state, so a second ELSE for the same condition is
          // refused.
          if (state != LT::llinThen) {
            Say(laio_texts::kElseWithoutThen, rest, logical.PlaceOf(restAt));
          } else {
            s.LAIOCo.back().CElse = newExpression(rest);
            addLine(LT::llinElse, s.LAIOCo.Count());
            state = LT::llinElse;
          }
        } else if (first == "Return") {
          // The narrowest reading is tried first: a rule, a function, then an expression. In
          // "Return a + f(x)" the callee is "a + f"; its blank rules out a name, so the text
          // becomes an expression.
          TLAIOReturn ret;
          if (rest.empty()) {
            ret.RetType = TLAIOReturnTypes::lretNone;
            ret.ListIndex = -1;
          } else if (!calleeBlank && s.LAIORu.Search(callee, ruleIndex)) {
            ret.RetType = TLAIOReturnTypes::lretRule;
            ret.ListIndex = ruleIndex;
          } else if (!calleeBlank && s.LAIOFu.Search(callee, funcIndex)) {
            ret.RetType = TLAIOReturnTypes::lretFunction;
            ret.ListIndex = funcIndex;
          } else {
            ret.RetType = TLAIOReturnTypes::lretExpression;
            ret.ListIndex = newExpression(rest);
          }
          addLine(LT::llinReturn, s.LAIORt.Add(ret));
          state = LT::llinReturn;
        } else if (restHead == "=") {
          // The first atom of that name is taken, so of two declarations with one name the earlier
          // counts.
          std::int32_t variable = -1;
          for (int a = 0; a < s.LAIOAt.Count(); ++a) {
            if (s.AtomName(a) == first) {
              variable = a;
              break;
            }
          }
          if (variable < 0) {
            Say(laio_texts::kUnknownAssignment, first, logical.PlaceOf(0));
            state = LT::llinNone;
          } else {
            TLAIOAssignment assignment;
            assignment.LHSide = variable;
            // The stored text still begins with the equals sign: "x = a + b" gives "= a + b".
            assignment.RHSide = newExpression(rest);
            addLine(LT::llinAssignment, s.LAIOAs.Add(assignment));
            state = LT::llinAssignment;
          }
        } else if (!calleeBlank && s.LAIORu.Search(callee, ruleIndex)) {
          addLine(LT::llinRule, ruleIndex);
          state = LT::llinRule;
        } else if (!calleeBlank && s.LAIOFu.Search(callee, funcIndex)) {
          addLine(LT::llinFunction, funcIndex);
          state = LT::llinFunction;
        } else if (!calleeBlank && s.LAIOPr.Search(callee, procIndex)) {
          addLine(LT::llinProcedure, procIndex);
          state = LT::llinProcedure;
        } else {
          // Quotes the line without its first word, and the column points at the second word; a
          // line of one word is quoted whole.
          Say(laio_texts::kNotParsed, rest, logical.PlaceOf(restAt));
        }
      }
      // d. On after the logical line's last line.
      i = last + 1;
    }
    // The range includes both ends, so a rule that gave no lines has an EndLg one below its
    // BeginLg.
    rule.EndLg = s.LAIOLg.Count() - 1;
  }
  return true;
}

// Going through StepReady still empties the messages and reports that no script was read.
bool TLAIOParser::ParseExpressions() {
  return StepReady();
}

bool TLAIOParser::ParseSetups() {
  return StepReady();
}

}  // namespace veltrana
