// The number box keeps its value within its bounds and checks its text; the
// check list answers for all and none of its items.

#include "ui/edit_number.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

TEST(EditNumber, AValueIsHeldWithinTheBounds) {
  TEditNumber box;
  EXPECT_EQ(box.Text, "0");
  EXPECT_EQ(box.High(), 100);
  box.SetLow(1);
  box.SetHigh(10);
  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c : {Case{25, "10"}, Case{-3, "1"}, Case{7, "7"}, Case{10, "10"}}) {
    box.SetValue(c.value);
    EXPECT_EQ(box.Text, c.text) << c.value;
    EXPECT_TRUE(box.Legal());
  }
  EXPECT_EQ(box.MaxLength, 2u);
  EXPECT_EQ(box.ErrorText(), "You must enter a number from 1 to 10 in this field.");
}

TEST(EditNumber, TextThatIsNoNumberReadsZeroAndFails) {
  TEditNumber box;
  box.SetLow(1);
  box.SetHigh(10);
  for (const char* text : {"abc", "", "5x", "11", "0", " 5"}) {
    box.Text = text;
    EXPECT_FALSE(box.Legal()) << text;
  }
  box.Text = "abc";
  EXPECT_EQ(box.Value(), 0);
  box.Focused = true;
  EXPECT_FALSE(box.Verify());
  EXPECT_TRUE(box.AllSelected);  // the focus stays, the text selected
  box.Enabled = false;
  EXPECT_TRUE(box.Legal());  // a disabled box always passes
  box.FormatOutput();
  EXPECT_EQ(box.Text, "1");  // 0 clamped to Low
}

TEST(EditNumber, CrossingBoundsMoveTheOtherOne) {
  TEditNumber box;
  box.SetLow(5);
  box.SetHigh(20);
  box.SetValue(12);
  box.SetHigh(3);
  EXPECT_EQ(box.Low(), 3);
  EXPECT_EQ(box.Text, "3");
  box.SetLow(50);
  EXPECT_EQ(box.High(), 50);
  EXPECT_EQ(box.Text, "50");
  box.SetLow(-100);
  EXPECT_EQ(box.MaxLength, 4u);  // "-100"
}

TEST(EditNumber, LeavingTheBoxChecksItUnlessTheFormIsCancelled) {
  TEditNumber box;
  box.SetHigh(10);
  box.AutoCheck = TAutoCheck::acExit;
  box.Focused = true;
  box.Text = "12";
  EXPECT_FALSE(box.Exit(false));
  EXPECT_TRUE(box.Focused);
  EXPECT_TRUE(box.Exit(true));
  box.Text = "8";
  EXPECT_TRUE(box.Exit(false));
  EXPECT_FALSE(box.Focused);
  // Without the focus a change only normalises the text.
  box.Text = "99";
  box.Change();
  EXPECT_EQ(box.Text, "10");
}

TEST(FixedCheckListBox, AllAndNone) {
  TFixedCheckListBox list;
  EXPECT_TRUE(list.AllSelected());
  EXPECT_TRUE(list.NoneSelected());
  list.Items = {"Land", "Air", "Naval"};
  list.UncheckAll();
  EXPECT_TRUE(list.NoneSelected());
  EXPECT_FALSE(list.AllSelected());
  list.Checked[1] = true;
  EXPECT_FALSE(list.NoneSelected());
  EXPECT_FALSE(list.AllSelected());
  list.CheckAll();
  EXPECT_TRUE(list.AllSelected());
}

}  // namespace
}  // namespace veltrana
