# Production control: the order feed and the reset over real files (machines faked), the
# program's production control with its timers and waits on a clock the tests drive, and the
# feed reaching simulated machines through real windows and links.
zv_add_test(NAME test_production_control_feed
  SOURCES OrderFeedTest.cpp
  LIBS zv_lan_production_model zv_test_support
  PREFIX "production.")
zv_add_test(NAME test_production_control QT
  SOURCES ProductionControlTest.cpp
  LIBS zv_lan_production zv_test_support
  PREFIX "production.")
zv_add_test(NAME test_production_control_loopback QT
  SOURCES OrderFeedLoopbackTest.cpp
  LIBS zv_lan_wiring zv_lan_transfer zv_simulator zv_test_support Qt6::Test
  PREFIX "production.")
zv_add_test(NAME test_production_control_switch QT
  SOURCES ProductionSwitchTest.cpp
  LIBS zv_lan_wiring zv_test_support Qt6::Test
  PREFIX "production.")
target_compile_definitions(test_production_control_switch PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
