# The outline conversion's contours, runs, jumps and lock stitches, on glyphs built in memory.
zv_add_test(NAME test_change_font PREFIX "change_font."
  SOURCES ChangeFontTest.cpp ChangeFontTestSupport.h
  LIBS zv_lan_lettering_model zv_test_support)
