rodozidi_bench(NAME overlays_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/overlays.cpp
  LIBS rodozidi_paint_render)
