#pragma once

// A member read of a header's inline function: compiled into the code under test and into test code alike,
// of which the linker keeps one copy.
struct HeaderCheckedRecord {
    int value;
};

inline int headerCheckedRead(const char* bytes) {
    return reinterpret_cast<const HeaderCheckedRecord*>(bytes)->value;
}

// Reads the record at `bytes` through the library's own call.
int libraryRead(const char* bytes);
