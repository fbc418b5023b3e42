// Fuzzes the harness's --deal parser and, with the input cut at NUL bytes into words, the
// whole command line: any input gives a result that keeps its promises or a reason why
// not.

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzInput.h"
#include "harness/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string text = fuzz::AsText(data, size);
    if (auto deal = ParseDeal(text, error)) {
        for (const auto& container : *deal)
            for (int id : container)
                if (id < 1) fuzz::Broken("a deal with a type id below 1");
    } else if (error.empty()) {
        fuzz::Broken("a refused deal came without a reason");
    }

    error.clear();
    std::vector<std::string> words = fuzz::SplitAtNul(data, size);
    if (auto cl = ParseCommandLine(words, error)) {
        if (cl->width < 1 || cl->height < 1) fuzz::Broken("a size below 1 pixel");
        if (cl->frames && *cl->frames < 0) fuzz::Broken("frames below 0");
    } else if (error.empty()) {
        fuzz::Broken("a refused command line came without a reason");
    }
    return 0;
}
