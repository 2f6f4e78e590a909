# The layout window's form and commands: New and closing, recording, Undo and Redo, the
# bottom panel, the view-move step and the units; offscreen with the questions recorded.
zv_add_test(NAME test_arranger_window QT PREFIX "arranger_window."
  SOURCES ArrangerWindowTest.cpp ArrangerProbe.h model/LineTestSupport.h
  LIBS zv_lan_lettering zv_test_support)
# The main window's "Design Layout(&L)" with the real layout window.
zv_add_test(NAME test_arranger_main_form QT PREFIX "arranger_window."
  SOURCES ArrangerMainFormTest.cpp ArrangerProbe.h
  LIBS zv_lan_lettering zv_lan_forms zv_test_support)
target_compile_definitions(test_arranger_main_form PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>")
