rodozidi_bench(NAME pen_colour_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pen_colour.cpp LIBS rodozidi_pen rodozidi_pen_preview)
