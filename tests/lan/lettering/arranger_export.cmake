# The layout window's Save and Send: the save dialog's names, the writers through the real
# binder (the real zvTap.so and fakes of the outside plug-ins in a temporary program folder),
# the colour-change squeeze, the settings, and Send through the real Select window to a
# simulated machine over loopback; offscreen with the boxes recorded.
zv_add_test(NAME test_arranger_export QT PREFIX "arranger_export."
  SOURCES ArrangerExportTest.cpp ArrangerProbe.h model/PluginTestSupport.h
    ${PROJECT_SOURCE_DIR}/tests/lan/link/transfer/TransferLoopback.h
  LIBS zv_lan_lettering zv_lan_transfer zv_simulator zv_fake_plugins zv_test_support)
add_dependencies(test_arranger_export zv_fake_plugins_built zvTap)
target_compile_definitions(test_arranger_export PRIVATE ZV_PLUGIN_DIR="$<TARGET_FILE_DIR:zvTap>")
