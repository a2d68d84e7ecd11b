# suite_install_bin_link(<target>)
#
# Installs bin/<command> (the product's SUITE_COMMAND, read when the install
# runs) as a relative symbolic link to the program <target> inside the
# application directory; the program resolves the link and finds its data
# beside the real file.
function(suite_install_bin_link target)
    set(bin "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
    set(real "../${SUITE_INSTALL_APP_DIR}/${target}")
    install(CODE "
        set(link \"${bin}/\${SUITE_COMMAND}\")
        file(MAKE_DIRECTORY \"${bin}\")
        file(REMOVE \"\${link}\")
        file(CREATE_LINK \"${real}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link} -> ${real}\")
    ")
endfunction()
