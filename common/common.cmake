# Ground floor: the value types every layer passes around and the hit list.
qx_subsystem(common SOURCES
  common/CItemList.cpp
)
