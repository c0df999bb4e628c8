/*
 * Checks that TreeRegistryStore's own ReadValue gives the same answer or failure as the base
 * RegistryStore::ReadValue for every hive, path spelling and value name tried. Outcome turns each
 * read into one string, so a missing key, a missing value, typed data and an exception all compare
 * alike. The tree is filled through a shared TreeBacking before the store is built. It is then
 * changed through the store, to show that later reads follow the tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "registry/tree_registry_store.h"
#include "registry/value_codec.h"
#include "tree_backing.h"

namespace tb {
namespace {

// A nullopt reading gives "no key", and a reading with no type gives "no value". An
// ERegistryException gives "raised" plus its message, so two sides that fail alike compare equal.
// Any other exception leaves the test.
std::string Outcome(const std::function<std::optional<RegistryReading>()>& read) {
  try {
    const auto reading = read();
    if (!reading) return "no key";
    if (!reading->type) return "no value";
    return "type " + std::to_string(*reading->type) + " text '" + reading->text + "' number " +
           std::to_string(reading->number);
  } catch (const ERegistryException& error) {
    return std::string("raised ") + error.what();
  }
}

// The tree store answers a read from one look at its tree; every answer and
// every failure must be the one the opened key gives.
TEST(TreeRegistryRead, AnswersAsTheOpenedKeyDoes) {
  auto backing = std::make_shared<testing::TreeBacking>();
  RegistryNode& key = backing->tree.Create(RootHive::LocalMachine, {u"Software", u"Caf\u00e9"});
  key.SetValue(u"text", reg::kSz, RegistryTextData(u"Bj\u00f6rk \u20ac \u4e00"));
  key.SetValue(u"", reg::kSz, RegistryTextData(u"default"));
  // Raw data with embedded zero bytes, built with explicit lengths so the literals are not cut at
  // the first zero; "odd" has an odd byte count.
  key.SetValue(u"cut", reg::kSz, std::string("ab\0\0cd\0\0", 8));
  key.SetValue(u"odd", reg::kSz, std::string("a\0b", 3));
  key.SetValue(u"expand", reg::kExpandSz, RegistryTextData(u"%x%"));
  // A four-byte DWORD with its top bit set, and below it a DWORD value only one byte long.
  key.SetValue(u"number", reg::kDword, std::string("\x07\0\0\x80", 4));
  key.SetValue(u"short", reg::kDword, std::string("\x07", 1));
  key.SetValue(u"bytes", reg::kBinary, "\x01\x02");
  key.SetValue(u"\u00ff", reg::kDword, std::string("\x01\0\0\0", 4));
  TreeRegistryStore store(backing);

  // Spellings of the one key that differ in case, in leading, trailing or doubled backslashes, or
  // that name the root, an empty path or a key that does not exist.
  const std::string paths[] = {
      "Software\\Caf\xE9",   "\\SOFTWARE\\CAF\xC9\\", "Software", "", "\\", "\\\\",
      "Software\\\\Caf\xE9", "Software\\Caf\xE9\\\\", "Nowhere"};
  // The names try a case variant, the empty default name, two single high bytes, a name that is
  // absent and one holding a backslash.
  const std::string names[] = {"text",  "TEXT",  "",     "cut",  "odd",     "expand", "number",
                               "short", "bytes", "\xFF", "\x9F", "missing", "te\\xt"};
  // The key exists only under LocalMachine, so every CurrentUser read must fail or miss exactly as
  // the base read does.
  for (RootHive hive : {RootHive::LocalMachine, RootHive::CurrentUser}) {
    for (const std::string& path : paths) {
      for (const std::string& name : names) {
        // The qualified call store.RegistryStore::ReadValue skips virtual dispatch and runs the
        // base version on the same store.
        EXPECT_EQ(Outcome([&] { return store.ReadValue(hive, path, name); }),
                  Outcome([&] { return store.RegistryStore::ReadValue(hive, path, name); }))
            << "path '" << path << "' name '" << name << "'";
      }
    }
  }
  // Pins one answer to concrete text, so both sides agreeing on a wrong answer still fails; the
  // stored character with no single-byte form reads back as '?'.
  EXPECT_EQ(Outcome([&] { return store.ReadValue(RootHive::LocalMachine, paths[1], "text"); }),
            "type 1 text 'Bj\xF6rk \x80 ?' number 0");

  // Reads are answered again after every change of the tree.
  store.OpenKey(RootHive::LocalMachine, paths[0], false)->WriteString("text", "changed");
  // Opening with true creates the key under CurrentUser, so the read below finds the key but no
  // "text" value in it.
  store.OpenKey(RootHive::CurrentUser, "Nowhere", true);
  EXPECT_EQ(Outcome([&] { return store.ReadValue(RootHive::LocalMachine, paths[0], "text"); }),
            "type 1 text 'changed' number 0");
  EXPECT_EQ(Outcome([&] { return store.ReadValue(RootHive::CurrentUser, "Nowhere", "text"); }),
            "no value");
}

}  // namespace
}  // namespace tb
