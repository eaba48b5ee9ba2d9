// The string codec on a startup address (encode to one string and decode it back) against a plain byte-wise
// rotate-and-deal of the same ASCII text.

#include <string>

#include "bench/Ratio.h"
#include "client/core/utility/StringHelper.h"

namespace {

const std::string kAddress = "https://startup.example.test:8443/gate/index.php?channel=outnet&v=1";
constexpr int kN = 3;
constexpr int kS = 2;

void BM_StringHelperRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        std::string encoded = StringHelper::EncodeString(kAddress, kN, kS);
        std::string decoded = StringHelper::DecodeString(encoded, kN, kS);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_StringHelperRoundTrip);

// The same permutation on bytes, with no text conversion and no validation.
void BM_PlainByteShuffle(benchmark::State& state) {
    const std::size_t n = kN;
    const std::size_t s = kS;
    for (auto _ : state) {
        const std::string& in = kAddress;
        const std::size_t len = in.size();
        std::string encoded;
        encoded.reserve(len);
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t i = j; i < len; i += n) {
                std::size_t at = s + i;
                if (at >= len) at -= len;
                encoded += in[at];
            }
        }
        std::string decoded(len, '\0');
        std::size_t k = 0;
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t i = j; i < len; i += n) {
                std::size_t at = s + i;
                if (at >= len) at -= len;
                decoded[at] = encoded[k++];
            }
        }
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_PlainByteShuffle);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"string_codec", "BM_StringHelperRoundTrip", "BM_PlainByteShuffle"}});
}
