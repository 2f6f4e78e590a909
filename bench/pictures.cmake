# Design pictures: thumbnails of a folder of designs through the picture pool, and one large
# design drawn into the browser's and the file information dialog's boxes.
add_executable(bench_pictures_pool ${CMAKE_CURRENT_LIST_DIR}/pictures_pool.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_pictures_pool PRIVATE zv_lan_pictures benchmark::benchmark)

add_executable(bench_pictures_draw ${CMAKE_CURRENT_LIST_DIR}/pictures_draw.cpp ${CMAKE_CURRENT_LIST_DIR}/pictures_designs.h)
target_link_libraries(bench_pictures_draw PRIVATE zv_lan_pictures benchmark::benchmark)
