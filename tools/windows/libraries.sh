# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# How each library of the Windows build is cross-built from its Debian source package,
# static, into one prefix. Sourced by tools/windows.sh, which sets:
#   sources   the folder the source packages are unpacked in, one folder each
#   prefix    where everything is installed
#   work      a scratch folder for the build trees
#   toolchain the CMake toolchain file
#   jobs      how many compilers run at once
# Each function runs with errexit: the first failing step stops it. This file's text is
# part of the cache's key: a changed recipe builds a new prefix.
# shellcheck disable=SC2154

host=x86_64-w64-mingw32

# The source packages, in the order they build; build_<name> builds each.
# shellcheck disable=SC2034
windows_libraries=(zlib libpng1.6 libjpeg-turbo giflib freetype harfbuzz expat fontconfig
    nghttp2 curl qt6-base)

# source_of PACKAGE: the folder a source package was unpacked in.
source_of() {
    local dirs=("$sources/$1"-[0-9]*/)
    echo "${dirs[0]%/}"
}

# The compilers write the unpacked sources' and the build trees' folder as a fixed name
# into what they make (assertions, warnings), not the folder the cache lies in.
source_maps() {
    echo "-ffile-prefix-map=$sources=/ruvo-windows/sources -ffile-prefix-map=$work=/ruvo-windows/work"
}

# cmake_library PACKAGE [OPTION...]: configures, builds and installs a CMake project static.
# CFLAGS, where set, adds to the C compiler's flags.
cmake_library() {
    local package=$1
    shift
    CFLAGS="${CFLAGS:-} $(source_maps)" CXXFLAGS="$(source_maps)" cmake -S "$(source_of "$package")${cmake_subfolder:-}" -B "$work/$package" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DRUVO_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$package.log" 2>&1
    cmake --build "$work/$package" -j "$jobs" >>"$work/$package.log" 2>&1
    cmake --install "$work/$package" >>"$work/$package.log" 2>&1
}

# Cross tools for the autotools and Makefile builds.
cross_env() {
    export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
    export RC=$host-windres WINDRES=$host-windres STRIP=$host-strip
    export CPPFLAGS="-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -I$prefix/include"
    CFLAGS="-O2 $(source_maps)"
    export CFLAGS LDFLAGS="-L$prefix/lib"
    export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_PATH=
}

build_zlib() {
    local src
    src=$(source_of zlib)
    (
        cross_env
        cp -a "$src" "$work/zlib"
        cd "$work/zlib" || exit
        CHOST=$host ./configure --static --prefix="$prefix"
        make -j "$jobs" libz.a
        make install
    ) >"$work/zlib.log"
}

build_libpng1.6() {
    cmake_library libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix"
}

build_libjpeg-turbo() {
    cmake_library libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DCMAKE_ASM_NASM_COMPILER=nasm
}

# giflib has a Makefile for Unix alone; its library is eight C files.
build_giflib() {
    local src
    src=$(source_of giflib)
    (
        cross_env
        mkdir -p "$work/giflib"
        cd "$work/giflib" || exit
        local file
        for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
            # shellcheck disable=SC2086
            "$CC" -D_WIN32_WINNT=0x0A00 $CFLAGS -c "$src/$file.c" -o "$file.o"
        done
        "$AR" rcs libgif.a ./*.o
        install -D -m 644 libgif.a "$prefix/lib/libgif.a"
        install -D -m 644 "$src/gif_lib.h" "$prefix/include/gif_lib.h"
    ) >"$work/giflib.log"
}

# FreeType without HarfBuzz (which is built on it) nor the compressions Ruvo's fonts lack.
build_freetype() {
    cmake_library freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
}

build_harfbuzz() {
    cmake_library harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
        -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}

# Debian's security patch tests XML_DTD with #if, which the CMake template defines empty.
build_expat() {
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$(source_of expat)/expat/expat_config.h.cmake"
    cmake_subfolder=/expat cmake_library expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}

build_fontconfig() {
    local src
    src=$(source_of fontconfig)
    (
        cross_env
        mkdir -p "$work/fontconfig"
        cd "$work/fontconfig" || exit
        "$src/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static \
            --disable-docs --disable-nls --disable-cache-build --enable-expat \
            --with-expat="$prefix" --sysconfdir="$prefix/etc" --localstatedir="$prefix/var"
        make -j "$jobs" -C src
        make -C src install
        make install-pkgconfigDATA
        make -C fontconfig install
    ) >"$work/fontconfig.log" 2>&1
}

# nghttp2 1.52 leaves a helper out when it finds both clock_gettime (MinGW's threads
# library has it) and GetTickCount64; Windows' own monotonic clock serves.
build_nghttp2() {
    cmake_library nghttp2 -DENABLE_LIB_ONLY=ON -DENABLE_STATIC_LIB=ON -DENABLE_SHARED_LIB=OFF \
        -DENABLE_DOC=OFF -DHAVE_CLOCK_GETTIME=
}

# curl asks Windows for TLS (Schannel, the system's certificate store) and international
# names, and speaks HTTP/2 through nghttp2, whose header assumes its DLL unless told.
build_curl() {
    CFLAGS=-DNGHTTP2_STATICLIB cmake_library curl -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DUSE_WIN32_IDN=ON \
        -DUSE_NGHTTP2=ON -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_BROTLI=OFF \
        -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
        -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF -DCURL_STATICLIB=ON -DZLIB_ROOT="$prefix"
}

# Qt's base module, static with the static C++ runtime, only what Ruvo links: Core, Gui,
# Widgets, Network (the web check's proxy and TLS through Schannel) and Test. Its picture
# formats, zlib, FreeType and HarfBuzz are the prefix's, so that a static program holds
# one copy of each. moc, uic and rcc are the build machine's Qt of the same version.
# Debian's source drops the tablet header, so tablet events go. Direct2D stays: without it
# Qt leaves its DirectWrite font database out of a static link.
build_qt6-base() {
    mkdir -p "$work/qt6-base"
    (
        cd "$work/qt6-base" || exit
        CFLAGS=$(source_maps) CXXFLAGS=$(source_maps)
        export CFLAGS CXXFLAGS
        "$(source_of qt6-base)/configure" -prefix "$prefix" -release -opensource -confirm-license \
            -static -static-runtime -platform linux-g++ -xplatform win32-g++ -qt-host-path /usr \
            -nomake examples -nomake tests \
            -no-opengl -no-dbus -no-icu -no-fontconfig -no-zstd \
            -schannel -no-openssl -no-feature-tabletevent \
            -no-feature-sql -no-feature-printsupport -no-feature-concurrent \
            -system-zlib -system-libpng -system-libjpeg -system-freetype -system-harfbuzz -qt-pcre \
            -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DRUVO_WINDOWS_PREFIX="$prefix" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        cmake --build . --parallel "$jobs"
        cmake --install .
    ) >"$work/qt6-base.log" 2>&1
}
