#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/renderer.h"
#include "forms/timer.h"

namespace tb::testing {

// A front end that records what it is asked to do. Its message loop fires
// each timer that is enabled when the loop starts once, then returns.
class RecordingRenderer : public Renderer {
 public:
  struct Message {
    MessageKind kind;
    std::string caption;
    std::string text;
  };
  struct Change {
    std::string component;
    Property property;
  };

  bool answerYes = false;
  std::vector<Message> messages;
  std::vector<Change> changes;
  std::string title;
  bool loopRan = false;
  bool quitRequested = false;
  // Message boxes shown while a quit request waited in the queue: a real
  // front end closes them at once, as if answered.
  int boxesWithQuitPending = 0;
  std::vector<std::string> timersEnabledAtLoop;
  // As a console that prints every log line.
  bool showsWholeLog = false;
  int messagesProcessed = 0;
  std::int64_t now = 0;
  std::int64_t millisecondsPerReading = 0;

  // The message boxes that ask nothing (the questions left out).
  std::vector<Message> Notices() const {
    std::vector<Message> notices;
    for (const Message& message : messages) {
      if (!IsQuestion(message.kind)) notices.push_back(message);
    }
    return notices;
  }

  void ComponentChanged(TComponent& component, Property property) override {
    changes.push_back({component.Name(), property});
  }
  void TitleChanged(const std::string& newTitle) override { title = newTitle; }
  bool ShowMessageBox(MessageKind kind, const std::string& caption,
                      const std::string& text) override {
    messages.push_back({kind, caption, text});
    if (quitRequested) ++boxesWithQuitPending;
    return IsQuestion(kind) ? answerYes : true;
  }
  void RunMessageLoop(TApplication& application) override {
    loopRan = true;
    std::vector<TTimer*> due;
    for (TForm* form : application.Forms()) {
      for (const auto& component : form->Components()) {
        auto* timer = dynamic_cast<TTimer*>(component.get());
        if (timer != nullptr && timer->Enabled()) due.push_back(timer);
      }
    }
    for (TTimer* timer : due) {
      timersEnabledAtLoop.push_back(timer->Name());
      application.HandleEvent([timer] { timer->Fire(); });
    }
  }
  void QuitMessageLoop() override { quitRequested = true; }
  bool ShowsWholeLog() const override { return showsWholeLog; }
  void ProcessMessages() override { ++messagesProcessed; }
  // A fake clock: each reading is millisecondsPerReading later than the one before.
  std::int64_t Milliseconds() override {
    now += millisecondsPerReading;
    return now;
  }
};

}  // namespace tb::testing
