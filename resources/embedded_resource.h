#pragma once

#include <string_view>

namespace tb {

// The bytes of a file of resources/ compiled into the program, by file name
// ("form1.dfm", "tb-rename.ico"). An unknown name raises std::out_of_range.
std::string_view EmbeddedResource(std::string_view name);

}  // namespace tb
