# Fails when any source under SRC runs a command through a shell: system(), popen(), wordexp(), "sh -c" or
# an exec of /bin/sh. Programs are started with an argument list, so no outside text becomes a command.
file(GLOB_RECURSE sources "${SRC}/*.cpp" "${SRC}/*.h" "${SRC}/*.c" "${SRC}/*.hpp")
set(found "")
foreach(source ${sources})
  file(STRINGS "${source}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "(^|[^A-Za-z0-9_])(system|popen|_popen|wordexp)[ \t]*\\(" OR line MATCHES "/bin/sh"
       OR line MATCHES "\"sh\"" OR line MATCHES "sh -c" OR line MATCHES "execl[pe]?[ \t]*\\(")
      string(APPEND found "${source}:${n}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Shell invocations in the sources:\n${found}")
endif()
message(STATUS "No shell invocation in ${SRC}")
