#pragma once
// Names of the game's sounds (file names under the "SE" and "BGM" folders of content/).

struct GlobalAudioPath {
    struct BGM {
        static constexpr const char* HOME = "home";
    };
    struct SE {
        static constexpr const char* COMMONBTN = "common_button";
        // What a level sounds like: a sweet lifted, dropped, landing; a jar finished; a coin
        // counted; an order served or failed.
        static constexpr const char* PIECE_LIFT = "piece_lift";
        static constexpr const char* PIECE_DROP = "piece_drop";
        static constexpr const char* PIECE_LAND = "piece_land";
        static constexpr const char* JAR_FINISHED = "jar_finished";
        static constexpr const char* COIN = "coin";
        static constexpr const char* ORDER_SUCCESS = "order_success";
        static constexpr const char* ORDER_FAIL = "order_fail";
    };
};
