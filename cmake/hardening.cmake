# Hardening of the Windows program files: a randomised load address (dynamic base), no
# execution of data (NX), terminal-server awareness, and a stack protector.
if(WIN32)
  # The stack protector's runtime (libssp) is added by the compiler driver at link time;
  # -static takes its archive, so the program still imports system DLLs only.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
  # Only a program can be terminal-server aware; a DLL leaves the flag clear.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--tsaware>)
endif()
