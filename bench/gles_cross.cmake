rodozidi_bench(NAME gles_cross_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gles_cross.cpp
  LIBS rodozidi_gpu_gles rodozidi_gpu_metal)
