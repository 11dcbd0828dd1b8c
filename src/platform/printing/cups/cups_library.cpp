// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/cups/cups_library.h"

#include <dlfcn.h>

namespace taxameter {

namespace {

// Takes `name` from `handle` into `slot`; false with the loader's reason
// in `failure` when the library has no such function.
template <typename Function>
bool take(void* handle, const char* name, Function& slot, std::string& failure) {
    ::dlerror();
    // The dlerror() call before this one clears any older message, so a message found afterwards
    // belongs to this lookup.
    void* address = ::dlsym(handle, name);
    if (const char* error = ::dlerror(); error != nullptr || address == nullptr) {
        failure = error != nullptr ? error : std::string(name) + " is null";
        return false;
    }
    // The slot is written only on success; a failed lookup leaves it null.
    slot = reinterpret_cast<Function>(address);
    return true;
}

// Every function pointer in the result stays null, and the non-empty failure makes loaded() false.
CupsLibrary cannotLoad(const char* file, const std::string& reason) {
    CupsLibrary library;
    library.failure = std::string(file) + " cannot be loaded (" + reason + ")";
    return library;
}

}  // namespace

CupsLibrary loadCupsLibrary(const char* file) {
    // RTLD_NOW resolves the library's undefined functions here, so one that cannot be resolved
    // fails the load instead of a later call in mid-job.
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = ::dlerror();
        return cannotLoad(file, error != nullptr ? error : "no reason given");
    }
    CupsLibrary library;
    std::string reason;
    // The member's name is the function's name in the library.
#define TAXAMETER_TAKE(function) take(handle, #function, library.function, reason)
    // The && chain stops at the first function that is missing, so `reason` names that one.
    const bool complete = TAXAMETER_TAKE(cupsServer) &&
        TAXAMETER_TAKE(ippPort) &&
        TAXAMETER_TAKE(cupsUser) &&
        TAXAMETER_TAKE(httpAssembleURIf) &&
        TAXAMETER_TAKE(ippNew) &&
        TAXAMETER_TAKE(ippNewRequest) &&
        TAXAMETER_TAKE(ippAddString) &&
        TAXAMETER_TAKE(ippAddInteger) &&
        TAXAMETER_TAKE(ippAddBoolean) &&
        TAXAMETER_TAKE(ippFindAttribute) &&
        TAXAMETER_TAKE(ippGetCount) &&
        TAXAMETER_TAKE(ippGetString) &&
        TAXAMETER_TAKE(ippGetInteger) &&
        TAXAMETER_TAKE(ippGetStatusCode) &&
        TAXAMETER_TAKE(ippErrorString) &&
        TAXAMETER_TAKE(ippDelete) &&
        TAXAMETER_TAKE(ippReadIO) &&
        TAXAMETER_TAKE(ippWriteIO) &&
        TAXAMETER_TAKE(cupsParseOptions) &&
        TAXAMETER_TAKE(cupsEncodeOptions2) &&
        TAXAMETER_TAKE(cupsFreeOptions);
#undef TAXAMETER_TAKE
    if (!complete) {
        // Not the library we need: nothing of it is used.
        ::dlclose(handle);
        // `reason` is a copy of the loader's text, so it outlives the dlclose() above.
        return cannotLoad(file, reason);
    }
    // The handle is dropped without dlclose(), because the pointers just taken must stay valid.
    return library;
}

const CupsLibrary& cupsLibrary() {
    // Initialised once, even with several threads calling; a failed load is kept too and not tried
    // again.
    static const CupsLibrary library = loadCupsLibrary(cupsLibraryFile);
    return library;
}

}  // namespace taxameter
