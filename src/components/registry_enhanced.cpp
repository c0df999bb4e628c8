#include "components/registry_enhanced.h"

#include <bit>

namespace tb {
namespace {

std::string LittleEndian(std::uint64_t bits) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
  return bytes;
}

}  // namespace

TRegistryEnhanced::TRegistryEnhanced(RegistryStore& store) : store_(store) {
  splitter_.SetBreakString("\\");
}

void TRegistryEnhanced::SetKey(std::string_view key) {
  if (key == key_) return;
  key_.assign(key);
  key_path_ = "\\" + TrimKey(key_);
}

std::string TRegistryEnhanced::TrimKey(const std::string& key) const {
  std::string trimmed = key;
  if (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  if (trimmed.size() > 1 && trimmed.front() == '\\') trimmed.erase(0, 1);
  return trimmed;
}

std::vector<std::string> TRegistryEnhanced::PiecesOf(const std::string& name) {
  splitter_.SetAllowEmptyString(false);
  splitter_.SetBaseString(name);
  splitter_.Split();
  return splitter_.StringList();
}

std::string TRegistryEnhanced::KeyPartOf(const std::string& name) {
  const std::vector<std::string> pieces = PiecesOf(name);
  std::string part;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) part += "\\" + pieces[i];
  return part;
}

std::string TRegistryEnhanced::ValueNameOf(const std::string& name) {
  const std::vector<std::string> pieces = PiecesOf(name);
  return pieces.size() >= 2 ? pieces.back() : name;
}

std::string TRegistryEnhanced::PathOf(const std::string& name) {
  return key_path_ + KeyPartOf(name);
}

RootHive TRegistryEnhanced::Hive() const {
  switch (root_key_) {
    case TRootKey::hkClassesRoot:
      return RootHive::ClassesRoot;
    case TRootKey::hkCurrentConfig:
      return RootHive::CurrentConfig;
    case TRootKey::hkCurrentUser:
      return RootHive::CurrentUser;
    case TRootKey::hkDynData:
      return RootHive::DynData;
    case TRootKey::hkLocalMachine:
      return RootHive::LocalMachine;
    case TRootKey::hkUsers:
      return RootHive::Users;
  }
  return RootHive::CurrentUser;
}

bool TRegistryEnhanced::WriteValue(const std::string& name, Variant value) {
  if (key_.empty()) return true;
  const std::string value_name = ValueNameOf(name);
  std::unique_ptr<RegistryKey> key;
  try {
    key = store_.OpenKey(Hive(), PathOf(name), true);
  } catch (const ERegistryException& error) {
    // A store that refuses to create the key refuses the write: the same
    // text as a write into a key that exists.
    throw ERegistryException("Failed to set data for '" + value_name + "': " + error.what());
  }
  if (!key) return false;
  switch (value.Kind()) {
    case VariantKind::Integer:
    case VariantKind::Boolean:
      key->WriteDword(value_name, static_cast<std::uint32_t>(value.WholeNumber()));
      break;
    case VariantKind::String:
      key->WriteString(value_name, value.Text());
      break;
    case VariantKind::Currency:
      key->WriteBinary(value_name, LittleEndian(static_cast<std::uint64_t>(value.WholeNumber())));
      break;
    case VariantKind::Date:
      key->WriteBinary(value_name, LittleEndian(std::bit_cast<std::uint64_t>(value.RealNumber())));
      break;
    default:
      break;
  }
  return true;
}

void TRegistryEnhanced::ReadValue(const std::string& name, Variant& result) {
  if (key_.empty()) return;
  std::optional<RegistryReading> reading;
  try {
    // A plain value name, as nearly every caller gives, names no sub-key.
    reading = name.find('\\') == std::string::npos
                  ? store_.ReadValue(Hive(), key_path_, name)
                  : store_.ReadValue(Hive(), PathOf(name), ValueNameOf(name));
  } catch (const ERegistryException&) {
    // Data that do not fit their type (a DWORD of other than four bytes,
    // made by hand) read as a missing value: a flag then reads as it does
    // unstored, and the batch goes on.
    result = Variant();
    return;
  }
  if (!reading) return;
  if (reading->type == reg::kSz) {
    result = Variant::String(std::move(reading->text));
  } else if (reading->type == reg::kDword) {
    result = Variant::Integer(static_cast<std::int32_t>(reading->number));
  } else {
    result = Variant();
  }
}

void TRegistryEnhanced::DeleteKey(const std::string& name) {
  if (key_.empty()) return;
  const std::string base = "\\" + key_;
  if (!store_.OpenKey(Hive(), base, false)) return;
  // A name from the root names its key from the hive on.
  if (!name.empty() && name.front() == '\\') {
    store_.DeleteKeyTree(Hive(), name);
  } else {
    store_.DeleteKeyTree(Hive(), (base.back() == '\\' ? base : base + "\\") + name);
  }
}

}  // namespace tb
