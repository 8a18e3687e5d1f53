# Not a Google Benchmark: a plain program that start_memory.sh starts beside the program.
add_executable(bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
rodozidi_target_options(bare_window)
target_link_libraries(bare_window PRIVATE Qt6::Gui)
