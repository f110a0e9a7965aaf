#pragma once
// Record kinds: each kind is declared once, and its line writer and strict
// line reader are made from that declaration.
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
//    Field methods are named by the type letters of the line format:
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
//    "<code>: <description>"; NoLineForm() marks a kind that has no line.
// 4. The kind then writes, reads and round-trips, and the table-driven test of
//    every kind (tests/recordlog/grl_kinds_test.cpp) covers it with no more work.
//
// How to attach an effect
// -----------------------
// Until a kind has an applier, applying it changes nothing and logs that it
// has no effect yet. The issue that builds the effect writes a function
//     void ApplyUDes(Session& session, const TRL_UDes& record);
// in its own subsystem and attaches it in the family's declaration:
//     table.Declare<R>(...).Header()...Applies(&ApplyUDes);
// or, from the same declaring function, table.SetApplier<TRL_UDes>(&ApplyUDes).
// The applier gets the record as read back from the line, never the builder's
// copy, and may build further records.

#include <array>
#include <cstddef>
#include <functional>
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

// bs and Hs are counted runs of b and H fields (letters "b*" and "H*").
enum class TGRLFieldType { I, b, u, W, B, S, H, L, Lt, Lh, bs, Hs };

// The type letter as the record documentation writes it.
std::string_view GRLFieldTypeLetters(TGRLFieldType type);

struct TGRLFieldInfo {
  std::string Name;
  TGRLFieldType Type = TGRLFieldType::I;
  int CountField = -1;  // lists and runs: the index of the field that holds their count
  int Limit = 0;        // runs: the most fields they may hold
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

class TGRLKind {
 public:
  using Applier = std::function<void(Session&, const TGRLRecord&)>;

  TGRLKindId Id() const { return id_; }
  const std::string& Code() const { return code_; }
  // The kind's entry of the code table, which labels lines in the lists of
  // received and sent lines.
  const std::string& CodeText() const { return codeText_; }
  bool HasLineForm() const { return hasLineForm_; }
  const std::vector<TGRLFieldInfo>& Fields() const { return fields_; }

  std::unique_ptr<TGRLRecord> NewRecord() const { return create_(); }

  // The record's line. MsgID is always written as this kind's number.
  std::string Write(const TGRLRecord& record) const;

  // Reads a whole line into a fresh record; null and the reason in `error`
  // when any field is missing or wrong, or the line has more than the kind's
  // fields.
  std::unique_ptr<TGRLRecord> Read(std::string_view line, std::string& error) const;

  bool HasApplier() const { return static_cast<bool>(applier_); }
  void Apply(Session& session, const TGRLRecord& record) const { applier_(session, record); }

 private:
  friend class TGRLKindTable;
  template <class R>
  friend class TGRLKindDeclaration;

  using FieldWriter = std::function<void(const TGRLRecord&, TGRLLineWriter&)>;
  using FieldReader = std::function<bool(TGRLLineReader&, TGRLRecord&)>;

  TGRLKindId id_ = 0;
  std::string code_;
  std::string codeText_;
  bool hasLineForm_ = true;
  std::vector<TGRLFieldInfo> fields_;
  std::vector<std::size_t> offsets_;  // of each field's member, to find count fields
  std::vector<FieldWriter> writers_;
  std::vector<FieldReader> readers_;
  std::function<std::unique_ptr<TGRLRecord>()> create_;
  Applier applier_;
};

// Fills one kind's declaration; made by TGRLKindTable::Declare.
template <class R>
class TGRLKindDeclaration {
  static_assert(std::is_base_of_v<TGRLRecord, R>, "a record type derives from TGRLRecord");

 public:
  explicit TGRLKindDeclaration(TGRLKind& kind) : kind_(kind) {}

  // EntryNum, TransNum and By, the header fields after MsgID.
  TGRLKindDeclaration& Header() {
    return I("EntryNum", &R::EntryNum).I("TransNum", &R::TransNum).b("By", &R::By);
  }

  TGRLKindDeclaration& I(std::string name, std::int32_t R::*m) {
    return Scalar(std::move(name), TGRLFieldType::I, m, &TGRLLineWriter::WriteInteger,
                  &TGRLLineReader::ReadInteger);
  }
  TGRLKindDeclaration& b(std::string name, std::uint8_t R::*m) {
    return Scalar(std::move(name), TGRLFieldType::b, m, &TGRLLineWriter::WriteByte,
                  &TGRLLineReader::ReadByte);
  }
  TGRLKindDeclaration& u(std::string name, std::uint8_t R::*m) {
    return Scalar(std::move(name), TGRLFieldType::u, m, &TGRLLineWriter::WriteByte,
                  &TGRLLineReader::ReadByte);
  }
  TGRLKindDeclaration& W(std::string name, std::uint16_t R::*m) {
    return Scalar(std::move(name), TGRLFieldType::W, m, &TGRLLineWriter::WriteWord,
                  &TGRLLineReader::ReadWord);
  }
  TGRLKindDeclaration& B(std::string name, bool R::*m) {
    return Scalar(std::move(name), TGRLFieldType::B, m, &TGRLLineWriter::WriteBoolean,
                  &TGRLLineReader::ReadBoolean);
  }
  TGRLKindDeclaration& S(std::string name, std::string R::*m) {
    return Add(
        {std::move(name), TGRLFieldType::S}, Offset(m),
        [m](const TGRLRecord& r, TGRLLineWriter& w) { w.WriteString(Rec(r).*m); },
        [m](TGRLLineReader& rd, TGRLRecord& r) { return rd.ReadString(Rec(r).*m); });
  }
  TGRLKindDeclaration& H(std::string name, TSmallPoint R::*m) {
    return Add(
        {std::move(name), TGRLFieldType::H}, Offset(m),
        [m](const TGRLRecord& r, TGRLLineWriter& w) { w.WriteHex(Rec(r).*m); },
        [m](TGRLLineReader& rd, TGRLRecord& r) { return rd.ReadHex(Rec(r).*m); });
  }
  TGRLKindDeclaration& L(std::string name, TUnitLocation R::*m) {
    return Add(
        {std::move(name), TGRLFieldType::L}, Offset(m),
        [m](const TGRLRecord& r, TGRLLineWriter& w) { w.WriteLocation(Rec(r).*m); },
        [m](TGRLLineReader& rd, TGRLRecord& r) { return rd.ReadLocation(Rec(r).*m); });
  }
  template <std::size_t N>
  TGRLKindDeclaration& Bools(const std::string& name, std::array<bool, N> R::*m) {
    for (std::size_t i = 0; i < N; ++i) {
      Add(
          {name + "[" + std::to_string(i) + "]", TGRLFieldType::B}, kNoOffset,
          [m, i](const TGRLRecord& r, TGRLLineWriter& w) { w.WriteBoolean((Rec(r).*m)[i]); },
          [m, i](TGRLLineReader& rd, TGRLRecord& r) { return rd.ReadBoolean((Rec(r).*m)[i]); });
    }
    return *this;
  }
  template <std::size_t N>
  TGRLKindDeclaration& Hexes(const std::string& name, std::array<TSmallPoint, N> R::*m) {
    for (std::size_t i = 0; i < N; ++i) {
      Add(
          {name + "[" + std::to_string(i) + "]", TGRLFieldType::H}, kNoOffset,
          [m, i](const TGRLRecord& r, TGRLLineWriter& w) { w.WriteHex((Rec(r).*m)[i]); },
          [m, i](TGRLLineReader& rd, TGRLRecord& r) { return rd.ReadHex((Rec(r).*m)[i]); });
    }
    return *this;
  }
  // Counted runs: their count field, declared before them, says how many
  // fields follow; a count above `limit` is refused on reading and writing.
  template <class C>
  TGRLKindDeclaration& bs(std::string name, std::vector<std::uint8_t> R::*m, C R::*count,
                          int limit) {
    return Run(std::move(name), TGRLFieldType::bs, m, count, limit, &TGRLLineWriter::WriteByte,
               &TGRLLineReader::ReadByte);
  }
  template <class C>
  TGRLKindDeclaration& Hs(std::string name, std::vector<TSmallPoint> R::*m, C R::*count,
                          int limit) {
    return Run(std::move(name), TGRLFieldType::Hs, m, count, limit, &TGRLLineWriter::WriteHex,
               &TGRLLineReader::ReadHex);
  }
  template <class C>
  TGRLKindDeclaration& Lt(std::string name, std::vector<TGRLUnitItem> R::*m, C R::*count) {
    return List(std::move(name), TGRLFieldType::Lt, m, count, kMaxGRLUnitListItems,
                &TGRLLineWriter::WriteUnitList, &TGRLLineReader::ReadUnitList);
  }
  template <class C>
  TGRLKindDeclaration& Lh(std::string name, std::vector<TGRLHexsideItem> R::*m, C R::*count) {
    return List(std::move(name), TGRLFieldType::Lh, m, count, kMaxGRLHexsideListItems,
                &TGRLLineWriter::WriteHexsideList, &TGRLLineReader::ReadHexsideList);
  }

  // The code table entry, where it is not "<code>: <description>".
  TGRLKindDeclaration& CodeText(std::string text) {
    kind_.codeText_ = std::move(text);
    return *this;
  }
  // A kind that keeps its number and code but has no line.
  TGRLKindDeclaration& NoLineForm() {
    kind_.hasLineForm_ = false;
    return *this;
  }
  // The kind's effect; see the guide at the top of this file.
  TGRLKindDeclaration& Applies(std::function<void(Session&, const R&)> apply) {
    kind_.applier_ = [apply = std::move(apply)](Session& s, const TGRLRecord& r) {
      apply(s, Rec(r));
    };
    return *this;
  }

 private:
  static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

  static const R& Rec(const TGRLRecord& r) { return static_cast<const R&>(r); }
  static R& Rec(TGRLRecord& r) { return static_cast<R&>(r); }

  template <class V>
  std::size_t Offset(V R::*m) const {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe_.*m)) -
                                    reinterpret_cast<const char*>(&probe_));
  }

  TGRLKindDeclaration& Add(TGRLFieldInfo info, std::size_t offset, TGRLKind::FieldWriter write,
                           TGRLKind::FieldReader read) {
    kind_.fields_.push_back(std::move(info));
    kind_.offsets_.push_back(offset);
    kind_.writers_.push_back(std::move(write));
    kind_.readers_.push_back(std::move(read));
    return *this;
  }

  template <class V>
  TGRLKindDeclaration& Scalar(std::string name, TGRLFieldType type, V R::*m,
                              void (TGRLLineWriter::*write)(V), bool (TGRLLineReader::*read)(V&)) {
    return Add(
        {std::move(name), type}, Offset(m),
        [m, write](const TGRLRecord& r, TGRLLineWriter& w) { (w.*write)(Rec(r).*m); },
        [m, read](TGRLLineReader& rd, TGRLRecord& r) { return (rd.*read)(Rec(r).*m); });
  }

  template <class Item, class C>
  TGRLKindDeclaration& List(std::string name, TGRLFieldType type, std::vector<Item> R::*m,
                            C R::*count, int limit,
                            void (TGRLLineWriter::*write)(const std::vector<Item>&),
                            bool (TGRLLineReader::*read)(std::vector<Item>&)) {
    static_assert(std::is_integral_v<C>, "a list's count field is a number");
    const int countField = CountFieldIndex(count, name);
    std::string listName = name;
    TGRLFieldInfo info{std::move(name), type, countField};
    return Add(
        std::move(info), Offset(m),
        [m, count, write, limit, listName](const TGRLRecord& r, TGRLLineWriter& w) {
          const std::vector<Item>& items = Rec(r).*m;
          if (items.size() > static_cast<std::size_t>(limit) ||
              static_cast<std::int64_t>(items.size()) != static_cast<std::int64_t>(Rec(r).*count)) {
            throw EGRLWrite("kind " + std::to_string(R::Kind) + ": list " + listName + " holds " +
                            std::to_string(items.size()) + " items, its count says " +
                            std::to_string(static_cast<std::int64_t>(Rec(r).*count)));
          }
          (w.*write)(items);
        },
        [m, count, read](TGRLLineReader& rd, TGRLRecord& r) {
          if (!(rd.*read)(Rec(r).*m)) return false;
          if (static_cast<std::int64_t>((Rec(r).*m).size()) !=
              static_cast<std::int64_t>(Rec(r).*count)) {
            return rd.Fail("the list's count differs from its count field");
          }
          return true;
        });
  }

  template <class C>
  int CountFieldIndex(C R::*count, const std::string& name) const {
    for (std::size_t i = 0; i < kind_.offsets_.size(); ++i) {
      if (kind_.offsets_[i] == Offset(count)) return static_cast<int>(i);
    }
    throw EGRLDeclaration("kind " + std::to_string(R::Kind) + ": the count of " + name +
                          " is not declared before it");
  }

  template <class V, class C>
  TGRLKindDeclaration& Run(std::string name, TGRLFieldType type, std::vector<V> R::*m, C R::*count,
                           int limit, void (TGRLLineWriter::*write)(V),
                           bool (TGRLLineReader::*read)(V&)) {
    static_assert(std::is_integral_v<C>, "a run's count field is a number");
    const int countField = CountFieldIndex(count, name);
    std::string runName = name;
    TGRLFieldInfo info{std::move(name), type, countField, limit};
    return Add(
        std::move(info), Offset(m),
        [m, count, write, limit, runName](const TGRLRecord& r, TGRLLineWriter& w) {
          const std::vector<V>& values = Rec(r).*m;
          if (values.size() > static_cast<std::size_t>(limit) ||
              static_cast<std::int64_t>(values.size()) !=
                  static_cast<std::int64_t>(Rec(r).*count)) {
            throw EGRLWrite("kind " + std::to_string(R::Kind) + ": run " + runName + " holds " +
                            std::to_string(values.size()) + " fields, its count says " +
                            std::to_string(static_cast<std::int64_t>(Rec(r).*count)));
          }
          for (const V& value : values) (w.*write)(value);
        },
        [m, count, read, limit](TGRLLineReader& rd, TGRLRecord& r) {
          const auto n = static_cast<std::int64_t>(Rec(r).*count);
          if (n < 0 || n > limit) return rd.Fail("a run's count is above its limit");
          std::vector<V>& values = Rec(r).*m;
          values.assign(static_cast<std::size_t>(n), V{});
          for (V& value : values) {
            if (!(rd.*read)(value)) return false;
          }
          return true;
        });
  }

  TGRLKind& kind_;
  R probe_{};
};

// Every declared kind, by number.
class TGRLKindTable {
 public:
  TGRLKindTable();

  template <class R>
  TGRLKindDeclaration<R> Declare(std::string code, std::string description) {
    TGRLKind& kind = NewKind(R::Kind, std::move(code), std::move(description));
    kind.create_ = [] {
      auto record = std::make_unique<R>();
      record->MsgID = R::Kind;
      return std::unique_ptr<TGRLRecord>(std::move(record));
    };
    return TGRLKindDeclaration<R>(kind);
  }

  template <class R>
  void SetApplier(std::function<void(Session&, const R&)> apply) {
    TGRLKind* kind = Find(R::Kind);
    if (kind == nullptr) throw EGRLDeclaration("kind " + std::to_string(R::Kind) + " not declared");
    TGRLKindDeclaration<R>(*kind).Applies(std::move(apply));
  }

  const TGRLKind* Find(TGRLKindId id) const;
  TGRLKind* Find(TGRLKindId id);
  // The declared kinds in order of their numbers.
  std::vector<const TGRLKind*> All() const;

 private:
  TGRLKind& NewKind(TGRLKindId id, std::string code, std::string description);

  std::vector<std::unique_ptr<TGRLKind>> kinds_;  // indexed by number
};

// The kinds of every family, declared once for the whole program.
const TGRLKindTable& GRLKinds();

}  // namespace veltrana
