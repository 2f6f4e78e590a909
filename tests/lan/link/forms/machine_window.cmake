# Tests of the machine window: its plain decoders, routing and log (test_machine_protocol) and
# the window itself (test_machine_window). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_machine_protocol
  SOURCES MachineStatusTest.cpp FrameRoutingTest.cpp PatternListTest.cpp MachineLogTest.cpp
  LIBS zv_protocol zv_test_support)
