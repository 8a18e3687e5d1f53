rodozidi_bench(NAME symmetry_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/symmetry.cpp LIBS rodozidi_symmetry)
