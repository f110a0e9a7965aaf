#pragma once
// The Qt views of the neutrality pact dialogs: the pact dialog with its
// grid and step buttons, the offence/defence question, the markers of one
// pact and the move dialog. Each shows its model and hands every click to
// it; the model writes the records.

#include <QDialog>
#include <QPointer>

namespace veltrana {

class Session;

// Game dialog 18 and the three dialogs it opens, each shown modally.
int ShowNeutralityPactDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowPactODDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowPactMarkersDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowPactMarkerMoveDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
