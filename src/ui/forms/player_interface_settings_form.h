#pragma once
// The "Player Interface Settings" form on Qt: the model's boxes grouped under
// their headings, the autoscroll slider and the monitor table.

#include <QDialog>
#include <array>
#include <map>
#include <string>

#include "ui/player_interface_settings.h"

class QCheckBox;
class QSlider;
class QLabel;
class QPushButton;

namespace veltrana {
class Session;
class TMainForm;
}

namespace veltrana::ui {

class PlayerInterfaceSettingsForm : public QDialog {
  Q_OBJECT

 public:
  PlayerInterfaceSettingsForm(TMainForm& mainForm, QWidget* owner);

  TPlayerInterfaceSettingsForm& Model() { return model_; }
  QCheckBox* Box(const std::string& name) const;
  QSlider* AutoScroll() const { return autoScroll_; }
  QLabel* MonitorCount() const { return monitorCount_; }
  QLabel* MonitorRow(int i) const { return monitorRows_[static_cast<std::size_t>(i)]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // However the form closes, the model decides what changes.
  void done(int result) override;

 private:
  TPlayerInterfaceSettingsForm model_;
  std::map<std::string, QCheckBox*> boxes_;
  QSlider* autoScroll_ = nullptr;
  QLabel* monitorCount_ = nullptr;
  std::array<QLabel*, 4> monitorRows_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace veltrana::ui
