#include "qt/opening_choice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "savegame/restore_window.h"
#include "ui/forms/restore_window_view.h"

namespace veltrana::qt {

OpeningChoiceForm::OpeningChoiceForm(Session* session, QWidget* owner)
    : QDialog(owner),
      newGame_(new QPushButton(QStringLiteral("&New Game"), this)),
      restore_(new QPushButton(QStringLiteral("&Restore Game"), this)),
      forum_(new QPushButton(QStringLiteral("&Online Forum"), this)),
      quit_(new QPushButton(QStringLiteral("&Quit"), this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Veltrana"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Veltrana"), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  for (QPushButton* b : {newGame_, restore_, forum_, quit_}) {
    b->setMinimumSize(220, 34);
    layout->addWidget(b);
  }
  newGame_->setObjectName(QStringLiteral("NewGame"));
  restore_->setObjectName(QStringLiteral("Restore"));
  forum_->setObjectName(QStringLiteral("OnlineForum"));
  quit_->setObjectName(QStringLiteral("Quit"));
  if (session != nullptr) {
    ChooseSavedGame = [this, session]() -> std::optional<SavedGameChoice> {
      TGameRestoreForm window(*session);
      window.FormShow();
      GameRestoreView view(window, this);
      view.exec();
      // A window closed any other way than by its buttons is a cancel.
      if (!window.Closed) window.CloseClick();
      const std::optional<TGameRestoreForm::TResult> result = window.Result();
      if (!result) return std::nullopt;
      return SavedGameChoice{result->Path, result->Review};
    };
  }
  connect(newGame_, &QPushButton::clicked, this, [this] {
    choice_ = {3, {}};
    accept();
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    const std::optional<SavedGameChoice> chosen =
        ChooseSavedGame ? ChooseSavedGame() : std::nullopt;
    if (!chosen || chosen->path.empty()) return;
    choice_ = {2, chosen->path, chosen->review};
    accept();
  });
  connect(forum_, &QPushButton::clicked, this, [this] {
    choice_ = {4, {}};
    accept();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    choice_ = {5, {}};
    accept();
  });
}

void OpeningChoiceForm::reject() {
  // The close box quits, as the opening screen's own close does.
  choice_ = {5, {}};
  QDialog::reject();
}

}  // namespace veltrana::qt
