# What `cmake --install` puts under the prefix: the two programs, the plug-ins and the language
# modules together in one private program folder (the programs load plug-ins and language
# modules only from their own folder, the one their executable really lies in), a link to each
# program in the bin folder, a desktop entry and an icon for each program, and the shared MIME
# package that names the design kinds the entries offer the programs for. Nothing else:
# the libraries are static, the tests, benchmarks and developer tools stay in the build tree.
include(GNUInstallDirs)
set(ZV_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/zorvo" CACHE STRING
    "Folder under the prefix that holds the programs, their plug-ins and language modules")

set(zv_installed_programs)
foreach(program ZORVOLAN zorvolink)
  if(TARGET ${program})
    list(APPEND zv_installed_programs ${program})
  endif()
endforeach()
if(NOT zv_installed_programs)
  return()
endif()

set(zv_installed_plugins)
foreach(plugin emfcodec zvTap ptncodec)
  if(TARGET ${plugin})
    list(APPEND zv_installed_plugins ${plugin})
  endif()
endforeach()
# They link only the system's libraries: no search path of their own, so nothing put beside
# them is ever loaded in place of a system library.
set_target_properties(${zv_installed_programs} ${zv_installed_plugins} PROPERTIES INSTALL_RPATH "")
install(TARGETS ${zv_installed_programs} RUNTIME DESTINATION ${ZV_INSTALL_PROGRAM_DIR})
install(TARGETS ${zv_installed_plugins} LIBRARY DESTINATION ${ZV_INSTALL_PROGRAM_DIR})
get_property(zv_language_module_files GLOBAL PROPERTY ZV_LANGUAGE_MODULE_FILES)
if(zv_language_module_files)
  install(FILES ${zv_language_module_files} DESTINATION ${ZV_INSTALL_PROGRAM_DIR})
endif()

# The links in the bin folder are relative, so the tree can be installed under any prefix
# (cmake --install --prefix) or staged with DESTDIR.
file(RELATIVE_PATH zv_bin_to_programs
     "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ZV_INSTALL_PROGRAM_DIR}")
set(zv_link_folder ${PROJECT_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${zv_link_folder})
foreach(program IN LISTS zv_installed_programs)
  file(CREATE_LINK ${zv_bin_to_programs}/${program} ${zv_link_folder}/${program} SYMBOLIC)
  install(FILES ${zv_link_folder}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(zv_desktop_files_ZORVOLAN lan/desktop/zorvolan)
set(zv_desktop_files_zorvolink serial/desktop/zorvolink)
foreach(program IN LISTS zv_installed_programs)
  set(base ${PROJECT_SOURCE_DIR}/${zv_desktop_files_${program}})
  install(FILES ${base}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${base}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
# The design kinds by name; the system's MIME database takes it in when it is rebuilt
# (update-mime-database PREFIX/share/mime; packaging tools do this on their own).
install(FILES ${PROJECT_SOURCE_DIR}/common/desktop/zorvo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
