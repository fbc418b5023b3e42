#pragma once
// Names of the game's sounds (file names under the "SE" and "BGM" folders of content/).

struct GlobalAudioPath {
    struct BGM {
        static constexpr const char* HOME = "home";
    };
    struct SE {
        static constexpr const char* COMMONBTN = "common_button";
    };
};
