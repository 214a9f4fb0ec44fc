# Dictionary files of the other formats below the --dicts folders.
target_sources(quillex_cli PRIVATE cli/FormatFiles.cpp cli/DslFirstUse.cpp cli/FolderProbe.cpp)
