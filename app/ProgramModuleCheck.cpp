/*
 * Works out how far into the file the ELF headers reach and compares that end with the file's
 * size, without mapping anything. isWhole first vets the ELF header, then lets reach push one
 * running end outwards over the header tables and the loadable segments. The program headers are
 * read only after their table has proved to lie inside the file. Each refusal writes its reason
 * and returns false in one expression.
 */
#include "app/ProgramModuleCheck.h"

#include <elf.h>
#include <errno.h>
#include <link.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace nimbrel::ProgramModuleCheck {

namespace {

using Extent = unsigned long long;

// Reads exactly `size` bytes at `offset`; false with errno set (0 where the file ends first).
bool readAt(int descriptor, void* buffer, size_t size, Extent offset) {
    auto* const bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        // A read broken off by a signal is tried again, with what was already read kept.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The end of the file is not an error to pread, so errno is cleared here; unreadable
            // tells a shrunken file from a failed read by that zero.
            if (got == 0) errno = 0;
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

// The end of `count` entries of `entrySize` bytes from `offset`, into `end` where it lies further; false
// when the sum does not fit.
bool reach(Extent offset, Extent count, Extent entrySize, Extent& end) {
    Extent length = 0;
    Extent last = 0;
    // Both steps are checked, since a wrapped sum would look like a small end that fits. With
    // offset 64, 3 entries of 56 bytes and an end of 64, the end becomes 232.
    if (__builtin_mul_overflow(count, entrySize, &length) || __builtin_add_overflow(offset, length, &last)) {
        return false;
    }
    if (last > end) end = last;
    return true;
}

bool refuse(char* reason, size_t reasonSize, const char* text) {
    snprintf(reason, reasonSize, "%s", text);
    return false;
}

bool unreadable(char* reason, size_t reasonSize) {
    if (errno == 0) return refuse(reason, reasonSize, "the file grew shorter while it was read");
    snprintf(reason, reasonSize, "its ELF headers cannot be read: %s", strerror(errno));
    return false;
}

bool cutShort(char* reason, size_t reasonSize, Extent needed, Extent fileSize) {
    snprintf(reason, reasonSize, "the file is cut short: its ELF headers need %llu bytes, it has %llu", needed,
             fileSize);
    return false;
}

}  // namespace

bool isWhole(int descriptor, Extent fileSize, char* reason, size_t reasonSize) {
    if (fileSize == 0) return refuse(reason, reasonSize, "the file is empty");
    ElfW(Ehdr) header{};
    // A file shorter than the header is read as far as it goes, so that a stub with the ELF mark
    // is called cut short and other content is called not ELF.
    const size_t headerBytes = fileSize < sizeof header ? static_cast<size_t>(fileSize) : sizeof header;
    if (!readAt(descriptor, &header, headerBytes, 0)) return unreadable(reason, reasonSize);
    if (headerBytes < SELFMAG || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return refuse(reason, reasonSize, "not an ELF file");
    }
    if (headerBytes < sizeof header) return cutShort(reason, reasonSize, sizeof header, fileSize);
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    // The entry size must match because the program headers are read below straight into an array
    // of that type.
    if (header.e_ident[EI_CLASS] != ownClass || header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr))) {
        return refuse(reason, reasonSize, "not a shared object of this machine's kind");
    }

    Extent end = sizeof header;
    bool fits = reach(header.e_phoff, header.e_phnum, header.e_phentsize, end);
    // An offset of zero means there is no section header table. The call to reach stands before
    // fits, so it runs even when the first one failed.
    if (header.e_shoff != 0) fits = reach(header.e_shoff, header.e_shnum, header.e_shentsize, end) && fits;
    // The program headers are read only where the file holds them all.
    if (fits && end <= fileSize) {
        // The headers pass through a fixed array on the stack in batches: 70 of them are read as
        // 32, 32 and 6.
        constexpr Extent batchSize = 32;
        ElfW(Phdr) segments[batchSize];
        const Extent count = header.e_phnum;
        for (Extent first = 0; first < count && fits; first += batchSize) {
            const Extent batch = count - first < batchSize ? count - first : batchSize;
            if (!readAt(descriptor, segments, batch * sizeof segments[0],
                        header.e_phoff + first * sizeof segments[0])) {
                return unreadable(reason, reasonSize);
            }
            for (Extent index = 0; index < batch && fits; ++index) {
                const ElfW(Phdr)& segment = segments[index];
                // The size in the file counts, not the size in memory: what a segment has beyond
                // it is filled with zeros and needs no bytes here.
                if (segment.p_type == PT_LOAD) fits = reach(segment.p_offset, 1, segment.p_filesz, end);
            }
        }
    }
    if (!fits) return refuse(reason, reasonSize, "its ELF headers are damaged");
    // Where the tables themselves pass the end of the file, no segment was looked at, and the
    // figure reported is the end of the tables alone.
    if (end > fileSize) return cutShort(reason, reasonSize, end, fileSize);
    return true;
}

}  // namespace nimbrel::ProgramModuleCheck
