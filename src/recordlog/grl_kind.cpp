#include "recordlog/grl_kind.h"

namespace veltrana {

std::string_view GRLFieldTypeLetters(TGRLFieldType type) {
  switch (type) {
    case TGRLFieldType::I:
      return "I";
    case TGRLFieldType::b:
      return "b";
    case TGRLFieldType::u:
      return "u";
    case TGRLFieldType::W:
      return "W";
    case TGRLFieldType::B:
      return "B";
    case TGRLFieldType::S:
      return "S";
    case TGRLFieldType::H:
      return "H";
    case TGRLFieldType::L:
      return "L";
    case TGRLFieldType::Lt:
      return "Lt";
    case TGRLFieldType::Lh:
      return "Lh";
    case TGRLFieldType::bs:
      return "b*";
    case TGRLFieldType::Hs:
      return "H*";
  }
  return "?";
}

std::string TGRLKind::Write(const TGRLRecord& record) const {
  if (!hasLineForm_) throw EGRLWrite("kind " + std::to_string(id_) + " has no line form");
  TGRLLineWriter writer;
  writer.WriteInteger(id_);
  for (std::size_t i = 1; i < writers_.size(); ++i) writers_[i](record, writer);
  if (writer.Line().size() > kMaxGRLLineLength) {
    throw EGRLWrite("kind " + std::to_string(id_) + ": line longer than " +
                    std::to_string(kMaxGRLLineLength) + " characters");
  }
  return writer.Line();
}

std::unique_ptr<TGRLRecord> TGRLKind::Read(std::string_view line, std::string& error) const {
  if (!hasLineForm_) {
    error = "kind " + std::to_string(id_) + " has no line form";
    return nullptr;
  }
  std::unique_ptr<TGRLRecord> record = create_();
  TGRLLineReader reader(line);
  for (std::size_t i = 0; i < readers_.size(); ++i) {
    if (!readers_[i](reader, *record)) {
      error = "field " + std::to_string(i + 1) + " (" + fields_[i].Name + "): " + reader.Error();
      return nullptr;
    }
  }
  if (record->MsgID != id_) {
    error =
        "line of kind " + std::to_string(record->MsgID) + " read as kind " + std::to_string(id_);
    return nullptr;
  }
  if (!reader.AtEnd()) {
    error = "more fields than kind " + std::to_string(id_) + " has";
    return nullptr;
  }
  return record;
}

TGRLKindTable::TGRLKindTable() : kinds_(kMaxGRLKind + 1) {}

TGRLKind& TGRLKindTable::NewKind(TGRLKindId id, std::string code, std::string description) {
  if (id < 1 || id > kMaxGRLKind) {
    throw EGRLDeclaration("kind " + std::to_string(id) + " is out of range");
  }
  if (kinds_[id]) throw EGRLDeclaration("kind " + std::to_string(id) + " declared twice");
  auto kind = std::make_unique<TGRLKind>();
  kind->id_ = id;
  kind->codeText_ = code + ": " + description;
  kind->code_ = std::move(code);
  kind->fields_.push_back({"MsgID", TGRLFieldType::I});
  kind->offsets_.push_back(static_cast<std::size_t>(-1));  // never a list's count
  // MsgID is written by TGRLKind::Write itself, as the kind's number.
  kind->writers_.push_back(nullptr);
  kind->readers_.push_back(
      [](TGRLLineReader& reader, TGRLRecord& record) { return reader.ReadInteger(record.MsgID); });
  kinds_[id] = std::move(kind);
  return *kinds_[id];
}

const TGRLKind* TGRLKindTable::Find(TGRLKindId id) const {
  if (id < 1 || id > kMaxGRLKind) return nullptr;
  return kinds_[id].get();
}

TGRLKind* TGRLKindTable::Find(TGRLKindId id) {
  if (id < 1 || id > kMaxGRLKind) return nullptr;
  return kinds_[id].get();
}

std::vector<const TGRLKind*> TGRLKindTable::All() const {
  std::vector<const TGRLKind*> all;
  for (const auto& kind : kinds_) {
    if (kind) all.push_back(kind.get());
  }
  return all;
}

}  // namespace veltrana
