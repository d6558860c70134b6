#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace nimbrel {

// A client library opened while the program runs rather than when it starts, for a facility whose
// library is needed only once the facility is chosen (the calendar store's, the sound server's): a
// desktop without the service never maps it. The library stays in the process for its life once
// opened, because the libraries of GLib's object system register types that cannot be taken back.
// Safe to use from any thread.
class LoadedLibrary {
public:
    // Opens the first of `sonames` that the dynamic linker finds, with every symbol bound now and kept
    // out of the process's global scope. Nothing when none loads; `error` then says why.
    static std::optional<LoadedLibrary> open(std::initializer_list<const char*> sonames, std::string& error);

    // The address of `symbol` as a pointer to `Function`, or null when the library has none by that name.
    template <typename Function>
    Function* resolve(const char* symbol) const {
        return reinterpret_cast<Function*>(address(symbol));
    }

    const std::string& soname() const { return soname_; }

private:
    LoadedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}

    void* address(const char* symbol) const;

    void* handle_;
    std::string soname_;
};

}  // namespace nimbrel
