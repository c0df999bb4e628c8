#pragma once

#include <QString>
#include <string>

namespace tb {

// Windows-1252 bytes as a QString.
QString ToQString(const std::string& text);
// What the user typed, in Windows-1252; a character it lacks becomes "?".
std::string FromQString(const QString& text);

}  // namespace tb
