# DSL indexes: the DSL reader of formats/ feeding the user dictionary store.
qx_subsystem(interface DEPENDS formats userdict SOURCES
  interface/CDictionaryDslIndex.cpp
)
