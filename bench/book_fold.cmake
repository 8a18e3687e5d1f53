rodozidi_bench(NAME book_fold_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book_fold.cpp
  LIBS rodozidi_book_gl)
