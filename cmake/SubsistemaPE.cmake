# cmake -DPROGRAMA=<file.exe> -DSUBSISTEMA=<2 window | 3 console> -P SubsistemaPE.cmake
# Fails unless the program's PE header names that subsystem.
file(READ "${PROGRAMA}" deslocamento OFFSET 60 LIMIT 4 HEX)
string(SUBSTRING "${deslocamento}" 0 2 b0)
string(SUBSTRING "${deslocamento}" 2 2 b1)
math(EXPR cabecalho "0x${b1}${b0}")
# The optional header's Subsystem field: 92 bytes past the signature and
# the file header (4 + 20 + 68).
math(EXPR campo "${cabecalho} + 92")
file(READ "${PROGRAMA}" valor OFFSET ${campo} LIMIT 2 HEX)
string(SUBSTRING "${valor}" 0 2 s0)
string(SUBSTRING "${valor}" 2 2 s1)
math(EXPR subsistema "0x${s1}${s0}")
if(NOT subsistema EQUAL SUBSISTEMA)
  message(FATAL_ERROR "${PROGRAMA}: subsystem ${subsistema}, expected ${SUBSISTEMA}")
endif()
