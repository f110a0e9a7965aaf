/*
 * Builds a modal question once from the model's texts and reports the answer back to the model.
 * The labels are filled in the constructor alone, so texts the model changes later do not show.
 * Each way of closing tells the model first and then ends the dialog with the matching result. The
 * model is held by reference and must outlive the dialog.
 */
#include "phases/forms/include_notional_form_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "phases/forms/turn_start_views.h"
#include "phases/include_notional_form.h"

namespace veltrana {

namespace {

QLabel* NamedLabel(const char* name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

}  // namespace

IncludeNotionalFormView::IncludeNotionalFormView(TIncludeNotionalForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("IncludeNotionalForm"));
  setWindowTitle(QString::fromStdString(model_.Caption));
  auto* center = new QCheckBox(QStringLiteral("Center linked map on combat hex"), this);
  center->setObjectName(QStringLiteral("Center"));
  // Set before the toggled signal is connected below, so showing the model's own value does not
  // come back as a click.
  center->setChecked(model_.Center());
  auto* yes = NamedButton("Yes", "Yes", this);
  yes->setDefault(true);
  auto* no = NamedButton("No", "No", this);
  auto* help = NamedButton("HelpBut", "Help", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(yes);
  buttons->addWidget(no);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NamedLabel("Prompt", model_.Prompt, this));
  layout->addWidget(NamedLabel("L", model_.L, this));
  layout->addWidget(NamedLabel("LNoNotional", model_.LNoNotional, this));
  layout->addWidget(NamedLabel("LNotional", model_.LNotional, this));
  layout->addWidget(center);
  layout->addLayout(buttons);

  connect(center, &QCheckBox::toggled, this, [this](bool checked) { model_.CenterClick(checked); });
  connect(yes, &QPushButton::clicked, this, [this] {
    model_.YesClick();
    // Ends through done rather than accept, so the dialog's result is the model's own mrYes value.
    done(static_cast<int>(TIncludeNotionalForm::TResult::mrYes));
  });
  connect(no, &QPushButton::clicked, this, [this] {
    model_.NoClick();
    done(static_cast<int>(TIncludeNotionalForm::TResult::mrNo));
  });
  // Help does not call done, so the question stays open for its answer.
  connect(help, &QPushButton::clicked, this, [this] { model_.HelpButClick(); });
}

void IncludeNotionalFormView::Execute() {
  // Blocks until done is called. The result code is dropped here; the caller learns the answer
  // from the model.
  exec();
}

// Qt comes here for Escape and for the window's close box. The base version is not called, since
// it would end the dialog with Qt's own rejected code and leave the model without an answer.
void IncludeNotionalFormView::reject() {
  model_.NoClick();
  done(static_cast<int>(TIncludeNotionalForm::TResult::mrNo));
}

}  // namespace veltrana
