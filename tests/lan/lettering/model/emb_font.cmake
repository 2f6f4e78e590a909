# Outline-font characters: fonts written in a temporary folder, read through the real
# emfcodec.so by the real binder, converted and laid out.
zv_add_test(NAME test_emb_font PREFIX "emb_font."
  SOURCES EmbFontTest.cpp LayoutObjectTestSupport.h
  LIBS zv_lan_lettering_model zv_sample_files zv_test_support)
add_dependencies(test_emb_font emfcodec)
target_compile_definitions(test_emb_font PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:emfcodec>")
