#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/LoadedLibrary.h"

namespace nimbrel {

// Fills a table of functions, by name, from the client libraries opened for it: each function from the
// first library that has it. Notes every name that none of them has, so that a table is used whole or
// not at all.
class LibraryFunctionResolver {
public:
    explicit LibraryFunctionResolver(std::vector<LoadedLibrary> libraries);

    // Opens every one of `sonames` (a table drawn from several libraries needs them all); nothing when one
    // does not load, and `error` then says why.
    static std::optional<LibraryFunctionResolver> openEach(const std::vector<const char*>& sonames, std::string& error);

    // Opens every one of `sonames` and fills a `Table` (through its `resolveAll`); nothing when a library
    // does not load or lacks a function, and `failure` then says which.
    template <typename Table>
    static std::optional<Table> table(const std::vector<const char*>& sonames, std::string& failure) {
        std::optional<LibraryFunctionResolver> resolve = openEach(sonames, failure);
        if (!resolve) return std::nullopt;
        Table table;
        table.resolveAll(*resolve);
        failure = resolve->failure();
        if (!failure.empty()) return std::nullopt;
        return table;
    }

    // Points `function` at `symbol`, or at nothing when no library has it.
    template <typename Function>
    void operator()(Function*& function, const char* symbol) {
        function = nullptr;
        for (const LoadedLibrary& library : libraries_) {
            if ((function = library.resolve<Function>(symbol))) return;
        }
        missing_ += (missing_.empty() ? "" : ", ") + std::string(symbol);
    }

    // Empty when every function asked for was found; otherwise which libraries lack which names.
    std::string failure() const;

private:
    std::vector<LoadedLibrary> libraries_;
    std::string missing_;
};

}  // namespace nimbrel
