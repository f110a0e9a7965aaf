#pragma once
// Unit filter files: filters are named, a name standing for the file
// "<name>.flt" in the folder "Filters" of the user's folder. "Save Filter
// Settings to Disk" (TSaveFilterForm) picks a new name, "Restore Filter
// Settings from Disk" (TLoadFilterForm) an existing one and deletes files.
// Only names, the folder and deletion are handled: no filter settings are
// ever written to or read from these files, and the buttons that reach
// saving and restoring are hidden.

#include <string>
#include <string_view>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;

// The folder of the filter files and the file of a name.
std::string FilterFolder(Session& session);
std::string FilterFilePath(Session& session, std::string_view Name);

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

// Saving a filter: the save form, then, when its name is a file already,
// "Overwrite the existing filter file ..."; on a new name or Yes the folder
// is made sure of. Nothing is written into the file. False when the player
// cancelled, said No, or the folder could not be made.
bool SaveUnitFilter(Session& session);
// Restoring a filter: the restore form; true on OK. No file is read and
// the filter settings stay as they were.
bool RestoreUnitFilter(Session& session);

// Stable ids of the messages and questions.
namespace unit_filter_file_ids {
inline constexpr std::string_view kOverwrite = "unit_filter.overwrite";
inline constexpr std::string_view kDelete = "unit_filter.delete";
inline constexpr std::string_view kNotDeleted = "unit_filter.not_deleted";
inline constexpr std::string_view kNoFolder = "unit_filter.no_folder";
}  // namespace unit_filter_file_ids

}  // namespace veltrana
