rodozidi_bench(NAME stroke_end_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/stroke_end.cpp
  LIBS rodozidi_paint_replay)
