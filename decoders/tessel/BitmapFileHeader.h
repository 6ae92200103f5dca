// The 54-byte bitmap file header (file header and information header) that
// makes a decoded 24-bit bottom-up picture loadable as a bitmap file.
#pragma once

// Writes the header for a picture of width x height at out (54 bytes): rows of
// width * 3 bytes without fill bytes, height positive for bottom-up rows.
void writeBitmapFileHeader(unsigned char* out, int width, int height);
