include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set_target_properties(vemrak PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
add_library(vemrak::vemrak ALIAS vemrak)

install(TARGETS vemrak EXPORT vemrak INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vemrak TYPE INCLUDE)
install(DIRECTORY docs/ TYPE DOC)

# The library looks for PDFium in its own folder.
install(FILES ${PROJECT_BINARY_DIR}/libpdfium.so TYPE LIB OPTIONAL)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/vemrak)
install(EXPORT vemrak NAMESPACE vemrak:: FILE vemrak-config.cmake DESTINATION ${package_folder})
write_basic_package_version_file(vemrak-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vemrak-config-version.cmake DESTINATION ${package_folder})

# Paths relative to the file itself hold for whatever prefix `cmake --install` is given.
file(RELATIVE_PATH pc_to_headers ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/vemrak.pc.in vemrak.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vemrak.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
