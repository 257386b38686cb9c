# cmake -DIN=<file> -DOUT=<file.cpp> -DNAME=<symbol> -P EmbedText.cmake
#
# Writes a C++ source defining `const char* const NAME` as the bytes of IN, so a program
# carries a copy of a shipped text file it can fall back on.
file(READ ${IN} content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${content}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\nextern const char* const ${NAME};\nconst char* const ${NAME} = \"${escaped}\";\n")
