# Installs the build into a prefix of its own, and builds and runs the example host against that.
set(work ${BUILD}/tests/install/work)
set(prefix ${work}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE COMMAND_ERROR_IS_FATAL ANY)
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${work})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/host -B ${work}/host -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${work}/host)

# As a Makefile would: the compiler with nothing but what pkg-config says.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(${PKG_CONFIG} --cflags --libs vemrak)
separate_arguments(flags UNIX_COMMAND "${output}")
run(${CC} -std=c99 -Wall -Wextra -Wpedantic -Werror ${CMAKE_CURRENT_LIST_DIR}/../../examples/scan.c ${flags}
    -Wl,-rpath,${prefix}/${LIBDIR} -o ${work}/host/host_by_compiler)

# Without the link that only builds use, the hosts must find the library by its SONAME.
file(REMOVE ${prefix}/${LIBDIR}/libvemrak.so)
foreach(host host_by_package host_by_pkg_config host_by_compiler)
    run(${work}/host/${host} ${CMAKE_CURRENT_LIST_DIR}/../../examples/sample.tif)
    if(NOT output MATCHES "CODE128")
        message(FATAL_ERROR "${host} did not read the sample")
    endif()
endforeach()
file(REMOVE_RECURSE ${work})
