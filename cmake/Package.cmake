# The manual pages, the documents a Debian package must carry, and the package itself.

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(generated ${CMAKE_BINARY_DIR}/generated)
set(package_assets ${CMAKE_SOURCE_DIR}/assets/package)
set(man_assets ${CMAKE_SOURCE_DIR}/assets/man)

# crossover-calc's page is made from its --help, so that it lists every option
# the program has at build time.
add_custom_command(
  OUTPUT ${generated}/crossover-calc.1
  COMMAND ${HELP2MAN} --no-info --section=1 --include=${man_assets}/crossover-calc.h2m
          --output=${generated}/crossover-calc.1 $<TARGET_FILE:crossover-calc>
  DEPENDS crossover-calc ${man_assets}/crossover-calc.h2m
  VERBATIM)
set(man_pages ${generated}/crossover-calc.1)
if(TARGET crossover)
  configure_file(${man_assets}/crossover.1.in ${generated}/crossover.1 @ONLY)
  list(APPEND man_pages ${generated}/crossover.1)
endif()
if(TARGET crossover-designer)
  configure_file(${man_assets}/crossover-designer.1.in ${generated}/crossover-designer.1 @ONLY)
  list(APPEND man_pages ${generated}/crossover-designer.1)
endif()

# Debian wants the manual pages and the changelog compressed at the highest
# level, without a time stamp so that the package is the same on every build.
set(compressed)
foreach(file IN LISTS man_pages ITEMS ${package_assets}/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${generated}/${name}.gz
    COMMAND ${GZIP} -9n -c ${file} > ${generated}/${name}.gz
    DEPENDS ${file}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(documents ALL DEPENDS ${compressed})
list(TRANSFORM man_pages APPEND .gz)
install(FILES ${man_pages} DESTINATION share/man/man1)
set(doc_dir share/doc/crossover-calculator)
install(FILES ${generated}/changelog.gz ${package_assets}/copyright DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crossover-calculator)
set(CPACK_PACKAGE_VENDOR "Tím výpočtu výhybiek")
set(CPACK_PACKAGE_CONTACT "Tím výpočtu výhybiek <vyhybky@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Výpočet reproduktorovej výhybky: passive loudspeaker crossover calculator")
# CPack puts the summary line before it.
set(CPACK_PACKAGE_DESCRIPTION "A desktop calculator, with a Slovak interface, for the passive crossovers of
two-way and three-way loudspeaker systems. From the driver impedances and the
crossover frequencies it computes the inductors and capacitors of 6, 12 and
18 dB/octave filters and, when asked, the resistors of a tweeter attenuation
pad. The command crossover-calc runs the same calculation for scripts, and
crossover-designer keeps a whole design in a file, recalculated on every edit.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vyhybky.example.org/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the display
# platforms, the picture format, a face for the interface and Qt's own Slovak texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation, qt6-translations-l10n")
# The package gets stripped programs; the build tree keeps its symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)

# The designer is a program of its own in the desktop's menu.
if(TARGET crossover-designer)
  set(designer_id sk.vyhybky.CrossoverDesigner)
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  install(FILES ${assets}/${designer_id}.desktop DESTINATION share/applications)
  install(FILES ${assets}/${designer_id}.metainfo.xml DESTINATION share/metainfo)
  install(FILES ${assets}/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${designer_id}.svg)
  install(FILES ${assets}/icon.png DESTINATION share/icons/hicolor/32x32/apps RENAME ${designer_id}.png)
endif()
