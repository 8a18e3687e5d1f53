rodozidi_bench(NAME live_p6m_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/live_p6m.cpp
  LIBS rodozidi_paint_render)
