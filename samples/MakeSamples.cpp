// MakeSamples.cpp -- writes the sample books with the test tree's book
// builder (the build runs it into <build>/samples/books), so that the demo
// and the tool tests have real book layouts:
//   OUTPUT/QXDEMO  an EPWING book with two subbooks (ANIMALS, COLORS)
//   OUTPUT/QXEB    an EB-family book with one subbook (WORDS)
// Each entry is a heading line, a line of text and an end-of-entry mark, as
// EPWING authoring tools lay them out. Usage: qx_make_samples OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/BookBuilder.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Text area: for each entry "1F09 0001" (indent), "1F41 0100" (keyword
// start), the heading, "1F61" (keyword end), a line break "1F0A", the text,
// "1F0A", and "1F02"/"1F03" around the whole text.
std::vector<uint8_t> TextArea(const Entries& entries)
{
    qxtest::CTextBytes t;
    t.Esc(0x02);
    for (const auto& [head, body] : entries) {
        t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(head).Esc(0x61).Esc(0x0A);
        t.Ascii(body).Esc(0x0A);
    }
    t.Esc(0x03);
    return t.Data();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_make_samples OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);

    qxtest::CBookBuilder epwing(qxtest::CBookBuilder::kEPWING);
    epwing.AddSubbook("ANIMALS", "Animals of the demo").Text().AddArea(0x00, TextArea({
        {"CAT", "A small animal that purrs."},
        {"DOG", "An animal that barks."},
        {"OWL", "A bird that is awake at night."},
    }));
    epwing.AddSubbook("COLORS", "Colours of the demo").Text().AddArea(0x00, TextArea({
        {"RED", "The colour of fire."},
        {"BLUE", "The colour of a clear sky."},
    }));

    qxtest::CBookBuilder eb(qxtest::CBookBuilder::kEB);
    eb.AddSubbook("WORDS", "Demo words").Text().AddArea(0x00, TextArea({
        {"QUILL", "A pen made from a feather."},
        {"INK", "What a quill writes with."},
    }));

    if (!epwing.Write(out / "QXDEMO") || !eb.Write(out / "QXEB")) {
        std::fprintf(stderr, "qx_make_samples: cannot write below %s\n", out.c_str());
        return 1;
    }
    return 0;
}
