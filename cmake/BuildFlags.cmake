# The flags every part of the project builds with, the start-up benchmark's
# baseline program included, so that the two differ only in their code.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# Every result digit depends on round-to-nearest extended arithmetic, and every
# operation's fault is found from its result and the status flags: fast-math
# would break both.
add_compile_options(-Wall -Wextra -frounding-math -fno-fast-math)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
