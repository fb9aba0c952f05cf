# Compiler settings of the fuzz build (PARVELA_FUZZ=ON). Every library the targets link is
# compiled with coverage for libFuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer,
# so a fault inside the readers stops the run; the targets add libFuzzer's own main.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PARVELA_FUZZ needs clang: configure with "
                      "-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 (scripts/fuzz does)")
endif()
if(PARVELA_SANITIZE)
  message(FATAL_ERROR "PARVELA_FUZZ brings its own sanitizers; leave PARVELA_SANITIZE empty")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
