#pragma once
// What the rules tell the views when something they show has changed. The
// rules never draw: a view that does not show what changed ignores the call,
// and without views nothing happens at all.

namespace veltrana::platform {

class ViewNotifications {
 public:
  virtual ~ViewNotifications() = default;
  // Every map window that shows the hex draws it anew.
  virtual void RedrawHex(int column, int row) = 0;
  // The global map, when it is shown, draws the country anew.
  virtual void ChangeDisplayedCountry(int countryId) = 0;
  // The production planning dialog, when it is open, offers its Recompute
  // button: what it planned on no longer holds.
  virtual void EnableRecompute() = 0;
};

}  // namespace veltrana::platform
