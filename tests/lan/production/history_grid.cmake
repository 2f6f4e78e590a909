# The detail windows with histories whose values are wider than their report columns, and their
# clocks at the moment they open: offscreen, from machine windows on simulated machines over
# loopback (test_production_history_grid). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_production_history_grid QT PREFIX "production."
  SOURCES HistoryGridWindowTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test)
target_compile_definitions(test_production_history_grid PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
