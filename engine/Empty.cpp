// Keeps a room with no sources yet a valid library.
