// sortpuzzle: the game. For now only the headless mode exists:
//   sortpuzzle --headless --scene NAME --frames N
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/headless/HeadlessDriver.h"

int main(int argc, char** argv) {
    std::string scene = "Sample";
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    eng::World world;
    eng::headless::HeadlessDriver driver(world);
    world.RegisterSceneBuilder("Sample", [](eng::World& w, eng::Scene&) { w.CreateNode("Root"); });
    world.LoadSceneNow(scene);
    driver.Run(frames);
    std::printf("ran %d frames of scene %s\n", frames, scene.c_str());
    return 0;
}
