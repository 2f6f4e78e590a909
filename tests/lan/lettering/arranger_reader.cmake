# A design whose reader cannot be called, placed in the layout window: the window working from a
# temporary program folder with the real plug-ins less one, or a fake the binder refuses in its
# place; offscreen with the boxes recorded.
zv_add_test(NAME test_arranger_reader QT PREFIX "arranger_reader."
  SOURCES ArrangerReaderTest.cpp ArrangerProbe.h model/PluginTestSupport.h
  LIBS zv_lan_lettering zv_fake_plugins zv_test_support)
add_dependencies(test_arranger_reader zv_fake_plugins_built zvTap ptncodec emfcodec)
target_compile_definitions(test_arranger_reader PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
