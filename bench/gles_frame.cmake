rodozidi_bench(NAME gles_frame_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gles_frame.cpp
  LIBS rodozidi_gpu_gles)
