# Install rules and the CMake package, so that another project can write
#   find_package(geometry CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE geometry::geometry)
# and a pkg-config file for everyone else:
#   c++ app.cpp $(pkg-config --cflags --libs geometry)
# (and $(pkg-config --variable=exact_cflags geometry) for the library's
# floating-point rules on the user's own code).

set(GEOMETRY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/geometry)

install(TARGETS geometry geometry_exact_arithmetic
    EXPORT geometryTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILE_SET generated_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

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

# geometry.pc finds the prefix relative to itself, as the CMake package does,
# so that the installed tree can be moved.
set(GEOMETRY_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH GEOMETRY_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${GEOMETRY_PKGCONFIG_DIR} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" GEOMETRY_PC_TO_PREFIX "${GEOMETRY_PC_TO_PREFIX}")
geometry_exact_cflags(GEOMETRY_EXACT_CFLAGS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/geometry.pc.in ${PROJECT_BINARY_DIR}/geometry.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/geometry.pc DESTINATION ${GEOMETRY_PKGCONFIG_DIR})
