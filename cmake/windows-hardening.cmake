# Windows applies its defences to a program only when the program asks for them: an
# address that changes at every start, across the whole 64-bit range, and no executable
# data (binutils 2.36 and later ask by default; said here so that an older one does too);
# and the compiler's stack canaries, whose checks come from libssp, linked in statically
# as the rest of the compiler's runtime is. For every target of a Windows build, the test
# programs too; host/tests/win32/hardening_test.sh reads them back from the executable.
# These are GCC's and binutils' flags: Visual Studio's linker turns the same defences on by
# default, and its compiler has /GS on.
if(MINGW)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
endif()
