if(TARGET rodozidi_document_format)
  rodozidi_bench(NAME document_format_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_format.cpp
    LIBS rodozidi_document_format)
endif()
