// Unit filter files: the settings written by "Save Filter" come back by
// "Restore a Filter"; a damaged file is refused whole with a message that
// says what is wrong, and the settings and the file stay as they were; the
// save form refuses a name that leaves the folder and asks before a file is
// overwritten; the restore form deletes a file only on Yes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "ui/unit_filter_files.h"
#include "ui/unit_filter_form.h"
#include "units/unit_filter_data.h"

namespace veltrana::testing {
namespace unit_filter_files_test {

using enum TUnitType;

TUnitFilterData Mixed() {
  TUnitFilterData d;
  d.TypeFilter.set(static_cast<std::size_t>(utInfantry));
  d.TypeFilter.set(static_cast<std::size_t>(utFighter));
  d.YearFilter.set(1);
  d.YearFilter.set(14);
  d.SizeFilter.set(3);
  d.CostFilter.set(0);
  d.CostFilter.set(5);
  d.ControlFilter.set(0);
  d.ControlFilter.set(kNoControllerClass);
  d.SetFlag(TUnitFilterFlag::OnMap, TCheckBoxState::cbChecked);
  d.SetFlag(TUnitFilterFlag::Removed, TCheckBoxState::cbUnchecked);
  return d;
}

class UnitFilterFiles : public GameTest {
 protected:
  void SetUp() override { Build(2); }

  std::string Path(const std::string& Name) {
    return program().userFolder + "/Filters/" + Name + ".flt";
  }
  // The save form: the name typed, then OK.
  void TypeName(const std::string& Name) {
    shell().dialogFakes[TSaveFilterForm::kDialogNumber] = [this, Name] {
      TSaveFilterForm& f = *session().view.saveFilterForm;
      f.SetNewFilter(Name);
      f.OKClick();
      return f.ModResult;
    };
  }
  // The restore form: the name chosen, then OK.
  void ChooseName(const std::string& Name) {
    shell().dialogFakes[TLoadFilterForm::kDialogNumber] = [this, Name] {
      TLoadFilterForm& f = *session().view.loadFilterForm;
      for (std::size_t i = 0; i < f.Names.size(); ++i) {
        if (f.Names[i] == Name) f.Select(static_cast<int>(i));
      }
      f.OKClick();
      return f.ModResult;
    };
  }
  std::vector<std::string> ShownIds() {
    std::vector<std::string> ids;
    for (const ShownMessage& m : messages().Shown()) ids.push_back(m.id);
    return ids;
  }
};

TEST_F(UnitFilterFiles, TextRoundTripsEverySetting) {
  TUnitFilterData allFlags;
  for (std::size_t f = 0; f < kUnitFilterFlagCount; ++f) allFlags.Flags[f] = static_cast<TCheckBoxState>(f % 3);
  for (const TUnitFilterData& data : {TUnitFilterData{}, Mixed(), allFlags}) {
    std::string error;
    const std::optional<TUnitFilterData> read = ParseUnitFilterFile(UnitFilterFileText(data), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, data);
  }
  // Lines ended the other way read alike.
  std::string text = UnitFilterFileText(Mixed());
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  std::string error;
  EXPECT_EQ(ParseUnitFilterFile(text, error), Mixed()) << error;
}

// The dialog's "Save Filter" writes what it shows; "Restore a Filter" brings
// it back into the shared filter and the dialog.
TEST_F(UnitFilterFiles, TheDialogSavesAndRestoresThroughAFile) {
  TUnitFilterDialog dialog(session());
  dialog.ShowFilter(Mixed());
  TypeName("Tanks");
  dialog.SaveFilterClick();
  EXPECT_EQ(SharedUnitFilter(session()), Mixed());
  ASSERT_EQ(files().files.count(Path("Tanks")), 1u);
  EXPECT_EQ(files().folders.count(program().userFolder + "/Filters"), 1u);
  EXPECT_EQ(session().view.filterFileName, "Tanks");

  dialog.ClearAllClick();
  ASSERT_TRUE(UnitFilterEmpty(session()));
  shell().dialogFakes[TLoadFilterForm::kDialogNumber] = [this] {
    TLoadFilterForm& f = *session().view.loadFilterForm;
    EXPECT_EQ(f.Names, std::vector<std::string>{"Tanks"});
    EXPECT_EQ(f.ItemIndex, 0);
    f.DoubleClick();
    return f.ModResult;
  };
  dialog.RestoreFilterClick();
  EXPECT_EQ(SharedUnitFilter(session()), Mixed());
  EXPECT_EQ(dialog.Settings(), Mixed());
  // The save form offers the last name chosen.
  TSaveFilterForm again(session());
  EXPECT_EQ(again.NewFilter, "Tanks");
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(UnitFilterFiles, ADamagedFileIsRefusedWholeAndLosesNothing) {
  const std::string good = UnitFilterFileText(Mixed());
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"empty", "", "it is empty"},
      {"another heading", "[Scrap List]\n" + good.substr(good.find('\n') + 1), "does not begin with"},
      {"cut short", good.substr(0, good.find("Moving=")), "\"Moving\" is missing"},
      {"cut in a value", good.substr(0, good.size() - 4), "is not Checked, Unchecked or Grayed"},
      {"a later version", replaced("Version=1", "Version=2"), "version \"2\" is not known"},
      {"a year out of range", replaced("Year=1,14", "Year=1,15"), "\"15\" is not a Year element from 0 to 14"},
      {"a word for a number", replaced("Size=3", "Size=three"), "\"three\" is not a Size element"},
      {"a negative number", replaced("Cost=0,5", "Cost=-1"), "\"-1\" is not a Cost element"},
      {"a trailing comma", replaced("Control=0,9", "Control=0,"), "is not a Control element"},
      {"an entry twice", replaced("Size=3", "Size=3\nSize=2"), "\"Size\" comes twice"},
      {"an unknown entry", replaced("Size=3", "Size=3\nColour=red"), "\"Colour\" is not known"},
      {"a line without =", replaced("Size=3", "Size=3\nrubbish"), "\"rubbish\" is not an entry"},
  };
  files().files[Path("Kept")] = UnitFilterFileText(TUnitFilterData{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(ParseUnitFilterFile(c.text, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;

    // Restored from disk: the message names the file and the fault, and
    // neither the settings nor the file change.
    messages().ClearShown();
    files().files[Path("Broken")] = c.text;
    ChooseName("Broken");
    TUnitFilterData data = Mixed();
    EXPECT_FALSE(RestoreUnitFilter(session(), data));
    EXPECT_EQ(data, Mixed());
    EXPECT_EQ(files().files[Path("Broken")], c.text);
    ASSERT_EQ(ShownIds(), std::vector<std::string>{std::string(unit_filter_file_ids::kDamaged)});
    const std::string& shown = messages().Shown()[0].text;
    EXPECT_NE(shown.find("\"Broken\""), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
  }
}

TEST_F(UnitFilterFiles, SavingAsksBeforeOverwritingAndRefusesNamesOutsideTheFolder) {
  files().files[Path("Ships")] = "old";
  // No: the old file stays.
  TypeName("Ships");
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kOverwrite), false);
  EXPECT_FALSE(SaveUnitFilter(session(), Mixed()));
  EXPECT_EQ(files().files[Path("Ships")], "old");
  // Yes: it is replaced.
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kOverwrite), true);
  EXPECT_TRUE(SaveUnitFilter(session(), Mixed()));
  EXPECT_EQ(files().files[Path("Ships")], UnitFilterFileText(Mixed()));

  // An empty name cannot be OK'd; a name with a folder in it is refused and
  // the form stays open.
  for (const char* name : {"", "../Escaped", "Sub\\Name", "a.b"}) {
    SCOPED_TRACE(name);
    messages().ClearShown();
    TSaveFilterForm form(session());
    form.SetNewFilter(name);
    EXPECT_EQ(form.OKEnabled(), *name != '\0');
    form.OKClick();
    EXPECT_FALSE(form.Closed());
    EXPECT_EQ(form.ModResult, TSaveFilterForm::mrCancel);
    EXPECT_EQ(messages().Shown().size(), *name != '\0' ? 1u : 0u);
  }

  // A disk that cannot take the file: a message, and no file.
  messages().ClearShown();
  files().capacity = 3;
  TypeName("Full");
  EXPECT_FALSE(SaveUnitFilter(session(), Mixed()));
  EXPECT_EQ(files().files.count(Path("Full")), 0u);
  EXPECT_EQ(ShownIds(), std::vector<std::string>{std::string(unit_filter_file_ids::kNotWritten)});
}

TEST_F(UnitFilterFiles, TheRestoreFormDeletesOnYesOnly) {
  files().files[Path("b-Air")] = "x";
  files().files[Path("A-Land")] = "y";
  TLoadFilterForm form(session());
  EXPECT_EQ(form.Caption, "Restore Filter Settings from Disk (Germany).");
  ASSERT_EQ(form.Names, (std::vector<std::string>{"A-Land", "b-Air"}));
  form.Select(1);
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kDelete), false);
  form.DeleteClick();
  EXPECT_EQ(files().files.count(Path("b-Air")), 1u);
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kDelete), true);
  form.DeleteClick();
  EXPECT_EQ(files().files.count(Path("b-Air")), 0u);
  EXPECT_EQ(form.Names, std::vector<std::string>{"A-Land"});
  EXPECT_EQ(form.ItemIndex, 0);
  // A file gone already only leaves the list; an empty list disables all.
  files().files.clear();
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kDelete), true);
  form.DeleteClick();
  EXPECT_TRUE(form.Names.empty());
  EXPECT_FALSE(form.Enabled());
  EXPECT_EQ(form.ItemIndex, -1);
  form.OKClick();
  EXPECT_FALSE(form.Closed());
  // Cancel reads nothing.
  files().files[Path("Kept")] = UnitFilterFileText(Mixed());
  shell().dialogFakes[TLoadFilterForm::kDialogNumber] = [this] {
    TLoadFilterForm& f = *session().view.loadFilterForm;
    f.CancelClick();
    return f.ModResult;
  };
  TUnitFilterData data;
  EXPECT_FALSE(RestoreUnitFilter(session(), data));
  EXPECT_TRUE(data.Empty());
}

}  // namespace unit_filter_files_test
}  // namespace veltrana::testing
