#pragma once
// The verifying edit boxes of the dialogs, and the check list with its
// all/none operations. These are the boxes' state and checks; a view shows
// Text and forwards the player's typing, focus and enabling.

#include <cstddef>
#include <string>
#include <vector>

namespace veltrana {

enum class TAutoCheck { acNone, acChange, acExit };

class TEditVerify {
 public:
  virtual ~TEditVerify() = default;

  // Whether the text is an acceptable value. A failed check keeps the focus
  // in the box and selects its text when auto-select is on; it shows no
  // message (ErrorText is there for whoever wants one).
  bool Verify();
  virtual bool Legal() const { return true; }
  virtual void FormatOutput() {}
  virtual std::string ErrorText() const { return "This field's value is not valid."; }

  // The player changed the text.
  void Change();
  // The focus leaves the box; false when it has to stay (the check failed).
  bool Exit(bool formClosingWithCancel);

  std::string Text;
  TAutoCheck AutoCheck = TAutoCheck::acNone;
  bool Enabled = true;
  bool Focused = false;
  bool Showing = false;
  bool AutoSelect = true;
  bool AllSelected = false;
  std::size_t MaxLength = 0;  // 0: no limit
};

class TEditNumber : public TEditVerify {
 public:
  TEditNumber();

  int Low() const { return FLow; }
  int High() const { return FHigh; }
  // The text as a decimal integer, 0 when it is not one.
  int Value() const;
  // Clamped to Low..High (High first, then Low).
  void SetValue(int value);
  // Each keeps Low at most High, and the value within them.
  void SetHigh(int value);
  void SetLow(int value);

  bool Legal() const override;
  void FormatOutput() override { SetValue(Value()); }
  std::string ErrorText() const override;

 private:
  void FixMaxLength();
  int FLow = 0;
  int FHigh = 100;
};

// The check list of the unit filter: a check mark per item.
struct TFixedCheckListBox {
  std::vector<std::string> Items;
  std::vector<bool> Checked;

  void CheckAll() { Checked.assign(Items.size(), true); }
  void UncheckAll() { Checked.assign(Items.size(), false); }
  // True for an empty list.
  bool AllSelected() const;
  bool NoneSelected() const;
};

}  // namespace veltrana
