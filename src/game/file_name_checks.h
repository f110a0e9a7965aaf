#pragma once
// The checks a file name passes before a file is opened or created. A failed
// check shows its own error message (but for the quiet form of the open
// check); the caller only gives up its load or save.
//
// The checks of periods and characters look at the file-name part only: the
// folders of this machine's paths (".local", "/" as separator) are not the
// player's to choose.

#include <string_view>

namespace veltrana {

namespace platform {
class FileStore;
}  // namespace platform

// At most 250 characters; with CheckPeriods at most one period in the file
// name; the folder and the file must exist.
bool ValidFileNameToOpen(std::string_view fileName, bool checkPeriods = true);

// The same checks for a file the program wrote itself (screen layouts): the
// folder and the file are looked up where it writes them, in the store.
bool ValidFileNameToOpen(platform::FileStore& files, std::string_view fileName,
                         bool checkPeriods = true);

// The store's check without a message, for a caller that says itself what a
// missing file means (the restore's screen layout, which falls back to
// "New Game.SLY").
bool FileNameOpensQuietly(platform::FileStore& files, std::string_view fileName,
                          bool checkPeriods = true);

// At most 250 characters; none of < > " / | ? * # , + ; ! in the file name;
// with CheckPeriods at most one period in it. Neither folder nor file is looked up.
bool ValidFileNameToCreate(std::string_view fileName, bool checkPeriods = true);

// Stable ids of the messages the checks show.
namespace file_check_ids {
inline constexpr std::string_view kNameTooLong = "file.name_too_long";
inline constexpr std::string_view kOnePeriod = "file.one_period";
inline constexpr std::string_view kFolderNotFound = "file.folder_not_found";
inline constexpr std::string_view kFileNotFound = "file.not_found";
inline constexpr std::string_view kIllegalCharacter = "file.illegal_character";
}  // namespace file_check_ids

}  // namespace veltrana
