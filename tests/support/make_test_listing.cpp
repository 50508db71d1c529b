// Writes a listing of about SIZE_IN_MB million bytes from the listing
// generator (8.3 names), and the path list the model gives for it; or COUNT
// listings of odd bytes, FOLDER/Lnnnn.VDX, each with its path list,
// FOLDER/Lnnnn.LST: for a suite whose own host runs neither (the DOS one).
//   make_test_listing SIZE_IN_MB SEED LISTING PATH_LIST
//   make_test_listing odd COUNT SEED FOLDER
#include "support/listing_generator.hpp"
#include "support/path_list_model.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool write_file(const char* name, const std::string& bytes)
{
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: make_test_listing SIZE_IN_MB SEED LISTING PATH_LIST\n"
                   "       make_test_listing odd COUNT SEED FOLDER\n",
                   stderr);
        return 2;
    }
    if (std::string(argv[1]) == "odd") {
        const unsigned long count = std::strtoul(argv[2], nullptr, 10);
        const unsigned long long seed = std::strtoull(argv[3], nullptr, 10);
        for (unsigned long n = 0; n < count; ++n) {
            std::string listing;
            make_odd_listing(listing, (seed + n) % 7 * 4000, seed * 1000003ULL + n);
            const std::string name = std::string(argv[4]) + "/L" + std::to_string(10000 + n).substr(1);
            if (!write_file((name + ".VDX").c_str(), listing)
                || !write_file((name + ".LST").c_str(), model_path_list(listing)))
                return 1;
        }
        return 0;
    }
    std::string listing;
    make_listing(listing, std::strtoull(argv[1], nullptr, 10) * 1000000ULL, std::strtoull(argv[2], nullptr, 10));
    return write_file(argv[3], listing) && write_file(argv[4], model_path_list(listing)) ? 0 : 1;
}
