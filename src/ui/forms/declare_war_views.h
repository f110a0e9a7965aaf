#pragma once
// The Qt views of the declaration-of-war dialogs: declaring war on major
// powers (game dialog 11) and on minor countries (12), the voluntary
// alignment (13) and adding a minor country's units to the force pool (15).
// Each shows its model's lists and buttons and hands every click to it; the
// model asks the questions and writes the records.

#include <QDialog>
#include <QPointer>

namespace veltrana {

class Session;

// Each shown modally; the result is the model's.
int ShowDOWMajorsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowDOWMinorsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowDOWAlignDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowAddMinorUnitsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
