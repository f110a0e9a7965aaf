/*
 * Puts the controls on screen over a model and keeps the two in step. A click goes to one of the
 * model's handlers; the way back is the model's Changed callback, which runs Refresh and copies
 * the model's state onto the controls. FRefreshing is set during that copy so that it can't be
 * taken for a click. The model also keeps the window's visibility and size, which the close and
 * resize events write back to it. Session and model are held by reference and must outlive the
 * widget.
 */
#include "panels/forms/units_in_hex_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "game/session.h"
#include "standins/help.h"
#include "panels/forms/stack_viewer_widget.h"
#include "qt/window_helpers.h"
#include "panels/units_in_hex.h"

namespace veltrana {

UnitsInHexView::UnitsInHexView(Session& S, TUnitsInHexForm& Model, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), FSession(S), FModel(Model) {
  setObjectName(QStringLiteral("UnitsInHexForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* header = new QHBoxLayout;
  FAllied = new QCheckBox(QStringLiteral("Allied"), this);
  FAllied->setObjectName(QStringLiteral("CAllied"));
  FAllied->setToolTip(QStringLiteral("If checked, shows Allied units in the stack viewer"));
  FAxis = new QCheckBox(QStringLiteral("Axis"), this);
  FAxis->setObjectName(QStringLiteral("CAxis"));
  FAxis->setToolTip(QStringLiteral("If checked, shows Axis units in the stack viewer"));
  header->addWidget(FAllied);
  header->addWidget(FAxis);
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("GSeaSection"));
  section->setToolTip(
      QStringLiteral("Shows only the units in certain sea area sections in the stack viewer"));
  auto* sectionLayout = new QHBoxLayout(section);
  sectionLayout->setContentsMargins(0, 0, 0, 0);
  sectionLayout->addWidget(new QLabel(QStringLiteral("Section"), section));
  FSection = new QButtonGroup(this);
  int id = 0;
  // A button's id is its place in this list, not its label: "All" is 0, "4" is 1 and "0" is 5. The
  // model's GSeaSection uses the same numbers, as Refresh looks the button up by it.
  for (const char* item : {"All", "4", "3", "2", "1", "0"}) {
    auto* b = new QRadioButton(QString::fromLatin1(item), section);
    FSection->addButton(b, id++);
    sectionLayout->addWidget(b);
  }
  header->addWidget(section);
  FLock = new QLabel(this);
  FLock->setObjectName(QStringLiteral("LockedImage"));
  FLock->setToolTip(
      QStringLiteral("This icon is enabled if the stack in the stack viewer is locked"));
  header->addWidget(FLock);
  FClose = new QPushButton(this);
  FClose->setObjectName(QStringLiteral("CloseBut"));
  FHelp = new QPushButton(this);
  FHelp->setObjectName(QStringLiteral("UnitPanelHelpBut"));
  FHelp->setStyleSheet(QStringLiteral("color: red;"));
  header->addWidget(FClose);
  header->addWidget(FHelp);
  layout->addLayout(header);
  FViewer = new StackViewerWidget(S, Model.StackViewerUPanel, this);
  FViewer->setObjectName(QStringLiteral("StackViewerUPanel"));
  layout->addWidget(FViewer, 1);

  connect(FAllied, &QCheckBox::clicked, this, [this](bool on) {
    if (!FRefreshing) FModel.CAlliedClick(on);
  });
  connect(FAxis, &QCheckBox::clicked, this, [this](bool on) {
    if (!FRefreshing) FModel.CAxisClick(on);
  });
  connect(FSection, &QButtonGroup::idClicked, this, [this](int item) {
    if (!FRefreshing) FModel.GSeaSectionClick(item);
  });
  connect(FClose, &QPushButton::clicked, this, [this] { close(); });
  connect(FHelp, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(FSession, "UnitPanelHelp", 0); });
  // Set only after every control exists, because Refresh uses them all. The model has one Changed
  // slot, so a second view on the same model would take it over.
  FModel.Changed = [this] { Refresh(); };
  Refresh();
}

UnitsInHexView::~UnitsInHexView() {
  // The callback captured this widget; left in place, the model would call into a destroyed
  // object.
  FModel.Changed = nullptr;
}

void UnitsInHexView::Refresh() {
  FRefreshing = true;
  setWindowTitle(QString::fromStdString(FModel.Caption));
  FAllied->setChecked(FModel.CAllied);
  FAxis->setChecked(FModel.CAxis);
  // An id without a button leaves the earlier choice checked.
  if (QAbstractButton* b = FSection->button(FModel.GSeaSection)) b->setChecked(true);
  FLock->setText(FModel.LockedImageVisible ? QStringLiteral("Locked") : QStringLiteral("Unlocked"));
  FLock->setStyleSheet(FModel.LockedImageVisible ? QStringLiteral("color: red;")
                                                 : QStringLiteral("color: gray;"));
  FClose->setText(QString::fromStdString(FModel.CloseCaption));
  FHelp->setText(QString::fromStdString(FModel.HelpCaption));
  FClose->setFixedWidth(FModel.ButtonWidth);
  FHelp->setFixedWidth(FModel.ButtonWidth);
  // The stored frame is applied only when a hidden window is shown, so a refresh of an open window
  // doesn't move it.
  if (FModel.Visible && !isVisible()) {
    qt::PlaceFrame(*this, FModel.Left, FModel.Top, FModel.Width, FModel.Height);
    show();
  } else if (!FModel.Visible && isVisible()) {
    hide();
  }
  FViewer->update();
  FRefreshing = false;
}

void UnitsInHexView::closeEvent(QCloseEvent* Event) {
  // Closing hides the window; the toggle shows it again.
  FModel.Visible = false;
  // Qt hides the widget without deleting it. Had Visible stayed true, the next Refresh would open
  // the window again.
  Event->accept();
}

// FormResize may alter the width and height it is given. A changed size is applied with resize,
// which can bring a second event in here, so FormResize must leave its own results unchanged for
// this to settle.
void UnitsInHexView::resizeEvent(QResizeEvent* Event) {
  int w = Event->size().width(), h = Event->size().height();
  FModel.FormResize(w, h);
  if (w != Event->size().width() || h != Event->size().height()) resize(w, h);
  FModel.Width = w;
  FModel.Height = h;
  QWidget::resizeEvent(Event);
}

}  // namespace veltrana
