/*
 * Puts two filter file models into modal dialogs, one to save under a new name and one to choose
 * or delete a file. User input goes straight to the model, and the model's Changed callback brings
 * its state back through ShowModel, so the widgets hold no decisions of their own. Each view
 * shares ownership of its model with the session and clears the callback on destruction, because
 * the model can live on. The two Show functions run the dialogs and return the modal result.
 */
#include "panels/forms/unit_filter_file_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/session.h"
#include "panels/unit_filter_files.h"

namespace veltrana {

namespace {

// Leaves the list alone when it already shows these names in this order, which keeps its current
// row and scroll position. Any difference clears it and fills it again.
void FillNames(QListWidget& list, const std::vector<std::string>& names) {
  if (list.count() == static_cast<int>(names.size())) {
    bool same = true;
    for (std::size_t i = 0; i < names.size() && same; ++i) {
      same = list.item(static_cast<int>(i))->text() == QString::fromStdString(names[i]);
    }
    if (same) return;
  }
  list.clear();
  for (const std::string& name : names) list.addItem(QString::fromStdString(name));
}

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// The close box cancels.
int Result(int result) { return result == TSaveFilterForm::mrOK ? result : TSaveFilterForm::mrCancel; }

}  // namespace

SaveFilterView::SaveFilterView(std::shared_ptr<TSaveFilterForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("SaveFilterForm"));
  setWindowTitle(QString::fromUtf8(TSaveFilterForm::kCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  names_ = new QListWidget(this);
  names_->setObjectName(QStringLiteral("FilterList"));
  // The existing names are only for reading here; the new name comes from the edit.
  names_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(names_);
  layout->addWidget(new QLabel(QStringLiteral("New Filter:"), this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("NewFilterEdit"));
  layout->addWidget(edit_);
  auto* row = new QHBoxLayout;
  ok_ = Button(this, "OK", "OKBut");
  ok_->setDefault(true);
  QPushButton* cancel = Button(this, "Cancel", "CancelBut");
  row->addWidget(ok_);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_->SetNewFilter(text.toStdString()); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKClick();
    // OKClick may leave the form open, and then the dialog stays up. Otherwise done ends exec with
    // the model's own result.
    if (model_->Closed()) done(model_->ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  // Set only after all widgets exist, since ShowModel uses the list, the edit and the OK button.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

SaveFilterView::~SaveFilterView() {
  if (model_) model_->Changed = nullptr;
}

void SaveFilterView::ShowModel() {
  FillNames(*names_, model_->Names);
  const QString text = QString::fromStdString(model_->NewFilter);
  // Typing reaches the model through textChanged and may come back here. Setting an equal text
  // again would throw the cursor to the end of the edit.
  if (edit_->text() != text) edit_->setText(text);
  ok_->setEnabled(model_->OKEnabled());
}

LoadFilterView::LoadFilterView(std::shared_ptr<TLoadFilterForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("LoadFilterForm"));
  setWindowTitle(QString::fromStdString(model_->Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("Available Filters"), this);
  layout->addWidget(label_);
  names_ = new QListWidget(this);
  names_->setObjectName(QStringLiteral("FilterList"));
  layout->addWidget(names_);
  auto* row = new QHBoxLayout;
  delete_ = Button(this, "Delete", "DeleteBut");
  ok_ = Button(this, "OK", "OKBut");
  ok_->setDefault(true);
  QPushButton* cancel = Button(this, "Cancel", "CancelBut");
  for (QPushButton* b : {delete_, ok_, cancel}) row->addWidget(b);
  layout->addLayout(row);
  connect(names_, &QListWidget::currentRowChanged, this, [this](int row) {
    // ShowModel changes the current row too, and without this test those changes would be taken
    // for the user's choice and sent to the model.
    if (!showing_) model_->Select(row);
  });
  connect(names_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // DoubleClick takes no row, so the model is told the row first.
    model_->Select(names_->row(item));
    model_->DoubleClick();
    if (model_->Closed()) done(model_->ModResult);
  });
  // The view removes no row itself; the list follows the model's Names at the next ShowModel.
  connect(delete_, &QPushButton::clicked, this, [this] { model_->DeleteClick(); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKClick();
    if (model_->Closed()) done(model_->ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

LoadFilterView::~LoadFilterView() {
  if (model_) model_->Changed = nullptr;
}

void LoadFilterView::ShowModel() {
  showing_ = true;
  FillNames(*names_, model_->Names);
  // Must follow FillNames, which drops the current row when it rebuilds the list. An index of -1
  // leaves no row current.
  names_->setCurrentRow(model_->ItemIndex);
  const bool enabled = model_->Enabled();
  // Cancel is not among these, so the dialog can still be left when the model is not enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{label_, names_, delete_, ok_}) w->setEnabled(enabled);
  showing_ = false;
}

// The local shared pointer keeps the model alive while exec blocks, even if the session lets go of
// it meanwhile.
int ShowSaveFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSaveFilterForm> model = session.view.saveFilterForm;
  if (!model) return -1;
  auto* view = new SaveFilterView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Stored before exec, which returns only when the dialog ends, so that the caller's pointer is
  // valid while it is open. The QPointer turns null when Qt deletes the view.
  Shown = view;
  return Result(view->exec());
}

int ShowLoadFilterDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TLoadFilterForm> model = session.view.loadFilterForm;
  if (!model) return -1;
  auto* view = new LoadFilterView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  // With WA_DeleteOnClose the view is gone once exec returns, so only the returned number may be
  // used.
  return Result(view->exec());
}

}  // namespace veltrana
