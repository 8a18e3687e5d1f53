rodozidi_bench(NAME raster_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_bench.cpp LIBS rodozidi_gpu_metal rodozidi_gpu_gles)
