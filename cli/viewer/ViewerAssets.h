// ViewerAssets.h -- the web viewer's page, script and style sheet, compiled
// into the tool from the files in cli/viewer/assets (the build writes
// ViewerAssets.cpp from them).
#pragma once
#include <cstddef>

struct VIEWER_ASSET
{
    const char* szPath;          // URL path, "/index.html"
    const char* szContentType;
    const unsigned char* pData;
    size_t nSize;
};

extern const VIEWER_ASSET kViewerAssets[];
extern const size_t kViewerAssetCount;
