# The layering check fails on each kind of forbidden include and on folder lists out of order, and passes the same
# small tree without them. The tree is built in a temporary folder with the project's own table.
# Run: cmake -DROOT=<source dir> -P tests/layering/PlantedIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(DEFINED ENV{TMPDIR})
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 12 tag)
set(tree "${tmp}/layering-${tag}")

# A tree with engine/base, engine/lua and client/core; `plant` adds one line to one file.
function(make_tree engine_list)
  file(REMOVE_RECURSE "${tree}")
  file(COPY "${ROOT}/cmake/Layering.txt" DESTINATION "${tree}/cmake")
  file(WRITE "${tree}/engine/CMakeLists.txt" "gc_add_subdirs(${engine_list})\n")
  file(WRITE "${tree}/client/CMakeLists.txt" "gc_add_subdirs(core)\n")
  foreach(d engine/base engine/lua client/core)
    file(WRITE "${tree}/${d}/CMakeLists.txt" "gc_module(x)\n")
  endforeach()
  file(WRITE "${tree}/engine/base/Base.h" "#pragma once\n")
  file(WRITE "${tree}/engine/lua/Lua.h" "#pragma once\n#include \"engine/base/Base.h\"\n")
  file(WRITE "${tree}/client/core/logging/Logger.h" "#pragma once\n#include \"engine/lua/Lua.h\"\n#include \"client/core/Core.h\"\n")
  file(WRITE "${tree}/client/core/Core.h" "#pragma once\n#include \"client/core/logging/Logger.h\"\n")
endfunction()

function(fail text)
  file(REMOVE_RECURSE "${tree}")
  message(FATAL_ERROR "${text}")
endfunction()

function(check expect_pass what expect_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${ROOT}/cmake/CheckLayering.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_pass AND NOT rc EQUAL 0)
    fail("${what}: the check failed on a sound tree:\n${err}")
  endif()
  if(NOT expect_pass)
    if(rc EQUAL 0)
      fail("${what}: the check passed")
    endif()
    string(FIND "${err}" "${expect_text}" at)
    if(at EQUAL -1)
      fail("${what}: the check failed without saying \"${expect_text}\":\n${err}")
    endif()
  endif()
endfunction()

make_tree("base lua")
check(TRUE "sound tree" "")

# file that gets the include | the include | what the failure names
set(cases
  "engine/base/Base.h|engine/lua/Lua.h|engine/base/Base.h includes engine/lua/Lua.h: engine/base may include no other folder"
  "engine/lua/Lua.h|client/core/Core.h|engine/lua/Lua.h includes client/core/Core.h: engine/lua may include only engine/base"
  "engine/lua/Lua.h|engine/scene/Scene.h|engine/lua/Lua.h includes engine/scene/Scene.h"
  "client/core/Core.h|client/net/KtTcpNetwork.h|client/core/Core.h includes client/net/KtTcpNetwork.h"
  "client/core/Core.h|app/player/PlayerApp.h|client/core/Core.h includes app/player/PlayerApp.h"
  "engine/lua/Lua.h|tests/support/TempDir.h|engine/lua/Lua.h includes tests/support/TempDir.h"
  "engine/extra/Extra.h|engine/base/Base.h|engine/extra has no row"
  "client/launch/Boot.cpp|client/net/KtTcpNetwork.h|client/launch/Boot.cpp includes client/net/KtTcpNetwork.h"
)
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 text)
  make_tree("base lua")
  file(APPEND "${tree}/${file}" "#include \"${include}\"\n")
  check(FALSE "${file} including ${include}" "${text}")
endforeach()

# The player's installer alone may reach every subsystem.
make_tree("base lua")
file(WRITE "${tree}/client/launch/ClientSetup.cpp" "#include \"client/net/Bindings.h\"\n")
check(TRUE "the installer including client/net" "")

make_tree("lua base")
check(FALSE "engine list out of order" "engine/lua is listed before engine/base")
make_tree("base lua")
file(WRITE "${tree}/client/CMakeLists.txt" "gc_add_subdirs()\n")
check(FALSE "client list without core" "client/CMakeLists.txt does not list client/core")

file(REMOVE_RECURSE "${tree}")
