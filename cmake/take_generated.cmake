# Copies a folder another build generated into this build, as scripts of the build call it:
#   cmake -DFROM=<folder> -DTO=<folder> -P take_generated.cmake
# Timestamps are kept, so a file the other build did not make anew is not copied again. The
# link to the country flags' package (pictures/flags) is this build's own and stays.
if(NOT IS_DIRECTORY "${FROM}")
    message(FATAL_ERROR "${FROM} is missing: build the folder RE_GENERATED_FROM names first")
endif()
file(COPY "${FROM}/" DESTINATION "${TO}" PATTERN "flags" EXCLUDE)
