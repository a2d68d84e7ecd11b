# include() from install code, with PRODUCT_DIR and APP_DIR (the application
# directory below the install prefix) set.
#
# Installs the product folder's member application bundles (<Name>.app
# folders) into the application directory, as they are when the install runs.
# Permissions become what Debian expects whatever the product folder's umask
# made them: programs and folders 0755, other files 0644. Symbolic links
# inside a bundle stay links; a bundle that is itself a link is installed as
# the folder it points to.
file(GLOB bundles LIST_DIRECTORIES true "${PRODUCT_DIR}/*.app")
foreach(bundle IN LISTS bundles)
    if(NOT IS_DIRECTORY "${bundle}")
        continue()
    endif()
    get_filename_component(name "${bundle}" NAME)
    file(REAL_PATH "${bundle}" source)
    set(destination "${CMAKE_INSTALL_PREFIX}/${APP_DIR}/${name}")
    file(INSTALL "${source}/" DESTINATION "${destination}" USE_SOURCE_PERMISSIONS)
    execute_process(COMMAND chmod -R u=rwX,go=rX "$ENV{DESTDIR}${destination}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Cannot set the permissions of ${destination}")
    endif()
endforeach()
