#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/journal_store.h"

namespace tb::testing {

// An undo journal held in memory. afterAppend, when set, sees each text once
// it is appended and may raise to end the batch right there, as if it were
// killed between journaling an operation and doing it.
class MemoryJournalStore : public JournalStore {
 public:
  std::optional<std::string> text;
  std::function<void(const std::string&)> afterAppend;

  std::string Location() const override { return "memory"; }
  std::unique_ptr<JournalAppender> Replace() override {
    text = "";
    return std::make_unique<Appender>(*this);
  }
  std::unique_ptr<JournalAppender> Extend() override { return std::make_unique<Appender>(*this); }
  std::optional<std::string> Read() override { return text; }
  bool Remove() override { return std::exchange(text, std::nullopt).has_value(); }

 private:
  class Appender : public JournalAppender {
   public:
    explicit Appender(MemoryJournalStore& store) : store_(store) {}
    void Append(const std::string& lines) override {
      *store_.text += lines;
      if (store_.afterAppend) store_.afterAppend(lines);
    }

   private:
    MemoryJournalStore& store_;
  };
};

}  // namespace tb::testing
