#pragma once

#include "forms/renderer.h"

namespace tb {

// A front end without windows, for running the batch where nobody watches
// (benchmarks): messages are answered OK, questions No, and the message
// loop returns at once.
class HeadlessRenderer : public Renderer {
 public:
  void ComponentChanged(TComponent&, Property) override {}
  void TitleChanged(const std::string&) override {}
  bool ShowMessageBox(MessageKind kind, const std::string&, const std::string&) override {
    return !IsQuestion(kind);
  }
  void RunMessageLoop(TApplication&) override {}
  void QuitMessageLoop() override {}
  void ProcessMessages() override {}
  // Nobody watches: time stands still, so no progress is ever shown.
  std::int64_t Milliseconds() override { return 0; }
};

}  // namespace tb
