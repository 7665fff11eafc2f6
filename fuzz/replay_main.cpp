// The fuzz targets without libFuzzer: a main that runs a target once on
// every input kept for it, so that any compiler builds the targets and
// ctest replays their seeds and corpus in every build (under the
// sanitizers in the sanitizer build). libFuzzer's own main takes this
// one's place in the fuzz build.
//
//   fuzz_NAME FILE-OR-FOLDER...
//
// A folder gives every plain file in it, in name order; a folder that does
// not exist gives nothing (not every target has a kept corpus). It fails
// when it found no input at all, so that a replay that reads nothing cannot
// pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &argument)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error))
        return {argument};
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(argument, error))
        return inputs;
    for (const auto &entry : std::filesystem::directory_iterator(argument, error))
        if (entry.is_regular_file(error))
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto &input : inputsOf(argv[i])) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
                return 1;
            }
            const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            // A copy of exactly its size (new[] of 0 still gives a pointer of
            // its own), so that a read past the end of the input shows under
            // AddressSanitizer as it does under libFuzzer.
            const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), data.get());
            std::fprintf(stderr, "replay: %s\n", input.c_str());
            LLVMFuzzerTestOneInput(data.get(), bytes.size());
            ++count;
        }
    }
    std::fprintf(stderr, "replay: %zu inputs\n", count);
    return count ? 0 : 1;
}
