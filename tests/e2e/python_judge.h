#pragma once

#include <filesystem>
#include <string>

namespace tb::testing {

// What python3 prints when it runs program (Python source, which reads the
// file named by sys.argv[1]) over text written to file; "python3 failed"
// when it cannot run. The tests' outside judge of the program's JSON.
std::string PythonReads(const std::filesystem::path& file, const std::string& text,
                        const std::string& program);

}  // namespace tb::testing
