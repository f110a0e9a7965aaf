#pragma once
// The Qt view of the air transport's landing question: the two units, the
// location, the centring box, "Land Transported Unit", "Do Not Land" and
// Help; every click goes to the model, and the close box answers
// "Do Not Land".

#include <QDialog>

namespace veltrana {

class TAirTransportLandForm;

class AirTransportLandFormView : public QDialog {
  Q_OBJECT
 public:
  explicit AirTransportLandFormView(TAirTransportLandForm& model, QWidget* parent = nullptr);

  void Execute();

 protected:
  void reject() override;

 private:
  TAirTransportLandForm& model_;
};

}  // namespace veltrana
