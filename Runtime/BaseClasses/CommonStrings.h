#pragma once

// The engine's table of common strings: names that many objects and type trees share. A
// NameString whose text is in the table points at the table's copy instead of owning one. Every
// entry lies at an even address, so that bit 0 of a pointer to it is free.

// The table's copy of text, or null when it is not in the table.
const char* FindCommonString(const char* text);
const char* GetCommonEmptyString();
