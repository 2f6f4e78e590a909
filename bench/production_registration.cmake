# Registration of designs for production: the sewing-time estimate of a 100,000-stitch design,
# read from its file as the registration reads it.
add_executable(bench_production_registration ${CMAKE_CURRENT_LIST_DIR}/production_registration.cpp
                                             ${CMAKE_CURRENT_LIST_DIR}/BenchFolder.h)
set_target_properties(bench_production_registration PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(bench_production_registration PRIVATE zv_lan_production_model benchmark::benchmark
                                                             benchmark::benchmark_main)
