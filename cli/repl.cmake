# The interactive mode (quillex repl) edits its lines with libedit (BSD
# licence) when the library is installed; without it the lines are read
# as they come. static.cmake links it: its archive with those of the
# libraries it uses (terminfo, libbsd, libmd) when the tool is linked
# statically, else the shared library.
target_sources(quillex_cli PRIVATE cli/ReplCommand.cpp cli/CLineReader.cpp)
find_path(QX_EDITLINE_INCLUDE editline/readline.h)
find_library(QX_LIBEDIT NAMES edit)
if(QX_EDITLINE_INCLUDE AND QX_LIBEDIT)
  target_compile_definitions(quillex_cli PRIVATE QX_HAVE_LIBEDIT=1)
  target_include_directories(quillex_cli PRIVATE ${QX_EDITLINE_INCLUDE})
else()
  set(QX_LIBEDIT "")
  message(STATUS "libedit not found: quillex repl reads lines without editing")
endif()
