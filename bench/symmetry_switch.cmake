rodozidi_bench(NAME symmetry_switch_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/symmetry_switch.cpp LIBS rodozidi_symmetry)
