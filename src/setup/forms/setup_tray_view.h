#pragma once
// The Qt view of the set-up tray ("Set Up Units"): a modeless window on top
// of the map that shows the tray's groups, its two unit lists and its
// buttons as the model holds them, and hands each click to the model.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "game/setup_tray.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace veltrana {

class SetupTrayView : public QWidget, public TSetupTrayView {
  Q_OBJECT
 public:
  SetupTrayView(TSetupForm& model, QWidget* parent = nullptr);

  // TSetupTrayView.
  void Show() override;
  void Hide() override;
  void Refresh() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The model's selection of a list follows the window's before a command.
  void TakeSelection(QListWidget* list, TTrayList& model);
  void Act(const std::function<void()>& command);
  // Moves the window up until its frame ends on the screen.
  void KeepOnScreen();

  TSetupForm& model_;
  QListWidget* groups_;
  QCheckBox* center_;
  QListWidget* air_;
  QListWidget* landNaval_;
  std::array<QPushButton*, kTrayControlCount> buttons_{};
  // The three boxes of filter buttons: air, land and naval sets.
  std::array<QGroupBox*, 3> boxes_{};
  bool refreshing_ = false;
};

// Makes the tray's windows over the main window.
class SetupTrayHost : public TSetupTrayHost {
 public:
  explicit SetupTrayHost(QWidget* parent) : parent_(parent) {}
  std::unique_ptr<TSetupTrayView> CreateView(TSetupForm& Form) override;

 private:
  QWidget* parent_;
};

}  // namespace veltrana
