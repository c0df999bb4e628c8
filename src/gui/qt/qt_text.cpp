#include "gui/qt/qt_text.h"

#include "core/path_escape.h"
#include "core/windows1252.h"

namespace tb {

QString ToQString(const std::string& text) {
  // Through the system's bytes, so that a path escape shows the real name.
  const std::string utf8 = Utf8OfCoreText(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
  return Windows1252FromUtf16(text.toStdU16String());
}

}  // namespace tb
