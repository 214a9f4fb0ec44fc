# Bulk writes into a store that is discarded whole on failure.
qx_add_test(CSQLIOBulkTest SOURCES tests/userdict/CSQLIOBulkTest.cpp USES userdict text)
