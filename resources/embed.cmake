# Writes a C++ source holding the given files as byte arrays, looked up by
# file name through tb::EmbeddedResource. Runs as "cmake -P", so it needs
# no host tool beyond CMake, also in a cross build.
#   cmake -DOUTPUT=<file.cpp> -DINPUTS=<a;b;...> -P embed.cmake
set(entries "")
set(arrays "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kData${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from the files in resources/; do not edit.
#include \"embedded_resource.h\"

#include <stdexcept>
#include <string>

namespace tb {

namespace {

${arrays}
struct Entry {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

}  // namespace

std::string_view EmbeddedResource(std::string_view name) {
  static const Entry kEntries[] = {
${entries}  };
  for (const Entry& entry : kEntries) {
    if (name == entry.name) {
      return {reinterpret_cast<const char*>(entry.data), entry.size};
    }
  }
  throw std::out_of_range(\"no embedded resource \" + std::string(name));
}

}  // namespace tb
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
