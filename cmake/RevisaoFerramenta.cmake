# The build's revision, read from git when the build is configured, handed to
# one source file as REVISAO_FERRAMENTA and DATA_REVISAO_FERRAMENTA; a tree
# without git (a source archive) says it does not know.
function(revisao_ferramenta ficheiro)
  set(revisao_ferramenta "desconhecida")
  set(data_revisao "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%h|%cs
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE revisao RESULT_VARIABLE estado
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(estado EQUAL 0 AND revisao MATCHES "^([0-9a-f]+)\\|([0-9-]+)$")
      set(revisao_ferramenta "${CMAKE_MATCH_1}")
      set(data_revisao "${CMAKE_MATCH_2}")
    endif()
  endif()
  set_source_files_properties("${ficheiro}" PROPERTIES COMPILE_DEFINITIONS
    "REVISAO_FERRAMENTA=\"${revisao_ferramenta}\";DATA_REVISAO_FERRAMENTA=\"${data_revisao}\"")
endfunction()
