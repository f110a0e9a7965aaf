/*
 * Chooses, checks and deletes filter file names through two dialog models. SaveUnitFilter and
 * RestoreUnitFilter each put a form into session.view, open it by its dialog number and read
 * ModResult once the dialog has returned. Both forms hand on the chosen name through
 * session.view.filterFileName, which their OKClick sets, so the next save form starts with it.
 */
#include "panels/unit_filter_files.h"

#include <memory>

#include "game/session.h"
#include "platform/program_info.h"
#include "game/dialog_manager.h"
#include "game/file_name_checks.h"
#include "game/main_form_services.h"
#include "game/questions.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

namespace ids = unit_filter_file_ids;

// Format must contain %s, since replace throws when find gives npos. Only the first %s is filled
// and the inserted name is not searched again, so a name that itself holds %s comes through
// unchanged.
std::string Formatted(std::string_view Format, std::string_view Name) {
  std::string text(Format);
  text.replace(text.find("%s"), 2, Name);
  return text;
}

}  // namespace

std::string FilterFolder(Session& session) { return session.Program().UserFolder() + "/Filters"; }

std::string FilterFilePath(Session& session, std::string_view Name) {
  return FilterFolder(session) + "/" + std::string(Name) + ".flt";
}

// Both start values come from the session parameter, because FSession is declared last and is not
// yet bound when they are initialised.
TSaveFilterForm::TSaveFilterForm(Session& session)
    : Names(FilterFileList(session)), NewFilter(session.view.filterFileName), FSession(session) {}

void TSaveFilterForm::SetNewFilter(std::string Name) {
  NewFilter = std::move(Name);
  Notify();
}

void TSaveFilterForm::OKClick() {
  if (!OKEnabled()) return;
  // The name is a file of the folder, never a way out of it.
  const std::size_t separator = NewFilter.find_first_of("\\/");
  if (separator != std::string::npos) {
    ShowErrorMessage(FSession, file_check_ids::kIllegalCharacter,
                     "The file cannot be created because the name contains an illegal character for "
                     "filenames: " +
                         std::string(1, NewFilter[separator]));
    return;
  }
  // The check covers the name with its extension. When it fails, ModResult is still mrCancel and
  // the form stays open.
  if (!ValidFileNameToCreate(NewFilter + ".flt")) return;
  FSession.view.filterFileName = NewFilter;
  ModResult = mrOK;
  Close();
}

void TSaveFilterForm::CancelClick() {
  ModResult = mrCancel;
  Close();
}

TLoadFilterForm::TLoadFilterForm(Session& session)
    : Caption(CurrCountryCaption(session, kTitle)),
      Names(FilterFileList(session)),
      ItemIndex(Names.empty() ? -1 : 0),
      FSession(session) {}

void TLoadFilterForm::Select(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Names.size())) return;
  ItemIndex = Index;
  Notify();
}

void TLoadFilterForm::OKClick() {
  if (!Enabled() || ItemIndex < 0) return;
  FSession.view.filterFileName = Names[static_cast<std::size_t>(ItemIndex)];
  ModResult = TSaveFilterForm::mrOK;
  Close();
}

// With the names A, B and C and B chosen, a successful delete leaves A and C with A chosen.
// Deleting the last name left sets ItemIndex to -1, and Enabled then turns OK and Delete away.
void TLoadFilterForm::DeleteClick() {
  if (!Enabled() || ItemIndex < 0) return;
  const std::string name = Names[static_cast<std::size_t>(ItemIndex)];
  if (!AskNoYes(FSession, ids::kDelete,
                Formatted("Are you sure that you want to delete the filter \"%s\"?", name))) {
    return;
  }
  // A file gone already only leaves the list.
  if (!FSession.Files().Remove(FilterFilePath(FSession, name))) {
    ShowErrorMessage(FSession, ids::kNotDeleted,
                     Formatted("The filter file \"%s\" could not be deleted.", name));
    return;
  }
  Names.erase(Names.begin() + ItemIndex);
  ItemIndex = Names.empty() ? -1 : 0;
  Notify();
}

void TLoadFilterForm::CancelClick() {
  ModResult = TSaveFilterForm::mrCancel;
  Close();
}

// The local shared_ptr keeps the form alive after session.view lets go of it, so its result and
// name can still be read. By then the name is already view.filterFileName, even if the overwrite
// is refused.
bool SaveUnitFilter(Session& session) {
  auto form = std::make_shared<TSaveFilterForm>(session);
  session.view.saveFilterForm = form;
  OpenGameDialog(session, TSaveFilterForm::kDialogNumber);
  session.view.saveFilterForm.reset();
  if (form->ModResult != TSaveFilterForm::mrOK) return false;
  const std::string& name = form->NewFilter;
  if (session.Files().Exists(FilterFilePath(session, name)) &&
      !AskNoYes(session, ids::kOverwrite, Formatted("Overwrite the existing filter file \"%s\"?", name))) {
    return false;
  }
  if (!session.Files().CreateFolders(FilterFolder(session))) {
    ShowErrorMessage(session, ids::kNoFolder,
                     Formatted("The folder \"%s\" could not be made.", FilterFolder(session)));
    return false;
  }
  return true;
}

bool RestoreUnitFilter(Session& session) {
  auto form = std::make_shared<TLoadFilterForm>(session);
  session.view.loadFilterForm = form;
  OpenGameDialog(session, TLoadFilterForm::kDialogNumber);
  session.view.loadFilterForm.reset();
  return form->ModResult == TSaveFilterForm::mrOK;
}

}  // namespace veltrana
