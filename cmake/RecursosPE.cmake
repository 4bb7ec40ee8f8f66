cmake_minimum_required(VERSION 3.25)
# cmake -DPROGRAMA=<file.exe> -DOBJDUMP=<objdump> -DOBJCOPY=<objcopy> -DVERSAO=<x.y.z>
#       -DCOM_ICONE=<ON|OFF> -P RecursosPE.cmake
# Fails unless the program's resources say what it is: a version resource
# whose FileVersion and ProductVersion are VERSAO, a product name, a
# description, a company and a copyright; a manifest that asks for no
# elevation; an icon when COM_ICONE.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAMA} OUTPUT_VARIABLE cabecalhos RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAMA} failed")
endif()
# The type table's entries: one level of indentation below the section's.
string(REGEX MATCHALL "\n[0-9a-f]+   Entry: ID: 0x0000[0-9a-f][0-9a-f]" entradas "${cabecalhos}")
set(tipos "")
foreach(entrada IN LISTS entradas)
  string(REGEX REPLACE ".*0x0000" "" tipo "${entrada}")
  list(APPEND tipos ${tipo})
endforeach()
set(esperados 10 18) # RT_VERSION, RT_MANIFEST
if(COM_ICONE)
  list(APPEND esperados 03 0e) # RT_ICON, RT_GROUP_ICON
endif()
foreach(tipo IN LISTS esperados)
  if(NOT tipo IN_LIST tipos)
    message(FATAL_ERROR "${PROGRAMA}: no resource of type 0x${tipo} (types: ${tipos})")
  endif()
endforeach()
if(NOT COM_ICONE AND "03" IN_LIST tipos)
  message(FATAL_ERROR "${PROGRAMA}: an icon where none was expected")
endif()

get_filename_component(nome "${PROGRAMA}" NAME)
set(seccao "${CMAKE_CURRENT_BINARY_DIR}/${nome}.rsrc")
execute_process(COMMAND ${OBJCOPY} -O binary -j .rsrc ${PROGRAMA} ${seccao} RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} could not extract .rsrc of ${PROGRAMA}")
endif()
# The version resource's strings are UTF-16LE, each value after its name.
file(STRINGS "${seccao}" textos ENCODING UTF-16LE)
function(valor chave resultado)
  list(FIND textos "${chave}" i)
  if(i LESS 0)
    message(FATAL_ERROR "${PROGRAMA}: no ${chave} in its version resource")
  endif()
  math(EXPR i "${i} + 1")
  list(GET textos ${i} v)
  set(${resultado} "${v}" PARENT_SCOPE)
endfunction()
foreach(chave FileVersion ProductVersion)
  valor(${chave} v)
  if(NOT v STREQUAL VERSAO)
    message(FATAL_ERROR "${PROGRAMA}: ${chave} '${v}', the tool's version is '${VERSAO}'")
  endif()
endforeach()
foreach(chave ProductName FileDescription CompanyName LegalCopyright)
  valor(${chave} v)
  if(v STREQUAL "")
    message(FATAL_ERROR "${PROGRAMA}: ${chave} is empty")
  endif()
endforeach()
# Its accents are beyond file(STRINGS): "ProductName", NUL, "Atualização
# das Tabelas de IRS", NUL in UTF-16LE, the value 32-bit aligned.
file(READ "${seccao}" hexadecimal HEX)
if(NOT hexadecimal MATCHES "500072006f0064007500630074004e0061006d0065000000(0000)?41007400750061006c0069007a006100e700e3006f002000640061007300200054006100620065006c006100730020006400650020004900520053000000")
  message(FATAL_ERROR "${PROGRAMA}: ProductName is not \"Atualização das Tabelas de IRS\"")
endif()
# The manifest, in ASCII: level="asInvoker" and PerMonitorV2.
if(NOT hexadecimal MATCHES "6c6576656c3d226173496e766f6b657222" OR NOT hexadecimal MATCHES "5065724d6f6e69746f725632")
  message(FATAL_ERROR "${PROGRAMA}: the manifest asks for more than the user's rights, or no DPI awareness")
endif()
