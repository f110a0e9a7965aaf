#pragma once
// Field layouts that many record kinds share, declared once. Each takes the
// record type R, whose members carry the fields' names, and declares the kind
// with the usual header followed by the layout's fields; the result can be
// continued with more fields where a kind has them.

#include <string>
#include <utility>

#include "recordlog/grl_kind.h"

namespace veltrana::record_shapes {

// Only the header.
template <class R>
TGRLKindDeclaration<R> DeclareHeaderOnly(TGRLKindTable& table, std::string_view code,
                                         std::string_view description) {
  TGRLKindDeclaration<R> declaration = table.Declare<R>(std::move(code), std::move(description));
  declaration.Header();
  return declaration;
}

// A unit by its number.
template <class R>
TGRLKindDeclaration<R> DeclareUnit(TGRLKindTable& table, std::string_view code,
                                   std::string_view description) {
  return DeclareHeaderOnly<R>(table, std::move(code), std::move(description)).W("UNum", &R::UNum);
}

// A unit of a country.
template <class R>
TGRLKindDeclaration<R> DeclareCountryUnit(TGRLKindTable& table, std::string_view code,
                                          std::string_view description) {
  return DeclareHeaderOnly<R>(table, std::move(code), std::move(description))
      .b("CNum", &R::CNum)
      .W("UNum", &R::UNum);
}

// A unit of a country and where it was and goes.
template <class R>
TGRLKindDeclaration<R> DeclareUnitMove(TGRLKindTable& table, std::string_view code,
                                       std::string_view description) {
  return DeclareCountryUnit<R>(table, std::move(code), std::move(description))
      .L("OldLoc", &R::OldLoc)
      .L("NewLoc", &R::NewLoc);
}

// A unit of a country flying from one hex to another.
template <class R>
TGRLKindDeclaration<R> DeclareFlight(TGRLKindTable& table, std::string_view code,
                                     std::string_view description) {
  return DeclareCountryUnit<R>(table, std::move(code), std::move(description))
      .H("FromHex", &R::FromHex)
      .H("ToHex", &R::ToHex);
}

// A flight stopping at a way station on its way.
template <class R>
void DeclareWayStationFlight(TGRLKindTable& table, std::string_view code,
                             std::string_view description) {
  DeclareFlight<R>(table, std::move(code), std::move(description))
      .B("Bool1", &R::Bool1)
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2);
}

// A flight on a mission, with its four values.
template <class R>
void DeclareMissionFlight(TGRLKindTable& table, std::string_view code,
                          std::string_view description) {
  DeclareFlight<R>(table, std::move(code), std::move(description))
      .B("Bool1", &R::Bool1)
      .b("Byte1", &R::Byte1)
      .b("Byte2", &R::Byte2)
      .b("Byte3", &R::Byte3)
      .b("Byte4", &R::Byte4);
}

// A side.
template <class R>
TGRLKindDeclaration<R> DeclareSide(TGRLKindTable& table, std::string_view code,
                                   std::string_view description) {
  return DeclareHeaderOnly<R>(table, std::move(code), std::move(description)).b("Side", &R::Side);
}

// A combat by its index.
template <class R>
TGRLKindDeclaration<R> DeclareCombatIndex(TGRLKindTable& table, std::string_view code,
                                          std::string_view description) {
  return DeclareHeaderOnly<R>(table, std::move(code), std::move(description))
      .I("CombatIndex", &R::CombatIndex);
}

}  // namespace veltrana::record_shapes
