#pragma once

#include <QString>
#include <string>

namespace tb {

// A core text (Windows-1252 bytes, path escapes) as a QString.
QString ToQString(const std::string& text);

}  // namespace tb
