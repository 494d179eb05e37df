# Where `cmake --install` puts the libretro core and its info file: where
# Debian's cores and RetroArch look for them (lib/<multiarch>/libretro and
# share/libretro/info under the prefix), unless a distribution names other
# folders, relative to the prefix.
set(PAKUMO_CORE_DIR ${CMAKE_INSTALL_LIBDIR}/libretro CACHE STRING "Folder of the libretro core")
set(PAKUMO_CORE_INFO_DIR ${CMAKE_INSTALL_DATADIR}/libretro/info
    CACHE STRING "Folder of the libretro core's info file")
foreach(dir PAKUMO_CORE_DIR PAKUMO_CORE_INFO_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix: ${${dir}}")
  endif()
endforeach()
install(TARGETS pakumo_libretro LIBRARY DESTINATION ${PAKUMO_CORE_DIR}
        RUNTIME DESTINATION ${PAKUMO_CORE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/pakumo_libretro.info DESTINATION ${PAKUMO_CORE_INFO_DIR})
