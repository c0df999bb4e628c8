#include "gui/qt/qt_text.h"

#include "core/path_escape.h"

namespace tb {

QString ToQString(const std::string& text) {
  // Through the system's bytes, so that a path escape shows the real name.
  const std::string utf8 = Utf8OfCoreText(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tb
