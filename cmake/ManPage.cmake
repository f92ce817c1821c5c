# Writes the manual page of rollway from its --help text.
# cmake -DROLLWAY=path/to/rollway -DVERSION=x.y.z -DOUT=rollway.6 -P ManPage.cmake
execute_process(COMMAND ${ROLLWAY} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${ROLLWAY} --help failed")
endif()
# roff reads a leading dot or quote as a request, and a backslash as an escape.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "\n." "\n\\&." help "${help}")
string(REPLACE "\n'" "\n\\&'" help "${help}")
file(WRITE ${OUT}
".TH ROLLWAY 6 \"\" \"rollway ${VERSION}\" \"Games\"\n"
".SH NAME\n"
"rollway \\- roll a ball through sky tracks, seaside courses and pixel worlds\n"
".SH SYNOPSIS\n"
".B rollway\n"
"[\\fIoptions\\fR]\n"
".SH DESCRIPTION\n"
"A casual 3D physics game: drag with the mouse (left button held) to roll the ball, F11 toggles full screen.\n"
"With \\fB\\-\\-headless \\-\\-autoplay sky:1\\-3\\fR a bot plays the first levels without a window.\n"
".SH OPTIONS\n"
".nf\n"
"${help}"
".fi\n")
