/*
 * Checks how the list dialog turns a selection into an answer. A request supplies the caption, the
 * items and the starting index, and the form reports the chosen index only after it is accepted,
 * by OK or by a double click. The form is never shown or run modally; the tests act on its widgets
 * directly.
 */
#include "ui/forms/list_dialog_form.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

namespace veltrana::ui {
namespace {

// An index of -1 means no entry is chosen at the start.
platform::Messages::ListRequest Places(int itemIndex) {
  platform::Messages::ListRequest request;
  request.caption = "Valid Moves";
  request.prompt = "Places the stack may move to:";
  request.items = {"Berlin, Germany [21, 54]", "North Sea [60, 40]"};
  request.itemIndex = itemIndex;
  return request;
}

// The valid moves list opens with no entry chosen: OK waits for a click,
// then takes the entry clicked.
TEST(ListDialogForm, OpensWithNoEntryChosenAndOkTakesTheOneClicked) {
  ListDialogForm form(Places(-1));
  EXPECT_EQ(form.windowTitle(), "Valid Moves");
  EXPECT_EQ(form.List()->count(), 2);
  EXPECT_TRUE(form.List()->selectedItems().isEmpty());
  EXPECT_FALSE(form.OkButton()->isEnabled());
  // Clicking a disabled button does nothing in Qt, so the form still has no choice.
  form.OkButton()->click();
  EXPECT_FALSE(form.Chosen());

  form.List()->setCurrentRow(1);
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Chosen(), 1);
}

TEST(ListDialogForm, ADoubleClickTakesTheEntryAndAPresetEntryStandsChosen) {
  ListDialogForm preset(Places(1));
  EXPECT_EQ(preset.List()->currentRow(), 1);
  EXPECT_TRUE(preset.OkButton()->isEnabled());

  ListDialogForm form(Places(-1));
  emit form.List()->itemDoubleClicked(form.List()->item(0));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Chosen(), 0);
}

}  // namespace
}  // namespace veltrana::ui
