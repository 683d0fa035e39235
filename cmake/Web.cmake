# The browser build: the same engine, game, content and program wiring as the desktop,
# with the browser backend in place of SDL. Configured with emcmake; `make web` drives it.
set(SAWFLY_WEB_DEPS "" CACHE PATH "Bullet and SQLite built with emcc (the folder scripts/web-deps prints)")
if(NOT EXISTS "${SAWFLY_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "SAWFLY_WEB_DEPS must name the folder scripts/web-deps prints")
endif()

# Coroutines hand over to each other by tail calls.
set(WEB_FLAGS -fwasm-exceptions -mtail-call)
add_compile_options(${WEB_FLAGS})
add_link_options(${WEB_FLAGS})

# The header-only libraries are used as Debian ships them; only their folders are exposed,
# never the rest of the host's /usr/include. GL comes from WebGL 2 under the name the
# renderer includes.
set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
# Writes a file only when its text changes, so that configuring again rebuilds nothing.
function(web_write path text)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE}/epoxy)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${WEB_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
web_write(${WEB_HOST_INCLUDE}/epoxy/gl.h "#pragma once\n#include <GLES3/gl3.h>\n")

# An older libc++ has coroutines only under std::experimental; the compiler takes those.
include(CheckIncludeFileCXX)
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine WEB_HAS_COROUTINE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT WEB_HAS_COROUTINE)
  web_write(${WEB_HOST_INCLUDE}/coroutine [=[#pragma once
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
]=])
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()

# ... nor std::bit_cast ...
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_cxx_source_compiles("#include <bit>
int main() { return std::bit_cast<int>(1.f) != 0 ? 0 : 1; }" WEB_HAS_BIT_CAST)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT WEB_HAS_BIT_CAST)
  web_write(${WEB_HOST_INCLUDE}/bit [=[#pragma once
#include_next <bit>
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
]=])
endif()

# ... and no floating-point to_chars/from_chars: these give the shortest text that reads
# back to the same value, as the standard ones do.
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_cxx_source_compiles("#include <charconv>
int main() { char b[32]; double d = 0; auto r = std::to_chars(b, b + 32, 1.5); std::from_chars(b, r.ptr, d); }"
  WEB_HAS_FLOAT_CHARCONV)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT WEB_HAS_FLOAT_CHARCONV)
  web_write(${WEB_HOST_INCLUDE}/charconv [=[#pragma once
#include_next <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
namespace std {
namespace web_charconv {
template <class T> to_chars_result Shortest(char* first, char* last, T v, int digits, T (*read)(const char*, char**)) {
    char buf[64];
    int n = 0;
    for (int p = 1; p <= digits; ++p) {
        n = snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        if (read(buf, nullptr) == v)
            break;
    }
    if (n < 0 || n > last - first)
        return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}
template <class T> from_chars_result Read(const char* first, const char* last, T& out, T (*read)(const char*, char**)) {
    char buf[128];
    size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buf || *first == '+' || *first == ' ')
        return {first, errc::invalid_argument};
    memcpy(buf, first, n);
    buf[n] = 0;
    char* end = nullptr;
    errno = 0;
    T v = read(buf, &end);
    if (end == buf)
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {first + (end - buf), errc::result_out_of_range};
    out = v;
    return {first + (end - buf), errc()};
}
inline float ReadFloat(const char* s, char** e) { return strtof(s, e); }
inline double ReadDouble(const char* s, char** e) { return strtod(s, e); }
} // namespace web_charconv
inline to_chars_result to_chars(char* f, char* l, float v) { return web_charconv::Shortest(f, l, v, 9, web_charconv::ReadFloat); }
inline to_chars_result to_chars(char* f, char* l, double v) { return web_charconv::Shortest(f, l, v, 17, web_charconv::ReadDouble); }
inline to_chars_result to_chars(char* f, char* l, double v, chars_format fmt, int precision) {
    const char* pattern = fmt == chars_format::fixed ? "%.*f" : fmt == chars_format::scientific ? "%.*e" : "%.*g";
    char buf[512];
    int n = snprintf(buf, sizeof buf, pattern, precision, v);
    if (n < 0 || n >= int(sizeof buf) || n > l - f)
        return {l, errc::value_too_large};
    memcpy(f, buf, static_cast<size_t>(n));
    return {f + n, errc()};
}
inline to_chars_result to_chars(char* f, char* l, float v, chars_format fmt, int precision) { return to_chars(f, l, static_cast<double>(v), fmt, precision); }
inline from_chars_result from_chars(const char* f, const char* l, float& v) { return web_charconv::Read(f, l, v, web_charconv::ReadFloat); }
inline from_chars_result from_chars(const char* f, const char* l, double& v) { return web_charconv::Read(f, l, v, web_charconv::ReadDouble); }
} // namespace std
]=])
endif()

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE ${WEB_HOST_INCLUDE} ${WEB_HOST_INCLUDE}/stb
                           ${SAWFLY_WEB_DEPS}/include ${SAWFLY_WEB_DEPS}/include/bullet)
target_link_libraries(web_deps INTERFACE ${SAWFLY_WEB_DEPS}/lib/libBulletDynamics.a
                      ${SAWFLY_WEB_DEPS}/lib/libBulletCollision.a ${SAWFLY_WEB_DEPS}/lib/libLinearMath.a
                      ${SAWFLY_WEB_DEPS}/lib/libsqlite3.a)

# Sources of a folder, less those written against SDL itself.
function(web_sources out pattern)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${pattern})
  set(kept)
  foreach(src ${all})
    file(STRINGS ${src} sdl REGEX "#include [<\"](SDL2/|backend/sdl/Sdl)")
    if(NOT sdl)
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

web_sources(PLATFORM_SOURCES src/platform/*.cpp)
add_library(sawfly_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(sawfly_platform PUBLIC src)
target_link_libraries(sawfly_platform PUBLIC web_deps)

web_sources(GAME_SOURCES src/game/*.cpp)
add_library(sawfly_game STATIC ${GAME_SOURCES})
target_link_libraries(sawfly_game PUBLIC sawfly_platform)

web_sources(CONTENT_SOURCES src/content/*.cpp)
add_library(sawfly_content STATIC ${CONTENT_SOURCES})
target_link_libraries(sawfly_content PUBLIC sawfly_game sawfly_platform)

# The GL renderer is shared with the desktop; its window, input and sound are not.
web_sources(GL_SOURCES src/backend/sdl/*.cpp)
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/backend/web/*.cpp)
add_library(sawfly_backend_web STATIC ${GL_SOURCES} ${WEB_BACKEND_SOURCES})
target_link_libraries(sawfly_backend_web PUBLIC sawfly_platform)

web_sources(APP_SOURCES src/app/common/*.cpp)
add_library(sawfly_app STATIC ${APP_SOURCES})
target_link_libraries(sawfly_app PUBLIC sawfly_content sawfly_game)
target_compile_definitions(sawfly_app PRIVATE SAWFLY_CONTENT_DIR="/content")

# What the page ships lands in site/: index.html, sawfly.js, which loads sawfly.wasm and
# sawfly.data (build.json, the main scene, the templates and the fonts), the level scenes
# under content/, fetched as the game asks for them, and the service worker, the manifest
# and its icons; each with gzip and brotli copies beside it (scripts/web-package.mjs).
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
find_program(SAWFLY_NODE node REQUIRED)
find_program(SAWFLY_PYFTSUBSET pyftsubset)
if(NOT SAWFLY_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: scripts/bootstrap --web installs fonttools")
endif()
set(WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(WEB_PACKED ${CMAKE_BINARY_DIR}/packed.stamp)
add_custom_command(OUTPUT ${WEB_PACKED}
  COMMAND ${CMAKE_COMMAND} -E env PYFTSUBSET=${SAWFLY_PYFTSUBSET}
          ${SAWFLY_NODE} ${CMAKE_SOURCE_DIR}/scripts/web-pack.mjs ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/boot
          ${WEB_SITE} ${WEB_FONTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PACKED}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-pack.mjs ${WEB_CONTENT} ${WEB_FONTS}
  COMMENT "Compact content and cut fonts for the page")
add_custom_target(web_packed DEPENDS ${WEB_PACKED})

file(GLOB_RECURSE WEB_MAIN_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(sawfly ${WEB_MAIN_SOURCES})
add_dependencies(sawfly web_packed)
set_target_properties(sawfly PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_link_libraries(sawfly PRIVATE sawfly_app sawfly_backend_web)
target_link_options(sawfly PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_sawfly_state_json,_sawfly_layout_json,_sawfly_storage_ready,_sawfly_autoplay_leaves_panels,_sawfly_audio_unlock
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lidbfs.js -lopenal "SHELL:--preload-file ${CMAKE_BINARY_DIR}/boot@/")
set_property(TARGET sawfly APPEND PROPERTY LINK_DEPENDS ${WEB_PACKED})
# Function names in the .wasm, for the browser's profiler and stack traces.
option(SAWFLY_WEB_NAMES "keep function names in sawfly.wasm" OFF)
if(SAWFLY_WEB_NAMES)
  target_link_options(sawfly PRIVATE --profiling-funcs)
endif()

# The page's icons come from the desktop's drawing: sawfly-icons, built for node and run here.
file(GLOB_RECURSE ICON_TOOL_SOURCES CONFIGURE_DEPENDS src/app/icons/*.cpp)
add_executable(sawfly-icons ${ICON_TOOL_SOURCES})
set_target_properties(sawfly-icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_libraries(sawfly-icons PRIVATE sawfly_content)
# Compiled at once, from the file beside it (node has fetch, which takes no file paths).
target_link_options(sawfly-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                    -sWASM_ASYNC_COMPILATION=0)
set(WEB_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(WEB_ICON_STAMP ${WEB_ICON_DIR}/hicolor/scalable/apps/sawfly.svg)
add_custom_command(OUTPUT ${WEB_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_ICON_DIR}
  COMMAND ${SAWFLY_NODE} $<TARGET_FILE:sawfly-icons> --out ${WEB_ICON_DIR} --name sawfly
  DEPENDS sawfly-icons
  COMMENT "Drawing the page's icons"
  VERBATIM)

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(WEB_PACKAGED ${CMAKE_BINARY_DIR}/packaged.stamp)
add_custom_command(OUTPUT ${WEB_PACKAGED}
  COMMAND ${SAWFLY_NODE} ${CMAKE_SOURCE_DIR}/scripts/web-package.mjs ${CMAKE_SOURCE_DIR}/web ${WEB_SITE} ${WEB_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PACKAGED}
  DEPENDS sawfly ${WEB_PACKED} ${WEB_ICON_STAMP} ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/scripts/web-package.mjs
  COMMENT "The page's service worker, manifest, icons and compressed copies")
add_custom_target(web_packaged ALL DEPENDS ${WEB_PACKAGED})
