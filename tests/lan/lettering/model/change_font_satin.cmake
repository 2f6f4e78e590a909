# The outline conversion's satin columns and arcs, fill rows and jumps for satin, and broken
# columns, on glyphs built in memory.
zv_add_test(NAME test_change_font_satin PREFIX "change_font."
  SOURCES ChangeFontSatinTest.cpp ChangeFontTestSupport.h
  LIBS zv_lan_lettering_model zv_sample_files zv_test_support)
