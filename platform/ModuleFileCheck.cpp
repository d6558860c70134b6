#include "platform/ModuleFileCheck.h"

#include <elf.h>
#include <errno.h>
#include <link.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

// The ELF header of the file this code is linked into (the launcher, or the program's module), which the
// linker defines: what this process is built for.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace nimbrel::ModuleFileCheck {

namespace {

using Extent = unsigned long long;
using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

// Reads exactly `size` bytes at `offset`; false with errno set (0 where the file ends first).
bool readAt(int descriptor, void* buffer, size_t size, Extent offset) {
    auto* const bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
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
    if (__builtin_mul_overflow(count, entrySize, &length) || __builtin_add_overflow(offset, length, &last)) {
        return false;
    }
    if (last > end) end = last;
    return true;
}

[[gnu::format(printf, 3, 4)]] bool refuse(char* reason, size_t reasonSize, const char* format, ...) {
    va_list values;
    va_start(values, format);
    vsnprintf(reason, reasonSize, format, values);
    va_end(values);
    return false;
}

bool unreadable(char* reason, size_t reasonSize) {
    if (errno == 0) return refuse(reason, reasonSize, "the file grew shorter while it was read");
    return refuse(reason, reasonSize, "its ELF headers cannot be read: %s", strerror(errno));
}

// `needed`: where the last of the ELF header, the header tables and the loaded segments ends, as far as
// they have been read.
bool cutShort(char* reason, size_t reasonSize, Extent needed, Extent fileSize) {
    return refuse(reason, reasonSize, "the file is cut short: it needs at least %llu bytes, it has %llu", needed,
                  fileSize);
}

// Calls `visit` with each program header of the file, read a batch at a time; false where one cannot be
// read (errno says why, 0 where the file ended first).
template <typename Visit>
bool forEachSegment(int descriptor, const Header& header, Visit&& visit) {
    constexpr Extent batchSize = 32;
    Segment segments[batchSize];
    const Extent count = header.e_phnum;
    for (Extent first = 0; first < count; first += batchSize) {
        const Extent batch = count - first < batchSize ? count - first : batchSize;
        if (!readAt(descriptor, segments, batch * sizeof segments[0], header.e_phoff + first * sizeof segments[0])) {
            return false;
        }
        for (Extent index = 0; index < batch; ++index)
            visit(segments[index]);
    }
    return true;
}

}  // namespace

bool isLoadable(int descriptor, Extent fileSize, char* reason, size_t reasonSize) {
    if (fileSize == 0) return refuse(reason, reasonSize, "the file is empty");
    Header header{};
    const size_t headerBytes = fileSize < sizeof header ? static_cast<size_t>(fileSize) : sizeof header;
    if (!readAt(descriptor, &header, headerBytes, 0)) return unreadable(reason, reasonSize);
    // A file of fewer bytes than the magic number that begins as it does is one cut short.
    if (memcmp(header.e_ident, ELFMAG, headerBytes < SELFMAG ? headerBytes : SELFMAG) != 0) {
        return refuse(reason, reasonSize, "not an ELF file");
    }
    if (headerBytes < sizeof header) return cutShort(reason, reasonSize, sizeof header, fileSize);
    const Header& own = __ehdr_start;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine) {
        return refuse(reason, reasonSize,
                      "an ELF file for another kind of machine (machine %u, class %u; this one's: machine %u, "
                      "class %u)",
                      header.e_machine, header.e_ident[EI_CLASS], own.e_machine, own.e_ident[EI_CLASS]);
    }
    if (header.e_type != ET_DYN) return refuse(reason, reasonSize, "not a shared object (ELF type %u)", header.e_type);
    if (header.e_phentsize != sizeof(Segment) || header.e_phnum == PN_XNUM ||
        (header.e_shoff != 0 && header.e_shentsize != sizeof(ElfW(Shdr)))) {
        return refuse(reason, reasonSize, "its ELF headers are damaged: header tables of an unknown form");
    }
    Extent end = sizeof header;
    if (!reach(header.e_phoff, header.e_phnum, header.e_phentsize, end) ||
        (header.e_shoff != 0 && !reach(header.e_shoff, header.e_shnum, header.e_shentsize, end))) {
        return refuse(reason, reasonSize, "its ELF headers are damaged: header tables past any file's end");
    }
    if (end > fileSize) return cutShort(reason, reasonSize, end, fileSize);

    // The loaded segments as the dynamic linker maps them: in the order of their addresses, each no more
    // bytes of the file than of memory, at a file offset that matches its address within a page.
    const Extent pageSize = static_cast<Extent>(sysconf(_SC_PAGESIZE));
    const char* damage = nullptr;
    bool loads = false;
    Extent lastAddress = 0;
    bool dynamic = false;
    Extent dynamicStart = 0;
    Extent dynamicEnd = 0;
    const bool read = forEachSegment(descriptor, header, [&](const Segment& segment) {
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = true;
            dynamicStart = segment.p_vaddr;
            dynamicEnd = dynamicStart;
            if (!reach(segment.p_vaddr, 1, segment.p_memsz, dynamicEnd)) damage = "a dynamic section past any address";
        }
        if (segment.p_type != PT_LOAD || damage != nullptr) return;
        if (segment.p_filesz > segment.p_memsz) {
            damage = "a loaded segment with more bytes in the file than in memory";
        } else if ((segment.p_vaddr - segment.p_offset) % pageSize != 0) {
            damage = "a loaded segment whose file offset does not match its address";
        } else if (loads && segment.p_vaddr < lastAddress) {
            damage = "loaded segments out of the order of their addresses";
        } else if (!reach(segment.p_offset, 1, segment.p_filesz, end)) {
            damage = "a loaded segment past any file's end";
        }
        loads = true;
        lastAddress = segment.p_vaddr;
    });
    if (!read) return unreadable(reason, reasonSize);
    if (damage != nullptr) return refuse(reason, reasonSize, "its ELF headers are damaged: %s", damage);
    if (end > fileSize) return cutShort(reason, reasonSize, end, fileSize);
    if (!dynamic) return true;
    bool placed = false;
    const bool readAgain = forEachSegment(descriptor, header, [&](const Segment& segment) {
        placed = placed || (segment.p_type == PT_LOAD && dynamicStart >= segment.p_vaddr &&
                            dynamicEnd - segment.p_vaddr <= segment.p_filesz);
    });
    if (!readAgain) return unreadable(reason, reasonSize);
    if (!placed) return refuse(reason, reasonSize, "its dynamic section lies outside its loaded segments");
    return true;
}

}  // namespace nimbrel::ModuleFileCheck
