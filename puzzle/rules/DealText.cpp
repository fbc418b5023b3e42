/*
 * Reads a deal text in two nested passes, splitting on ';' for containers and on ',' for type ids.
 * The size limit is checked before any splitting, and the first bad id abandons the whole deal, so
 * a caller gets a complete board or none. Whether the ids and counts suit a scene is not judged
 * here.
 */
#include "puzzle/rules/DealText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Brisk::SortPuzzle {

std::optional<std::vector<std::vector<int>>> ParseDeal(const std::string& text,
                                                       std::string& error) {
    error.clear();
    if (text.size() > kDealTextMaxBytes) {
        // The wording of the engine's size checks, so a long --deal reads like a large file.
        error = "--deal is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kDealTextMaxBytes) + "-byte limit for the --deal value";
        return std::nullopt;
    }
    std::vector<std::vector<int>> deal;
    size_t start = 0;
    // Runs once more after the last ';', so "1,1,2;3;;" yields [1,1,2], [3], [] and []. Empty text
    // yields one empty container.
    while (true) {
        size_t end = text.find(';', start);
        std::string field =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<int> ids;
        if (!field.empty()) {
            size_t s = 0;
            while (true) {
                size_t e = field.find(',', s);
                std::string id =
                    field.substr(s, e == std::string::npos ? std::string::npos : e - s);
                // strtol sets errno on overflow but does not clear it on success, so an old ERANGE
                // would reject a good id.
                errno = 0;
                char* stop = nullptr;
                long v = std::strtol(id.c_str(), &stop, 10);
                // ERANGE covers platforms where long is no wider than int; the INT_MAX test covers
                // wider ones and keeps the cast below exact. An empty id, as in "1,,2" or "1,", is
                // refused.
                if (id.empty() || *stop != '\0' || errno == ERANGE || v < 1 || v > INT_MAX) {
                    error = "--deal: container " + std::to_string(deal.size() + 1) + ": \"" + id +
                            "\" is not a type id (a whole number from 1)";
                    return std::nullopt;
                }
                ids.push_back(static_cast<int>(v));
                if (e == std::string::npos) break;
                s = e + 1;
            }
        }
        deal.push_back(std::move(ids));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return deal;
}

}  // namespace Brisk::SortPuzzle
