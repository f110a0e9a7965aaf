// Veltrana: the program.

#include <QApplication>

#include "game/session.h"
#include "pbem/pbem_forms.h"
#include "qt/main_window.h"
#include "qt/qt_map_window_host.h"
#include "qt/qt_view_notifications.h"
#include "qt/qt_platform.h"
#include "qt/qt_shell.h"
#include "setup/forms/setup_tray_view.h"
#include "game/setup_tray.h"
#include "ui/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("veltrana"));
  QApplication::setApplicationDisplayName(QStringLiteral("Veltrana"));
  // The main window is hidden whenever no game is loaded; the program ends
  // only when the main window agrees to close.
  QApplication::setQuitOnLastWindowClosed(false);

  // --user-folder <folder>: the folder of the files this instance writes
  // (settings, saved games, the online account), so that two instances on
  // one machine keep their own.
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--user-folder")) {
      veltrana::qt::QtProgramInfo::SetUserFolder(arguments[i + 1].toStdString());
    }
  }

  veltrana::platform::Platform platform = veltrana::qt::MakeQtPlatform();
  auto* shell = dynamic_cast<veltrana::qt::QtShell*>(platform.shell.get());
  auto* views = dynamic_cast<veltrana::qt::QtViewNotifications*>(platform.views.get());
  veltrana::Session session(std::move(platform));
  veltrana::SessionScope scope(session);
  // The opening screen opens a game's first turn file through play by e-mail.
  veltrana::AttachPlayByEMail(session);

  veltrana::TMainForm model(session);
  veltrana::qt::MainWindow window(model);
  if (shell != nullptr) shell->Attach(&window);
  // The map windows and screen layouts of this computer.
  veltrana::qt::QtMapWindowHost mapWindows(session, &window);
  // The set-up tray's window, whenever a power places units.
  veltrana::SetupTrayHost setupTrays(&window);
  veltrana::AttachSetupTrayHost(session, &setupTrays);
  if (views != nullptr) views->AttachSession(&session);
  window.ProgramClosed = [] { QCoreApplication::quit(); };
  // Its first tick runs the control step, which shows the opening choice.
  window.show();
  const int result = QApplication::exec();
  veltrana::FreeSetupTray(session);
  veltrana::AttachSetupTrayHost(session, nullptr);
  model.FormDestroy();
  return result;
}
