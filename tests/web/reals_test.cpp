// The tools' real-number reader in WebAssembly, under Node: the table and
// the digest of tests/tools/reals_cases.h, which the native test checks
// against correct rounding. The page's song maker reads its sources so.
#include <cstdio>
#include <cstring>

#include "tests/tools/reals_cases.h"

int main() {
    int failures = 0;
    for (const reals::Case& c : reals::kCases) {
        double v = 12345;
        const bool ok = source::parseReal(c.token, -1.7976931348623157e308, 1.7976931348623157e308, v);
        if (ok != c.ok || (ok && std::memcmp(&v, &c.value, sizeof v) != 0)) {
            std::printf("FAIL '%s': %s %a, expected %s %a\n", c.token, ok ? "read" : "refused", v,
                        c.ok ? "read" : "refused", c.value);
            ++failures;
        }
    }
    const std::uint64_t hash = reals::generatedHash();
    if (hash != reals::kGeneratedHash) {
        std::printf("FAIL the %d generated tokens read differently (digest %llx, natively %llx)\n", reals::kGenerated,
                    static_cast<unsigned long long>(hash), static_cast<unsigned long long>(reals::kGeneratedHash));
        ++failures;
    }
    std::printf("%s %zu tokens of the table and %d generated ones read as natively\n", failures == 0 ? "ok  " : "FAIL",
                sizeof reals::kCases / sizeof reals::kCases[0], reals::kGenerated);
    return failures == 0 ? 0 : 1;
}
