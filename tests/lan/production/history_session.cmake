# The detail window of the listed machine types: its exchange with the machine on a clock the
# test steps (test_production_history_session), and the window over loopback with the machine
# simulator (test_production_history_window). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_production_history_session PREFIX "production."
  SOURCES HistorySessionTest.cpp
  LIBS zv_lan_production_model zv_test_support)

zv_add_test(NAME test_production_history_window QT PREFIX "production."
  SOURCES Tdetail3LoopbackTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test)
target_compile_definitions(test_production_history_window PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
