#pragma once
// The Qt view of the partisans dialog: the grid of partisan numbers and
// chances, the partisan-type radio group and the two check boxes, which
// refill the grid through the model.

#include <QDialog>
#include <QPointer>

namespace veltrana {

class Session;

// The main window's partisans dialog, shown modally.
int ShowPartisansDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
