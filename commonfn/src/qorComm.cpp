// The common-functions object; filled in with the library.
