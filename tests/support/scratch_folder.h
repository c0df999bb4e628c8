#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/file_system.h"

namespace tb::testing {

// A fresh folder for one test, unique so that build trees can test side by
// side. When it goes, the current directory it found is restored (a test
// may have entered the folder) and the folder is removed with everything in
// it: read-only files too, links without following them.
//
// Native paths are the system's own names (UTF-8 on Linux, wide on
// Windows); core paths are Windows-1252 texts as the file layer takes them.
class ScratchFolder {
 public:
  // In the system's temporary folder, or in base when given.
  ScratchFolder();
  explicit ScratchFolder(const std::filesystem::path& base);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // --- Native paths

  // The folder, or a path inside it given relative.
  std::filesystem::path Native(const std::filesystem::path& relative = {}) const;
  std::string Root() const { return Native().string(); }
  std::string operator/(const std::string& relative) const { return Native(relative).string(); }
  std::wstring Wide(const std::wstring& relative = {}) const { return Native(relative).wstring(); }

  // Writes bytes to a file, creating the folders above it; raises when it cannot.
  std::filesystem::path WriteNative(const std::filesystem::path& relative,
                                    const std::string& bytes = "") const;
  std::string ReadNative(const std::filesystem::path& relative) const;
  std::filesystem::path MakeDir(const std::filesystem::path& relative) const;
  // Copies a file of the tests' fixtures folder in, creating the folders above it.
  std::filesystem::path CopyFixture(const std::string& fixture,
                                    const std::filesystem::path& relative) const;

  // --- Core paths, through the platform's file layer

  FileSystem& Files() { return *files_; }

  // The folder without a separator at its end.
  std::string Path() const;
  // The folder (or a sub-folder given with '/', created when missing),
  // ending in its separator, as CurrentFileDir does.
  std::string Dir(const std::string& sub = "") const;

  // Writes bytes to a file given relative with '/'; returns its path. The
  // name may hold any Windows-1252 text: the file layer converts it as the
  // platform needs. An existing file is replaced.
  std::string Write(const std::string& relative, const std::string& bytes);

 private:
  // Makes room for a rewrite: the rename never replaces a file.
  void RemoveThrough(const std::string& path);

  std::filesystem::path saved_directory_;
  std::filesystem::path root_;
  std::unique_ptr<FileSystem> files_;
};

// Removes path and everything below it without following links; the
// platform's own part of the fixture.
void RemoveTree(const std::filesystem::path& path);

// The bytes of a file; "" when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// The bytes of a file of the tests' fixtures folder ("mp3/cbr64_22k_stereo.mp3").
std::string FixtureBytes(const std::string& fixture);

}  // namespace tb::testing
