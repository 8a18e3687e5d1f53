rodozidi_bench(NAME platform_views_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_views.cpp LIBS rodozidi_platform)
