/*
 * Compiles the header's inline read into the library behind libraryRead.
 */
#include "HeaderCheckedAccess.h"

int libraryRead(const char* bytes) {
    return headerCheckedRead(bytes);
}
