/*
 * Text holds the number box's only copy of its value: each read parses it, and each write clamps
 * the number and prints it back. Typing arrives at Change and loss of focus at Exit, and both use
 * the virtual Legal through Verify and the virtual FormatOutput, which is how the number box adds
 * its range to the base class's flow.
 */
#include "ui/edit_number.h"

#include <algorithm>
#include <charconv>

namespace veltrana {

namespace {

// The text as a decimal integer, as the platform converts one: an optional
// sign and digits, nothing else.
bool ParseInteger(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole text has to be used up: "12a" stops at the letter and fails, as does a number too
  // large for int.
  return error == std::errc() && end == last;
}

}  // namespace

bool TEditVerify::Verify() {
  const bool legal = Legal();
  if (!legal) {
    Focused = true;
    if (AutoSelect) AllSelected = true;
  }
  return legal;
}

void TEditVerify::Change() {
  // Text being typed in a focused box is never reformatted here, only checked.
  if (!Focused) {
    FormatOutput();
  } else if (AutoCheck == TAutoCheck::acChange) {
    Verify();
  }
}

bool TEditVerify::Exit(bool formClosingWithCancel) {
  if (AutoCheck != TAutoCheck::acNone) {
    // Cancel leaves even a wrong text alone, with no check or formatting.
    if (formClosingWithCancel) return true;
    if (!Verify()) return false;
  }
  FormatOutput();
  Focused = false;
  return true;
}

TEditNumber::TEditNumber() {
  SetValue(FLow);
  FixMaxLength();
}

int TEditNumber::Value() const {
  int value = 0;
  return ParseInteger(Text, value) ? value : 0;
}

void TEditNumber::SetValue(int value) {
  value = std::max(std::min(value, FHigh), FLow);
  Text = std::to_string(value);
  if (Showing && AutoSelect) AllSelected = true;
}

void TEditNumber::SetHigh(int value) {
  FHigh = value;
  // A High below Low pulls Low down with it: 0..100 with SetHigh(-5) becomes -5..-5.
  FLow = std::min(FLow, value);
  SetValue(std::min(Value(), FHigh));
  FixMaxLength();
}

void TEditNumber::SetLow(int value) {
  FLow = value;
  FHigh = std::max(FHigh, value);
  SetValue(std::max(Value(), FLow));
  FixMaxLength();
}

bool TEditNumber::Legal() const {
  if (!Enabled) return true;
  int value = 0;
  return ParseInteger(Text, value) && value >= FLow && value <= FHigh;
}

std::string TEditNumber::ErrorText() const {
  return "You must enter a number from " + std::to_string(FLow) + " to " + std::to_string(FHigh) +
         " in this field.";
}

void TEditNumber::FixMaxLength() {
  // Both ends count because of the minus sign: -1000..100 needs five characters.
  MaxLength = std::max(std::to_string(FLow).size(), std::to_string(FHigh).size());
}

bool TFixedCheckListBox::AllSelected() const {
  // Items without a mark of their own make this false: three items with two marks are not all
  // selected.
  return std::all_of(Checked.begin(), Checked.end(), [](bool c) { return c; }) &&
         Checked.size() >= Items.size();
}

bool TFixedCheckListBox::NoneSelected() const {
  return std::none_of(Checked.begin(), Checked.end(), [](bool c) { return c; });
}

}  // namespace veltrana
