// fuzz_CEBDictProf.cpp -- the profile.ini parser over arbitrary bytes, then
// a look-up of every record's own key.
#include <cstddef>
#include <cstdint>
#include "library/CEBDictProf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CEBDictProf prof;
    prof.ParseText(reinterpret_cast<const char*>(data), size);
    if (prof.GetCount() > int(CEBDictProf::kMaxProfiles))
        __builtin_trap();
    for (int i = 0; i < prof.GetCount(); ++i) {
        const DICT_PROFILE* p = prof.GetProfile(i);
        if (p->nCodeRules > int(DICT_PROFILE::kMaxRules) || p->codeRules[p->nCodeRules].code != 0)
            __builtin_trap();
        prof.FindProfile(p->szDict.c_str(), p->nProfType);
    }
    return 0;
}
