// Declarations of the end of turn, partisan, chat, legal country and game
// option records (kinds 350 to 366).

#include "recordlog/records_end_of_turn.h"

#include "recordlog/grl_kind.h"

namespace veltrana {

namespace {

template <class R>
void DeclarePartisanByte(TGRLKindTable& table, std::string_view code,
                         std::string_view description) {
  // The three fields are inherited from TGRLPartisanByteFields, so PaOR and PaOS differ only in
  // kind, code and description.
  table.Declare<R>(std::move(code), std::move(description))
      .Header()
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum)
      .b("Byte1", &R::Byte1);
}

template <class R>
void DeclareOptionValue(TGRLKindTable& table, std::string_view code, std::string_view description) {
  // Returns nothing, so a kind that needs a further field or modifier after Value cannot be built
  // on this helper.
  table.Declare<R>(std::move(code), std::move(description)).Header().B("Value", &R::Value);
}

}  // namespace

void DeclareRecords_end_of_turn(TGRLKindTable& table) {
  {
    using R = TRL_ImRo;
    // The record's Roll starts at 0, not at the 255 that marks a missing die, so whoever builds it
    // must set 255 when nothing was rolled.
    table.Declare<R>("ImRo", "Roll for end of turn.")
        .Header()
        .I("PassKind", &R::PassKind)
        .b("Roll", &R::Roll)
        .B("TurnEnds", &R::TurnEnds)
        .MasterOnly();
  }
  {
    using R = TRL_InAd;
    table.Declare<R>("InAd", "Reposition initiative marker.")
        .Header()
        .I("Int1", &R::Int1)
        .I("Int2", &R::Int2);
  }
  {
    using R = TRL_ImAd;
    // Int1 holds the first place after the header; dropping it would move Impulse up by one and
    // change the line.
    table.Declare<R>("ImAd", "Advance impulse marker.")
        .Header()
        .I("Int1", &R::Int1)
        .I("Impulse", &R::Impulse);
  }
  {
    using R = TRL_PaSt;
    // The set has 256 booleans, one for each value a country byte can take, so a CNum can index it
    // without a range check. Its fixed size makes a count field unnecessary.
    table.Declare<R>("PaSt", "Set of minor countries placing partisans.")
        .Header()
        .Bools("MinorsToSetup", &R::MinorsToSetup)
        .b("MajPow", &R::MajPow)
        .MasterOnly();
  }
  table.Declare<TRL_PaDo>("PaDo", "All MPs with partisans to set up have been identified.")
      .Header()
      .MasterOnly();
  table.Declare<TRL_PaR1>("PaR1", "First die roll for partisans.")
      .Header()
      .b("Roll", &TRL_PaR1::Roll);
  {
    using R = TRL_PaR2;
    // The placeholders keep their widths as well as their places: Int1 is a 32-bit field between
    // single bytes.
    table.Declare<R>("PaR2", "Second die roll for partisans.")
        .Header()
        .b("CNum", &R::CNum)
        .b("Byte1", &R::Byte1)
        .I("Int1", &R::Int1)
        .b("Byte2", &R::Byte2)
        .b("Byte3", &R::Byte3)
        .b("Byte4", &R::Byte4);
  }
  {
    using R = TRL_PaSe;
    table.Declare<R>("PaSe", "Partisan selected and placed.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .L("OldLoc", &R::OldLoc)
        .L("NewLoc", &R::NewLoc);
  }
  DeclarePartisanByte<TRL_PaOR>(table, "PaOR", "Partisan caused loss of oil resource points.");
  DeclarePartisanByte<TRL_PaOS>(table, "PaOS", "Partisan caused loss of saved oil points.");
  {
    using R = TRL_PaBf;
    // Written out because Hex stands between UNum and Byte1, where DeclarePartisanByte has no room
    // for it.
    table.Declare<R>("PaBf", "Partisans destroyed a blue factory.")
        .Header()
        .b("CNum", &R::CNum)
        .W("UNum", &R::UNum)
        .H("Hex", &R::Hex)
        .b("Byte1", &R::Byte1);
  }
  {
    using R = TRL_Chat;
    // ToCount precedes the list because the place of Subject depends on it: with three addressees,
    // three player fields stand between ToCount and Subject. The record keeps the count apart from
    // the vector, so its builder must set ToCount to the size of ToPlayers. The limit of 255 is
    // also the largest number the count byte can hold.
    table.Declare<R>("Chat", "Chat with another player.")
        .Header()
        .I("ReplyID", &R::ReplyID)
        .b("CountryID", &R::CountryID)
        .b("FromPlayer", &R::FromPlayer)
        .b("ToCount", &R::ToCount)
        .bs("ToPlayers", &R::ToPlayers, &R::ToCount, kGRLMaxChatAddressees)
        .S("Subject", &R::Subject)
        .W("Year", &R::Year)
        .b("Turn", &R::Turn)
        .S("Text", &R::Text);
  }
  {
    using R = TRL_LegC;
    table.Declare<R>("LegC", "Add a legal country.")
        .Header()
        .b("MajPow", &R::MajPow)
        .B("Value", &R::Value)
        .b("CNum", &R::CNum);
  }
  DeclareOptionValue<TRL_PDic>(table, "PDic", "Pick die rolls.");
  DeclareOptionValue<TRL_Alig>(table, "Alig", "Unrestricted alignment.");
  {
    using R = TRL_PaUC;
    table.Declare<R>("PaUC", "Partisans caused change of control of naval unit.")
        .Header()
        .W("Word1", &R::Word1)
        .b("CNum1", &R::CNum1)
        .b("CNum2", &R::CNum2);
  }
  {
    using R = TRL_PaHQ;
    // The three words are 16-bit fields behind the country byte, and they keep their places in the
    // line whether or not they are filled.
    table.Declare<R>("PaHQ", "Replace 2 partisan units with a partisan HQ.")
        .Header()
        .b("CNum", &R::CNum)
        .W("Word1", &R::Word1)
        .W("Word2", &R::Word2)
        .W("Word3", &R::Word3);
  }
}

}  // namespace veltrana
