// The three small choices: the sea area picker over a world of three sea
// areas, the controlling major power question in a game of every power,
// and the convoy split form's two linked spin edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "phases/impulse_fixture.h"
#include "support/small_world.h"
#include "ui/find_commands.h"
#include "game/small_choice_forms.h"
#include "world/sea_area.h"

namespace veltrana {
namespace small_choice_forms_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;

class SeaAreaPicker : public testing::SmallWorldTest {};

TEST_F(SeaAreaPicker, ListsTheSeaAreasSortedAndAnswersByName) {
  TPickSeaAreaForm form(session());
  EXPECT_EQ(form.SeaAreas, (std::vector<std::string>{"Baltic Sea", "Bay of Biscay", "North Sea"}));
  EXPECT_EQ(form.ItemIndex, 0);
  EXPECT_EQ(form.Section, 0);
  EXPECT_EQ(form.ModResult, TPickSeaAreaForm::mrCancel);
  // The list is sorted, the answer is the table's number of the name.
  form.ItemIndex = 2;
  form.Section = 3;
  form.ListDoubleClick();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ModResult, TPickSeaAreaForm::mrOK);
  EXPECT_EQ(form.SelectedName(), "North Sea");
  EXPECT_EQ(form.SelectedSeaArea(), 0);
  TPickSeaAreaForm cancelled(session());
  cancelled.CancelButClick();
  EXPECT_EQ(cancelled.ModResult, TPickSeaAreaForm::mrCancel);
}

TEST_F(SeaAreaPicker, HidingTheSectionChoiceRenamesItOnlyOnAChange) {
  TPickSeaAreaForm form(session());
  int notices = 0;
  form.Changed = [&] { ++notices; };
  EXPECT_TRUE(form.ShowSection());
  form.SetShowSection(true);
  EXPECT_EQ(form.Caption, "Select Sea Area/Section") << "true on a new picker changes nothing";
  form.SetShowSection(false);
  EXPECT_FALSE(form.ShowSection());
  EXPECT_EQ(form.Caption, "Pick Sea Area");
  form.Caption = "untouched";
  form.SetShowSection(false);
  EXPECT_EQ(form.Caption, "untouched");
  EXPECT_EQ(notices, 1);
  form.SetShowSection(true);
  EXPECT_EQ(form.Caption, "Pick Sea Area & Section");
}

// Find Sea Area: the picker without its section choice, then the selected
// map window centres on the hex between the area's boxes, or on its centre
// hex when it has none; Cancel leaves the map.
TEST_F(SeaAreaPicker, FindSeaAreaCentresTheMapOnThePickedArea) {
  session().CreateGame();
  TSeaArea& north = *session().seaAreas->GetItem(0);
  north.SeaBoxes().SetBox(TSides::sdAllied, 2, {10, 24});
  north.SeaBoxes().SetBox(TSides::sdAxis, 2, {10, 20});
  north.SetCenterHex({12, 30});
  session().seaAreas->GetItem(1)->SetCenterHex({30, 12});  // the Baltic: no boxes
  struct Case {
    const char* name;
    int modResult;
    std::vector<std::string> notices;
  };
  for (const Case& c : {Case{"North Sea", TPickSeaAreaForm::mrOK, {"CenterOnHex 10,22"}},
                        Case{"Baltic Sea", TPickSeaAreaForm::mrOK, {"CenterOnHex 30,12"}},
                        Case{"North Sea", TPickSeaAreaForm::mrCancel, {}}}) {
    SCOPED_TRACE(c.name);
    views().notices.clear();
    shell().dialogFakes[TPickSeaAreaForm::kDialogNumber] = [&] {
      TPickSeaAreaForm& form = *session().view.pickSeaAreaForm;
      EXPECT_FALSE(form.ShowSection());
      EXPECT_EQ(form.Caption, "Pick Sea Area");
      const auto at = std::find(form.SeaAreas.begin(), form.SeaAreas.end(), c.name);
      form.ItemIndex = static_cast<std::int32_t>(at - form.SeaAreas.begin());
      if (c.modResult == TPickSeaAreaForm::mrOK) {
        form.OKButClick();
      } else {
        form.CancelButClick();
      }
      return form.ModResult;
    };
    FindSeaArea(session());
    EXPECT_EQ(views().notices, c.notices);
    EXPECT_EQ(session().view.pickSeaAreaForm, nullptr);
  }
}

// Anna installs Vichy France: the question of a French country's new
// controlling major power, through the dialog manager.
class ControllingMajorPower : public testing::ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  TGovernedArea& Corsica() { return *session().countries->AllCountries.GetItem(fixture::Corsica); }
};

TEST_F(ControllingMajorPower, TheFirstPowerStillInTheGameIsChosen) {
  struct Case {
    const char* name;
    std::vector<MC> out;  // conquered or not in the game
    bool germany, italy, japan;
    MC chosen;
  };
  for (const Case& c : {Case{"all three", {}, true, true, true, MC::mcGermany},
                        Case{"Germany conquered", {MC::mcGermany}, false, true, true, MC::mcItaly},
                        Case{"only Japan", {MC::mcGermany, MC::mcItaly}, false, false, true,
                             MC::mcJapan}}) {
    SCOPED_TRACE(c.name);
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) major(mc)->CompletelyConquered = false;
    session().setup.legalMajorCountries = kAllMajorCountries;
    for (MC mc : c.out) {
      // Germany is conquered; Italy is not in the game at all.
      if (mc == MC::mcGermany) major(mc)->CompletelyConquered = true;
      if (mc == MC::mcItaly) session().setup.legalMajorCountries &= ~MajorSetOf(MC::mcItaly);
    }
    TSetControllingMPForm form(session(), Corsica(), false);
    form.FormShow();
    EXPECT_EQ(form.GermanyVisible, c.germany);
    EXPECT_EQ(form.ItalyVisible, c.italy);
    EXPECT_EQ(form.JapanVisible, c.japan);
    EXPECT_EQ(form.Answer(), c.chosen);
  }
}

TEST_F(ControllingMajorPower, TheQuestionShowsTheCountryAndGivesThePlayersChoice) {
  shell().dialogFakes[TSetControllingMPForm::kDialogNumber] = [this] {
    TSetControllingMPForm& form = *session().view.setControllingMPForm;
    EXPECT_EQ(form.Label, "Choose the major power that aligns Corsica.");
    EXPECT_EQ(form.Answer(), MC::mcGermany);
    form.Choose(MC::mcItaly);
    form.Choose(MC::mcUSSR);  // no button of its own: ignored
    form.OKButClick();
    return 1;
  };
  EXPECT_EQ(AskControllingMajorPower(session(), Corsica(), true), MC::mcItaly);
  EXPECT_EQ(session().view.setControllingMPForm, nullptr) << "the form goes with the question";
  EXPECT_EQ(game().FDeciderMP, game().LocalMajorPower()->Value);
}

TEST(ConvoySplitForm, TheTwoSpinEditsKeepAPointInTheConvoy) {
  TSplitForm five(5);
  five.FormShow();
  EXPECT_EQ(five.MaxValue, 4);
  EXPECT_EQ(five.SPoints, 2) << "half the convoy";
  EXPECT_EQ(five.SNumber, 1);
  five.SetNumber(3);
  EXPECT_EQ(five.SNumber, 3);
  EXPECT_EQ(five.SPoints, 1) << "3 units of 2 would take 6 of 5 points";
  five.SetPoints(4);
  EXPECT_EQ(five.SNumber, 1) << "one unit of 4 points at most";
  five.SetNumber(9);
  EXPECT_EQ(five.SNumber, 4) << "held to its maximum";
  EXPECT_EQ(five.SPoints, 1);
  // Four points: 2 x 2 takes them all, and the form lets it (the split
  // command lowers the number).
  TSplitForm four(4);
  four.FormShow();
  four.SetNumber(2);
  EXPECT_EQ(four.SPoints * four.SNumber, 4);
  four.OKButClick();
  EXPECT_EQ(four.ModResult, TSplitForm::mrOK);
}

}  // namespace small_choice_forms_test
}  // namespace veltrana
