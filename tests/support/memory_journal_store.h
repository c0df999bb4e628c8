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
  // A new journal not taken over yet.
  std::optional<std::string> pending;
  std::function<void(const std::string&)> afterAppend;
  // How much of the journal, or of the new one while it is pending, was
  // synced to the disk: what a power cut would leave.
  std::size_t synced = 0;
  int syncs = 0;

  std::string Location() const override { return "memory"; }
  std::unique_ptr<JournalAppender> Replace() override {
    pending = "";
    synced = 0;
    return std::make_unique<Appender>(*this, true);
  }
  std::unique_ptr<JournalAppender> Extend() override {
    synced = text ? text->size() : 0;
    return std::make_unique<Appender>(*this, false);
  }
  std::optional<std::string> Read() override { return text; }
  bool Remove() override {
    pending.reset();
    return std::exchange(text, std::nullopt).has_value();
  }

 private:
  class Appender : public JournalAppender {
   public:
    Appender(MemoryJournalStore& store, bool pending) : store_(store), pending_(pending) {}
    ~Appender() override {
      if (!pending_) Sync();
    }
    void Append(const std::string& lines) override {
      *Journal() += lines;
      if (store_.afterAppend) store_.afterAppend(lines);
    }
    void Sync() override {
      ++store_.syncs;
      if (Journal()) store_.synced = Journal()->size();
    }
    void TakeOver() override {
      if (!pending_) return;
      Sync();
      store_.text = std::exchange(store_.pending, std::nullopt);
      pending_ = false;
    }

   private:
    std::optional<std::string>& Journal() { return pending_ ? store_.pending : store_.text; }

    MemoryJournalStore& store_;
    bool pending_;
  };
};

}  // namespace tb::testing
