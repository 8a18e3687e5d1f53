rodozidi_bench(NAME demo_steps_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/demo_steps.cpp
  LIBS rodozidi_book_gl)
