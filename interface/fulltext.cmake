# The full-text index methods of the public class build, remove and search
# book indexes through the index builder.
qx_subsystem(interface DEPENDS ftsbuild)
