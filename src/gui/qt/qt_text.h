#pragma once

#include <QString>
#include <string>

namespace tb {

// A core text (Windows-1252 bytes, path escapes) as a QString.
QString ToQString(const std::string& text);
// What the user typed, in Windows-1252; a character it lacks becomes "?".
std::string FromQString(const QString& text);

}  // namespace tb
