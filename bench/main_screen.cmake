rodozidi_bench(NAME main_screen_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main_screen.cpp
  LIBS rodozidi_app)
