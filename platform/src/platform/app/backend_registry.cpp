/*
 * Holds the backend kinds in one process-wide list and picks one for a run. Registrars append
 * through add, which checks each kind first, and choose then either looks up the name given on the
 * command line or compares the kinds that fit. Pointers handed out lead into the list itself, so
 * they stay good because kinds are only ever appended.
 */
#include "platform/app/backend_registry.h"

#include <deque>

namespace rr {
namespace {

// Filled by the kinds' registrars before main; a deque, so a kind's address holds as more come.
std::deque<BackendKind>& kinds() {
    // Built on the first call, so a registrar in another source file can run first whatever the
    // initialisation order.
    static std::deque<BackendKind> all;
    return all;
}

std::string namesText() {
    std::string text;
    for (const std::string& n : BackendRegistry::names())
        text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "none" : text;
}

} // namespace

void BackendRegistry::add(BackendKind kind) {
    RR_ASSERT(!kind.name.empty(), "a backend kind without a name");
    RR_ASSERT(!find(kind.name), "two backend kinds called " + kind.name);
    RR_ASSERT(static_cast<bool>(kind.open), "the backend kind " + kind.name + " cannot open");
    RR_ASSERT(static_cast<bool>(kind.dataFolder), "the backend kind " + kind.name + " keeps no data");
    kinds().push_back(std::move(kind));
}

const BackendKind* BackendRegistry::find(const std::string& name) {
    for (const BackendKind& k : kinds())
        if (k.name == name) return &k;
    return nullptr;
}

std::vector<std::string> BackendRegistry::names() {
    std::vector<std::string> out;
    for (const BackendKind& k : kinds())
        out.push_back(k.name);
    return out;
}

Result<const BackendKind*> BackendRegistry::choose(const Options& o) {
    if (o.backend) {
        const BackendKind* k = find(*o.backend);
        if (!k) return fail("no backend called \"" + *o.backend + "\" (there are: " + namesText() + ")");
        return k;
    }
    const BackendKind* best = nullptr;
    // The strict comparison keeps the earlier kind on a tie: priorities 5, 10, 10 give the second.
    // A kind with no `fits` is passed over here and can be had by name alone.
    for (const BackendKind& k : kinds())
        if (k.fits && k.fits(o) && (!best || k.priority > best->priority)) best = &k;
    if (!best) return fail("no backend fits this command line (there are: " + namesText() + ")");
    return best;
}

} // namespace rr
