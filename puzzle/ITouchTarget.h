#pragma once
// A scene object that a touch can tap: the touch input calls OnTouch on the first component
// implementing this on the node its ray hits.

namespace Brisk::SortPuzzle {

class ITouchTarget {
public:
    virtual ~ITouchTarget() = default;
    virtual void OnTouch() = 0;
};

}  // namespace Brisk::SortPuzzle
