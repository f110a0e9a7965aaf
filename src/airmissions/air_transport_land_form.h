#pragma once
// The landing question of the air transport ("Land a Unit Transported by
// Air"), without its window: the transport, the unit it carries and the hex,
// answered "Land Transported Unit" or "Do Not Land". Closing the window
// answers "Do Not Land". The view (airmissions/forms/) shows it modally
// through platform::Messages::ShowAirTransportLandForm, on the computer that
// decides, before the record of the landing is made.

#include <string>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

class TAirTransportLandForm {
 public:
  // The answers as the window returns them.
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;

  // FormCreate and FormShow: the hex is the first air attack hex, or the
  // transport's hex when there is none.
  TAirTransportLandForm(Session& session, const TUnit& Transport, const TUnit& Carried);

  std::string Caption() const { return "Land a Unit Transported by Air"; }
  std::string TransportingLabel() const { return "Transporting air unit:"; }
  std::string TransportedLabel() const { return "Transported unit:"; }
  std::string YesCaption() const { return "Land Transported Unit"; }
  std::string NoCaption() const { return "Do Not Land"; }
  std::string HelpCaption() const { return "&Help"; }
  std::string CenterCaption() const { return "Center linked map on selected hex"; }
  // "Location: " and the hex's location text.
  std::string LLabel() const { return FLocation; }

  const TUnit& Transport() const { return FTransport; }
  const TUnit& Carried() const { return FCarried; }
  TSmallPoint Hex() const { return {static_cast<std::int16_t>(Col), static_cast<std::int16_t>(Row)}; }

  bool Center() const;
  void CenterClick(bool Checked);
  void YesClick() { ModResult = kYes; }
  void NoClick() { ModResult = kNo; }
  void HelpClick();
  bool Lands() const { return ModResult == kYes; }

  int ModResult = kNo;
  int Col = 0;
  int Row = 0;

 private:
  Session& FSession;
  const TUnit& FTransport;
  const TUnit& FCarried;
  std::string FLocation;
};

}  // namespace veltrana
