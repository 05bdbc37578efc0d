# Installation, the build tree's data folder and the Debian package.
#
# The program finds its data from its own executable (src/platform/datapath.h): share/vespra above
# its bin folder when installed, share/vespra beside it in the build tree. The build tree's folder
# links to the source tree's files, so the program run from there reads them as they are edited.
#
#   cmake --install build --prefix PREFIX    PREFIX/bin/vespra, PREFIX/share/vespra/..., the manual
#                                            page, the desktop entry and its icon
#   cd build && cpack -G DEB                 vespra_<version>_<arch>.deb, installed under /usr

set(VSP_SHARE share/vespra)
# The data folder holds data/ (less its README) and the example city file beside the catalogue.
file(GLOB VSP_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER VSP_DATA_FILES EXCLUDE REGEX "/README\\.md$")
list(APPEND VSP_DATA_FILES ${CMAKE_SOURCE_DIR}/examples/SITELIST.CTY)

if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  set(_vsp_build_share ${CMAKE_BINARY_DIR}/${VSP_SHARE})
  file(MAKE_DIRECTORY ${_vsp_build_share})
  foreach(_f IN LISTS VSP_DATA_FILES)
    get_filename_component(_n ${_f} NAME)
    file(CREATE_LINK ${_f} ${_vsp_build_share}/${_n} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  if(NOT EXISTS ${_vsp_build_share}/examples)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/examples ${_vsp_build_share}/examples SYMBOLIC)
  endif()
endif()

# The manual page (build/man/vespra.1, with the project's version), compressed as Debian installs it.
set(_vsp_man ${CMAKE_BINARY_DIR}/man/vespra.1)
configure_file(${CMAKE_SOURCE_DIR}/docs/vespra.1.in ${_vsp_man} @ONLY)
add_custom_command(OUTPUT ${_vsp_man}.gz
  COMMAND gzip -9nkf ${_vsp_man}
  DEPENDS ${_vsp_man}
  COMMENT "Compressing the manual page")
set(_vsp_changelog ${CMAKE_BINARY_DIR}/man/changelog)
add_custom_command(OUTPUT ${_vsp_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/changelog ${_vsp_changelog}
  COMMAND gzip -9nf ${_vsp_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/changelog
  COMMENT "Compressing the changelog")
add_custom_target(vsp_install_docs ALL DEPENDS ${_vsp_man}.gz ${_vsp_changelog}.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS vespra RUNTIME DESTINATION bin)
install(FILES ${VSP_DATA_FILES} DESTINATION ${VSP_SHARE})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${VSP_SHARE}/examples
  PATTERN pictures EXCLUDE PATTERN SITELIST.CTY EXCLUDE)
install(FILES ${_vsp_man}.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/vespra.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/vespra.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/docs/copyright ${_vsp_changelog}.gz DESTINATION share/doc/vespra)
install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION share/doc/vespra RENAME README.data.md)

# The Debian package: its dependencies are those dpkg-shlibdeps finds for the libraries it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vespra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vespra maintainers <maintainers@users.noreply.c-seed-b72b4718.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sky maps and satellite tracks for the observer")
set(CPACK_PACKAGE_DESCRIPTION "Vespra draws rectangular, polar and horizon maps of the sky with stars, star
names, deep-sky objects, a coordinate grid, the Sun, the Moon and the planets,
and the tracks of up to ten satellites coloured for sunlight and shadow. It
searches satellite passes, writes pass reports, and plots maps to HP-GL, SVG
and PDF files. It runs in a window or headless on a terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The installed program run from an unrelated folder (tests/install/install_test.sh).
if(NOT VESPRA_FUZZ)
  add_test(NAME Install.FromPrefix
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} $<IF:$<BOOL:${VESPRA_SANITIZE}>,ON,OFF>)
  set_tests_properties(Install.FromPrefix PROPERTIES TIMEOUT 300)
endif()
if(NOT VESPRA_FUZZ AND NOT VESPRA_SANITIZE)
  # The Debian package built into a temporary folder, checked with dpkg-deb, lintian,
  # desktop-file-validate and man (tests/install/package_test.sh). Not of an instrumented build.
  add_test(NAME Install.DebianPackage
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Install.DebianPackage PROPERTIES TIMEOUT 300)
endif()
