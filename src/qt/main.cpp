// Veltrana: the program.

#include <QApplication>
#include <cstdio>

#include "game/session.h"
#include "qt/qt_platform.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("veltrana"));
  QApplication::setApplicationDisplayName(QStringLiteral("Veltrana"));

  veltrana::Session session(veltrana::qt::MakeQtPlatform());
  veltrana::SessionScope scope(session);

  std::puts("Veltrana is built. The program has no main window yet.");
  return 0;
}
