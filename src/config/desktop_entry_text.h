#pragma once

#include <optional>
#include <string>
#include <vector>

// The text forms the desktop's files share: key files (desktop entries,
// mimeapps.list, mimeinfo.cache, file-manager actions), command lines in
// their quoting, and XML character data. Texts are UTF-8.
namespace tb {

// The value of key in the [group] section of a key file; nothing when absent.
std::optional<std::string> KeyFileValue(const std::string& text, const std::string& group,
                                        const std::string& key);

// The items of a ";"-separated list value, empty items left out.
std::vector<std::string> KeyFileList(const std::string& value);

// A string written as a key file value: "\" doubled, line ends and tabs escaped.
std::string KeyFileString(const std::string& text);

// One argument of an Exec line in desktop entry quoting, written as a key
// file value: quoted, with the characters quoting does not protect escaped,
// and "%" doubled so it never starts a field code.
std::string DesktopExecArgument(const std::string& argument);

// One word of a POSIX shell command line (and of GLib's command-line
// parser): in single quotes, which protect everything but the quote itself.
std::string ShellWord(const std::string& text);

// Text as XML character data or attribute value.
std::string XmlEscaped(const std::string& text);

}  // namespace tb
