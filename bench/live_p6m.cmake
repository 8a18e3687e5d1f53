rodozidi_bench(NAME live_p6m_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/live_p6m.cpp
  LIBS rodozidi_paint_render)
# Without the bundle's brushes the stamps paint nothing and the frames are
# blank: the bench must not run on a build that never copied them.
add_dependencies(live_p6m_bench rodozidi_resources)
