/*
 * Judges whether a file name may be opened or created and shows the first failed check as an error
 * of the current session. The three open checks share OpenCheck, which goes from tests of the text
 * to the lookups of folder and then file, stopping at the first failure, so at most one message
 * appears. A null store pointer sends the lookups to this machine's disk, any other to that store.
 * The create check reads the text alone.
 */
#include "game/file_name_checks.h"

#include <algorithm>
#include <string>

#include "game/session.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "tables/file_names.h"

namespace veltrana {

namespace {

// Measured on the whole name, folder included, in bytes: 250 passes, 251 fails.
constexpr std::size_t kMaxFileNameLength = 250;
constexpr std::string_view kIllegalCharacters = "<>\"/|?*#,+;!";

// Whether a failed check is said; the quiet form of the open check says nothing.
enum class Say { Errors, Nothing };

void ShowError(std::string_view id, const std::string& text, Say say = Say::Errors) {
  if (say == Say::Nothing) return;
  CurrentSession().Messages().Show(platform::MessageKind::Error, id, text);
}

bool TooLong(std::string_view fileName, Say say = Say::Errors) {
  if (fileName.size() <= kMaxFileNameLength) return false;
  ShowError(file_check_ids::kNameTooLong,
            "The file cannot be opened because the name is too long.  Shorten the name of the "
            "directory or file: " +
                std::string(fileName),
            say);
  return true;
}

bool TooManyPeriods(std::string_view name, Say say) {
  // "New Game.SLY" has one period and passes; "a.b.txt" has two and fails. No period at all passes
  // too.
  if (std::count(name.begin(), name.end(), '.') <= 1) return false;
  ShowError(file_check_ids::kOnePeriod, "Only one period is permitted in this filename.", say);
  return true;
}

// The folder part; a root keeps its separator ("/", "C:\").
std::string_view FolderOf(std::string_view fileName) {
  // Either separator counts, whichever comes last: "saves/a.txt" gives "saves". In "C:\a.txt" the
  // separator at 2 follows a colon, so it is kept, since "C:" alone would not name the drive's
  // root. The result is a view into fileName and lives no longer than its characters.
  const auto at = fileName.find_last_of("\\/");
  if (at == std::string_view::npos) return {};
  if (at == 0 || fileName[at - 1] == ':') return fileName.substr(0, at + 1);
  return fileName.substr(0, at);
}

// Where the folder and the file are looked up: this machine's disk (as
// NativePath finds them), or the store the program writes its files to.
bool FolderFound(platform::FileStore* files, std::string_view folder) {
  if (files == nullptr) return platform::FolderExists(folder);
  return files->FolderExists(platform::NativePath(folder));
}

bool FileFound(platform::FileStore* files, std::string_view fileName) {
  if (files == nullptr) return platform::FileExists(fileName);
  return files->Exists(platform::NativePath(fileName));
}

bool OpenCheck(platform::FileStore* files, std::string_view fileName, bool checkPeriods, Say say) {
  if (TooLong(fileName, say)) return false;
  if (checkPeriods && TooManyPeriods(ExtractFileName(fileName), say)) return false;
  const std::string_view folder = FolderOf(fileName);
  // A bare name such as "a.txt" has an empty folder part and fails here, so callers must pass a
  // name with its folder.
  if (folder.empty() || !FolderFound(files, folder)) {
    ShowError(file_check_ids::kFolderNotFound,
              "Directory (folder) not found " + std::string(folder) + ".", say);
    return false;
  }
  if (!FileFound(files, fileName)) {
    ShowError(file_check_ids::kFileNotFound, "File not found: " + std::string(fileName), say);
    return false;
  }
  return true;
}

}  // namespace

bool ValidFileNameToOpen(std::string_view fileName, bool checkPeriods) {
  return OpenCheck(nullptr, fileName, checkPeriods, Say::Errors);
}

bool ValidFileNameToOpen(platform::FileStore& files, std::string_view fileName, bool checkPeriods) {
  return OpenCheck(&files, fileName, checkPeriods, Say::Errors);
}

bool FileNameOpensQuietly(platform::FileStore& files, std::string_view fileName,
                          bool checkPeriods) {
  return OpenCheck(&files, fileName, checkPeriods, Say::Nothing);
}

bool ValidFileNameToCreate(std::string_view fileName, bool checkPeriods) {
  if (TooLong(fileName)) return false;
  // Characters are judged from left to right, so the earliest offence picks the message: "a?b.c.d"
  // reports the question mark, "a.b.c?" the second period. Without checkPeriods the count stays at
  // 0.
  int periods = 0;
  for (const char c : ExtractFileName(fileName)) {
    if (kIllegalCharacters.find(c) != std::string_view::npos) {
      ShowError(file_check_ids::kIllegalCharacter,
                "The file cannot be created because the name contains an illegal character for "
                "filenames: " +
                    std::string(1, c));
      return false;
    }
    if (checkPeriods && c == '.' && ++periods == 2) {
      ShowError(file_check_ids::kOnePeriod, "Only one period is permitted in this filename.");
      return false;
    }
  }
  return true;
}

}  // namespace veltrana
