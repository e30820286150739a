# The project's one version reaches the programs through a generated header.
# The metainfo and the package changelog carry it by hand, with a date and
# notes, so the build refuses to go on when either forgets a new version.
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${CMAKE_BINARY_DIR}/generated/crossover_version.h @ONLY)
add_library(crossover_version INTERFACE)
target_include_directories(crossover_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

file(READ ${CMAKE_SOURCE_DIR}/assets/sk.vyhybky.Crossover.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest release in the metainfo is '${CMAKE_MATCH_1}', "
                      "the project is ${PROJECT_VERSION}: add the release to assets/sk.vyhybky.Crossover.metainfo.xml")
endif()
set(CROSSOVER_RELEASE_DATE ${CMAKE_MATCH_2})

file(STRINGS ${CMAKE_SOURCE_DIR}/assets/package/changelog changelog_top LIMIT_COUNT 1)
string(REGEX MATCH "^crossover-calculator \\(([^)]*)\\)" entry "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest entry of assets/package/changelog is '${CMAKE_MATCH_1}', "
                      "the project is ${PROJECT_VERSION}: add an entry for it")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/sk.vyhybky.Crossover.metainfo.xml ${CMAKE_SOURCE_DIR}/assets/package/changelog)
