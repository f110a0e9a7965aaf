#pragma once
// Record kinds: each kind is declared once, as data, and one line writer and
// one strict line reader (grl_kind.cpp) serve every kind from that data.
//
// How to declare a family of kinds
// --------------------------------
// 1. Put the family in a file of its own, src/recordlog/records_<family>.cpp
//    (with records_<family>.h for its record types), e.g. records_units.cpp for
//    the kinds of units and pools. The build finds every records_*.cpp and calls
//    its declaring function, so no shared file is edited: the file must define
//        void DeclareRecords_<family>(TGRLKindTable& table);
//    in namespace veltrana (records_units.cpp -> DeclareRecords_units).
// 2. For each kind, a record type named TRL_<code> derived from TGRLRecord,
//    with its number as `static constexpr TGRLKindId Kind` and one member per
//    field of the line that the base does not already hold:
//        struct TRL_UDes : TGRLRecord {
//          static constexpr TGRLKindId Kind = 56;
//          std::uint8_t CNum = 0;
//          std::uint16_t UNum = 0;
//          std::string Reason;
//          bool ShowMess = false;
//        };
// 3. In DeclareRecords_<family>, its code, description and fields in line
//    order. MsgID is always the first field and is added by Declare; Header()
//    adds EntryNum, TransNum and By. Kinds whose header differs name those
//    fields one by one instead (see records_setup.cpp, kinds 1 to 9).
//        using R = TRL_UDes;
//        table.Declare<R>("UDes", "Destroy unit ...")
//            .Header().b("CNum", &R::CNum).W("UNum", &R::UNum)
//            .S("Reason", &R::Reason).B("ShowMess", &R::ShowMess);
//    A field is stored as its name, type letter and the member's place in the
//    record; nothing is made per field at compile time. Field methods are
//    named by the type letters of the line format:
//        I int32_t   b, u uint8_t   W uint16_t   B bool   S std::string
//        H TSmallPoint (row, column)   L TUnitLocation (four fields)
//        Lt std::vector<TGRLUnitItem> (up to 200)
//        Lh std::vector<TGRLHexsideItem> (up to 100)
//        Bools std::array<bool, N>: N Boolean fields, one per element.
//        Hexes std::array<TSmallPoint, N>: N hex fields, one per element.
//        bs std::vector<std::uint8_t>, Hs std::vector<TSmallPoint>: a counted
//          run, as many plain fields as its count says, with no bars.
//    A list names its count field, which must be declared before it:
//        .b("Count", &R::Count).Lt("Units", &R::Units, &R::Count)
//    A run names its count field and its greatest length:
//        .b("PathCount", &R::PathCount).Hs("Path", &R::Path, &R::PathCount, 10)
//    CodeText() overrides the code table entry where it is not
//    "<code>: <description>"; NoLineForm() marks a kind that has no line;
//    MasterOnly() marks a kind that only the master computer writes, which
//    the master refuses when another computer sends it (grl_applier.h);
//    AppliedAsWritten(), after the fields, lets the computer that makes a
//    record of a kind of plain numbers and Booleans apply it as made, its
//    line being written and logged alike but not read back.
// 4. Add the kind's line to tests/fixtures/recordlog/kinds.txt, from the
//    record documentation; the table-driven tests (grl_kinds_test.cpp,
//    grl_kind_table_test.cpp) then cover it with no more work.
//
// How to attach an effect
// -----------------------
// Until a kind has an effect, applying it changes nothing and logs that it
// has no effect yet. The issue that builds the effect writes a function
//     void ApplyUDes(Session& session, const TRL_UDes& record);
// in its own subsystem, and attaches it from a file of that subsystem named
// src/<subsystem>/<topic>_record_effects.cpp, which defines
//     void AttachRecordEffects_<topic>(TGRLKindTable& table) {
//       table.Attach<&ApplyUDes>();
//     }
// (placement_record_effects.cpp -> AttachRecordEffects_placement). The build
// finds these files as it finds the families and calls them once every kind
// is declared. The effect gets the record as read back from the line, never
// the builder's copy, and may make further records. An effect that creates a
// unit answers it (TUnit* ApplyUCrA(...)); MakeGRLUnit (grl_builder.h) hands it
// to the code that made the record.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "recordlog/grl_line.h"
#include "recordlog/grl_record.h"

namespace veltrana {

class Session;
class TUnit;

// bs and Hs are counted runs of b and H fields (letters "b*" and "H*").
enum class TGRLFieldType : std::uint8_t { I, b, u, W, B, S, H, L, Lt, Lh, bs, Hs };

// The type letter as the record documentation writes it.
std::string_view GRLFieldTypeLetters(TGRLFieldType type);

struct TGRLFieldInfo {
  std::string Name;
  TGRLFieldType Type = TGRLFieldType::I;
  int CountField = -1;       // lists and runs: the index of the field that holds their count
  int Limit = 0;             // lists and runs: the most items they may hold
  std::uint32_t Offset = 0;  // of the member from the start of the record's TGRLRecord
};

// A record that cannot be written as declared (a list whose count field does
// not match it, or one longer than its limit): a fault of the code building it.
class EGRLWrite : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A declaration that cannot be right (a kind declared twice, a list whose
// count field is missing): found when the kind table is built.
class EGRLDeclaration : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A kind's effect as the road calls it: the unit it created, if any.
using TGRLEffect = TUnit* (*)(Session&, const TGRLRecord&);

namespace grl_detail {
struct KindBuilder;
}

class TGRLKind {
 public:
  TGRLKindId Id() const { return id_; }
  const std::string& Code() const { return code_; }
  // The kind's entry of the code table, which labels lines in the lists of
  // received and sent lines.
  const std::string& CodeText() const { return codeText_; }
  bool HasLineForm() const { return hasLineForm_; }
  // Only the master computer writes the kind: its rolls and the steps of
  // the rules it alone takes.
  bool MasterOnly() const { return masterOnly_; }
  // Every field a number or a Boolean, which its line gives back unchanged:
  // the maker may apply the record itself instead of its line.
  bool AppliedAsWritten() const { return appliedAsWritten_; }
  const std::vector<TGRLFieldInfo>& Fields() const { return fields_; }

  std::unique_ptr<TGRLRecord> NewRecord() const { return std::unique_ptr<TGRLRecord>(create_()); }
  // Copies a record of this kind over another of this kind.
  void CopyRecord(TGRLRecord& to, const TGRLRecord& from) const { copy_(to, from); }

  // The record's line. MsgID is always written as this kind's number.
  std::string Write(const TGRLRecord& record) const;

  // Reads a whole line into `record`, a record of this kind; false and the
  // reason in `error` when any field is missing or wrong, or the line has more
  // than the kind's fields (the record then holds part of the line).
  bool ReadInto(std::string_view line, TGRLRecord& record, std::string& error) const;
  // True when the line certainly reads as this kind, found in one pass
  // without a record: a kind of numbers and Booleans alone, each field a
  // number as the writer writes it. False says nothing: ReadInto decides.
  bool ReadsAsWritten(std::string_view line) const;
  // The same into a fresh record; null when the line does not read.
  std::unique_ptr<TGRLRecord> Read(std::string_view line, std::string& error) const;

  bool HasApplier() const { return effect_ != nullptr; }
  TUnit* Apply(Session& session, const TGRLRecord& record) const {
    return effect_(session, record);
  }

 private:
  friend class TGRLKindTable;
  friend struct grl_detail::KindBuilder;

  TGRLKindId id_ = 0;
  std::string code_;
  std::string codeText_;
  bool hasLineForm_ = true;
  bool masterOnly_ = false;
  bool appliedAsWritten_ = false;
  std::vector<TGRLFieldInfo> fields_;
  // For ReadsAsWritten: each field's range while every field is a number or
  // a Boolean, and which field is the record's MsgID (-1: none).
  struct TNumberRange {
    std::int64_t Low;
    std::int64_t High;
  };
  std::vector<TNumberRange> numberRanges_;
  bool numbersOnly_ = true;
  int msgIdField_ = -1;
  void NoteField();
  TGRLRecord* (*create_)() = nullptr;
  void (*copy_)(TGRLRecord&, const TGRLRecord&) = nullptr;
  TGRLEffect effect_ = nullptr;
};

namespace grl_detail {
template <class R>
TGRLRecord* NewRecord() {
  auto* record = new R();
  record->MsgID = R::Kind;
  return record;
}
template <class R>
void CopyRecord(TGRLRecord& to, const TGRLRecord& from) {
  static_cast<R&>(to) = static_cast<const R&>(from);
}
template <class R, auto Fn>
TUnit* Effect(Session& session, const TGRLRecord& record) {
  if constexpr (std::is_void_v<decltype(Fn(session, static_cast<const R&>(record)))>) {
    Fn(session, static_cast<const R&>(record));
    return nullptr;
  } else {
    return Fn(session, static_cast<const R&>(record));
  }
}
// The record type of an effect; an effect that creates a unit answers it.
template <class F>
struct EffectRecord;
template <class R>
struct EffectRecord<void (*)(Session&, const R&)> {
  using Type = R;
};
template <class R, class U>
struct EffectRecord<U* (*)(Session&, const R&)> {
  using Type = R;
};

// The fields of one kind are added here, whatever its record type.
struct KindBuilder {
  static void AddField(TGRLKind& kind, const char* name, TGRLFieldType type, std::size_t offset);
  // Lists and runs: their count field is found by its member's offset.
  static void AddCounted(TGRLKind& kind, const char* name, TGRLFieldType type, std::size_t offset,
                         std::size_t countOffset, int limit);
  static void AddArray(TGRLKind& kind, const char* name, TGRLFieldType type, std::size_t offset,
                       std::size_t count, std::size_t stride);
  static void SetCodeText(TGRLKind& kind, std::string text);
  static void SetNoLineForm(TGRLKind& kind);
  static void SetMasterOnly(TGRLKind& kind);
  // Throws std::logic_error when a field is not a number or a Boolean.
  static void SetAppliedAsWritten(TGRLKind& kind);
};
}  // namespace grl_detail

// Fills one kind's declaration; made by TGRLKindTable::Declare. Each method
// turns a member pointer into the member's offset and adds one row of data;
// nothing else is made per field or per record type.
template <class R>
class TGRLKindDeclaration {
  static_assert(std::is_base_of_v<TGRLRecord, R>, "a record type derives from TGRLRecord");

 public:
  explicit TGRLKindDeclaration(TGRLKind& kind) : kind_(kind) {}

  // EntryNum, TransNum and By, the header fields after MsgID.
  TGRLKindDeclaration& Header() {
    return I("EntryNum", &R::EntryNum).I("TransNum", &R::TransNum).b("By", &R::By);
  }

  TGRLKindDeclaration& I(const char* name, std::int32_t R::*m) {
    return Add(name, TGRLFieldType::I, m);
  }
  TGRLKindDeclaration& b(const char* name, std::uint8_t R::*m) {
    return Add(name, TGRLFieldType::b, m);
  }
  TGRLKindDeclaration& u(const char* name, std::uint8_t R::*m) {
    return Add(name, TGRLFieldType::u, m);
  }
  TGRLKindDeclaration& W(const char* name, std::uint16_t R::*m) {
    return Add(name, TGRLFieldType::W, m);
  }
  TGRLKindDeclaration& B(const char* name, bool R::*m) { return Add(name, TGRLFieldType::B, m); }
  TGRLKindDeclaration& S(const char* name, std::string R::*m) {
    return Add(name, TGRLFieldType::S, m);
  }
  TGRLKindDeclaration& H(const char* name, TSmallPoint R::*m) {
    return Add(name, TGRLFieldType::H, m);
  }
  TGRLKindDeclaration& L(const char* name, TUnitLocation R::*m) {
    return Add(name, TGRLFieldType::L, m);
  }
  template <std::size_t N>
  TGRLKindDeclaration& Bools(const char* name, std::array<bool, N> R::*m) {
    grl_detail::KindBuilder::AddArray(kind_, name, TGRLFieldType::B, Offset(m), N, sizeof(bool));
    return *this;
  }
  template <std::size_t N>
  TGRLKindDeclaration& Hexes(const char* name, std::array<TSmallPoint, N> R::*m) {
    grl_detail::KindBuilder::AddArray(kind_, name, TGRLFieldType::H, Offset(m), N,
                                      sizeof(TSmallPoint));
    return *this;
  }
  // Counted runs: their count field, declared before them, says how many
  // fields follow; a count above `limit` is refused on reading and writing.
  template <class C>
  TGRLKindDeclaration& bs(const char* name, std::vector<std::uint8_t> R::*m, C R::*count,
                          int limit) {
    return Counted(name, TGRLFieldType::bs, m, count, limit);
  }
  template <class C>
  TGRLKindDeclaration& Hs(const char* name, std::vector<TSmallPoint> R::*m, C R::*count,
                          int limit) {
    return Counted(name, TGRLFieldType::Hs, m, count, limit);
  }
  template <class C>
  TGRLKindDeclaration& Lt(const char* name, std::vector<TGRLUnitItem> R::*m, C R::*count) {
    return Counted(name, TGRLFieldType::Lt, m, count, kMaxGRLUnitListItems);
  }
  template <class C>
  TGRLKindDeclaration& Lh(const char* name, std::vector<TGRLHexsideItem> R::*m, C R::*count) {
    return Counted(name, TGRLFieldType::Lh, m, count, kMaxGRLHexsideListItems);
  }

  // The code table entry, where it is not "<code>: <description>".
  TGRLKindDeclaration& CodeText(std::string text) {
    grl_detail::KindBuilder::SetCodeText(kind_, std::move(text));
    return *this;
  }
  // A kind that keeps its number and code but has no line.
  TGRLKindDeclaration& NoLineForm() {
    grl_detail::KindBuilder::SetNoLineForm(kind_);
    return *this;
  }
  // A kind that only the master computer writes.
  TGRLKindDeclaration& MasterOnly() {
    grl_detail::KindBuilder::SetMasterOnly(kind_);
    return *this;
  }
  // Declared after the fields, which must all be numbers or Booleans.
  TGRLKindDeclaration& AppliedAsWritten() {
    grl_detail::KindBuilder::SetAppliedAsWritten(kind_);
    return *this;
  }

 private:
  // A pointer to a data member holds the member's offset in the object (the
  // Itanium C++ ABI, which every compiler the program builds with follows);
  // a record's TGRLRecord part is its primary base, at the object's start.
  template <class V>
  static std::size_t Offset(V R::*m) {
    static_assert(sizeof(m) == sizeof(std::ptrdiff_t), "a data member pointer is an offset");
    return static_cast<std::size_t>(std::bit_cast<std::ptrdiff_t>(m));
  }

  template <class V>
  TGRLKindDeclaration& Add(const char* name, TGRLFieldType type, V R::*m) {
    grl_detail::KindBuilder::AddField(kind_, name, type, Offset(m));
    return *this;
  }

  template <class V, class C>
  TGRLKindDeclaration& Counted(const char* name, TGRLFieldType type, V R::*m, C R::*count,
                               int limit) {
    static_assert(std::is_same_v<C, std::int32_t> || std::is_same_v<C, std::uint8_t> ||
                      std::is_same_v<C, std::uint16_t>,
                  "a count field is a declared number field");
    grl_detail::KindBuilder::AddCounted(kind_, name, type, Offset(m), Offset(count), limit);
    return *this;
  }

  TGRLKind& kind_;
};

// Every declared kind, by number.
class TGRLKindTable {
 public:
  TGRLKindTable();

  template <class R>
  TGRLKindDeclaration<R> Declare(std::string_view code, std::string_view description) {
    TGRLKind& kind = NewKind(R::Kind, code, description);
    kind.create_ = &grl_detail::NewRecord<R>;
    kind.copy_ = &grl_detail::CopyRecord<R>;
    return TGRLKindDeclaration<R>(kind);
  }

  // Attaches a kind's effect, a function void(Session&, const TRL_<code>&),
  // or one answering the unit it created (a TUnit or a class derived from it).
  template <auto Fn>
  void Attach() {
    using R = typename grl_detail::EffectRecord<decltype(Fn)>::Type;
    AttachEffect(R::Kind, &grl_detail::Effect<R, Fn>);
  }

  const TGRLKind* Find(TGRLKindId id) const;
  TGRLKind* Find(TGRLKindId id);
  // The declared kinds in order of their numbers.
  std::vector<const TGRLKind*> All() const;

 private:
  TGRLKind& NewKind(TGRLKindId id, std::string_view code, std::string_view description);
  void AttachEffect(TGRLKindId id, TGRLEffect effect);

  std::vector<std::unique_ptr<TGRLKind>> kinds_;  // indexed by number
};

// The kinds of every family, declared once for the whole program, with the
// effects of every subsystem attached.
const TGRLKindTable& GRLKinds();

}  // namespace veltrana
