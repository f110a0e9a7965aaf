/*
 * Shows the dice form's model as a modal dialog and passes the player's input back to it. The
 * constructor lets the model prepare itself, builds the widgets and then calls ShowModel, which
 * copies the model's state onto them. An edit of the number goes to the model first and is
 * followed by another ShowModel, so what is visible or enabled is decided by the model alone. The
 * widgets are not kept as members but found again by their object names.
 */
#include "game/forms/dice_form_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/dice_form.h"
#include "qt/window_helpers.h"
#include "game/forms/arrow_widget.h"

namespace veltrana {

namespace {

// The object name is the key by which ShowModel finds the label, also inside a panel. The lookup's
// result is used without a null test, so a name changed here must change there too.
QLabel* NamedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QString UnitText(int unit) {
  return unit == TDiceForm::kNoUnit ? QString() : QStringLiteral("Unit %1").arg(unit);
}

}  // namespace

// The view keeps a reference, so the model must outlive it.
DiceFormView::DiceFormView(TDiceForm& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(TDiceForm::kCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Comes before any of the model's fields is read for the texts, the visibility and the frame
  // below.
  model_.FormShow();

  auto* prompt = NamedLabel("Prompt", this);
  prompt->setWordWrap(true);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("RollIntegerPanel"));
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->addWidget(NamedLabel("RollInteger", panel));
  panelLayout->addWidget(NamedLabel("IRange", panel));
  auto* number = new QLineEdit(panel);
  number->setObjectName(QStringLiteral("NumberI"));
  panelLayout->addWidget(number);

  auto* oneDie = new QFrame(this);
  oneDie->setObjectName(QStringLiteral("OneDie"));
  (new QHBoxLayout(oneDie))->addWidget(NamedLabel("PicOne", oneDie));
  auto* twoDice = new QFrame(this);
  twoDice->setObjectName(QStringLiteral("TwoDice"));
  auto* twoLayout = new QHBoxLayout(twoDice);
  twoLayout->addWidget(NamedLabel("PicTwo1", twoDice));
  auto* arrow = new ui::ArrowWidget(twoDice);
  arrow->setObjectName(QStringLiteral("Arrow1"));
  arrow->SetColor(0x0000FF);
  arrow->SetDirection(TArrowDirection::adE);
  arrow->SetArrowheadSize(10);
  arrow->AskSize(30, 30);
  twoLayout->addWidget(arrow, 0, Qt::AlignCenter);
  twoLayout->addWidget(NamedLabel("PicTwo2", twoDice));
  auto* unitData = NamedLabel("UnitDataDice", this);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("DiceHelpBut"));
  help->setStyleSheet(QStringLiteral("color: red"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(panel);
  layout->addWidget(oneDie);
  layout->addWidget(twoDice);
  layout->addWidget(unitData);
  layout->addLayout(buttons);

  // textEdited fires for the player's typing but not for setText, so filling in the initial number
  // below does not come back to the model as an edit.
  connect(number, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.NumberIChange(text.toStdString());
    ShowModel();
  });
  // The model takes the OK before accept ends the modal loop, so its state is settled when Execute
  // returns.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.OKClick();
    accept();
  });
  connect(help, &QPushButton::clicked, this, [this] { model_.DiceHelpButClick(); });

  number->setText(QString::fromStdString(model_.NumberIText));
  // Needs every named widget to exist already, so it stays behind the building above.
  ShowModel();
  qt::PlaceFrame(*this, model_.Left, model_.Top, model_.Width, model_.Height);
  if (model_.ShowingInteger) number->setFocus();
}

// Can be called again at any time after the widgets are built. It leaves the number field's text
// alone, so refreshing during an edit does not disturb what the player is typing.
void DiceFormView::ShowModel() {
  findChild<QLabel*>("Prompt")->setText(QString::fromStdString(model_.Prompt));
  findChild<QLabel*>("RollInteger")->setText(QString::fromStdString(model_.RollInteger));
  auto* range = findChild<QLabel*>("IRange");
  range->setText(QString::fromStdString(model_.IRange));
  range->setVisible(model_.IRangeVisible);
  findChild<QLineEdit*>("NumberI")->setVisible(model_.NumberIVisible);
  findChild<QFrame*>("RollIntegerPanel")->setVisible(model_.RollIntegerPanelVisible);
  findChild<QFrame*>("OneDie")->setVisible(model_.OneDieVisible);
  findChild<QFrame*>("TwoDice")->setVisible(model_.TwoDiceVisible);
  findChild<QLabel*>("PicOne")->setText(UnitText(model_.PicOne));
  findChild<QLabel*>("PicTwo1")->setText(UnitText(model_.PicTwo1));
  findChild<QLabel*>("PicTwo2")->setText(UnitText(model_.PicTwo2));
  auto* unitData = findChild<QLabel*>("UnitDataDice");
  unitData->setText(UnitText(model_.UnitDataDice));
  unitData->setVisible(model_.UnitDataDiceVisible);
  findChild<QPushButton*>("OK")->setEnabled(model_.OKEnabled);
  // Both colours must be set; if either is missing, the style sheets stay as they are.
  if (model_.PanelColor && model_.FontColor) {
    const QString panelStyle =
        QStringLiteral("background-color: %1; color: %2")
            .arg(qt::CssColour(*model_.PanelColor), qt::CssColour(*model_.FontColor));
    for (const char* name : {"RollIntegerPanel", "OneDie", "TwoDice"}) {
      findChild<QFrame*>(name)->setStyleSheet(panelStyle);
    }
    // Prompt lies outside the three panels, so their style does not reach it and it has to be
    // given its own.
    if (model_.LabelsInPowerColours) {
      for (const char* name : {"Prompt", "RollInteger", "IRange"}) {
        findChild<QLabel*>(name)->setStyleSheet(panelStyle);
      }
    }
  }
}

// OK ends through accept and does not pass here, so the model hears of either OK or the close box
// for one closing.
void DiceFormView::reject() {
  // The close box (or Escape) closes the form; the model keeps the roll legal.
  model_.CloseBoxClick();
  QDialog::reject();
}

void DiceFormView::Execute() {
  // Blocks in its own event loop until accept or reject. The dialog's result code is dropped; the
  // outcome stays in the model.
  exec();
}

}  // namespace veltrana
