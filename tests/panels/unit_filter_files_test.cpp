// Unit filter files: only names are handled. Saving asks before an existing
// name is reused, makes the folder and writes nothing into the file;
// restoring reads nothing and leaves the shared filter as it was; the save
// form refuses a name that leaves the folder; the restore form deletes a
// file only on Yes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "panels/unit_filter_files.h"
#include "panels/unit_filter_form.h"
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
};

// The dialog's "Save Filter" makes its settings the shared filter and keeps
// only the name; "Restore a Filter" chooses a name and shows the shared
// filter as it was.
TEST_F(UnitFilterFiles, TheDialogKeepsNamesOnlyAndTheSettingsStay) {
  TUnitFilterDialog dialog(session());
  dialog.ShowFilter(Mixed());
  TypeName("Tanks");
  dialog.SaveFilterClick();
  EXPECT_EQ(SharedUnitFilter(session()), Mixed());
  EXPECT_EQ(dialog.Settings(), Mixed());
  EXPECT_EQ(files().folders.count(program().userFolder + "/Filters"), 1u);
  EXPECT_EQ(files().files.count(Path("Tanks")), 0u);
  EXPECT_EQ(session().view.filterFileName, "Tanks");

  // A name chosen from the folder changes no setting, whatever the file holds.
  files().files[Path("Armour")] = "[Unit Filter]\nType=0\n";
  TUnitFilterData other;
  other.SizeFilter.set(1);
  SharedUnitFilter(session()) = other;
  dialog.ShowFilter(Mixed());
  shell().dialogFakes[TLoadFilterForm::kDialogNumber] = [this] {
    TLoadFilterForm& f = *session().view.loadFilterForm;
    EXPECT_EQ(f.Names, std::vector<std::string>{"Armour"});
    EXPECT_EQ(f.ItemIndex, 0);
    f.DoubleClick();
    return f.ModResult;
  };
  dialog.RestoreFilterClick();
  EXPECT_EQ(SharedUnitFilter(session()), other);
  EXPECT_EQ(dialog.Settings(), other);
  EXPECT_EQ(files().files[Path("Armour")], "[Unit Filter]\nType=0\n");
  EXPECT_EQ(session().view.filterFileName, "Armour");
  // The save form offers the last name chosen.
  TSaveFilterForm again(session());
  EXPECT_EQ(again.NewFilter, "Armour");
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(UnitFilterFiles, SavingAsksBeforeOverwritingAndRefusesNamesOutsideTheFolder) {
  const std::string folder = program().userFolder + "/Filters";
  files().files[Path("Ships")] = "old";
  // No: nothing more happens, not even the folder.
  TypeName("Ships");
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kOverwrite), false);
  EXPECT_FALSE(SaveUnitFilter(session()));
  EXPECT_EQ(files().folders.count(folder), 0u);
  EXPECT_EQ(messages().questionTexts, std::vector<std::string>{"Overwrite the existing filter file \"Ships\"?"});
  // Yes: the folder is made sure of and the file is left as it is.
  messages().ExpectYesNo(std::string(unit_filter_file_ids::kOverwrite), true);
  EXPECT_TRUE(SaveUnitFilter(session()));
  EXPECT_EQ(files().folders.count(folder), 1u);
  EXPECT_EQ(files().files[Path("Ships")], "old");
  // A new name asks nothing.
  messages().ClearShown();
  TypeName("Planes");
  const std::size_t asked = messages().Asked().size();
  EXPECT_TRUE(SaveUnitFilter(session()));
  EXPECT_EQ(messages().Asked().size(), asked);
  EXPECT_EQ(files().files.count(Path("Planes")), 0u);
  // A folder that cannot be made is said, and the save fails.
  files().refusedFolders.insert(folder);
  files().folders.clear();
  TypeName("Boats");
  EXPECT_FALSE(SaveUnitFilter(session()));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, unit_filter_file_ids::kNoFolder);
  files().refusedFolders.clear();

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
  EXPECT_EQ(form.Names.size(), 2u);
  EXPECT_EQ(messages().questionTexts,
            std::vector<std::string>{"Are you sure that you want to delete the filter \"b-Air\"?"});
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
  // Cancel keeps the last name chosen.
  session().view.filterFileName = "Before";
  files().files[Path("Kept")] = "z";
  shell().dialogFakes[TLoadFilterForm::kDialogNumber] = [this] {
    TLoadFilterForm& f = *session().view.loadFilterForm;
    f.CancelClick();
    return f.ModResult;
  };
  EXPECT_FALSE(RestoreUnitFilter(session()));
  EXPECT_EQ(session().view.filterFileName, "Before");
}

}  // namespace unit_filter_files_test
}  // namespace veltrana::testing
