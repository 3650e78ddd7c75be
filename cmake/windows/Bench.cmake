# Start-up and memory benchmark (x86_64 only, since only that build runs here): the bare reference program and
# the timer that starts it and the launcher alternately; scripts/bench-startup.sh runs them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  include(${CMAKE_SOURCE_DIR}/cmake/WindowsLinking.cmake)
  add_executable(bare_window WIN32 ${CMAKE_SOURCE_DIR}/tools/bench/BareWindow.cpp)
  windows_unicode_program(bare_window)
  add_executable(startup_timer ${CMAKE_SOURCE_DIR}/tools/bench/StartupTimer.cpp)
  target_link_libraries(startup_timer PRIVATE psapi gdi32 user32)
  windows_unicode_program(startup_timer)
endif()
