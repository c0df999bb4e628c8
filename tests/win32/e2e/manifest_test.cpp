// The manifest tb-rename.exe carries, read back from its resources.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <string>

#include "program_window.h"

namespace tb {
namespace {

// Loads the program only as a data file and image resource, so none of its code runs, and returns
// resource 1 of type 24 as raw bytes; a file that will not load, or has no such resource, gives an
// empty string.
std::string ManifestOf(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string text;
  if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const HGLOBAL loaded = LoadResource(module, found);
    // The resource bytes carry no terminating null, so the copy takes exactly the length
    // SizeofResource reports, and it is made before FreeLibrary releases the module that holds
    // them.
    text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

TEST(ManifestTest, AsksForTheInvokersRightsVisualStylesAndPerMonitorDpi) {
  const std::string manifest = ManifestOf(testing::ProgramPath());
  ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
  for (const char* part : {
           R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
           R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
           R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>)",
           R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>)",
       }) {
    // Each part must appear as an exact substring, so a manifest with the same meaning but other
    // attribute order, quoting or spacing fails.
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace tb
