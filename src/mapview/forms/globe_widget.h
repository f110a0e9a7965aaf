#pragma once
// The globe ("GlobalMapCanvas"): a thin Qt view of a TGlobeDisplay. It keeps
// the display picture (a copy of the picture shown, in the screen's 32-bit
// format, with the convoy overlay painted on it by TQtMapPainter) and copies
// it to the screen, wrapping the world east to west. Mouse presses and moves go to the owner's handlers.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "mapview/globe_display.h"

namespace veltrana {

class TGlobeWidget : public QWidget, public TGlobeDisplayView {
 public:
  TGlobeWidget(TGlobeDisplay& Model, QWidget* Parent);
  ~TGlobeWidget() override;

  TGlobeDisplay& Model;
  // The owner's handlers: client pixels and the shift state (map_mouse.h).
  std::function<void(int X, int Y, std::uint16_t Shift)> OnMouseDown;
  std::function<void(int X, int Y, std::uint16_t Shift)> OnMouseMove;
  // Painted over the picture (the global map window's frame).
  std::function<void(QPainter&)> PaintOver;

  bool Visible() const override { return isVisible(); }
  void InvalidateDisplay() override { update(); }
  void CopyHex(int Column, int Row) override;
  void CopyCurrentPicture() override;
  void ScrollPixels(int Dx, int Dy) override;

  const QImage& DisplayPicture() const { return display_; }
  // The display picture made anew when the overlay is due.
  void UpdateDisplayPicture();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

 private:
  QImage display_;
};

// The display picture's pixels from a picture's rectangle (cut to the
// picture): the display keeps 32-bit pixels, the format the screen takes, so
// that painting it is a plain copy and only a change converts.
void CopyGlobePixels(const TGlobePicture& Picture, QImage& Display, int X, int Y, int Width, int Height);
// A display picture of the pictures' size in that format.
QImage NewGlobeDisplayPicture();

// The shift state of a mouse event as the map's mouse handling reads it.
std::uint16_t GlobeShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

}  // namespace veltrana
