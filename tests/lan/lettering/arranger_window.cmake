# The layout window's form and commands: New and closing, recording, Undo and Redo, the
# bottom panel, the view-move step and the units; offscreen with the questions recorded.
zv_add_test(NAME test_arranger_window QT PREFIX "arranger_window."
  SOURCES ArrangerWindowTest.cpp ArrangerProbe.h model/LineTestSupport.h
  LIBS zv_lan_lettering zv_test_support)
