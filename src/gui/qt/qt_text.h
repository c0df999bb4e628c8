#pragma once

#include <QString>
#include <string>

namespace tb {

// Windows-1252 bytes as a QString.
QString ToQString(const std::string& text);

}  // namespace tb
