#!/usr/bin/env python3
"""Starts a context action the way a file manager does, and waits for it.

    file_manager_launch.py KIND ACTION_FILE PATH...

KIND is how the file manager reads ACTION_FILE and fills in the selection
(PATH..., absolute): "file-manager-actions" (PCManFM, Caja), "kde" (Dolphin),
"nemo", "thunar" or "nautilus". Exits with the highest exit code of what it
started. Written from the file managers' documented rules, apart from the
program under test.
"""
import configparser
import fnmatch
import os
import shlex
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def key_file(path):
    parser = configparser.RawConfigParser(delimiters=("=",), comment_prefixes=("#",),
                                          strict=False, interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser


def unescape_key_file(value):
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    out, i = "", 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            out += escapes[value[i + 1]]
            i += 2
        else:
            out += value[i]
            i += 1
    return out


def desktop_exec_words(command):
    """Splits an Exec value (escapes already undone) by the desktop entry rules."""
    words, word, quoted, in_word, i = [], "", False, False, 0
    while i < len(command):
        c = command[i]
        if quoted:
            if c == "\\" and i + 1 < len(command) and command[i + 1] in '"`$\\':
                word += command[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                word += c
        elif c == '"':
            quoted, in_word = True, True
        elif c == " ":
            if in_word:
                words.append(word)
            word, in_word = "", False
        else:
            word += c
            in_word = True
        i += 1
    if in_word:
        words.append(word)
    return words


def expand_field_codes(words, path):
    """One command for one path: %f is the path, %% a percent sign."""
    out = []
    for word in words:
        if word == "%f":
            out.append(path)
        else:
            out.append(word.replace("%%", "%"))
    return out


def start(commands, cwd=None):
    processes = [subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL) for command in commands]
    return max([process.wait() for process in processes] + [0])


def main(kind, action_file, paths):
    if kind == "file-manager-actions":
        entry = key_file(action_file)
        profile = entry["Desktop Entry"]["Profiles"].split(";")[0]
        words = desktop_exec_words(unescape_key_file(entry["X-Action-Profile " + profile]["Exec"]))
        # A singular code first on the line: the command runs once per item.
        return start([expand_field_codes(words, path) for path in paths])
    if kind == "kde":
        entry = key_file(action_file)
        action = entry["Desktop Entry"]["Actions"].split(";")[0]
        words = desktop_exec_words(unescape_key_file(entry["Desktop Action " + action]["Exec"]))
        # %f: a program that takes one file gets one process per file.
        return start([expand_field_codes(words, path) for path in paths])
    if kind == "nemo":
        action = key_file(action_file)["Nemo Action"]
        quote = '"' if action.get("Quote") == "double" else ""
        command = unescape_key_file(action["Exec"]).replace(
            "%F", " ".join(quote + path + quote for path in paths))
        return start([shlex.split(command)])
    if kind == "thunar":
        for action in ElementTree.parse(action_file).getroot().iter("action"):
            folders = action.find("directories") is not None
            patterns = action.findtext("patterns").split(";")
            if all(os.path.isdir(path) == folders and
                   any(fnmatch.fnmatchcase(os.path.basename(path), p) for p in patterns)
                   for path in paths):
                command = action.findtext("command").replace(
                    "%F", " ".join(shlex.quote(path) for path in paths))
                return start([shlex.split(command)])
        print("thunar: no action for", paths, file=sys.stderr)
        return 1
    if kind == "nautilus":
        # Selected names, relative to the folder the script runs in.
        folder = os.path.dirname(paths[0])
        return start([[action_file] + [os.path.basename(path) for path in paths]], cwd=folder)
    print("unknown kind", kind, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
