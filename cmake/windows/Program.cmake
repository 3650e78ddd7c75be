# Setup.exe: the Win32 platform layer, the portable core and the resources (icon, manifest, version).
# A GUI program that imports only system DLLs; see cmake/WindowsLinking.cmake for the link flags.
include(${CMAKE_SOURCE_DIR}/cmake/WindowsLinking.cmake)
enable_language(RC)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/*.cpp)
set(SETUP_RC ${CMAKE_SOURCE_DIR}/resources/Setup.rc)
# src/runtime replaces parts of the C++ runtime that would pull in code the program has no use for (see each
# file); the link map feeds the size table of `make bench`.
file(GLOB RUNTIME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/runtime/*.cpp)
add_executable(Setup WIN32 ${PLATFORM_SOURCES} ${RUNTIME_SOURCES} ${SETUP_RC})
target_link_libraries(Setup PRIVATE core user32 gdi32 shell32 advapi32 comdlg32)
windows_unicode_program(Setup)
target_link_options(Setup PRIVATE -Wl,--gc-sections -Wl,-Map=${CMAKE_BINARY_DIR}/Setup.map)
# Link-time optimisation over the program's own code (about a tenth of the file). Each file keeps its own
# optimisation level (the pixel loops stay fast). One partition: GCC 12 for MinGW stops with an internal error
# (in binds_to_current_def_p) when it splits this program into several.
set_property(TARGET Setup core PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
target_link_options(Setup PRIVATE -flto-partition=one)

# windres finds the icon and manifest through the include path; rebuild the resources when either changes.
set_source_files_properties(${SETUP_RC} PROPERTIES
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/resources/Setup.manifest;${CMAKE_SOURCE_DIR}/resources/MAINICON.ico")
