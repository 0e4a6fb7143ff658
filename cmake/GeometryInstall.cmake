# Install rules and the CMake package, so that another project can write
#   find_package(geometry CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE geometry::geometry)

set(GEOMETRY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/geometry)

install(TARGETS geometry
    EXPORT geometryTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

if(GEOMETRY_BUILD_DEMO)
    install(TARGETS geometry-demo geometry-scene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT geometryTargets
    NAMESPACE geometry::
    DESTINATION ${GEOMETRY_CMAKE_DIR})

configure_package_config_file(
    ${CMAKE_CURRENT_LIST_DIR}/geometryConfig.cmake.in
    ${PROJECT_BINARY_DIR}/geometryConfig.cmake
    INSTALL_DESTINATION ${GEOMETRY_CMAKE_DIR})
write_basic_package_version_file(
    ${PROJECT_BINARY_DIR}/geometryConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/geometryConfig.cmake
    ${PROJECT_BINARY_DIR}/geometryConfigVersion.cmake
    DESTINATION ${GEOMETRY_CMAKE_DIR})
