// SafeFileName.cpp -- reduction of book-supplied names to a safe alphabet.
#include "text/SafeFileName.h"

// Judges each byte alone and replaces it in place, so the length never changes: "../a" becomes
// "_._a", since a dot is refused only at index 0, and bytes 83 41 become "_A".
static bool IsSafe(char c, bool bFirst)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    if (c == '_' || c == '-')
        return true;
    return c == '.' && !bFirst;
}

std::string SafeFileName(std::string_view name, bool* pbChanged)
{
    std::string out(name);
    bool bChanged = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!IsSafe(out[i], i == 0)) {
            out[i] = '_';
            bChanged = true;
        }
    }
    if (pbChanged)
        *pbChanged = bChanged;
    return out;
}
