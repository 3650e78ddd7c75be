# Start-up and memory benchmark (x86_64 only, since only that build runs here): the bare reference program, the
# launcher's window structure alone, the structure with the least a launcher adds to it (bare_floor), and the timer
# that starts each program paired with the bare one;
# scripts/bench-startup.sh runs them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsLinking.cmake)
  add_executable(bare_window WIN32 ${CMAKE_SOURCE_DIR}/tools/bench/BareWindow.cpp)
  windows_unicode_program(bare_window)
  add_executable(bare_structure WIN32 ${CMAKE_SOURCE_DIR}/tools/bench/BareWindow.cpp)
  target_compile_definitions(bare_structure PRIVATE BARE_STRUCTURE)
  windows_unicode_program(bare_structure)
  add_executable(bare_floor WIN32 ${CMAKE_SOURCE_DIR}/tools/bench/BareWindow.cpp)
  target_compile_definitions(bare_floor PRIVATE BARE_STRUCTURE BARE_FLOOR)
  target_link_libraries(bare_floor PRIVATE jpeg)
  windows_unicode_program(bare_floor)
  add_executable(startup_timer ${CMAKE_SOURCE_DIR}/tools/bench/StartupTimer.cpp)
  target_link_libraries(startup_timer PRIVATE psapi gdi32 user32)
  windows_unicode_program(startup_timer)
endif()
