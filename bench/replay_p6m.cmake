rodozidi_bench(NAME replay_p6m_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/replay_p6m.cpp
  LIBS rodozidi_paint_replay)
