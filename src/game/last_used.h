#pragma once
// The main window's list of the files used last (TLastUsed): the most recent
// first, at most SavedCount of them. Saving a game under a new name keeps the
// old name here. No menu shows the list and no settings file keeps it in
// this program; MenuCaptions gives the entries a menu would show.

#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class TLastUsed {
 public:
  // The name moves to the front when the list holds it (letters compared
  // without their case; the listed spelling stays), else it is put in front
  // and the oldest name beyond SavedCount drops out.
  void AddFile(std::string_view FileName);
  // The first name equal to it (case aside) leaves the list.
  void DeleteFile(std::string_view FileName);
  void Clear() { FileNames.clear(); }
  // At most this many names; a negative count is 0.
  void SetSavedCount(int Count);
  int SavedCount() const { return savedCount_; }

  // The captions of the menu entries, one per name: with UseNumbers the
  // first nine are "&1  name" .. "&9  name", the tenth "&0  name", later ones
  // unnumbered; every "&" of a name doubled, so that it shows once.
  std::vector<std::string> MenuCaptions() const;

  std::vector<std::string> FileNames;  // most recent first
  bool UseNumbers = true;
  bool RemovePathNames = false;

 private:
  int savedCount_ = 5;
};

}  // namespace veltrana
