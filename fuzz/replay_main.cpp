// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target over the files of its corpus with the ordinary compiler,
// so every seed (and every crash input once added) stays a regression test
// without clang or libFuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
        // Sorted so a failure names the same file on every run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::printf("replay %s\n", file.c_str());
            std::fflush(stdout);
            const std::vector<std::uint8_t> data = readFile(file);
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    // An empty corpus would make the test pass without checking anything.
    return replayed == 0 ? 1 : 0;
}
