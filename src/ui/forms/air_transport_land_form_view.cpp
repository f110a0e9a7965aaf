/*
 * Puts the landing question for a transported unit in a modal dialog over a model that it refers
 * to but does not own, so the model must outlive the window. The texts and the box's state are
 * read once, in the constructor, and are not refreshed. Each answer is told to the model first and
 * then closes the dialog; that call is how the answer gets out, since Execute drops the result of
 * exec.
 */
#include "ui/forms/air_transport_land_form_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "airmissions/air_transport_land_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QPushButton* LandButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

QLabel* LandLabel(const char* name, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

}  // namespace

AirTransportLandFormView::AirTransportLandFormView(TAirTransportLandForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("AirTransportLandForm"));
  setWindowTitle(QString::fromStdString(model_.Caption()));
  auto* center = new QCheckBox(QString::fromStdString(model_.CenterCaption()), this);
  center->setObjectName(QStringLiteral("Center"));
  // Set before the toggled signal is connected below, so filling in the first state does not count
  // as a click on the box.
  center->setChecked(model_.Center());
  auto* yes = LandButton("Yes", "Land Transported Unit", this);
  // Enter presses this one unless another button has the focus.
  yes->setDefault(true);
  auto* no = LandButton("No", "Do Not Land", this);
  auto* help = LandButton("LandTransportedHelpBut", "&Help", this);

  auto* units = new QHBoxLayout;
  auto* transporting = new QVBoxLayout;
  transporting->addWidget(LandLabel("TransportingLabel", model_.TransportingLabel(), this));
  transporting->addWidget(LandLabel("TransportingUnitPic", model_.Transport().ViewName(), this));
  auto* transported = new QVBoxLayout;
  transported->addWidget(LandLabel("TransportedLabel", model_.TransportedLabel(), this));
  transported->addWidget(LandLabel("TransportedUnitPic", model_.Carried().ViewName(), this));
  units->addLayout(transporting);
  units->addLayout(transported);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(yes);
  buttons->addWidget(no);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(units);
  layout->addWidget(LandLabel("LLabel", model_.LLabel(), this));
  layout->addWidget(center);
  layout->addLayout(buttons);

  connect(center, &QCheckBox::toggled, this, [this](bool checked) { model_.CenterClick(checked); });
  connect(yes, &QPushButton::clicked, this, [this] {
    model_.YesClick();
    done(TAirTransportLandForm::kYes);
  });
  connect(no, &QPushButton::clicked, this, [this] {
    model_.NoClick();
    done(TAirTransportLandForm::kNo);
  });
  connect(help, &QPushButton::clicked, this, [this] { model_.HelpClick(); });
}

void AirTransportLandFormView::Execute() {
  exec();
}

// Escape and the close box come here. The base reject is not called: it would end with
// QDialog::Rejected and leave the model without an answer.
void AirTransportLandFormView::reject() {
  model_.NoClick();
  done(TAirTransportLandForm::kNo);
}

}  // namespace veltrana
