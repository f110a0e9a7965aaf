#pragma once
// A resource that a trade agreement names, with the choice made for it: the
// lending dialog shows them for the agreement.

#include <cstdint>
#include <string>

#include "tables/small_point.h"
#include "world/game_res.h"
#include "world/site.h"

namespace veltrana {

class TMinorCountry;

class TTradePreferredResData {
 public:
  TTradePreferredResData() = default;
  TTradePreferredResData(TSiteClass AType, TSmallPoint AHex, std::uint8_t ARIndex,
                         TMinorCountry* AOwner)
      : Res_Type(AType), Res_Hex(AHex), Res_Index(ARIndex), Res_Owner(AOwner) {}

  std::uint8_t Res_Kind = 0;
  TSiteClass Res_Type = TSiteClass::GameRes;
  TSmallPoint Res_Hex = kNoHex;
  std::uint8_t Res_Index = 0;
  TMinorCountry* Res_Owner = nullptr;
  TSmallPoint Dest_Hex = kNoHex;
  TResourceAction Pref_Action = TResourceAction::raProduction;
  std::string Setting_Source;
};

}  // namespace veltrana
