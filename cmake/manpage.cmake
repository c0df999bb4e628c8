# Writes the manual page tb-rename.1 from the usage text that --help prints
# (resources/usage.txt), so the two never disagree. Runs as "cmake -P":
#   cmake -DINPUT=usage.txt -DOUTPUT=tb-rename.1 -DVERSION=x.y.z -P manpage.cmake
# The text is: the usage line; a paragraph of description; the options, one
# per line, indented, the option and its meaning two spaces apart; the rest.
file(READ "${INPUT}" text)
string(REPLACE "\\" "\\e" text "${text}")
string(REPLACE "-" "\\-" text "${text}")
# One list item per line: a blank line becomes a mark, and a ";" is kept
# apart from the list's own.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "\n\n" "\n@PARAGRAPH@\n" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(part 0)
set(page ".TH TB\\-RENAME 1 \"\" \"tB\\-rename ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\ntb\\-rename \\- tidy the file names of MP3 files in batch\n")
foreach(line IN LISTS lines)
  string(REPLACE "@SEMICOLON@" ";" line "${line}")
  if(line STREQUAL "@PARAGRAPH@")
    math(EXPR part "${part} + 1")
    if(part EQUAL 1)
      string(APPEND page ".SH DESCRIPTION\n")
    elseif(part EQUAL 2)
      string(APPEND page ".SH OPTIONS\n")
    elseif(part EQUAL 3)
      string(APPEND page ".SH FILES\n")
    else()
      string(APPEND page ".PP\n")
    endif()
  elseif(part EQUAL 0)
    string(REGEX REPLACE "^usage: " "" synopsis "${line}")
    string(APPEND page ".SH SYNOPSIS\n${synopsis}\n")
  elseif(part EQUAL 2 AND line MATCHES "^  ([^ ].*[^ ])  +(.*)$")
    string(APPEND page ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
  else()
    string(STRIP "${line}" line)
    string(APPEND page "${line}\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${page}")
