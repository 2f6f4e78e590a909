# The pitch dialog and the window's pitch button: the real dialog driven offscreen with typed
# keys, the new pitch on the current line as one undoable step.
zv_add_test(NAME test_arranger_pitch QT PREFIX "arranger_pitch."
  SOURCES ArrangerPitchTest.cpp ArrangerProbe.h model/LineTestSupport.h
  LIBS zv_lan_lettering zv_test_support)
