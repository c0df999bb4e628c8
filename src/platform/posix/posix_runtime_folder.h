#pragma once

#include <string>

namespace tb::posix {

// The folder where copies of the program meet (locks and sockets), in the
// system's form: $XDG_RUNTIME_DIR when it is an absolute path; else
// "tb-rename-<uid>" in the temporary folder ($TMPDIR, else /tmp); else, when
// that name is taken by something that is not ours alone, "tb-rename" under
// $XDG_CACHE_HOME (~/.cache). A folder of ours is made with mode 0700 and
// used only when it is a real folder, owned by this user, that nobody else
// may enter: whoever can write there could block or remove the locks.
// Raises IoError when no such folder can be had.
std::string RuntimeFolder();

// Whether path is a folder of that kind, made when missing (its parent must
// exist); on failure the reason, else "".
std::string MakePrivateFolder(const std::string& path);

}  // namespace tb::posix
