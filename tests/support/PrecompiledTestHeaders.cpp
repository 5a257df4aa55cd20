// The one source of the target that compiles the shared precompiled test header.
