// The AI script's data model: a new script's pools and counts, and the rule
// list's search by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ai/laio_script.h"

namespace veltrana {
namespace {

// Checks the starting state of a script, then the two lists that name lookups go through: the
// atoms and the rules that refer to them. The second test stores each name as an atom first and
// then adds a rule holding what the atom list's Add returned, so a rule's name is reached through
// its atom. The searches share one index variable, which shows that a miss writes -1 over the
// earlier value.
TEST(LAIOScript, ANewScriptHasEmptyCountsTrueBooleansAndNullHexes) {
  const auto script = std::make_unique<TLAIOScript>();
  const TLAIOScript& s = *script;
  EXPECT_EQ(s.BoolCount, 0);
  EXPECT_EQ(s.IntCount, 0);
  EXPECT_EQ(s.HexCount, 0);
  EXPECT_EQ(s.RealCount, 0);
  EXPECT_EQ(s.OperCount, 0);
  EXPECT_TRUE(std::all_of(s.LAIOBo.begin(), s.LAIOBo.end(), [](bool b) { return b; }));
  EXPECT_TRUE(std::all_of(s.LAIOHe.begin(), s.LAIOHe.end(), [](TSmallPoint hex) {
    return hex == TSmallPoint{-1, -1};
  }));
  EXPECT_TRUE(std::all_of(s.LAIOIn.begin(), s.LAIOIn.end(), [](std::int32_t i) { return i == 0; }));
  EXPECT_TRUE(std::all_of(s.LAIORe.begin(), s.LAIORe.end(), [](double r) { return r == 0.0; }));
  EXPECT_EQ(s.LAIOBo.size(), 2000U);
  EXPECT_TRUE(s.LAIOAt.Empty() && s.LAIOSt.empty() && s.OriginalScript.empty());
}

// Rules named "Attack", "attack", "Attack" and "Defend" in that order.
TEST(LAIOScript, TheRuleSearchFindsTheFirstExactName) {
  const auto script = std::make_unique<TLAIOScript>();
  TLAIOScript& s = *script;
  // Starts at 7 so that the -1 below must have been written by the search on the empty list.
  std::int32_t index = 7;
  EXPECT_FALSE(s.LAIORu.Search("Attack", index));
  EXPECT_EQ(index, -1);
  for (const char* name : {"Attack", "attack", "Attack", "Defend"}) {
    TLAIOAtom atom;
    // Taken before the Add, so the atoms and their rules are both numbered 0 to 3 here and Defend
    // is 3 in each list.
    atom.Number = s.LAIOAt.Count();
    atom.Name = s.AddString(name, TLAIOScript::TStringMaker::Labels);
    atom.RType = TLAIOAtomTypes::rtRule;
    atom.ListIndex = s.LAIORu.Count();
    TLAIORule rule;
    rule.Atom = s.LAIOAt.Add(atom);
    s.LAIORu.Add(rule);
  }
  // Attack stands at 0 and 2 and must give 0; other case, a missing letter or a trailing blank is
  // a miss.
  const struct {
    const char* name;
    bool found;
    std::int32_t index;
  } cases[] = {{"Attack", true, 0},   {"attack", true, 1},  {"Defend", true, 3},
               {"ATTACK", false, -1}, {"Attac", false, -1}, {"Attack ", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.LAIORu.Search(c.name, index), c.found);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(s.LAIORu.GetName(3), "Defend");
  // The atoms are found by number, and by type and name.
  TLAIOAtom atom;
  EXPECT_TRUE(s.LAIOAt.Search(2, index, atom));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(s.LAIOAt.Search(TLAIOAtomTypes::rtRule, "Defend", atom, index));
  EXPECT_EQ(atom.Number, 3);
  // Defend exists only as a rule, so the same name asked for as a setup is not found.
  EXPECT_FALSE(s.LAIOAt.Search(TLAIOAtomTypes::rtSetup, "Defend", atom, index));
  EXPECT_EQ(index, -1);
}

}  // namespace
}  // namespace veltrana
