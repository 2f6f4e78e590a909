# Tests of the machine window: its plain decoders, routing and log (test_machine_protocol) and
# the window itself on links to simulated machines (test_machine_window). Included by this
# folder's CMakeLists.txt.
zv_add_test(NAME test_machine_protocol
  SOURCES MachineStatusTest.cpp FrameRoutingTest.cpp PatternListTest.cpp MachineLogTest.cpp MachineFrameBuilder.h
  LIBS zv_protocol zv_test_support)

# A hall of 200 windows takes most of two minutes on a busy machine under the sanitizers, and
# its tests wait while the hall keeps opening: each test's process may take 240 s.
zv_add_test(NAME test_machine_window QT TIMEOUT 240
  SOURCES MachineWindowTest.cpp MachineWindowLoopbackTest.cpp MachineWindowMainFormTest.cpp MachineLogWriterTest.cpp
          MachineFloodTest.cpp MachineWindowPacingTest.cpp MachineHallTest.cpp FakeMachineParts.h
          ../ManualReceiveCheckTimer.h
          MachineFrameBuilder.h
  LIBS zv_lan_forms zv_simulator zv_test_support Qt6::Test)
# FormTestSupport.h (the forms' test helpers) names the translation tools.
target_compile_definitions(test_machine_window PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
