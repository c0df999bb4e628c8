#pragma once

#include <functional>
#include <string>

#include "forms/component.h"

namespace tb {

// A timer that fires OnTimer every Interval milliseconds while enabled. The
// front end runs the clock; it starts counting once the message loop runs.
class TTimer : public TComponent {
 public:
  using TComponent::TComponent;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

  std::function<void()> OnTimer;
  // Runs OnTimer when enabled, as the front end does each time the interval elapses.
  void Fire();

  void SetProperty(const std::string& property, const LayoutValue& value) override;

 private:
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace tb
