/*
 * Both setters notify only on a real change, so the console front end does not push a running
 * timer's due time back; Fire runs OnTimer only while enabled.
 */
#include "forms/timer.h"

namespace tb {

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Property::Timer);
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Changed(Property::Timer);
}

void TTimer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

// Names other than these two go to the base component.
void TTimer::SetProperty(const std::string& property, const LayoutValue& value) {
  if (property == "Enabled") {
    SetEnabled(value.AsBool());
  } else if (property == "Interval") {
    SetInterval(value.AsInt());
  } else {
    TComponent::SetProperty(property, value);
  }
}

}  // namespace tb
