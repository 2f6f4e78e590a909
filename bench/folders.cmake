# Folder service for machines: listing a folder of 5,000 designs and a name search over a tree
# of 50,000 files, on their own and as the service runs them beside the event loop.
add_executable(bench_folders ${CMAKE_CURRENT_LIST_DIR}/folders_walks.cpp ${CMAKE_CURRENT_LIST_DIR}/folders_trees.h)
set_target_properties(bench_folders PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_folders PRIVATE zv_protocol_folders benchmark::benchmark benchmark::benchmark_main)

add_executable(bench_folders_service ${CMAKE_CURRENT_LIST_DIR}/folders_service.cpp ${CMAKE_CURRENT_LIST_DIR}/folders_trees.h)
target_link_libraries(bench_folders_service PRIVATE zv_lan_folders benchmark::benchmark)
