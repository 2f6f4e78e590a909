# The design browser's core: a folder of 5,000 designs listed at once and through the lister
# that the window uses (request to the first full list, the event loop running meanwhile).
add_executable(bench_browser_listing ${CMAKE_CURRENT_LIST_DIR}/browser_listing.cpp ${CMAKE_CURRENT_LIST_DIR}/folders_trees.h
  ${CMAKE_CURRENT_LIST_DIR}/EventLoopWait.h)
target_link_libraries(bench_browser_listing PRIVATE zv_lan_browser_core zv_bench_qt_main)
