// The translation unit that compiles the test binaries' precompiled header.
