// sortpuzzle: the game. For now only the headless mode exists:
//   sortpuzzle --headless --scene NAME --frames N [--content DIR]
// It loads content/scenes/NAME.json and runs N frames; any failure is one line on stderr
// and a non-zero exit.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SampleComponents.h"
#include "platform/backends/headless/HeadlessDriver.h"
#include "platform/serialize/SceneFiles.h"

int main(int argc, char** argv) {
    std::string error;
    auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "sortpuzzle: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", CommandLineUsage());
        return 0;
    }
    try {
        eng::ResourceStore& store = eng::ResourceStore::Default();
        if (!cl->contentDir.empty()) store.SetRoot(cl->contentDir);
        RegisterSampleComponents(eng::ComponentRegistry::Global());

        eng::World world;
        eng::headless::HeadlessDriver driver(world);
        eng::InstallSceneFiles(world, store);
        world.LoadSceneNow(cl->scene);
        driver.Run(cl->frames);
        std::printf("ran %d frames of scene %s\n", cl->frames, cl->scene.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sortpuzzle: %s\n", e.what());
        return 1;
    }
    return 0;
}
