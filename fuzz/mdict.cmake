# MDict reader: header, key section, key and record blocks from arbitrary bytes.
qx_add_fuzz(fuzz_CMDict USES formats storage text CORPUS tests/data/mdict)
# Resource references of MDict entry texts.
qx_add_fuzz(fuzz_MDictResources USES formats storage text CORPUS tests/data/mdictrefs)
# LZO1X streams (the LZO blocks of MDict files).
qx_add_fuzz(fuzz_Lzo1x USES formats CORPUS tests/data/lzo1x)
