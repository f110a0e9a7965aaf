// Declarations of the neutrality pact and United States entry records (kinds
// 367 to 384).

#include "recordlog/records_us_entry.h"

#include "recordlog/grl_kind.h"
#include "recordlog/record_shapes.h"

namespace veltrana {

namespace {

using namespace record_shapes;

template <class R>
void DeclareUnitLoc(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .W("UNum", &R::UNum)
      .L("OldLoc", &R::OldLoc)
      .L("NewLoc", &R::NewLoc);
}

template <class R>
void DeclareTwoBools(TGRLKindTable& table, std::string_view code, std::string_view description) {
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .B("Bool1", &R::Bool1)
      .B("Bool2", &R::Bool2);
}

}  // namespace

void DeclareRecords_us_entry(TGRLKindTable& table) {
  {
    using R = TRL_NPMS;
    table.Declare<R>("NPMS", "Select and place a neutrality pact marker.")
        .Header()
        .b("PactIndex", &R::PactIndex)
        .b("MajPow", &R::MajPow)
        .b("Value", &R::Value)
        .B("Offensive", &R::Offensive);
  }
  {
    using R = TRL_NPMM;
    table.Declare<R>("NPMM", "Move a neutrality pact marker.")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("PactIndex", &R::PactIndex)
        .I("DestPactIndex", &R::DestPactIndex)
        .B("Country1", &R::Country1)
        .B("DestCountry1", &R::DestCountry1)
        .b("Kind", &R::MoveKind)
        .b("MarkerIndex", &R::MarkerIndex)
        .b("Value", &R::Value);
  }
  {
    using R = TRL_NPMC;
    table.Declare<R>("NPMC", "Toggle a neutrality pact marker between offensive and defensive.")
        .Header()
        .b("MajPow", &R::MajPow)
        .b("MarkerIndex", &R::MarkerIndex)
        .B("Bool1", &R::Bool1);
  }
  {
    using R = TRL_EOCh;
    table.Declare<R>("EOCh", "US chooses an entry option.")
        .Header()
        .b("Option", &R::Option)
        .b("Target", &R::Target);
  }
  {
    using R = TRL_EORo;
    table.Declare<R>("EORo", "Die roll to decide whether to move an additional US entry marker.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .B("Bool1", &R::Bool1)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5)
        .b("Byte6", &R::Byte6)
        .b("Byte7", &R::Byte7)
        .b("Byte8", &R::Byte8);
  }
  DeclareUnitLoc<TRL_EO4a>(table, "EO4a", "Option #4 Bearn becomes a naval transport.");
  DeclareUnitLoc<TRL_EO4b>(table, "EO4b", "Option #4 Bearn becomes a US naval CV.");
  table.Declare<TRL_NOwD>("NOwD", "Choosing new owners for conquered naval units - Done.")
      .Header()
      .b("Side", &TRL_NOwD::Side);
  DeclareTwoBools<TRL_EO09>(table, "EO09", "Option #9 Resources to China.");
  DeclareTwoBools<TRL_EO24>(table, "EO24", "Option #24 Reopen Bruma Road.");
  {
    using R = TRL_EO30;
    table.Declare<R>("EO30", "Option #30 Lend lease to the USSR; markers can be saved build pts.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  table.Declare<TRL_EO44>("EO44", "Option #44 Unit leave Northern Ireland.").Header();
  {
    using R = TRL_EACh;
    table.Declare<R>("EACh", "Player takes action that affects US Entry.")
        .Header()
        .b("Action", &R::Action)
        .b("MajPow", &R::MajPow)
        .b("CNum", &R::CNum)
        .H("ActionValue", &R::ActionValue);
  }
  {
    using R = TRL_EARo;
    table.Declare<R>("EARo", "Die roll to decide whether to move extra marker.")
        .Header()
        .b("Byte1", &R::Byte1)
        .b("Byte2", &R::Byte2)
        .B("Bool1", &R::Bool1)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4)
        .b("Byte5", &R::Byte5)
        .b("Byte6", &R::Byte6)
        .b("Byte7", &R::Byte7)
        .b("Byte8", &R::Byte8)
        .b("Byte9", &R::Byte9)
        .b("Byte10", &R::Byte10)
        .b("Byte11", &R::Byte11)
        .b("Byte12", &R::Byte12)
        .b("Byte13", &R::Byte13)
        .b("Byte14", &R::Byte14);
  }
  DeclareUnitMove<TRL_EA01>(table, "EA01", "Japan occupies Indo-China, units leave country.");
  DeclareUnitMove<TRL_EA05>(table, "EA05", "Japan occupies Madagascar, units leave country.");
  DeclareTwoBools<TRL_EA6a>(table, "EA6a", "Japan closes Burma Road militarily.");
  DeclareTwoBools<TRL_EA6b>(table, "EA6b", "Japan closes Burma Road using political pressure.");
}

}  // namespace veltrana
