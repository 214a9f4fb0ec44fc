qx_add_fuzz(fuzz_FormatTextHtml USES html CORPUS tests/data/formattext)
