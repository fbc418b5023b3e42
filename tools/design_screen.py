"""The design screen: the portrait phone screen, in pixels, that the generated scenes are laid
out for. The game holds the same two numbers in platform/core/DesignScreen.h."""

SCREEN_W, SCREEN_H = 640, 1136
