# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-builds for x86-64 Windows 10 and 11 with Debian's MinGW-w64 (the posix thread
# model, which C++'s std::thread needs). RUVO_WINDOWS_PREFIX names the folder that holds
# the statically built Qt and libraries (tools/windows.sh passes it); everything is linked
# statically, so each program runs alone in a folder.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Windows 10 is the oldest the programs are built for.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")
# The C and C++ runtimes go into each program, not into DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT RUVO_WINDOWS_PREFIX AND DEFINED ENV{RUVO_WINDOWS_PREFIX})
    set(RUVO_WINDOWS_PREFIX "$ENV{RUVO_WINDOWS_PREFIX}")
endif()
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUVO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${RUVO_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${RUVO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: a DLL import library found by accident would need its DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# pkg-config reads the prefix's .pc files alone, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${RUVO_WINDOWS_PREFIX}/lib/pkgconfig:${RUVO_WINDOWS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

# Qt's tools (moc, uic, rcc) run on the build machine: Debian's of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
