# The Windows tests of the window and the executable's resources, run under wine in a
# private Xvfb. Included by host/src/platform/win32/CMakeLists.txt.
