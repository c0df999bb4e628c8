#include "gui/qt/qt_text.h"

#include "core/windows1252.h"

namespace tb {

QString ToQString(const std::string& text) {
  const std::u16string utf16 = Utf16FromWindows1252(text);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string FromQString(const QString& text) {
  return Windows1252FromUtf16(text.toStdU16String());
}

}  // namespace tb
