# Every outside library comes from a Debian package installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Bullet's own CMake package is broken in Debian; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# libzip's CMake package names its command-line tools, which Debian ships in another package.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

add_library(marudo_deps INTERFACE)
target_link_libraries(marudo_deps INTERFACE
  Threads::Threads SQLite::SQLite3 CURL::libcurl OpenSSL::Crypto ICU::uc ICU::i18n
  nlohmann_json::nlohmann_json Freetype::Freetype SDL2::SDL2 OpenGL::GL OpenGL::EGL
  PkgConfig::BULLET PkgConfig::STB PkgConfig::PLIST PkgConfig::FRIBIDI PkgConfig::FFMPEG PkgConfig::LIBZIP)

# The HTTP server library is for tools and tests only; the game itself is a client.
add_library(marudo_httplib INTERFACE)
target_link_libraries(marudo_httplib INTERFACE PkgConfig::HTTPLIB)
