# Matching: folding levels (ICU), globs and regular expressions (RE2),
# deinflection (our Japanese table, English rules, Hunspell stems) and the
# "did you mean" index.
find_package(PkgConfig REQUIRED)
# The libraries go in as file paths, which the installed package carries.
pkg_check_modules(QX_ICU REQUIRED icu-uc icu-i18n)
pkg_check_modules(QX_RE2 REQUIRED re2)
pkg_check_modules(QX_HUNSPELL REQUIRED hunspell)
qx_subsystem(match DEPENDS text
  LIBS ${QX_ICU_LINK_LIBRARIES} ${QX_RE2_LINK_LIBRARIES} ${QX_HUNSPELL_LINK_LIBRARIES}
  SOURCES
  match/MatchFold.cpp
  match/CMatchPattern.cpp
  match/DeinflectJa.cpp
  match/DeinflectEn.cpp
  match/CHunspellStems.cpp
  match/CHunspellAffix.cpp
  match/CSuggestIndex.cpp
  match/SuggestIndexFile.cpp
  match/CHeadwordIndex.cpp
  match/HeadwordIndexPages.cpp
  match/HeadwordIndexFile.cpp
  match/IndexFileIo.cpp
)
