# One set of transcendental functions for every build (desktop, sanitizer, fuzz, browser): musl's, from
# third_party/musl, so that the same input gives the same game bit for bit on x86-64 and in wasm. glibc's and
# the browser build's sinf, atan2f… differ in the last bit, and a flick judged on one side is missed on the
# other. Their C names interpose: they win over libm in every executable, over the wasm C library, and bind
# Debian's shared Bullet to them at load time (tools/check-maths-link.sh keeps it so).
enable_language(C)

# Floating point as written, in every file of every build: a multiply-add fused where the target has FMA,
# or fast-math's reordering, gives other bits than the same source elsewhere.
add_compile_options(-fno-fast-math -ffp-contract=off)
# Nor is a call of these with a constant argument folded at compile time: GCC folds it correctly rounded,
# clang with the build machine's libm, and musl's answer at run time can be a bit off from either (GCC
# folded tanf(-500.0f) in a loop's first pass). GCC's std:: wrappers call the builtins, which only
# -frounding-math keeps from folding; the browser's wrappers call the plain names.
foreach(function sin cos sincos tan asin acos atan atan2 exp log pow)
  add_compile_options(-fno-builtin-${function} -fno-builtin-${function}f)
endforeach()
if(NOT EMSCRIPTEN)
  add_compile_options(-frounding-math)
endif()

set(musl_dir ${CMAKE_CURRENT_LIST_DIR}/../third_party/musl)
file(GLOB maths_sources CONFIGURE_DEPENDS ${musl_dir}/src/math/*.c)
add_library(flickball_maths OBJECT ${maths_sources})
# As musl builds them: no builtins (a compiler must not fold or replace the very functions defined here),
# internal helpers hidden. Their own code is not ours to warn about.
target_include_directories(flickball_maths PRIVATE ${musl_dir}/src/internal ${musl_dir}/arch/generic)
target_compile_definitions(flickball_maths PRIVATE _XOPEN_SOURCE=700
  "hidden=__attribute__((__visibility__(\"hidden\")))")
# musl shifts signed constants into the sign bit (logf's 0x1ff << 23), as C compilers do what it means.
target_compile_options(flickball_maths PRIVATE -std=c99 -fno-builtin -fno-sanitize=shift -w)
if(NOT EMSCRIPTEN)
  # Against musl's own headers (Debian's musl-dev), as musl compiles them: glibc's <math.h> declares names
  # of its own (__sin, __cos) that musl's kernels use otherwise. The browser's C library is musl already.
  string(REPLACE "-gnu" "-musl" musl_triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
  find_path(MUSL_INCLUDE math.h PATHS /usr/include/${musl_triplet} NO_DEFAULT_PATH REQUIRED)
  target_compile_options(flickball_maths PRIVATE -nostdinc -isystem ${MUSL_INCLUDE})
endif()

# Linked as objects, not from an archive, so that every function is in the executable whether or not the
# program's own code calls it (Bullet's shared libraries call acosf and powf). An executable can opt out with
# the property LIBM_MATHS, which only the benchmark's comparison does.
add_library(flickball_portable_maths INTERFACE)
target_link_libraries(flickball_portable_maths INTERFACE
  "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:LIBM_MATHS>>>:$<TARGET_OBJECTS:flickball_maths>>")
