// The unit that the precompiled headers of the libraries are built with (CMakeLists.txt).
