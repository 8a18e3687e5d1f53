rodozidi_bench(NAME gles_layers_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gles_layers.cpp
  LIBS rodozidi_gpu_gles)
