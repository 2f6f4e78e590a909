# The detail window of the listed machine types: its exchange with the machine on a clock the
# test steps (test_production_history_session), and the window over loopback with the machine
# simulator (test_production_history_window). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_production_history_session PREFIX "production."
  SOURCES HistorySessionTest.cpp
  LIBS zv_lan_production_model zv_test_support)
