// The translation unit that compiles the precompiled header of the targets with windows.
