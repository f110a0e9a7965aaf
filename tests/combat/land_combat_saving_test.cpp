// The land combats in a saved game: written line by line, read back into a
// list made afresh, and a malformed section refused without touching the
// list in hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/state_digest.h"
#include "land_combat_fixture.h"
#include "savegame/land_combat_section.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_writer.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

// The fixture ties the two halves of a round trip to one session: Section() turns the session's
// combats into text, and Read() puts a text back into the same session. The tests compare texts,
// digests and pointers taken before and after a Read.
class LandCombatSavingTest : public LandCombatTest {
 protected:
  std::string Section() {
    TSavedGameWriter w;
    WriteLandCombatSection(session(), w);
    return w.Take();
  }
  // The name given to the reader comes back in its error text as "The saved game's land combats
  // cannot be read", which the malformed cases look for. An ESavedGameSection passes straight
  // through to the caller.
  void Read(const std::string& text) {
    TSavedGameReader r(text, "land combats");
    ReadLandCombatSection(r, session());
  }
  // Two combats, one with an HQ, supports with fractions and the notional
  // unit included.
  void TwoCombats() {
    // The HQ is set as HQA without a Join, so the combat on kTarget keeps two entries in
    // CombatHexUnits.
    Soviet(kTarget, 3);
    Join(German(Across(0), 4));
    Join(German(Across(1), 2, TUnitType::utArmor));
    hq = German(Across(1), 1, TUnitType::utInfantryHQ);
    combat().HQA = hq;
    // Both supports have an exact binary form, so a value that went through text can be compared
    // for equality. A section that kept whole numbers would lose the halves and quarters.
    combat().ATacticalSupport = 1.5;
    combat().AShoreSupport = 2.25;
    combat().HQADisrupted = true;
    // The second combat lies beside Across(0), so that one hex sends attackers into both combats
    // and the reader has to keep the two apart.
    const TSmallPoint other = TMap::AdjacentHex(Across(0).x, Across(0).y, 0);
    session().map->SetHexControlID(other.x, other.y, fixture::USSR);
    Join(German(Across(0), 3), other);
    combats().FindCombat(other)->FIncludeNotional = true;
    combats().FindCombat(other)->Resolved = true;
  }
  // Null until TwoCombats() places the HQ; kept so that a test can check that the combat read back
  // points at this very unit.
  TLandUnit* hq = nullptr;
};

TEST_F(LandCombatSavingTest, ACombatIsWrittenLineByLine) {
  TLandUnit* attacker = German(Across(0), 4);
  Join(attacker);
  const std::string id = std::to_string(attacker->ID);
  // The unit's and the Soviet power's IDs are taken from the running game, so the text holds
  // however the fixture numbers them. The lone attacker appears in two lists, each closed by its
  // own Stack tag.
  EXPECT_EQ(Section(),
            "1\r\n"
            "1\r\n0,0\r\n" + id + ",Stack\r\n"
            "1\r\n0,0\r\n" + id + ",Stack\r\n"
            "60,30\r\n"
            + std::to_string(static_cast<int>(MC::mcGermany)) + ",-1,MCSet\r\n"
            "3,-1,Hexsides\r\n"
            "0,0,0,4000000,0,0,0,-1,-1,0,0,0,0,0,0,0,0,0,0,0," +
                std::to_string(power(MC::mcUSSR).ID) + ",0,0,0\r\n");
  // With no list in the session the whole section shrinks to this one tagged line.
  session().landCombats.reset();
  EXPECT_EQ(Section(), "-1,LandCombatHexes\r\n");
}

TEST_F(LandCombatSavingTest, TwoCombatsReadBackAsTheyWere) {
  TwoCombats();
  const std::string written = Section();
  const std::uint64_t before = StateDigest(session());
  // Kept for its address alone and not followed after Read(). If the reader left the old combat in
  // place, the comparisons below would pass without anything having been read.
  TLandCombatHex* old = &combat();
  Read(written);
  ASSERT_NE(&combat(), old);
  ASSERT_EQ(combats().Count(), 2);
  EXPECT_EQ(Section(), written);
  EXPECT_EQ(StateDigest(session()), before);
  // The HQ must be found again among the session's units; an equal copy would fail here. The same
  // holds for the defending power below.
  EXPECT_EQ(combat().HQA, hq);
  EXPECT_DOUBLE_EQ(combat().AShoreSupport, 2.25);
  EXPECT_EQ(combat().CombatHexUnits.Count(), 2);
  EXPECT_EQ(combat().DefenderCountry, &power(MC::mcUSSR));
  // An absent list reads back as none.
  session().landCombats.reset();
  Read(Section());
  EXPECT_EQ(session().landCombats, nullptr);
}

TEST_F(LandCombatSavingTest, AMalformedSectionIsRefusedAndTheListKept) {
  TwoCombats();
  const std::string written = Section();
  // Damages the first match and leaves the rest of the text as written. A pattern that is missing
  // fails at once, since the unchanged text would otherwise be read without complaint and hide the
  // mistake in the case.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = written;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // The line of the section that holds the first combat's hexsides.
  const std::size_t hexsides = written.find("-1,Hexsides");
  // Line ends before the tag, plus one, give a line number counted from 1. In the single combat's
  // text of the first test, nine line ends stand before the Hexsides tag, so its line would be 10.
  const std::string hexsideLine =
      "line " + std::to_string(std::count(written.begin(), written.begin() + hexsides, '\n') + 1) +
      " of the section has no valid hexside of a combat";
  const std::string ussr = std::to_string(power(MC::mcUSSR).ID);
  // The last line break starts at size - 2, so searching back from size - 3 finds the one before
  // it and drops exactly the last line. The hexside cases slip a number in ahead of the closing
  // -1: "3,-1" becomes "3,6,-1". "9,Stack" adds a digit to the last unit's ID, turning 12 into
  // 129, and the defender case puts 0 where the Soviet ID stood.
  const std::vector<Case> cases{
      {"cut short", written.substr(0, written.rfind("\r\n", written.size() - 3) + 2),
       "the section ends early"},
      {"hexside out of range", replaced("-1,Hexsides", "9,-1,Hexsides"), "hexside"},
      {"hexside 6, never written", replaced("-1,Hexsides", "6,-1,Hexsides"), hexsideLine},
      {"hexside 7, never written", replaced("-1,Hexsides", "7,-1,Hexsides"), hexsideLine},
      {"no such unit", replaced(",Stack", "9,Stack"), "unit of a stack"},
      {"a minor as defender", replaced("," + ussr + ",0,0,0\r\n", ",0,0,0,0\r\n"),
       "defending major power"},
      {"a word for a number", replaced("60,30", "sixty,30"), "hex of a combat"},
      {"a tag missing", replaced("-1,MCSet", "-1,Set"), "\"MCSet\" tag"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TLandCombatHexList* inHand = session().landCombats.get();
    // Caught by hand because the message matters as well as the type; it has to name the section
    // and the kind of fault.
    try {
      Read(k.text);
      ADD_FAILURE() << "read";
    } catch (const ESavedGameSection& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find("The saved game's land combats cannot be read"), std::string::npos);
      EXPECT_NE(what.find(k.says), std::string::npos) << what;
    }
    // The same pointer shows that the list was not replaced, and the same text that it was not
    // altered in place. The cases share one session, so a partial read would also spoil those that
    // follow.
    EXPECT_EQ(session().landCombats.get(), inHand);
    EXPECT_EQ(Section(), written);
  }
}

// The game's land combat result is one line; the invading units counted
// when it was shown have no place in it.
TEST_F(LandCombatSavingTest, TheLandCombatResultIsOneLine) {
  TLandCombatResult& r = session().Game()->CombatResult;
  TSavedGameWriter empty;
  WriteLandCombatResultSection(session(), empty);
  EXPECT_EQ(empty.Take(), "0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  r.LUnitsA = 2;
  r.LUnitsInvading = 1;
  r.LUnitsD = 1;
  r.LRetreat = TLandCombatRetreat::lcrBreakthrough;
  r.LStayUp = true;
  r.LArmor = true;
  r.LDisruptCount = 3;
  r.LNotionalDestroyed = true;
  TSavedGameWriter w;
  WriteLandCombatResultSection(session(), w);
  const std::string written = w.Take();
  // The three flags set above come out as -1 and the cleared ones as 0. LUnitsInvading, set to 1,
  // has no value among the thirteen.
  EXPECT_EQ(written, "2,1,3,-1,0,0,0,0,0,-1,3,0,-1\r\n");

  // Read back into a game whose result is another: the line's values come
  // back, and the invading units counted here stay as they are.
  const TLandCombatResult saved = r;
  // Clearing the result first makes sure that what is compared came from the line. LUnitsInvading
  // is put back by hand because the whole struct is compared, and a reader that reset it to 0
  // would fail.
  r = TLandCombatResult{};
  r.LUnitsInvading = 1;
  TSavedGameReader reader(written, "land combat result");
  ReadLandCombatResultSection(reader, session());
  EXPECT_EQ(r, saved);
}

TEST_F(LandCombatSavingTest, AResultLineOutOfRangeIsRefusedAndTheResultKept) {
  TLandCombatResult& r = session().Game()->CombatResult;
  // A value other than the default, so that a reader which cleared the result before refusing the
  // line would be noticed.
  r.LUnitsA = 1;
  const TLandCombatResult kept = r;
  // One fault to a line: a third value of 4, a unit count of 256 that no byte can hold, a flag of
  // 1 where true is -1, one value too few, and one too many.
  for (const char* line : {"2,1,4,-1,0,0,0,0,0,-1,3,0,-1\r\n", "256,1,0,0,0,0,0,0,0,0,0,0,0\r\n",
                           "2,1,0,1,0,0,0,0,0,0,0,0,0\r\n", "2,1,0,0,0,0,0,0,0,0,0,0\r\n",
                           "2,1,0,0,0,0,0,0,0,0,0,0,0,0\r\n"}) {
    SCOPED_TRACE(line);
    TSavedGameReader reader(line, "land combat result");
    EXPECT_THROW(ReadLandCombatResultSection(reader, session()), ESavedGameSection);
    EXPECT_EQ(r, kept);
  }
}

}  // namespace
}  // namespace veltrana
