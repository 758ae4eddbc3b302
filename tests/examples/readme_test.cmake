# Builds and runs the C and Java examples of the README as a reader would copy them.
file(READ ${SOURCE}/README.md readme)
set(work ${BUILD}/tests/examples/readme)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# The first block of code in `language`.
function(code_block language name)
    string(REGEX MATCH "```${language}\n([^`]*)```" block "${readme}")
    if(NOT block)
        message(FATAL_ERROR "the README has no ${language} example")
    endif()
    file(WRITE ${work}/${name} "${CMAKE_MATCH_1}")
endfunction()

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE} OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE
        COMMAND_ERROR_IS_FATAL ANY)
    set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_sample)
    if(NOT output MATCHES "INV-20417")
        message(FATAL_ERROR "the example did not read the sample")
    endif()
endfunction()

code_block(c example.c)
run(${C_COMPILER} -std=c99 -Wall -Wextra -Werror -I${SOURCE}/include ${work}/example.c -L${BUILD} -lvemrak
    -Wl,-rpath,${BUILD} -o ${work}/example)
run(${work}/example)
expect_sample()

code_block(java Example.java)
run(${JAVA} -Xcheck:jni -Djava.library.path=${BUILD} -cp ${BUILD}/vemrak.jar ${work}/Example.java examples/sample.tif)
expect_sample()
