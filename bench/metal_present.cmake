rodozidi_bench(NAME metal_present SOURCES ${CMAKE_CURRENT_LIST_DIR}/metal_present.cpp LIBS rodozidi_gpu_metal)
