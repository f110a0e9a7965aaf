// The AI script reader's steps: the edge cases of its grammar, kept as the
// grammar has them, and a table of broken scripts, each read through every
// step with the messages it gives and where they point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/laio_parser.h"
#include "support/scripted_platform.h"

namespace veltrana::testing {
namespace laio_parser_test {

using AT = TLAIOAtomTypes;
using LT = TLAIOLineTypes;

class LAIOParserTest : public ::testing::Test {
 protected:
  // Reads the text as "/scripts/Test.txt" and runs every step: the
  // messages of them all.
  std::vector<TLAIOMessage> Parse(const std::string& text) {
    files.files["/scripts/Test.txt"] = text;
    std::vector<TLAIOMessage> messages;
    // Messages() holds what the latest step gave, so it is copied after each one; reading it once
    // at the end would lose the earlier steps' messages.
    const auto keep = [&] {
      messages.insert(messages.end(), parser.Messages().begin(), parser.Messages().end());
    };
    EXPECT_TRUE(parser.ReadLAIOScript("/scripts/Test.txt"));
    keep();
    // The order matters, since each step works on what the former left. A step returns true even
    // when it has complaints about the script, so broken scripts pass through here as well.
    for (bool (TLAIOParser::*step)() :
         {&TLAIOParser::StripLAIOScript, &TLAIOParser::IdentifyVariables, &TLAIOParser::FindRules,
          &TLAIOParser::SegmentRules, &TLAIOParser::ParseLines, &TLAIOParser::ParseExpressions,
          &TLAIOParser::ParseSetups}) {
      EXPECT_TRUE((parser.*step)());
      keep();
    }
    return messages;
  }
  // Valid only after a successful read: before that the parser's script is null.
  TLAIOScript& script() { return *parser.Script(); }
  // An expression's Raw is an index into the string pool LAIOSt. The checked at() turns a wrong
  // index into an exception.
  std::string Expression(std::int32_t index) {
    return script().LAIOSt.at(static_cast<std::size_t>(script().LAIOEx.GetItem(index).Raw));
  }
  // Messages name the file without its folder. Lines and columns count from 1, unlike the line
  // indexes kept in the script, which count from 0.
  static TLAIOMessage Message(std::string text, std::int32_t line, std::int32_t column) {
    return {std::move(text), "Test.txt", line, column};
  }

  // Declared before the parser because members are built in this order and the parser is
  // constructed from it.
  ScriptedFiles files;
  TLAIOParser parser{files};
};

TEST_F(LAIOParserTest, CommentsAndOneCharacterLinesAreDroppedAndBlanksMadeSingle) {
  Parse("x\n// a comment\n\tab   cd  // kept\t\n  \t\n");
  EXPECT_EQ(script().OriginalScript.size(), 4U);
  // The comment line and the lone x are gone, while a comment after other text stays. The line of
  // blanks has three characters, so it is kept and becomes empty.
  EXPECT_EQ(script().ScriptStrings, (std::vector<std::string>{"ab cd // kept", ""}));
}

TEST_F(LAIOParserTest, ADeclarationTakesTheWordAfterTheColonLessItsFirstCharacter) {
  const auto messages = Parse("x: Integer\ng: TTerrainTypes\ny:Integer\nz: Integer more\n");
  EXPECT_EQ(messages,
            (std::vector<TLAIOMessage>{Message("Unknown local variable type: nteger", 3, 4)}));
  const TLAIOScript& s = script();
  // x, g and z become atoms and the refused y does not, so z is atom 2.
  ASSERT_EQ(s.LAIOAt.Count(), 3);
  EXPECT_EQ(s.LAIOAt.GetItem(0).RType, AT::rtInt);
  // ListIndex counts within the type and starts at 1 for integers: x has 1 and z has 2. For an
  // enum it is an index into LAIOEn.
  EXPECT_EQ(s.LAIOAt.GetItem(0).ListIndex, 1);
  EXPECT_EQ(s.LAIOAt.GetItem(1).RType, AT::rtEnum);
  EXPECT_EQ(s.LAIOEn.GetItem(s.LAIOAt.GetItem(1).ListIndex).EnumType, TEnumTypes::etTerrainTypes);
  EXPECT_EQ(s.AtomName(2), "z");
  EXPECT_EQ(s.LAIOAt.GetItem(2).ListIndex, 2);
  EXPECT_EQ(s.IntCount, 2);
  // The refused declaration's name stays in the string pool.
  EXPECT_EQ(s.LAIOSt, (std::vector<std::string>{"x", "g", "y", "z"}));
  // All four declarations have been taken out of the text, the refused one too.
  EXPECT_TRUE(s.ReducedScriptStrings.empty());
}

TEST_F(LAIOParserTest, RulesEndBeforeTheNextRuleAndTheLastBeforeTheFirstSetup) {
  Parse("R.First\na = 1\nR.Second more words\nb = 2\n[Setup Start]\ncc\n[Setup End]\n");
  const TLAIOScript& s = script();
  ASSERT_EQ(s.LAIORu.Count(), 2);
  EXPECT_EQ(s.LAIORu.GetName(0), "First");
  // The rule's name ends at the first blank; the words after it are dropped.
  EXPECT_EQ(s.LAIORu.GetName(1), "Second");
  EXPECT_EQ(s.LAIORu.GetItem(0).EndLine, 1);
  EXPECT_EQ(s.LAIORu.GetItem(1).BeginLine, 2);
  EXPECT_EQ(s.LAIORu.GetItem(1).EndLine, 3);
  ASSERT_EQ(s.LAIOSp.Count(), 2);
  EXPECT_EQ(s.AtomName(s.LAIOSp.GetItem(0).Atom), "Start");
  EXPECT_EQ(s.LAIOSp.GetItem(0).EndLine, 5);
  EXPECT_EQ(s.LAIOSp.GetItem(1).BeginLine, 6);
  EXPECT_EQ(s.LAIOSp.GetItem(1).EndLine, 6);
}

// The grammar's corners, kept as it has them.
TEST_F(LAIOParserTest, TheLogicalLinesOfARule) {
  const auto messages = Parse(
      "a: Boolean\n"
      "R.Main\n"
      "IF a AND\n"  // goes on: one condition
      "a THEN\n"
      "a = NOT a\n"        // its THEN part, whatever it says
      "ELSE IF a THEN\n"   // an ELSE part whose text begins with IF
      "a = a\n"            // an assignment
      "Return\n"           // an expression return of "Return"
      "Return Other(a)\n"  // a rule's return
      "Other(a)\n"         // a call
      "a=1\n"              // no blanks: taken as a call
      "THEN\n"             // not after a condition
      "IF a THEN\n"        // the rule's last line: no THEN part
      "R.Other\n"
      "Return a OR\n"
      "NOT a\n");
  EXPECT_EQ(messages,
            (std::vector<TLAIOMessage>{Message("This line could not be parsed: a=1", 11, 1),
                                       Message("This line could not be parsed: THEN", 12, 1)}));
  const TLAIOScript& s = script();
  ASSERT_EQ(s.LAIOCo.Count(), 2);
  const TLAIOConditional first = s.LAIOCo.GetItem(0);
  // The two physical lines are joined by a blank and the closing THEN is cut off. The ELSE part
  // below keeps its IF and THEN, being stored as plain text.
  EXPECT_EQ(Expression(first.Cond), "a AND a");
  EXPECT_EQ(Expression(first.CThen), "a = NOT a");
  EXPECT_EQ(Expression(first.CElse), "IF a THEN");
  // An index of -1 marks a part the conditional does not have.
  EXPECT_EQ(s.LAIOCo.GetItem(1).CThen, -1);
  EXPECT_EQ(s.LAIOCo.GetItem(1).CElse, -1);
  std::vector<std::pair<LT, std::int32_t>> lines;
  for (const TLAIOLogicLine& line : s.LAIOLg.Items()) lines.emplace_back(line.Typ, line.Value);
  // The two refused lines leave no entry. The value of a call is the index of the rule called,
  // here 1 for Other.
  EXPECT_EQ(lines, (std::vector<std::pair<LT, std::int32_t>>{{LT::llinConditional, 0},
                                                             {LT::llinThen, 1},
                                                             {LT::llinElse, 1},
                                                             {LT::llinAssignment, 0},
                                                             {LT::llinReturn, 0},
                                                             {LT::llinReturn, 1},
                                                             {LT::llinRule, 1},
                                                             {LT::llinConditional, 1},
                                                             {LT::llinReturn, 2}}));
  EXPECT_EQ(s.LAIORu.GetItem(0).BeginLg, 0);
  EXPECT_EQ(s.LAIORu.GetItem(0).EndLg, 7);
  EXPECT_EQ(s.LAIORu.GetItem(1).BeginLg, 8);
  EXPECT_EQ(s.LAIORu.GetItem(1).EndLg, 8);
  EXPECT_EQ(s.LAIORt.GetItem(0).RetType, TLAIOReturnTypes::lretExpression);
  // A bare Return has no expression after it, so the word itself is stored as the expression.
  EXPECT_EQ(Expression(s.LAIORt.GetItem(0).ListIndex), "Return");
  EXPECT_EQ(s.LAIORt.GetItem(1).RetType, TLAIOReturnTypes::lretRule);
  // ListIndex depends on RetType: for a rule's return it is the index of the rule, otherwise that
  // of an expression.
  EXPECT_EQ(s.LAIORt.GetItem(1).ListIndex, 1);
  EXPECT_EQ(Expression(s.LAIORt.GetItem(2).ListIndex), "a OR NOT a");
  EXPECT_EQ(s.LAIOAs.GetItem(0).LHSide, 0);
  // The right side keeps its equals sign; the left side is the index of the atom assigned.
  EXPECT_EQ(Expression(s.LAIOAs.GetItem(0).RHSide), "= a");
}

TEST_F(LAIOParserTest, AStepRunAgainGivesWhatItGaveOnce) {
  Parse("a: Integer\nt: String\nR.Main\na = 1\nReturn Main(a)\n[Setup S]\n");
  // Puts the atoms and the sizes of the lists into strings, so that two states can be compared
  // whole and a difference shows in the failure text.
  const auto state = [this] {
    const TLAIOScript& s = script();
    std::vector<std::string> atoms;
    for (int i = 0; i < s.LAIOAt.Count(); ++i) {
      const TLAIOAtom a = s.LAIOAt.GetItem(i);
      atoms.push_back(std::to_string(a.Number) + s.AtomName(i) +
                      std::string(AtomTypeName(a.RType)) + std::to_string(a.ListIndex));
    }
    atoms.push_back(std::to_string(s.LAIOSt.size()) + "," + std::to_string(s.LAIOEx.Count()) + "," +
                    std::to_string(s.IntCount) + "," + std::to_string(s.LAIORu.Count()) + "," +
                    std::to_string(s.LAIOLg.Count()) + "," +
                    std::to_string(s.LAIORu.GetItem(0).Atom));
    return atoms;
  };
  const auto once = state();
  // Each step runs twice in a row and the second run must change nothing: a step has to clear its
  // own former results first, or the lists would grow. Once all four have run again, the state is
  // that of the first full pass.
  for (bool (TLAIOParser::*step)() : {&TLAIOParser::IdentifyVariables, &TLAIOParser::FindRules,
                                      &TLAIOParser::SegmentRules, &TLAIOParser::ParseLines}) {
    EXPECT_TRUE((parser.*step)());
    const auto first = state();
    EXPECT_TRUE((parser.*step)());
    EXPECT_EQ(state(), first);
  }
  EXPECT_EQ(state(), once);
  // In order: strings, expressions, integers, rules, logical lines and the atom of the first rule.
  // The assignment accounts for the one expression, as "Return Main(a)" refers to a rule. Main is
  // atom 2, after a and t.
  EXPECT_EQ(once.back(), "6,1,1,1,2,2");
  // The assignment still names its variable.
  EXPECT_EQ(script().AtomName(script().LAIOAs.GetItem(0).LHSide), "a");
}

TEST_F(LAIOParserTest, AStepWithoutAScriptSaysSoAndAnUnreadableFileKeepsTheScript) {
  EXPECT_FALSE(parser.StripLAIOScript());
  ASSERT_EQ(parser.Messages().size(), 1U);
  EXPECT_EQ(parser.Messages()[0].Text, laio_texts::kNoScript);
  EXPECT_EQ(parser.Script(), nullptr);
  Parse("ab\n");
  // The failed read replaces the messages but leaves the former script and file name in place, as
  // the checks below show.
  EXPECT_FALSE(parser.ReadLAIOScript("/scripts/Missing.txt"));
  ASSERT_EQ(parser.Messages().size(), 1U);
  EXPECT_EQ(parser.Messages()[0].Text, "The script \"/scripts/Missing.txt\" could not be read.");
  EXPECT_EQ(script().OriginalScript, std::vector<std::string>{"ab"});
  EXPECT_EQ(parser.FileName(), "/scripts/Test.txt");
}

// No script crashes or holds the reader: each gives its messages, pointing
// at the line of the file and the column where the offending text starts.
TEST_F(LAIOParserTest, BrokenScriptsGiveTheirMessagesAndNothingWorse) {
  std::string integers;
  // The bound is inclusive, so v0 to v2000 make 2,001 declarations, one more than the limit.
  for (int i = 0; i <= 2000; ++i) integers += "v" + std::to_string(i) + ": Integer\n";
  const std::string longWord(100000, 'a');
  // Two characters and 99,996 blanks come before "on", so it starts at column 99,999 of the
  // original line. The column is expected to survive the squeezing of blanks.
  const std::string longBlanks = "go" + std::string(99996, ' ') + "on";
  // The name labels a failure, and the messages are those of all steps in the order given. Columns
  // point at the offending text rather than the line's start: in "IF a" the condition begins at 4.
  // Quoted text is cut after 120 characters and ends in "...".
  const struct Case {
    const char* name;
    std::string text;
    std::vector<TLAIOMessage> messages;
  } cases[] = {
      {"empty file", "", {}},
      {"only comments", "// one\n//two\n", {}},
      {"CR LF and a line of tabs",
       "n: Integer\r\nR.A\r\n\t\t\r\nn = 1\r\n",
       {Message("This line could not be parsed: ", 3, 3)}},
      {"a one-character line", "R.A\nx\n", {}},
      {"x: alone", "x:", {Message("Unknown local variable type: ", 1, 3)}},
      {"[ alone", "[", {}},
      {"[] alone", "[]", {}},
      {"[Setup x without ]", "[Setup x", {}},
      {"R. alone", "R.", {}},
      {"IF without THEN",
       "R.A\nIF a\n",
       {Message("IF statement without a terminating THEN: a", 2, 4)}},
      {"ELSE first",
       "R.A\nELSE b\n",
       {Message("ELSE statement found without preceding THEN: b", 2, 6)}},
      {"an unknown name assigned", "R.A\nq = 1\n", {Message("Unknown assignment name: q", 2, 1)}},
      {"a rule header last", "R.A\nR.B", {}},
      {"2,001 integers",
       integers,
       {Message("More than 2000 variables of the type Integer: v2000", 2001, 1)}},
      {"a line of 100,000 characters",
       "R.A\n" + longWord,
       {Message("This line could not be parsed: " + longWord.substr(0, 120) + "...", 2, 1)}},
      {"100,000 characters, mostly blanks",
       "R.A\n" + longBlanks,
       {Message("This line could not be parsed: on", 2, 99999)}},
      {"bytes that are not UTF-8",
       "R.A\n\xff\xfe = 1\n\xc3(\n",
       {Message("Unknown assignment name: \xff\xfe", 2, 1),
        Message("This line could not be parsed: \xc3(", 3, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser is shared by all cases, so the former script is let go before the next is read.
    parser.Free();
    EXPECT_EQ(Parse(c.text), c.messages);
  }
  // What the broken lines left.
  Parse("[Setup x");
  // A setup header without its closing bracket still gives its name.
  EXPECT_EQ(script().AtomName(script().LAIOSp.GetItem(0).Atom), "x");
  Parse("R.\n[ \n");
  // "R." with nothing after it still makes a rule, whose name is empty.
  EXPECT_EQ(script().LAIORu.GetName(0), "");
  EXPECT_EQ(script().LAIOSp.GetItem(0).EndLine, 1);
  Parse(integers);
  // The declaration over the limit adds neither an integer nor an atom.
  EXPECT_EQ(script().IntCount, 2000);
  EXPECT_EQ(script().LAIOAt.Count(), 2000);
}

TEST(LAIOSplitAtFirst, SplitsAtTheFirstSeparatorOnly) {
  std::string text = "IF a THEN";
  std::string head;
  // The last argument decides whether the head and its separator are cut from the text. With
  // false, as in the next call, the text stays whole.
  EXPECT_TRUE(SplitAtFirst(' ', text, head, true));
  EXPECT_EQ(head, "IF");
  EXPECT_EQ(text, "a THEN");
  EXPECT_TRUE(SplitAtFirst(' ', text, head, false));
  EXPECT_EQ(text, "a THEN");
  text = "Return";
  // Without a separator the result is false and the head receives the whole text, which is not
  // emptied even though cutting was asked for.
  EXPECT_FALSE(SplitAtFirst(' ', text, head, true));
  EXPECT_EQ(head, "Return");
  EXPECT_EQ(text, "Return");
}

}  // namespace laio_parser_test
}  // namespace veltrana::testing
