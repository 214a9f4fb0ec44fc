// CodeRule.h -- one escape-code rule of the text decoder, as a dictionary
// profile gives it: kind 0 skips `value` bytes after `code`, kind 1 handles
// `code` as `value`. A rule of all zeros ends a list. Plain data.
#pragma once
#include <cstdint>

struct CODE_RULE
{
    uint16_t code = 0;
    uint16_t value = 0;
    uint8_t kind = 0;
};
