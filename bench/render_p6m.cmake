rodozidi_bench(NAME render_p6m_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_p6m.cpp
  LIBS rodozidi_paint_render)
