#pragma once
// Unit filter files: the settings of the unit lists' filter kept under a
// name, as the file "<name>.flt" in the folder "Filters" of the user's
// folder. "Save Filter Settings to Disk" (TSaveFilterForm) picks the name
// to write, "Restore Filter Settings from Disk" (TLoadFilterForm) the one to
// read, and deletes files.
//
// A filter file is text, one entry a line, every entry once:
//
//   [Unit Filter]
//   Version=1
//   Type=0,5          unit type ordinals
//   Year=4,8          year classes 0..14
//   Size=1            land unit sizes 0..3
//   Cost=0            air unit cost classes 0..5
//   Control=0,9       controlling major powers 0..8, 9 for none
//   OnMap=Checked     each of the fourteen properties: Checked,
//   ...               Unchecked or Grayed
//
// A file that is not so is refused whole with a message naming what is
// wrong: the filter settings stay as they were and the file is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phases/dialog_model.h"
#include "units/unit_filter_data.h"

namespace veltrana {

class Session;

// The folder of the filter files and the file of a name.
std::string FilterFolder(Session& session);
std::string FilterFilePath(Session& session, std::string_view Name);

// The file's text for the settings, and the settings of a text; none for a
// damaged text, with what is wrong in Error.
std::string UnitFilterFileText(const TUnitFilterData& Data);
std::optional<TUnitFilterData> ParseUnitFilterFile(std::string_view Text, std::string& Error);

class TSaveFilterForm : public TDialogModel {
 public:
  // The main window's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1512;
  static constexpr const char* kCaption = "Save Filter Settings to Disk";
  static constexpr int mrOK = 1;
  static constexpr int mrCancel = 2;

  // The names there are; the edit starts with the last name chosen.
  explicit TSaveFilterForm(Session& session);

  std::vector<std::string> Names;
  std::string NewFilter;
  bool OKEnabled() const { return !NewFilter.empty(); }

  void SetNewFilter(std::string Name);
  // A name that cannot be a file of the folder is refused with a message
  // and the form stays; otherwise it becomes the last name chosen.
  void OKClick();
  void CancelClick();

  int ModResult = mrCancel;

 private:
  Session& FSession;
};

class TLoadFilterForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 1513;
  static constexpr const char* kTitle = "Restore Filter Settings from Disk";

  explicit TLoadFilterForm(Session& session);

  // The title with the acting major power.
  std::string Caption;
  std::vector<std::string> Names;
  // The chosen name's index; -1 with none.
  int ItemIndex = -1;
  // "Available Filters", the list, Delete and OK.
  bool Enabled() const { return !Names.empty(); }

  void Select(int Index);
  void OKClick();
  void DoubleClick() { OKClick(); }
  // Asks, then deletes the chosen file; the first name is chosen after.
  void DeleteClick();
  void CancelClick();

  int ModResult = TSaveFilterForm::mrCancel;

 private:
  Session& FSession;
};

// Asks for a name and writes the settings to its file (asking before one
// is overwritten); false when nothing was written.
bool SaveUnitFilter(Session& session, const TUnitFilterData& Data);
// Asks for a name and reads its file into Data; false, and Data as it was,
// when the player cancels or the file cannot be read or is damaged.
bool RestoreUnitFilter(Session& session, TUnitFilterData& Data);

// Stable ids of the messages and questions.
namespace unit_filter_file_ids {
inline constexpr std::string_view kOverwrite = "unit_filter.overwrite";
inline constexpr std::string_view kDelete = "unit_filter.delete";
inline constexpr std::string_view kNotDeleted = "unit_filter.not_deleted";
inline constexpr std::string_view kNoFolder = "unit_filter.no_folder";
inline constexpr std::string_view kNotWritten = "unit_filter.not_written";
inline constexpr std::string_view kNotRead = "unit_filter.not_read";
inline constexpr std::string_view kDamaged = "unit_filter.damaged";
}  // namespace unit_filter_file_ids

}  // namespace veltrana
