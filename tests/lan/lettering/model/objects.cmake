# Layout objects: the object base with its splits and re-encoding, design objects and bank
# characters, loaded through the real binder from fake and real plug-ins.
zv_add_test(NAME test_layout_object PREFIX "layout_object."
  SOURCES LayoutObjectTest.cpp LayoutObjectTestSupport.h
  LIBS zv_lan_lettering_model zv_test_support)

zv_add_test(NAME test_emb_pattern PREFIX "emb_pattern."
  SOURCES EmbPatternTest.cpp LayoutObjectTestSupport.h PluginTestSupport.h
  LIBS zv_lan_lettering_model zv_sample_files zv_fake_plugins zv_test_support)
add_dependencies(test_emb_pattern zv_fake_plugins_built zvTap ptncodec)
target_compile_definitions(test_emb_pattern PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")

zv_add_test(NAME test_bank_character PREFIX "bank_character."
  SOURCES BankCharacterTest.cpp LayoutObjectTestSupport.h
  LIBS zv_lan_lettering_model zv_sample_files zv_test_support)
add_dependencies(test_bank_character ptncodec)
target_compile_definitions(test_bank_character PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:ptncodec>")
