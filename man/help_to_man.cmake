# Writes a manual page from a template and a program's --help text:
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -P help_to_man.cmake
# The template names the text @HELP@ (it stands between .nf and .fi, so its
# lines are kept as they are) and the version @VERSION@. The text is made
# safe for roff: a backslash is written \e, a minus sign \-, and a line that
# starts with "." or "'" (a request otherwise) starts with \&.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE HELP RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
string(REPLACE "\\" "\\e" HELP "${HELP}")
string(REPLACE "-" "\\-" HELP "${HELP}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" HELP "${HELP}")
string(REGEX REPLACE "\n$" "" HELP "${HELP}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
