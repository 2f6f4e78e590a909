# The production detail window of the other machine types and the machine log window: their
# rules over real reply bytes and real files (test_production_detail), and the windows opened
# from real machine windows on links to simulated machines over loopback, offscreen
# (test_production_detail_windows). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_production_detail PREFIX "production."
  SOURCES ProductionDetailTest.cpp
  LIBS zv_lan_production_model zv_test_support)

zv_add_test(NAME test_production_detail_windows PREFIX "production." QT
  SOURCES ProductionDetailWindowTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test Qt6::Charts)
target_compile_definitions(test_production_detail_windows PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
