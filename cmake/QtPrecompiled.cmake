# The Qt layer and its tests spend three quarters of a file's compile reading
# the Qt headers (a unity group of eight forms: 16 s of 23 s of processor time
# under the sanitizers). Read once a target, from a precompiled header, they
# take a group to about 9 s. The rules and their tests gain nothing from one:
# there the code made dominates, and loading a precompiled header of the
# standard library and the session costs what reading them costs.
#
# The compiler cache keeps the files compiled with it when told that the
# precompiled header's macros and the time macros may be ignored
# (Toolchain.cmake passes that on).
#
#   veltrana_qt_precompiled_headers(<target> [<more headers>...])
option(VELTRANA_QT_PCH "Precompile the Qt headers of the Qt layer and its tests" ON)

function(veltrana_qt_precompiled_headers target)
  if(NOT VELTRANA_QT_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <string> <vector>
    <QApplication> <QCheckBox> <QDialog> <QGridLayout> <QHBoxLayout> <QHeaderView>
    <QLabel> <QListWidget> <QPainter> <QPointer> <QPushButton> <QTableWidget>
    <QVBoxLayout> <QWidget>
    [["game/session.h"]]
    ${ARGN})
endfunction()
